/*
 * Checks which formulas a search returns, in what order and with what fields, and the SQL text
 * built for a scope. The formulas above the tests are loaded once and only read, so those tests
 * share one store; tests that need other tables build a directory and store of their own. The
 * search cases are rows of scope, keyword and expected ids. The ids are compared as a list, so a
 * wrong order fails as well as a wrong set.
 */
#include "DataFixture.h"
#include "data/Failure.h"
#include "data/FormulaStore.h"
#include "data/SearchStatement.h"

#include <QtTest>

using namespace lumora;

namespace {

// A file another tool made, with NULLs where the builder writes empty texts. Ids are chosen
// so that the name band and id order pull apart: 麻黄汤 (1) mentions 桂枝 only
// outside its name.
const char* const Formulas = R"(
insert into recipe(id, name, source, effect, ingredients, initials, search_text) values
 (1, '麻黄汤', '伤寒论', '发汗解表', '麻黄 桂枝 杏仁 甘草', 'MHT', '麻黄汤 麻黄 桂枝 杏仁 甘草'),
 (2, '桂枝汤', '伤寒论', '解肌发表', '桂枝 芍药 甘草 生姜 大枣', 'GZT', '桂枝汤 GZT 桂枝 芍药'),
 (3, '桂枝加葛根汤', '伤寒论', '解肌舒筋', '桂枝 葛根', 'GZJGGT', '桂枝加葛根汤 桂枝 葛根'),
 (4, '小青龙汤', '伤寒论', '解表散寒', '见药味表', 'XQLT', '小青龙汤　温肺化饮'),
 (5, '无源方', null, 'xabcx', '', 'WYF', '无源方'),
 (6, 'Gzt丸', '自拟', '试验', '', 'GZW', 'Gzt丸'),
 (7, 'ＡＢＣ丹', '自拟', '全角', '', 'ABCD', 'ＡＢＣ丹'),
 (8, null, '自拟', '无名', '', '', '桂枝');
insert into recipe_detail(id, recipe_id, herb, dose, remark, herb_initials) values
 (11, 4, '细辛', '三两', '', 'XX'), (10, 4, '干姜', '三两', '', 'GJ');
insert into favorite(recipe_id, note, created_at) values
 (3, '', '2024-01-01 00:00:00'), (999, '', '2024-01-01 00:00:00'), (1, '', '2024-01-02 00:00:00');
)";

