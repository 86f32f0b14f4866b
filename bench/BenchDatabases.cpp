#include "bench/BenchDatabases.h"

#include "tools/db/DatabaseWriter.h"
#include "tools/db/Synthetic.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>

namespace lumora::bench {

QString DatabaseFolder(std::size_t formulas) {
    static std::map<std::size_t, QString> built;
    if (const auto found = built.find(formulas); found != built.end())
        return found->second;
    const QString folder = QDir::temp().filePath(QStringLiteral("lumora-bench/%1").arg(formulas));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/tcm.sqlite");
    QFile::remove(path); // always the current builder's output
    builder::WriteDatabase(builder::SyntheticFormulas(formulas, 1), path.toStdString(),
                           "synthetic");
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db,
                 "insert into favorite(recipe_id, note, created_at) select id, '', "
                 "'2026-01-01 00:00:00' from recipe where id % 50 = 0",
                 nullptr, nullptr, nullptr);
    // Herb rows up to 50 for one formula; the synthetic ones have 4 to 14.
    const std::string longList =
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 50) "
        "insert into recipe_detail(recipe_id, herb, dose, remark, herb_initials) "
        "select " +
        std::to_string(LongFormulaId(formulas)) +
        ", '药材' || i, (i % 30 + 3) || 'g', case when i % 3 = 0 then '先煎' else '' end, "
        "'YC' from n where i > (select count(1) from recipe_detail where recipe_id = " +
        std::to_string(LongFormulaId(formulas)) + ")";
    sqlite3_exec(db, longList.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    built.emplace(formulas, folder);
    return folder;
}

} // namespace lumora::bench
