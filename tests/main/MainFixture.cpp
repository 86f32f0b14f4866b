#include "MainFixture.h"

namespace lumora::test {

MainFixture::MainFixture(int formulas, const QString& extraSql) {
    QString sql = QString::fromUtf8(SchemaSql);
    for (int i = 1; i <= formulas; ++i) {
        sql += QStringLiteral("insert into recipe(id, name, source, effect, ingredients, "
                              "preparation, usage, caution, initials) values(%1, '方剂%1', "
                              "'出处%1', '功效%1', '组成%1', '炮制%1', '用法%1', '', 'FJ');")
                   .arg(i);
        sql += QStringLiteral("insert into recipe_detail(recipe_id, herb, dose, remark) values"
                              "(%1, '桂枝', '9g', ''), (%1, '芍药', '6g', '酒炒'), "
                              "(%1, '甘草', '3g', '炙');")
                   .arg(i);
    }
    SetupError = Dir.Exec(sql + extraSql);
    Data = std::make_unique<FormulaStore>(Dir.Path());
    if (SetupError.isEmpty())
        Data->Connect();
}

} // namespace lumora::test