// Keeps the order of the hits, which the ranking tests depend on.
QList<int> Ids(const std::vector<SearchHit>& hits) {
    QList<int> ids;
    for (const SearchHit& hit : hits)
        ids.append(hit.Id);
    return ids;
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(
            m_dir.Exec(QString::fromUtf8(test::ForeignSchemaSql) + QString::fromUtf8(Formulas)),
            QString());
        m_data = std::make_unique<FormulaStore>(m_dir.Path());
        m_data->Connect();
    }

    void findsAndRanks_data() {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QList<int>>("ids");
        // The names of 2 and 3 hold 桂枝, so they come first; 1 and 8 have it only in their search
        // text. The name of 8 is NULL, and a comparison with NULL is not true, so it falls into
        // the second band and is not lost.
        QTest::newRow("name band first, then the rest (a NULL name too); id order inside")
            << int(SearchScope::All) << "桂枝" << QList<int>{2, 3, 1, 8};
        QTest::newRow("trimmed keyword") << int(SearchScope::Name) << "  \t桂枝汤 \r\n"
                                         << QList<int>{2};
        // Formula 6 has "Gzt" in its name and ranks first in spite of its higher id. Formula 2
        // matches only through its initials GZT.
        QTest::newRow("initials rank in the second band")
            << int(SearchScope::Name) << "gzt" << QList<int>{6, 2};
        QTest::newRow("full-width letters match only themselves")
            << int(SearchScope::All) << "ａｂｃ" << QList<int>{};
        QTest::newRow("full-width exact") << int(SearchScope::All) << "ＡＢＣ" << QList<int>{7};
        // Formula 7 has the initials ABCD, and 5 has "abc" in its effect. Neither counts, because
        // this scope looks only at the search text.
        QTest::newRow("ascii does not match full-width")
            << int(SearchScope::All) << "abc" << QList<int>{};
        // U+3000 is not trimmed away, so it is searched for and found in the search text of
        // formula 4.
        QTest::newRow("ideographic space stays")
            << int(SearchScope::All) << "\u3000" << QList<int>{4};
        // A percent sign typed by the user works as a wildcard and is not escaped. Formula 5 is
        // left out because its source is NULL.
        QTest::newRow("percent matches every non-null column")
            << int(SearchScope::Source) << "%" << QList<int>{1, 2, 3, 4, 6, 7, 8};
        QTest::newRow("underscore matches one character")
            << int(SearchScope::Effect) << "a_c" << QList<int>{5};
        // XX occurs only as the initials of a herb row of formula 4.
        QTest::newRow("herb through its initials only")
            << int(SearchScope::Herb) << "xx" << QList<int>{4};
        QTest::newRow("herb through its name") << int(SearchScope::Herb) << "细辛" << QList<int>{4};
        // Formula 3 has no herb rows, so it can be found only through its ingredients column. With
        // 细辛 in the row before it is the reverse: only a herb row has it.
        QTest::newRow("herb through the composition")
            << int(SearchScope::Herb) << "葛根" << QList<int>{3};
        QTest::newRow("effect") << int(SearchScope::Effect) << "解表" << QList<int>{1, 4};
        QTest::newRow("source") << int(SearchScope::Source) << "自拟" << QList<int>{6, 7, 8};
        // The control character \x01 is trimmed like white space. Nothing remains, so the keyword
        // filters nothing and the formulas come in id order.
        QTest::newRow("empty keyword lists by id")
            << int(SearchScope::Herb) << " \t\x01 " << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
        // Formula 3 was made a favourite before 1, yet the order follows the ids and not the time.
        // Favourite 999 has no formula to show.
        QTest::newRow("favourites by id; an orphaned one never shows")
            << int(SearchScope::Favorite) << "" << QList<int>{1, 3};
        QTest::newRow("favourites through initials")
            << int(SearchScope::Favorite) << "mht" << QList<int>{1};
        // Formula 1 has the initials MHT, but its search text does not repeat them, and this scope
        // does not look at the initials column.
        QTest::newRow("whole text ignores initials it does not hold")
            << int(SearchScope::All) << "mht" << QList<int>{};
    }
    void findsAndRanks() {
        QFETCH(int, scope);
        QFETCH(QString, keyword);
        QFETCH(QList<int>, ids);
        QCOMPARE(Ids(m_data->Search(SearchScope(scope), keyword, 200)), ids);
    }

    void hitsCarryWhatTheWindowShows() {
        const std::vector<SearchHit> hits =
            m_data->Search(SearchScope::Name, QStringLiteral("小青龙"), 200);
        QCOMPARE(hits.size(), 1u);
        QCOMPARE(hits[0].Name, QStringLiteral("小青龙汤"));
        QCOMPARE(hits[0].Source, QStringLiteral("伤寒论"));
        QCOMPARE(hits[0].Effect, QStringLiteral("解表散寒"));
        QCOMPARE(hits[0].Ingredients, QStringLiteral("见药味表"));
        // The count comes from the herb rows: formula 4 has two. Formula 2 names five herbs in its
        // ingredients but has no herb rows, so its count below is 0.
        QCOMPARE(hits[0].HerbCount, 2);
        QCOMPARE(m_data->Search(SearchScope::Name, QStringLiteral("桂枝汤"), 200).at(0).HerbCount,
                 0);
    }

    void plainStatementOfAScope() {
        // The text is compared in full, so a change of wording or line breaks fails here. Keyword,
        // initials and name ranking have separate parameters, and a NULL name goes to the else
        // branch, rank 1.
        QCOMPARE(
            PlainSearchLines(SearchScope::Herb, true).join(QLatin1Char('\n')),
            QStringLiteral("select r.id, r.name, r.source, r.effect, r.ingredients, r.initials,\n"
                           " (select count(1) from recipe_detail d where d.recipe_id = r.id) as "
                           "herb_count\n"
                           "from recipe r\n"
                           "where 1 = 1\n"
                           " and (r.ingredients like :kw or exists(select 1 from recipe_detail d "
                           "where d.recipe_id = r.id and (d.herb like :kw or d.herb_initials like "
                           ":init)))\n"
                           "order by case when r.name like :namekw then 0 else 1 end, r.id\n"
                           "limit :lim"));

        // Without a keyword the favourites condition must remain, while the conditions with :kw
        // and :init must be gone.
        const QString favourites =
            PlainSearchLines(SearchScope::Favorite, false).join(QLatin1Char('\n'));
        QVERIFY(favourites.contains(
            QStringLiteral("\n and exists(select 1 from favorite f where f.recipe_id = r.id)\n")));
        QVERIFY(!favourites.contains(QStringLiteral(":kw")));
        QVERIFY(!favourites.contains(QStringLiteral(":init")));
    }

    void keepsTheFirstRowsOfTheRankedOrder() {
        // A store of its own, because the limit of 200 can only be tested with more formulas than
        // that.
        test::FixtureDir dir;
        // 250 formulas; every even id carries 甲 in its name, every one in its text.
        QCOMPARE(dir.Exec(QString::fromUtf8(test::SchemaSql) +
                          QStringLiteral(
                              "with recursive n(i) as (select 1 union all select i + 1 from n "
                              "where i < 250) insert into recipe(id, name, search_text) "
                              "select i, case when i % 2 = 0 then '甲' || i else '乙' || i end, "
                              "'甲' from n;")),
                 QString());
        FormulaStore data(dir.Path());
        data.Connect();
        const QList<int> ids = Ids(data.Search(SearchScope::All, QStringLiteral("甲"), 200));
        // The 125 even ids fill places 0 to 124, ending with 250. The odd ids follow from place
        // 125, so the last place, 199, holds 2 * 74 + 1 = 149. Cutting to 200 before ranking would
        // lose the even ids above 200.
        QCOMPARE(ids.size(), 200);
        QCOMPARE(ids.at(0), 2);
        QCOMPARE(ids.at(124), 250);
        QCOMPARE(ids.at(125), 1);
        QCOMPARE(ids.last(), 149);
        // The limit also applies when there is no keyword.
        QCOMPARE(data.Search(SearchScope::All, QString(), 200).size(), 200u);
    }

    void failureCarriesTheEngineMessage() {
        test::FixtureDir dir;
        // A table without the columns a search needs. Connect accepts it, so the error appears
        // only at Search; the check looks just for "no such", which leaves open whether a table or
        // a column is reported first.
        QCOMPARE(dir.Exec(QStringLiteral("create table recipe(id integer primary key);")),
                 QString());
        FormulaStore data(dir.Path());
        data.Connect();
        try {
            data.Search(SearchScope::All, QStringLiteral("桂"), 200);
            QFAIL("no failure");
        } catch (const DatabaseError& error) {
            QVERIFY2(error.Message().contains(QStringLiteral("no such")),
                     qPrintable(error.Message()));
        }
    }

private:
    test::FixtureDir m_dir;
    // Created in initTestCase once the database is filled, and destroyed before m_dir, which is
    // declared above it.
    std::unique_ptr<FormulaStore> m_data;
};

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_Search.moc"
