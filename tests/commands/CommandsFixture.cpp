#include "CommandsFixture.h"

#include "FixtureSchema.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <sqlite3.h>

namespace lumora {

namespace {

// Four formulas: 1 and 2 share the herb 桂枝, 3 has remarks, 4 has no herb rows.
const char* const FormulaRows = R"sql(
insert into recipe(id, name, ingredients, source, preparation, effect, usage, caution,
    initials, search_text) values
 (1, '桂枝汤', '桂枝 芍药 甘草', '《伤寒论》', '', '解肌发表，调和营卫', '水煎服', '', 'GZT',
  '桂枝汤 伤寒论 解肌发表 桂枝 芍药 甘草'),
 (2, '麻黄汤', '麻黄 桂枝 杏仁 甘草', '《伤寒论》', '麻黄先煎', '发汗解表', '温服', '体虚者慎用', 'MHT',
  '麻黄汤 伤寒论 发汗解表 麻黄 桂枝 杏仁 甘草'),
 (3, '大承气汤', '大黄 芒硝', '《伤寒论》', '', '峻下热结', '先煎', '孕妇禁用', 'DCQT',
  '大承气汤 伤寒论 峻下热结 大黄 芒硝'),
 (4, '四君子汤', '人参 白术', '《太平惠民和剂局方》', '', '益气健脾', '水煎服', '', 'SJZT',
  '四君子汤 和剂局方 益气健脾 人参 白术');
insert into recipe_detail(id, recipe_id, herb, dose, remark, herb_initials) values
 (1, 1, '桂枝', '9g', '', 'GZ'), (2, 1, '芍药', '9g', '', 'SY'), (3, 1, '甘草', '6g', '炙', 'GC'),
 (4, 2, '麻黄', '9g', '先煎', 'MH'), (5, 2, '桂枝', '6g', '', 'GZ'),
 (6, 3, '大黄', '12g', '后下', 'DH'), (7, 3, '芒硝', '9g', '   ', 'MX');
insert into meta(key, value) values ('recipe_count', '4'), ('detail_count', '7');
)sql";

} // namespace

CommandsFixture::CommandsFixture(const QString& setupSql) {
    if (!m_dir.isValid())
        return;
    const QByteArray path = QDir(m_dir.path()).filePath(QStringLiteral("tcm.sqlite")).toUtf8();
    if (sqlite3_open(path.constData(), &m_side) != SQLITE_OK)
        return;
    if (sqlite3_exec(m_side, test::SchemaSql, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_side, FormulaRows, nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    if (!setupSql.isEmpty() &&
        sqlite3_exec(m_side, setupSql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    Data = std::make_unique<FormulaStore>(m_dir.path());
    Data->Connect();
    Form = std::make_unique<MainWindow>(*Data);
    m_ok = true;
}

CommandsFixture::~CommandsFixture() {
    Form.reset();
    Data.reset();
    if (m_side != nullptr)
        sqlite3_close(m_side);
}

void CommandsFixture::Exec(const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_side, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        qFatal("fixture SQL failed: %s", qPrintable(message));
    }
}

QStringList CommandsFixture::Column(const QString& sql) {
    QStringList values;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_side, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        qFatal("fixture SQL failed: %s", sqlite3_errmsg(m_side));
    while (sqlite3_step(statement) == SQLITE_ROW) {
        values << QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    return values;
}

QString CommandsFixture::Scalar(const QString& sql) {
    const QStringList values = Column(sql);
    return values.isEmpty() ? QString() : values.constFirst();
}

bool CommandsFixture::Focus(QWidget* control) {
    Form->show();
    if (!QTest::qWaitForWindowActive(Form.get()))
        return false;
    control->setFocus();
    return QTest::qWaitFor([control] { return control->hasFocus(); });
}

QString CommandsFixture::TodaysLog() const {
    QFile file(QDir(m_dir.path())
                   .filePath(QStringLiteral("logs/log_") +
                             QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                             QStringLiteral(".txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

} // namespace lumora
