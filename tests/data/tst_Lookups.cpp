/*
 * Checks how FormulaStore reads single formulas, herbs and meta values, and how it writes
 * favourites and search history. A new directory, database and store are made before each test
 * function and each data row, since several tests delete rows or drop a table. The store takes its
 * time from m_now through a clock set in init, so a test sets m_now and can then expect exact time
 * texts. Writes are read back through the fixture directory and not through the store alone, so an
 * error in the store's reading cannot hide one in its writing.
 */
#include "DataFixture.h"
#include "data/Failure.h"
#include "data/FormulaStore.h"

#include <QtTest>

using namespace lumora;

namespace {

// Formula 1 has a NULL caution, formula 2 has empty texts and no herbs. The herb rows are inserted
// as 30, 10, 20, so insertion order differs from id order. The meta values cover a number, a NULL
// and a text.
const char* const Rows = R"(
insert into recipe(id, name, ingredients, source, preparation, effect, usage, caution, initials)
 values (1, '桂枝汤', '桂枝 芍药', '伤寒论', '水煎', '解肌发表', '温服', null, 'GZT'),
        (2, '麻黄汤', '麻黄', '伤寒论', '', '', '', '', 'MHT');
insert into recipe_detail(id, recipe_id, herb, dose, remark, herb_initials) values
 (30, 1, '甘草', '二两', '炙', 'GC'), (10, 1, '桂枝', '三两', '去皮', 'GZ'),
 (20, 1, '芍药', '三两', null, 'SY');
insert into meta(key, value) values ('recipe_count', 1234), ('detail_count', null),
 ('Version', '7');
)";

// A moment in January 2024. The single-digit hours, minutes and seconds used below show that the
// stored text is padded with zeros.
QDateTime At(int day, int hour, int minute, int second) {
    return QDateTime(QDate(2024, 1, day), QTime(hour, minute, second));
}

} // namespace

