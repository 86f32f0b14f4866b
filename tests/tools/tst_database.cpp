// The database lumora-db writes: schema, search text, carry-over of the user's data,
// all-or-nothing writing, and the bundled collection itself.
#include "data/FormulaStore.h"
#include "tools/db/DatabaseWriter.h"
#include "tools/db/JsonSource.h"
#include "tools/db/SearchText.h"
#include "tools/db/Traditional.h"
#include "tools/db/Validate.h"

#include <QtTest>
#include <sqlite3.h>

using namespace lumora::builder;

namespace {

// Reads and writes a database file with plain statements, independent of the builder.
class Sql {
public:
    explicit Sql(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
    }
    ~Sql() { sqlite3_close(m_db); }

    QStringList Column(const QString& sql) {
        QStringList values;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(m_db));
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            values << QString::fromUtf8(text ? reinterpret_cast<const char*>(text) : "");
        }
        sqlite3_finalize(stmt);
        return values;
    }
    QString Value(const QString& sql) {
        const QStringList values = Column(sql);
        return values.isEmpty() ? QString() : values.front();
    }
    void Exec(const QString& sql) {
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(m_db));
    }

private:
    sqlite3* m_db = nullptr;
};

Formula MakeFormula(std::int64_t id, const std::string& name,
                    const std::vector<std::string>& herbs) {
    Formula f;
    f.Id = id;
    f.Name = name;
    f.Source = "《伤寒论》（东汉·张仲景）";
    f.Effect = "调和营卫。";
    f.Usage = "水煎服。";
    f.Origin = "test";
    for (const std::string& herb : herbs) {
        f.Ingredients += (f.Ingredients.empty() ? "" : "，") + herb + "9g";
        f.Herbs.push_back({herb, "9g", ""});
    }
    return f;
}

std::vector<Formula> ThreeFormulas() {
    return {MakeFormula(1, "桂枝汤", {"桂枝", "芍药", "炙甘草", "生姜", "大枣"}),
            MakeFormula(2, "参苓白术散", {"人参", "白术", "茯苓", "枳壳", "瓜蒌"}),
            MakeFormula(3, "麻黄汤", {"麻黄", "桂枝", "杏仁", "炙甘草"})};
}

QStringList Parts(const std::string& searchText) {
    return QString::fromStdString(searchText).split(QChar(kSearchSeparator));
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void searchTextHoldsWhatTheWholeTextScopeFinds();
    void schemaAndMeta();
    void rebuildKeepsFavouritesAndHistory();
    void failedBuildLeavesTheTargetAsItWas_data();
    void failedBuildLeavesTheTargetAsItWas();
    void targetThatIsNotADatabaseIsNeverOverwritten();
    void bundledCollectionBuilds();
    void bundledCollectionAnswersTheProgramsSearches_data();
    void bundledCollectionAnswersTheProgramsSearches();
};

void TestDatabase::searchTextHoldsWhatTheWholeTextScopeFinds() {
    const TraditionalConverter converter;
    const PreparedFormula p = PrepareFormula(ThreeFormulas()[1], converter);
    const QStringList parts = Parts(p.SearchText);
    const QStringList expected = {
        "参苓白术散",
        "SLBZS",
        "shenlingbaizhusan",
        "《伤寒论》（东汉·张仲景）",
        "调和营卫。",
        "人参",
        "白术",
        "RS",
        "BZ",
        "ZQ",
        "ZK", // the spoken reading of 枳壳
        "參苓白朮散",
        "人蔘",
        "白朮",
        "枳殼", // traditional forms
        "栝楼", // another name of 瓜蒌
    };
    for (const QString& part : expected)
        QVERIFY2(parts.contains(part), qPrintable(part + " missing from " + parts.join(" | ")));
    QStringList unique = parts;
    QCOMPARE(unique.removeDuplicates(), 0);
    QVERIFY(!parts.contains(QString()));

    // The program's whole-text scope is "search_text like %keyword%": the keywords the
    // search box hint promises must all match.
    const QString text = QString::fromStdString(p.SearchText);
    for (const char* keyword : {"slbzs", "SHENLING", "白术", "bz", "伤寒论", "參苓"})
        QVERIFY2(text.contains(QString::fromUtf8(keyword), Qt::CaseInsensitive), keyword);
    QCOMPARE(QString::fromStdString(p.NameSpelling.Initials), QString("SLBZS"));
    QCOMPARE(p.HerbSpellings.size(), std::size_t(5));
    QCOMPARE(p.HerbSpellings[3].Initials, std::string("ZQ"));
}

