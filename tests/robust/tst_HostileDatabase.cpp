#include "HostileFiles.h"
#include "data/Failure.h"
#include "data/FormulaStore.h"

#include <QFile>
#include <QtTest>
#include <sqlite3.h>

using namespace lumora;

namespace {

const SearchScope AllScopes[] = {SearchScope::All,    SearchScope::Name,   SearchScope::Herb,
                                 SearchScope::Effect, SearchScope::Source, SearchScope::Favorite};

// Every operation the window uses, on every scope, with every row read back; what a
// failure says is returned so that a test can judge it.
QString ExerciseAll(FormulaStore& data) {
    try {
        for (SearchScope scope : AllScopes) {
            for (const QString& keyword : {QString(), QStringLiteral("汤"), QStringLiteral("%")}) {
                for (const SearchHit& hit : data.Search(scope, keyword, 200)) {
                    (void)data.Recipe(hit.Id);
                    (void)data.Herbs(hit.Id);
                    (void)data.IsFavorite(hit.Id);
                }
            }
        }
        (void)data.RandomRecipeId();
        (void)data.Meta(QStringLiteral("recipe_count"));
        (void)data.Meta(QStringLiteral("detail_count"));
        (void)data.RecentKeywords(6);
    } catch (const Failure& failure) {
        return failure.Message();
    }
    return QString();
}

QStringList SearchNames(FormulaStore& data, SearchScope scope, const QString& keyword) {
    QStringList names;
    for (const SearchHit& hit : data.Search(scope, keyword, 200))
        names << hit.Name;
    return names;
}

} // namespace

class TestHostileDatabase : public QObject {
    Q_OBJECT

    std::unique_ptr<test::HostileDir> m_dir;
    std::unique_ptr<FormulaStore> m_data;

    void Make(const test::HostileMaker& make) {
        m_dir = std::make_unique<test::HostileDir>();
        QCOMPARE(make(*m_dir), QString());
        m_data = std::make_unique<FormulaStore>(m_dir->Path());
    }
    void Open(const QString& sql, const char* schema = test::ForeignSchemaSql) {
        Make(test::FromSql(schema, sql));
        m_data->Connect();
    }

private slots:
    void cleanup() {
        m_data.reset();
        m_dir.reset();
    }

    // Values of the wrong type, NULLs and text that is not UTF-8 read as text or 0.
    void oddValuesReadWithoutFailure_data() {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("name");      // name of formula 1 as the list shows it
        QTest::addColumn<int>("herbCount");     // herb_count of formula 1
        QTest::addColumn<QString>("firstDose"); // dose of its first herb row

        QTest::newRow("integers in text columns")
            << QString::fromUtf8(test::IntegersInTextColumns) << "42" << 1 << "3.5";
        QTest::newRow("text in integer columns")
            << QString::fromUtf8(test::TextInIntegerColumns) << "桂枝汤" << 1 << "9g";
        QTest::newRow("NULL in every column")
            << QString::fromUtf8(test::NullInEveryColumn) << "" << 1 << "";
        QTest::newRow("malformed UTF-8")
            << QString::fromUtf8(test::MalformedUtf8) << QString::fromUtf8("\xe6\xa1\xc2\xff\x41")
            << 1 << QString::fromUtf8("\xe6\xa1");
        QTest::newRow("blobs") << QString::fromUtf8(test::BlobValues) << "桂枝汤" << 1 << "9g";
        QTest::newRow("floats for ids")
            << QString::fromUtf8(test::FloatIds) << "桂枝汤" << 1 << "9g";
    }
    void oddValuesReadWithoutFailure() {
        QFETCH(QString, rows);
        QFETCH(QString, name);
        QFETCH(int, herbCount);
        QFETCH(QString, firstDose);
        Open(rows, test::UntypedSchema);
        QCOMPARE(ExerciseAll(*m_data), QString());

        bool seen = false;
        for (const SearchHit& hit : m_data->Search(SearchScope::All, QString(), 200)) {
            if (hit.Id != 1)
                continue;
            seen = true;
            QCOMPARE(hit.Name, name);
            QCOMPARE(hit.HerbCount, herbCount);
        }
        QVERIFY(seen);
        const std::vector<HerbRow> herbs = m_data->Herbs(1);
        QCOMPARE(herbs.size(), 1u);
        QCOMPARE(herbs[0].Dose, firstDose);
    }