class TestLookups : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir = std::make_unique<test::FixtureDir>();
        QCOMPARE(m_dir->Exec(QString::fromUtf8(test::ForeignSchemaSql) + QString::fromUtf8(Rows)),
                 QString());
        m_data = std::make_unique<FormulaStore>(m_dir->Path());
        // The lambda reads m_now when the store calls it, not here. Setting m_now later in a test
        // is therefore enough to move the store's time.
        m_data->SetClock([this] { return m_now; });
        m_now = At(31, 9, 5, 3);
        m_data->Connect();
    }
    // The store goes first, because its database file lies in the directory that m_dir stands for.
    void cleanup() {
        m_data.reset();
        m_dir.reset();
    }

    void recipeReadsOneFormula() {
        const std::optional<Formula> recipe = m_data->Recipe(1);
        QVERIFY(recipe);
        const QStringList expected{"1",    "桂枝汤",   "桂枝 芍药", "伤寒论",
                                   "水煎", "解肌发表", "温服",      ""};
        // The last expected text is the NULL caution, read as empty. QString compares a null
        // string equal to an empty one, so the test does not tell the two apart.
        QCOMPARE((QStringList{QString::number(recipe->Id), recipe->Name, recipe->Ingredients,
                              recipe->Source, recipe->Preparation, recipe->Effect, recipe->Usage,
                              recipe->Caution}),
                 expected);

        // An id without a formula gives an empty optional and not an exception; zero and negative
        // ids are treated like any unknown one.
        for (qint32 id : {0, 99, -1})
            QVERIFY(!m_data->Recipe(id));
    }

    void herbsInIdOrder() {
        QStringList herbs;
        // Joining herb and remark checks both at once: 芍药 has a NULL remark, which adds nothing.
        for (const HerbRow& row : m_data->Herbs(1))
            herbs << row.Herb + row.Remark;
        QCOMPARE(herbs, (QStringList{"桂枝去皮", "芍药", "甘草炙"}));
        // Formula 2 exists but has no herb rows, which gives an empty list and no failure.
        QVERIFY(m_data->Herbs(2).empty());
    }

    void randomRecipeId() {
        // Twenty draws cannot prove randomness; they show that an id without a formula is not
        // returned.
        for (int i = 0; i < 20; ++i) {
            const qint32 id = m_data->RandomRecipeId();
            QVERIFY(id == 1 || id == 2);
        }
        // The herb rows go first so that none still refers to formula 1 when it is deleted.
        // Afterwards id 1 is a gap, and drawing a number between 1 and the highest id would
        // sometimes hit it.
        QCOMPARE(m_dir->Exec(
                     QStringLiteral("delete from recipe_detail; delete from recipe where id = 1;")),
                 QString());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(m_data->RandomRecipeId(), 2);
        QCOMPARE(m_dir->Exec(QStringLiteral("delete from recipe;")), QString());
        // Zero is the answer for an empty table; no formula is found under it, as
        // recipeReadsOneFormula checks.
        QCOMPARE(m_data->RandomRecipeId(), 0);
    }

    void meta_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("integer value") << "recipe_count"
                                       << "1234";
        // A NULL value and a missing key both give an empty text, so a caller cannot tell them
        // apart.
        QTest::newRow("NULL value") << "detail_count"
                                    << "";
        QTest::newRow("text value") << "Version"
                                    << "7";
        // Keys are compared with their case: the stored key is "Version".
        QTest::newRow("case differs") << "version"
                                      << "";
        QTest::newRow("no such key") << "missing"
                                     << "";
    }
    void meta() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(m_data->Meta(key), value);
    }

    // A missing key is answered with an empty text, but a missing table must throw with the
    // engine's message. The table is dropped after the store has connected, so the failure comes
    // from the read itself.
    void metaWithoutTableFails() {
        QCOMPARE(m_dir->Exec(QStringLiteral("drop table meta;")), QString());
        try {
            m_data->Meta(QStringLiteral("recipe_count"));
            QFAIL("no failure");
        } catch (const DatabaseError& error) {
            QVERIFY2(error.Message().contains(QStringLiteral("no such table: meta")),
                     qPrintable(error.Message()));
        }
    }

    void toggleFavoriteTwice() {
        QVERIFY(!m_data->IsFavorite(1));
        m_data->ToggleFavorite(1);
        QVERIFY(m_data->IsFavorite(1));
        // In SQL, || with a NULL gives NULL, so the two bars with nothing between them prove that
        // the note is stored as an empty text.
        QCOMPARE(m_dir->Column(QStringLiteral(
                     "select recipe_id || '|' || note || '|' || created_at from favorite")),
                 QStringList{"1||2024-01-31 09:05:03"});
        m_data->ToggleFavorite(1);
        QVERIFY(!m_data->IsFavorite(1));
        // The third toggle comes at a later time and must store that time, which shows that a new
        // row is written and the removed one does not come back.
        m_now = At(31, 10, 0, 0);
        m_data->ToggleFavorite(1);
        QCOMPARE(m_dir->Column(QStringLiteral("select created_at from favorite")),
                 QStringList{"2024-01-31 10:00:00"});
    }

    void oneToggleRemovesEveryRowOfAFormula() {
        // Two rows for formula 2 are inserted past the store. Deleting just one of them would
        // leave IsFavorite true after the toggle, and the row of formula 1 must survive.
        QCOMPARE(m_dir->Exec(QStringLiteral(
                     "insert into favorite(recipe_id, note, created_at) values (2, '', 'a'), "
                     "(2, 'x', 'b'), (1, '', 'c');")),
                 QString());
        QVERIFY(m_data->IsFavorite(2));
        m_data->ToggleFavorite(2);
        QVERIFY(!m_data->IsFavorite(2));
        QCOMPARE(m_dir->Column(QStringLiteral("select recipe_id from favorite")), QStringList{"1"});
    }

    // Formula 999 does not exist, so the insert breaks the foreign key. The error has to reach the
    // caller and the table has to stay empty.
    void violatedForeignKeyWritesNothing() {
        QVERIFY_THROWS_EXCEPTION(DatabaseError, m_data->ToggleFavorite(999));
        QCOMPARE(m_dir->Column(QStringLiteral("select count(*) from favorite")), QStringList{"0"});
    }

    void addHistoryRecordsTrimmedKeywords() {
        // Keywords with nothing left after trimming are dropped silently, without a row and
        // without an error.
        m_data->AddHistory(QStringLiteral("   "), SearchScope::All, 5);
        m_data->AddHistory(QStringLiteral("\t\r\n"), SearchScope::All, 5);
        QCOMPARE(m_dir->Column(QStringLiteral("select count(*) from search_history")),
                 QStringList{"0"});
        m_data->AddHistory(QStringLiteral(" 桂枝 "), SearchScope::Herb, 200);
        m_now = At(31, 9, 5, 4);
        m_data->AddHistory(QStringLiteral("桂枝"), SearchScope::All, 3);
        // The ideographic space U+3000 is not trimmed, so it counts as a keyword and is stored.
        m_data->AddHistory(QStringLiteral("\u3000"), SearchScope::Name, 0);
        // The scope is stored as its number: 2 for Herb, 0 for All, 1 for Name. The keyword 桂枝 is
        // kept twice, since history rows are not merged on writing.
        QCOMPARE(m_dir->Column(QStringLiteral(
                     "select keyword || '|' || scope || '|' || hit_count || '|' || searched_at "
                     "from search_history order by id")),
                 (QStringList{"桂枝|2|200|2024-01-31 09:05:03", "桂枝|0|3|2024-01-31 09:05:04",
                              "\u3000|1|0|2024-01-31 09:05:04"}));
    }

    void recentKeywordsNewestFirst() {
        QVERIFY(m_data->RecentKeywords(6).isEmpty());

        const QStringList keywords{"a", "b", "c", "b", "e", "f", "g", "h"};
        for (int i = 0; i < 3; ++i)
            m_data->AddHistory(keywords.at(i), SearchScope(i), i * 10);
        QCOMPARE(m_data->RecentKeywords(6), (QStringList{"c", "b", "a"}));
        QCOMPARE(m_dir->Column(QStringLiteral("select scope || '|' || hit_count from "
                                              "search_history order by id desc limit 1")),
                 QStringList{QStringLiteral("2|20")});

        // The full order is a b c b e f g h. Read backwards, with each keyword once at its latest
        // place, that is h g f e b c, and a falls outside the six. m_now does not move here, so
        // the rows share one time and the order cannot come from it.
        for (int i = 3; i < keywords.size(); ++i)
            m_data->AddHistory(keywords.at(i), SearchScope::All, 0);
        QCOMPARE(m_data->RecentKeywords(6), (QStringList{"h", "g", "f", "e", "b", "c"}));
    }

private:
    // Held by pointer so that init can build directory and store anew for each run.
    std::unique_ptr<test::FixtureDir> m_dir;
    std::unique_ptr<FormulaStore> m_data;
    QDateTime m_now;
};

QTEST_GUILESS_MAIN(TestLookups)
#include "tst_Lookups.moc"