void TestDatabase::schemaAndMeta() {
    QTemporaryDir dir;
    const QString path = dir.filePath("tcm.sqlite");
    const WriteReport report = WriteDatabase(ThreeFormulas(), path.toStdString(), "test");
    QCOMPARE(report.Recipes, std::size_t(3));
    QCOMPARE(report.Details, std::size_t(14));

    Sql db(path);
    QCOMPARE(db.Value("select value from meta where key = 'recipe_count'"), QString("3"));
    QCOMPARE(db.Value("select value from meta where key = 'detail_count'"), QString("14"));
    QVERIFY(!db.Value("select value from meta where key = 'built_at'").isEmpty());
    QCOMPARE(db.Value("pragma journal_mode"), QString("delete"));
    QCOMPARE(db.Column("select \"table\" from pragma_foreign_key_list('recipe_detail')"),
             QStringList{"recipe"});
    QCOMPARE(db.Column("select \"table\" from pragma_foreign_key_list('favorite')"),
             QStringList{"recipe"});
    const QStringList indexes =
        db.Column("select name from sqlite_master where type = 'index' order by name");
    QVERIFY(indexes.contains("recipe_detail_recipe"));
    QVERIFY(indexes.contains("favorite_recipe"));
    QCOMPARE(db.Column("select name from pragma_index_info('recipe_detail_recipe')"),
             (QStringList{"recipe_id", "id"}));
    QVERIFY(!db.Column("select tbl from sqlite_stat1").isEmpty()); // analyzed
    // Large pages and a small page cache: the program's memory stays flat however many
    // formulas a search scans.
    QCOMPARE(db.Value("pragma page_size").toInt(), 65536);
    QVERIFY(db.Value("pragma default_cache_size").toInt() * 65536 <= 4 * 1024 * 1024);

    // The program's statements, with their exact columns.
    QCOMPARE(db.Value("select initials from recipe where name = '桂枝汤'"), QString("GZT"));
    QCOMPARE(db.Column("select herb || ':' || herb_initials from recipe_detail where recipe_id = 2 "
                       "order by id"),
             (QStringList{"人参:RS", "白术:BZ", "茯苓:FL", "枳壳:ZQ", "瓜蒌:GL"}));
    QCOMPARE(db.Column("select r.id from recipe r where exists(select 1 from recipe_detail d "
                       "where d.recipe_id = r.id and d.herb_initials like '%BZ%')"),
             QStringList{"2"});
    // The program inserts favourites with three columns and history with four.
    db.Exec(
        "insert into favorite(recipe_id, note, created_at) values(1, '', '2026-01-01 10:00:00')");
    db.Exec("insert into search_history(keyword, scope, hit_count, searched_at) "
            "values('桂枝', 0, 2, '2026-01-01 10:00:00')");
}