    // An id the 32-bit formula id cannot hold must not pass for another formula's id: 2^32 + 1
    // cut to 32 bits is 1, which would show and favour formula 1 in its place.
    void idsAboveThirtyTwoBitsAreNotAliased() {
        Open(test::BigIdRows());
        QCOMPARE(ExerciseAll(*m_data), QString());
        const std::vector<SearchHit> hits = m_data->Search(SearchScope::All, QString(), 200);
        QCOMPARE(hits.size(), 4u);
        for (const SearchHit& hit : hits)
            QVERIFY2(hit.Name == QStringLiteral("桂枝汤") ? hit.Id == 1 : hit.Id != 1,
                     qPrintable(hit.Name));
        const std::vector<SearchHit> big =
            m_data->Search(SearchScope::Name, QStringLiteral("大id"), 200);
        QCOMPARE(big.size(), 1u);
        QCOMPARE(big[0].Id, 0);
        QCOMPARE(big[0].HerbCount, 1);
    }

    void hugeCompositionAndManyHerbRows() {
        const QString composition = test::HugeComposition();
        Open(test::HugeFormulaRows(composition));
        QCOMPARE(m_data->Recipe(1)->Ingredients, composition);

        const std::vector<HerbRow> herbs = m_data->Herbs(1);
        QCOMPARE(herbs.size(), 10000u);
        for (std::size_t i = 0; i < herbs.size(); ++i) // in the order of their ids
            QCOMPARE(herbs[i].Herb, QStringLiteral("herb%1").arg(i + 1));

        const std::vector<SearchHit> hits =
            m_data->Search(SearchScope::Herb, QStringLiteral("END"), 200);
        QCOMPARE(hits.size(), 1u);
        QCOMPARE(hits[0].HerbCount, 10000);
    }

