// The program's search against the search statement as the behaviour defines it, word for
// word below, run on a plain connection that has the engine's own LIKE. Same rows, same
// order, same columns, same failure, for awkward keywords in every scope with favourites,
// on files that lumora-db built (with its search aid) and on files it did not or that other
// tools changed since (without).
#include "DataFixture.h"
#include "data/Connection.h"
#include "data/Failure.h"
#include "data/FormulaStore.h"
#include "data/SearchAid.h"
#include "tools/db/DatabaseWriter.h"
#include "tools/db/JsonSource.h"
#include "tools/db/Synthetic.h"

#include <QtTest>
#include <memory>
#include <sqlite3.h>

using namespace lumora;

namespace {

// The statement's lines, in order; the condition of the scope and the favourites line go in
// between where marked.
const char* const StatementHead[] = {
    "select r.id, r.name, r.source, r.effect, r.ingredients, r.initials,",
    " (select count(1) from recipe_detail d where d.recipe_id = r.id) as herb_count",
    "from recipe r",
    "where 1 = 1",
};
const char* const FavouritesLine = " and exists(select 1 from favorite f where f.recipe_id = r.id)";
const char* const ConditionLines[] = {
    " and r.search_text like :kw",
    " and (r.name like :kw or r.initials like :init)",
    " and (r.ingredients like :kw or exists(select 1 from recipe_detail d where d.recipe_id = "
    "r.id and (d.herb like :kw or d.herb_initials like :init)))",
    " and r.effect like :kw",
    " and r.source like :kw",
    " and (r.search_text like :kw or r.initials like :init)",
};
const char* const StatementTail[] = {
    "order by case when r.name like :namekw then 0 else 1 end, r.id",
    "limit :lim",
};

QString Trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString AsciiUpper(QString text) {
    for (QChar& ch : text) {
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 32);
    }
    return text;
}

// A hit as the program reads it: text columns NULL as "", numbers as digits.
using Row = QStringList;

QString CellText(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(stmt, column), 'g', 15);
    case SQLITE_BLOB:
        return QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    }
}

struct Outcome {
    QList<Row> Rows;
    QString Error; // empty when the statement ran
};

void BindText(sqlite3_stmt* stmt, const char* name, const QString& value) {
    const int index = sqlite3_bind_parameter_index(stmt, name);
    if (index == 0)
        return;
    const QByteArray bytes = value.toUtf8();
    sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

Outcome Reference(sqlite3* db, int scope, const QString& keyword, int limit) {
    const QString k = Trimmed(keyword);
    QStringList lines;
    for (const char* line : StatementHead)
        lines << QString::fromUtf8(line);
    if (scope == int(SearchScope::Favorite))
        lines << QString::fromUtf8(FavouritesLine);
    if (!k.isEmpty())
        lines << QString::fromUtf8(ConditionLines[scope]);
    for (const char* line : StatementTail)
        lines << QString::fromUtf8(line);
    const auto pattern = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("%") : QLatin1Char('%') + text + QLatin1Char('%');
    };

    Outcome outcome;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = lines.join(QLatin1Char('\n')).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        outcome.Error = QString::fromUtf8(sqlite3_errmsg(db));
        return outcome;
    }
    BindText(stmt, ":kw", pattern(k));
    BindText(stmt, ":namekw", pattern(k));
    BindText(stmt, ":init", pattern(AsciiUpper(k)));
    sqlite3_bind_int(stmt, sqlite3_bind_parameter_index(stmt, ":lim"), limit);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row;
        // id, name, source, effect, ingredients and herb_count: what a hit carries
        for (int c : {0, 1, 2, 3, 4, 6})
            row << CellText(stmt, c);
        outcome.Rows << row;
    }
    if (rc != SQLITE_DONE) {
        outcome.Error = QString::fromUtf8(sqlite3_errmsg(db));
        outcome.Rows.clear();
    }
    sqlite3_finalize(stmt);
    return outcome;
}

Outcome Program(FormulaStore& data, int scope, const QString& keyword, int limit) {
    Outcome outcome;
    std::vector<SearchHit> hits;
    try {
        hits = data.Search(SearchScope(scope), keyword, limit);
    } catch (const DatabaseError& e) {
        outcome.Error = e.Message();
        return outcome;
    }
    for (const SearchHit& hit : hits) {
        outcome.Rows << Row{
            QString::number(hit.Id),       hit.Name, hit.Source, hit.Effect, hit.Ingredients,
            QString::number(hit.HerbCount)};
    }
    return outcome;
}