void TestDatabase::rebuildKeepsFavouritesAndHistory() {
    QTemporaryDir dir;
    const QString path = dir.filePath("tcm.sqlite");
    WriteDatabase(ThreeFormulas(), path.toStdString(), "test");
    {
        Sql db(path);
        db.Exec("pragma foreign_keys = on");
        db.Exec("insert into favorite(recipe_id, note, created_at) values"
                "(1, '', '2026-01-01 10:00:00'), (3, '', '2026-01-02 10:00:00'),"
                "(1, '', '2026-01-03 10:00:00')");
        for (int i = 1; i <= 5; ++i)
            db.Exec(QString("insert into search_history(keyword, scope, hit_count, searched_at) "
                            "values('词%1', %2, %1, '2026-01-0%1 09:00:00')")
                        .arg(i)
                        .arg(i % 6));
        // Rows deleted outside the program: their ids must never come back.
        db.Exec("delete from search_history where id >= 4");
    }

    // Formula 3 is gone from the new sources.
    std::vector<Formula> fewer = ThreeFormulas();
    fewer.pop_back();
    const WriteReport report = WriteDatabase(fewer, path.toStdString(), "test");
    QCOMPARE(report.FavouritesKept, std::size_t(2));
    QCOMPARE(report.DroppedFavourites, std::vector<std::int64_t>{3});
    QCOMPARE(report.HistoryKept, std::size_t(3));

    Sql db(path);
    QCOMPARE(db.Column("select recipe_id || ' ' || created_at from favorite order by id"),
             (QStringList{"1 2026-01-01 10:00:00", "1 2026-01-03 10:00:00"}));
    QCOMPARE(db.Column("select id || ' ' || keyword || ' ' || scope || ' ' || hit_count || ' ' || "
                       "searched_at from search_history order by id"),
             (QStringList{"1 词1 1 1 2026-01-01 09:00:00", "2 词2 2 2 2026-01-02 09:00:00",
                          "3 词3 3 3 2026-01-03 09:00:00"}));
    db.Exec("insert into search_history(keyword, scope, hit_count, searched_at) "
            "values('新', 0, 0, '')");
    QCOMPARE(db.Value("select max(id) from search_history"), QString("6"));
    QCOMPARE(db.Value("select value from meta where key = 'recipe_count'"), QString("2"));
}

void TestDatabase::failedBuildLeavesTheTargetAsItWas_data() {
    QTest::addColumn<QByteArray>("chapter");
    QTest::addColumn<QString>("message");
    QTest::newRow("herb outside composition")
        << QByteArray(R"({"chapter": "解表剂", "formulas": [{"id": 1001, "name": "麻黄汤",
            "source": "《伤寒论》", "effect": "发汗。", "ingredients": "麻黄9g",
            "preparation": "", "usage": "水煎服。", "caution": "",
            "herbs": [{"herb": "桂枝", "dose": "6g", "remark": ""}]}]})")
        << "01-test.json: formula 1001 (麻黄汤), field \"herbs[1].herb\": 桂枝 does not occur";
    QTest::newRow("not JSON") << QByteArray("{") << "01-test.json: line 1: not valid JSON";
}

void TestDatabase::failedBuildLeavesTheTargetAsItWas() {
    QFETCH(QByteArray, chapter);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("src");
    QFile source(dir.filePath("src/01-test.json"));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(chapter);
    source.close();
    const QString target = dir.filePath("tcm.sqlite");
    WriteDatabase(ThreeFormulas(), target.toStdString(), "test");
    const QByteArray before = FileBytes(target);

    QProcess tool;
    tool.start(LUMORA_DB_TOOL, {"build", "--sources", dir.filePath("src"), "--out", target});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 1);
    const QString errors = QString::fromUtf8(tool.readAllStandardError());
    QVERIFY2(errors.contains(message), qPrintable(errors));
    QVERIFY(errors.contains("nothing was written"));
    QCOMPARE(FileBytes(target), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tcm.sqlite"});
}

void TestDatabase::targetThatIsNotADatabaseIsNeverOverwritten() {
    QTemporaryDir dir;
    const QString target = dir.filePath("tcm.sqlite");
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    QVERIFY_THROWS_EXCEPTION(BuildError,
                             WriteDatabase(ThreeFormulas(), target.toStdString(), "test"));
    QCOMPARE(FileBytes(target), QByteArray(4096, 'x'));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tcm.sqlite"});

    // A directory where the file belongs is refused as well.
    QVERIFY(QDir(dir.path()).mkdir("sub.sqlite"));
    QVERIFY_THROWS_EXCEPTION(
        BuildError, WriteDatabase(ThreeFormulas(), dir.filePath("sub.sqlite").toStdString(), "t"));
}