    // Names of any script or none: each is found by itself and comes back unchanged.
    void unusualCharactersInNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("control characters") << QStringLiteral("桂\t枝\x01汤\x1f") << "枝\x01汤";
        QTest::newRow("right-to-left marks")
            << QStringLiteral("\u202e汤枝桂\u202c\u200f") << QStringLiteral("\u202e汤");
        QTest::newRow("emoji") << QStringLiteral("桂枝汤🌿👨‍⚕️")
                               << QStringLiteral("汤🌿");
        QTest::newRow("combining marks")
            << QStringLiteral("e\u0301\u0301\u0301汤") << QStringLiteral("\u0301汤");
        QTest::newRow("zero-width and BOM")
            << QStringLiteral("桂\ufeff\u200b枝汤") << QStringLiteral("\ufeff\u200b");
    }
    void unusualCharactersInNames() {
        QFETCH(QString, name);
        QFETCH(QString, keyword);
        Open(test::NamedFormulaRows(name));
        QCOMPARE(SearchNames(*m_data, SearchScope::Name, keyword), QStringList{name});
        QCOMPARE(m_data->Recipe(1)->Name, name);
        QCOMPARE(ExerciseAll(*m_data), QString());
    }

    // A keyword holding half a surrogate pair cannot be valid UTF-8; it must neither fail
    // nor match everything.
    void loneSurrogatesInKeywordAndData() {
        Open(QString::fromUtf8(test::LoneSurrogateRows));
        for (SearchScope scope : AllScopes) {
            const QString lone = QString(QChar(0xD800)) + QStringLiteral("汤");
            QStringList names;
            QVERIFY_THROWS_NO_EXCEPTION(names = SearchNames(*m_data, scope, lone));
            QVERIFY(!names.contains(QStringLiteral("麻黄汤")));
            QVERIFY_THROWS_NO_EXCEPTION(m_data->AddHistory(lone, scope, 0));
        }
        QCOMPARE(m_data->RecentKeywords(6).size(), 6);
        QCOMPARE(ExerciseAll(*m_data), QString());
    }

    // A view in place of the formula table reads like the table.
    void recipeAsAView() {
        Open(QString(), test::RecipeViewSchema);
        QCOMPARE(ExerciseAll(*m_data), QString());
        QCOMPARE(SearchNames(*m_data, SearchScope::Name, QStringLiteral("gzt")),
                 QStringList{QStringLiteral("桂枝汤")});
        QCOMPARE(m_data->RandomRecipeId(), 1);
        m_data->ToggleFavorite(1);
        QVERIFY(m_data->IsFavorite(1));
        QCOMPARE(SearchNames(*m_data, SearchScope::Favorite, QString()),
                 QStringList{QStringLiteral("桂枝汤")});
    }

    // A favourite that refers to a view breaks the foreign key: the write fails with the
    // engine's message and changes nothing.
    void foreignKeyToAViewFailsClearly() {
        Open(QString(), test::RecipeViewForeignKeySchema);
        try {
            m_data->ToggleFavorite(1);
            QVERIFY(m_data->IsFavorite(1)); // an engine that lets it pass must have stored it
        } catch (const DatabaseError& error) {
            QVERIFY2(error.Message().contains(QStringLiteral("foreign key")),
                     qPrintable(error.Message()));
            QVERIFY(!m_data->IsFavorite(1));
        }
    }

    // A file cut off inside a page opens, and every read either works or fails with the
    // engine's message; nothing crashes and nothing is read from beyond the end.
    void truncatedFile_data() {
        QTest::addColumn<double>("keep"); // share of the file that is kept
        QTest::newRow("first page only") << 0.0;
        QTest::newRow("inside the first page") << 0.001;
        QTest::newRow("half") << 0.5;
        QTest::newRow("one byte short") << 1.0;
    }
    void truncatedFile() {
        QFETCH(double, keep);
        Make(test::Truncated(keep));
        try {
            m_data->Connect();
        } catch (const Failure& failure) {
            QVERIFY(!failure.Message().isEmpty());
            return;
        }
        const QString message = ExerciseAll(*m_data);
        if (!message.isEmpty())
            QVERIFY2(message.contains(QStringLiteral("malformed")) ||
                         message.contains(QStringLiteral("disk image")) ||
                         message.contains(QStringLiteral("no such table")),
                     qPrintable(message));
    }

    // Rows still in the write-ahead log are seen, and the program's own writes go there too.
    void walDatabaseWithSideFiles() {
        Make(test::WalWithSideFiles());
        sqlite3* writer = m_dir->Writer;
        m_data->Connect();
        QCOMPARE(SearchNames(*m_data, SearchScope::All, QString()),
                 QStringList{QStringLiteral("桂枝汤")});
        QCOMPARE(m_data->Meta(QStringLiteral("recipe_count")), QStringLiteral("1"));
        m_data->ToggleFavorite(1);
        QCOMPARE(ExerciseAll(*m_data), QString());
        m_data.reset();

        sqlite3_stmt* statement = nullptr;
        QCOMPARE(
            sqlite3_prepare_v2(writer, "select count(*) from favorite", -1, &statement, nullptr),
            SQLITE_OK);
        QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(statement, 0), 1);
        sqlite3_finalize(statement);
    }

    // Statistics come back exactly as stored; how they are shown is the window's affair.
    void metaValuesKeepTheirText_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("read");
        QTest::newRow("spaces") << "' 1234 '"
                                << " 1234 ";
        QTest::newRow("plus sign") << "'+1234'"
                                   << "+1234";
        QTest::newRow("minus sign") << "'-5'"
                                    << "-5";
        QTest::newRow("thousands separators") << "'1,234'"
                                              << "1,234";
        QTest::newRow("narrow no-break space") << "'1\u202f234'"
                                               << "1\u202f234";
        QTest::newRow("integer") << "1234"
                                 << "1234";
        QTest::newRow("float") << "1234.5"
                               << "1234.5";
        QTest::newRow("huge integer") << "9223372036854775807"
                                      << "9223372036854775807";
        QTest::newRow("NULL") << "null"
                              << "";
        QTest::newRow("blob") << "x'313233'"
                              << "123";
    }
    void metaValuesKeepTheirText() {
        QFETCH(QString, stored);
        QFETCH(QString, read);
        Open(QStringLiteral("insert into meta values('recipe_count', %1);").arg(stored));
        QCOMPARE(m_data->Meta(QStringLiteral("recipe_count")), read);
    }
};

QTEST_GUILESS_MAIN(TestHostileDatabase)
#include "tst_HostileDatabase.moc"