void Exec(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql, error);
    sqlite3_close(db);
}

bool AidIsCurrent(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const bool current = search_aid::IsCurrent(db);
    sqlite3_close(db);
    return current;
}

// A small file as another tool might make it, not built by lumora-db: NULLs, BLOBs, numbers, NUL
// bytes, malformed UTF-8 that the engine reads as other characters, wildcards and quotes in
// the data, a favourite of a formula that is gone and herb rows of none.
const char* const HostileRows = R"(
insert into recipe values(1, '桂枝汤', '伤寒论', '解肌发表', '桂枝 芍药', '', '', '', 'GZT',
    '桂枝汤 GZT 桂枝 芍药');
insert into recipe values(2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
insert into recipe values(3, cast(x'c9bb84e88aaa' as text), '', '', '', '', '', '', 'HQ',
    cast(x'c9bb84e88aaa' as text));
insert into recipe values(4, '黄芪汤', '', '', cast(x'e9bb8480e88aaa' as text), '', '', '',
    'HQT', cast(x'e9bb8480e88aaa' as text));
insert into recipe values(5, 'x·y', '', cast(x'78b779' as text), '', '', '', '', 'XY',
    cast(x'e6a178' as text));
insert into recipe values(6, 'ABC', x'414243', 123, 1.5, '', '', '', x'4843', x'e9bb84');
insert into recipe values(7, cast(x'6100e9bb84' as text), '', '', '', '', '', '', 'A',
    cast(x'61626300e9bb84e88aaa' as text));
insert into recipe values(8, 'ＡＢＣ丹', '自拟', '全角', '', '', '', '', 'ABCD',
    'ＡＢＣ　全角 100%_a_c');
insert into recipe values(9, 'Éclair', '', 'é ß', '', '', '', '', 'ECL', 'É');
insert into recipe values(10, '''引"号', '', '', '', '', '', '', 'YH', 'o''clock "q"');
insert into recipe values(11, '汤', '', '', '黄' || char(31) || '芪', '', '', '', 'T',
    cast(x'c1812dc181' as text) || '�');
insert into recipe values(12, 'gzt 汤', '', '', '', '', '', '', 'GT', 'gzt');
insert into recipe_detail values(1, 1, '桂枝', '9g', '', 'GZ');
insert into recipe_detail values(2, 1, '芍药', '9g', NULL, 'SY');
insert into recipe_detail values(3, 3, NULL, NULL, NULL, NULL);
insert into recipe_detail values(4, 4, cast(x'c9bb84' as text), '', '', 'hq');
insert into recipe_detail values(5, 9, '黄芪', '', '', NULL);
insert into recipe_detail values(6, NULL, '甘草', '', '', 'GC');
insert into recipe_detail values(7, 999, '当归', '', '', 'DG');
insert into recipe_detail values(8, 12, '%', '_', '', '%');
insert into favorite values(1, 1, '', ''), (2, 3, '', ''), (3, 4, '', ''), (4, 999, '', ''),
    (5, 7, '', ''), (6, 11, '', '');
)";

// Every keyword runs in every scope of every file.
QStringList Keywords() {
    QStringList keywords{
        QString(),
        QStringLiteral("  "),
        QStringLiteral("\t\r\n\x01"),
        QStringLiteral("桂枝"),
        QStringLiteral("  桂枝汤 "),
        QStringLiteral("gzt"),
        QStringLiteral("GZT"),
        QStringLiteral("gZ"),
        QStringLiteral("hq"),
        QStringLiteral("HQ"),
        QStringLiteral("%"),
        QStringLiteral("_"),
        QStringLiteral("%%"),
        QStringLiteral("a_c"),
        QStringLiteral("100%"),
        QStringLiteral("_芪"),
        QStringLiteral("芪%"),
        QStringLiteral("黄%芪"),
        QStringLiteral("黄芪"),
        QStringLiteral("黄"),
        QStringLiteral("芪"),
        QStringLiteral("汤"),
        QStringLiteral("益气"),
        QStringLiteral("伤寒"),
        QStringLiteral("不存在"),
        QStringLiteral("ＡＢＣ"),
        QStringLiteral("ａｂｃ"),
        QStringLiteral("　"),
        QStringLiteral("全角"),
        QStringLiteral("'"),
        QStringLiteral("\""),
        QStringLiteral("o'clock"),
        QStringLiteral("é"),
        QStringLiteral("É"),
        QStringLiteral("ß"),
        QStringLiteral("ǅ"),
        QStringLiteral("·"),
        QStringLiteral("ơ"),
        QStringLiteral("\uFFFD"),
        QStringLiteral("黄\x1F芪"),
        QStringLiteral("123"),
        QStringLiteral("1.5"),
        QStringLiteral("abc"),
        QStringLiteral("-"),
        QStringLiteral("9g"),
        QStringLiteral("新药"),
        QString::fromUtf8("a\0b", 3),
        QString(QChar(0xD800)),
        QStringLiteral("黄").repeated(1000), // long, within the engine's pattern limit
        QString(50001, QLatin1Char('x')),    // over it: the engine's error
    };
    return keywords;
}

} // namespace

class TestSearchDifferential : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        using namespace lumora::builder;
        QVERIFY(m_root.isValid());
        // Bundled collection, favourites every 7th formula.
        Diagnostics diagnostics;
        const auto bundled = ReadChapterFolder(LUMORA_FORMULAS_DIR, diagnostics);
        QVERIFY(!bundled.empty());
        AddBuilt(QStringLiteral("bundled"), bundled,
                 "insert into favorite(recipe_id, note, created_at) select id, '', '' from "
                 "recipe where id % 7 = 0");
        // Synthetic, and a formula found through its herb initials only.
        AddBuilt(QStringLiteral("synthetic"), SyntheticFormulas(800, 1),
                 "insert into favorite(recipe_id, note, created_at) select id, '', '' from "
                 "recipe where id % 50 = 0");
        QVERIFY(AidIsCurrent(m_files.value(QStringLiteral("bundled"))));
        QVERIFY(AidIsCurrent(m_files.value(QStringLiteral("synthetic"))));

        // Built by lumora-db, then changed by another tool: the aid must step aside.
        AddBuilt(QStringLiteral("edited"), SyntheticFormulas(300, 2),
                 "insert into favorite(recipe_id, note, created_at) values(3, '', ''), (5, '', '');"
                 "update recipe set search_text = cast(x'c9bb84e88aaa' as text), name = "
                 "cast(x'c9bb84' as text) where id = 3;"
                 "insert into recipe_detail(recipe_id, herb, dose, remark, herb_initials) "
                 "values(5, '新药', '', '', 'XY');"
                 "delete from recipe_detail where recipe_id = 7;");
        QVERIFY(!AidIsCurrent(m_files.value(QStringLiteral("edited"))));
        // The same with the triggers dropped first, so that the meta row stays.
        AddBuilt(QStringLiteral("triggers dropped"), SyntheticFormulas(300, 3),
                 "drop trigger search_aid_detail_insert;"
                 "insert into recipe_detail(recipe_id, herb, dose, remark, herb_initials) "
                 "values(5, '新药', '', '', 'XY');"
                 "insert into favorite(recipe_id, note, created_at) values(5, '', '');");
        QVERIFY(!AidIsCurrent(m_files.value(QStringLiteral("triggers dropped"))));
        // The aid is current, but an index its statements read is gone: they fail to
        // prepare and the plain statement answers.
        AddBuilt(QStringLiteral("index dropped"), SyntheticFormulas(300, 4),
                 "drop index recipe_source_search;"
                 "insert into favorite(recipe_id, note, created_at) values(5, '', '');");
        QVERIFY(AidIsCurrent(m_files.value(QStringLiteral("index dropped"))));

        // The name chunks changed by another tool: the aid must step aside, or the later
        // names of the first band would be looked for in chunks that no longer hold them.
        AddBuilt(QStringLiteral("chunks edited"), SyntheticFormulas(300, 5),
                 "update name_chunk set names = '';"
                 "insert into favorite(recipe_id, note, created_at) values(5, '', '');");
        QVERIFY(!AidIsCurrent(m_files.value(QStringLiteral("chunks edited"))));
        // The source scope's first three hits of 伤寒 are formulas 1 to 3, and formulas 66
        // to 70 rank before them by their names, in the chunk after the first. A name with a
        // NUL byte heads that chunk: LIKE reads each name up to its NUL, and the chunk must
        // hold the names after it. The same formulas' sources and names end in "a": a keyword
        // with a NUL byte ("a\0b") is the pattern "%a", which no chunk matches, each ending
        // with its separator.
        std::vector<builder::Formula> nul = SyntheticFormulas(300, 6);
        for (builder::Formula& f : nul) {
            if (f.Id <= 3 || (f.Id > 65 && f.Id <= 70))
                f.Source = "《伤寒论》a";
            if (f.Id == 65)
                f.Name = std::string("无\0名", 7);
            else if (f.Id > 65 && f.Id <= 70)
                f.Name = "伤寒" + f.Name + "a";
        }
        AddBuilt(QStringLiteral("names with NUL"), nul,
                 "insert into favorite(recipe_id, note, created_at) values(66, '', '');");
        QVERIFY(AidIsCurrent(m_files.value(QStringLiteral("names with NUL"))));

        const QString hostile = m_root.filePath(QStringLiteral("hostile"));
        QDir().mkpath(hostile);
        Exec(hostile + QStringLiteral("/tcm.sqlite"), test::ForeignSchemaSql);
        Exec(hostile + QStringLiteral("/tcm.sqlite"), HostileRows);
        m_files.insert(QStringLiteral("hostile"), hostile + QStringLiteral("/tcm.sqlite"));
    }

    void sameHitsAsTheStatement_data() {
        QTest::addColumn<QString>("file");
        for (const QString& file : m_files.keys())
            QTest::newRow(qPrintable(file)) << file;
    }

    void sameHitsAsTheStatement() {
        QFETCH(QString, file);
        const QString path = m_files.value(file);
        FormulaStore data(QFileInfo(path).absolutePath());
        data.Connect();
        sqlite3* plain = nullptr;
        QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &plain, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        int compared = 0;
        int withHits = 0;
        for (const QString& keyword : Keywords()) {
            for (int scope = int(SearchScope::All); scope <= int(SearchScope::Favorite); ++scope) {
                // The program asks for 200; the others reach the edges of the bands: a
                // first band that fills the limit, none, and no limit (negative).
                for (const int limit : {200, 3, 0, -1}) {
                    const Outcome expected = Reference(plain, scope, keyword, limit);
                    const Outcome actual = Program(data, scope, keyword, limit);
                    const QString where = QStringLiteral("keyword \"%1\", scope %2, limit %3")
                                              .arg(keyword.left(20))
                                              .arg(scope)
                                              .arg(limit);
                    if (!expected.Error.isEmpty()) {
                        QVERIFY2(actual.Error == EngineMessage(expected.Error),
                                 qPrintable(where + QStringLiteral(": ") + actual.Error));
                        continue;
                    }
                    QVERIFY2(actual.Error.isEmpty(),
                             qPrintable(where + QStringLiteral(": ") + actual.Error));
                    if (actual.Rows != expected.Rows) {
                        QStringList lines;
                        for (const Row& row : expected.Rows)
                            lines << QStringLiteral("expected ") + row.join(QLatin1Char('|'));
                        for (const Row& row : actual.Rows)
                            lines << QStringLiteral("actual   ") + row.join(QLatin1Char('|'));
                        QFAIL(qPrintable(where + QLatin1Char('\n') + lines.join('\n')));
                    }
                    if (limit != 0) {
                        ++compared;
                        withHits += expected.Rows.isEmpty() ? 0 : 1;
                    }
                }
            }
        }
        sqlite3_close(plain);
        // The comparison is worth something only where there were hits to compare.
        QVERIFY(withHits > compared / 4);
    }

private:
    void AddBuilt(const QString& name, const std::vector<builder::Formula>& formulas,
                  const char* afterwards) {
        const QString folder = m_root.filePath(name);
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/tcm.sqlite");
        builder::WriteDatabase(formulas, path.toStdString(), "test");
        Exec(path, afterwards);
        m_files.insert(name, path);
    }

    QTemporaryDir m_root;
    QMap<QString, QString> m_files;
};

QTEST_GUILESS_MAIN(TestSearchDifferential)
#include "tst_search_differential.moc"