void TestDatabase::bundledCollectionBuilds() {
    if (QDir(LUMORA_FORMULAS_DIR).entryList({"*.json"}, QDir::Files).isEmpty())
        QSKIP("formulas/ holds no chapter files yet");
    Diagnostics d;
    const std::vector<Formula> formulas = ReadChapterFolder(LUMORA_FORMULAS_DIR, d);
    ValidateFormulas(formulas, HerbCheck::Strict, d);
    QStringList errors;
    for (const auto& e : d.Errors)
        errors << QString::fromStdString(e);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));

    QTemporaryDir dir;
    const QString path = dir.filePath("tcm.sqlite");
    const WriteReport report = WriteDatabase(formulas, path.toStdString(), "bundled");
    std::size_t herbRows = 0;
    for (const Formula& f : formulas)
        herbRows += f.Herbs.size();
    QCOMPARE(report.Recipes, formulas.size());
    QCOMPARE(report.Details, herbRows);

    Sql db(path);
    QCOMPARE(db.Value("select value from meta where key = 'recipe_count'").toULongLong(),
             quint64(formulas.size()));
    // Every herb row lies within its formula's composition text.
    QCOMPARE(db.Value("select count(1) from recipe_detail d join recipe r on r.id = d.recipe_id "
                      "where instr(r.ingredients, d.herb) = 0"),
             QString("0"));
    QCOMPARE(db.Value("select count(1) from recipe where initials = '' or search_text = ''"),
             QString("0"));
    // What a user types first: GZT in the name scope, BZ in the herb scope.
    QVERIFY(db.Column("select name from recipe where initials like '%GZT%'").contains("桂枝汤"));
    const QStringList withBaizhu =
        db.Column("select distinct r.name from recipe r join recipe_detail d on d.recipe_id = "
                  "r.id where d.herb_initials like '%BZ%' and d.herb like '%白术%'");
    QVERIFY(!withBaizhu.isEmpty());
    QVERIFY(db.Column("select name from recipe where search_text like '%guizhitang%'")
                .contains("桂枝汤"));
}

void TestDatabase::bundledCollectionAnswersTheProgramsSearches_data() {
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("formula"); // must be among the hits
    QTest::newRow("initials, name scope") << int(lumora::SearchScope::Name) << "GZT"
                                          << "桂枝汤";
    QTest::newRow("lower-case initials") << int(lumora::SearchScope::Name) << "gzt"
                                         << "桂枝汤";
    QTest::newRow("herb initials") << int(lumora::SearchScope::Herb) << "BZ"
                                   << "四君子汤";
    QTest::newRow("whole text: initials") << int(lumora::SearchScope::All) << "SLBZS"
                                          << "参苓白术散";
    QTest::newRow("whole text: full pinyin") << int(lumora::SearchScope::All) << "guizhitang"
                                             << "桂枝汤";
    QTest::newRow("whole text: traditional") << int(lumora::SearchScope::All) << "桂枝湯"
                                             << "桂枝汤";
    QTest::newRow("whole text: 朮 form") << int(lumora::SearchScope::All) << "白朮"
                                         << "四君子汤";
    QTest::newRow("whole text: herb") << int(lumora::SearchScope::All) << "白术"
                                      << "四君子汤";
}

void TestDatabase::bundledCollectionAnswersTheProgramsSearches() {
    QFETCH(int, scope);
    QFETCH(QString, keyword);
    QFETCH(QString, formula);
    if (QDir(LUMORA_FORMULAS_DIR).entryList({"*.json"}, QDir::Files).isEmpty())
        QSKIP("formulas/ holds no chapter files yet");
    static QTemporaryDir dir;
    static bool built = false;
    if (!built) {
        Diagnostics d;
        WriteDatabase(ReadChapterFolder(LUMORA_FORMULAS_DIR, d),
                      dir.filePath("tcm.sqlite").toStdString(), "bundled");
        built = true;
    }
    // Through the program's own data layer, as the main window searches.
    lumora::FormulaStore data(dir.path());
    data.Connect();
    QStringList names;
    for (const lumora::SearchHit& hit : data.Search(lumora::SearchScope(scope), keyword, 200))
        names << hit.Name;
    QVERIFY2(names.contains(formula), qPrintable(names.join(' ')));
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
