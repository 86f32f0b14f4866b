/*
 * Checks TQuery, which runs SQL with named parameters over a Connection, and the scan that finds
 * those names in the text. The tests keep the order a caller needs: set the SQL, give the
 * parameters values, open, then read the fields of the current row while Next and First move it.
 * They share one database with a two-row table that is filled once. QtTest runs the functions in
 * the order they are declared, and the one that inserts a row without removing it stands after
 * those that count rows.
 */
#include "DataFixture.h"
#include "data/Connection.h"
#include "data/Failure.h"
#include "data/Query.h"
#include "data/SqlParams.h"

#include <QtTest>

using namespace lumora;

class TestQuery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_dir.IsValid());
        // The second row is NULL in both columns, for the tests of how NULL is read.
        QCOMPARE(m_dir.Exec(QStringLiteral("create table t(a text, b integer);"
                                           "insert into t values('x', 1), (null, null);")),
                 QString());
        m_conn.Open(m_dir.DatabasePath());
    }

    void scansParameterMarkers_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << "select * from t where a = :id and b = :lim"
                               << QStringList{"id", "lim"};
        // Names are compared without case and listed once, in the spelling and at the place of
        // their first occurrence.
        QTest::newRow("one name, several occurrences")
            << "where a like :kw or b like :kw or c like :KW" << QStringList{"kw"};
        // The doubled quote in 'it''s :no' does not end the literal, so the marker after it is
        // still text. A scan that stopped there would report "no".
        QTest::newRow("single-quoted text")
            << "values(:id, ':no', 'it''s :no', :at)" << QStringList{"id", "at"};
        QTest::newRow("quoted identifiers")
            << R"(select "a:no", [b:no], `c:no` from t where x = :yes)" << QStringList{"yes"};
        // The comment ends at the line break, so :b on the next line counts again.
        QTest::newRow("line comment") << "select :a -- :no\n, :b" << QStringList{"a", "b"};
        // The second comment is never closed and runs to the end of the text, hiding its marker.
        QTest::newRow("block comment") << "select /* :no */ :a /* :no" << QStringList{"a"};
        QTest::newRow("no space before marker") << "where id=:id" << QStringList{"id"};
        // Without the rule for quotes, the colons in the time would look like markers.
        QTest::newRow("time literal") << "select '09:05:03'" << QStringList{};
    }
    void scansParameterMarkers() {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        QCOMPARE(ScanParamNames(sql), names);
    }

    void bindsEveryOccurrenceOfOneName() {
        TQuery query(m_conn);
        query.SetSQL(QStringLiteral("select :a || '|' || :b || '|' || :a as v"));
        // Three markers but two names, so two parameters; the value of a is then bound at both of
        // its places.
        QCOMPARE(query.Params().size(), 2);
        query.ParamByName(QStringLiteral("a")).SetAsString(QStringLiteral("桂枝"));
        // Parameters are found without regard to case: "B" sets :b.
        query.ParamByName(QStringLiteral("B")).SetAsInteger(7);
        query.Open();
        QCOMPARE(query.FieldAsString(QStringLiteral("v")), QStringLiteral("桂枝|7|桂枝"));
    }

    void keepsMarkersInsideTextLiterals() {
        TQuery query(m_conn);
        // The quoted :a must reach the engine unchanged and come back as text, while the unquoted
        // one is replaced by the value.
        query.SetSQL(QStringLiteral("select ':a' as v, :a as w"));
        query.ParamByName(QStringLiteral("a")).SetAsString(QStringLiteral("x"));
        query.Open();
        QCOMPARE(query.FieldAsString(0), QStringLiteral(":a"));
        QCOMPARE(query.FieldAsString(1), QStringLiteral("x"));
    }

    void unsetParameterBindsNull() {
        TQuery query(m_conn);
        query.SetSQL(QStringLiteral("select :a is null as v"));
        // Opening with a parameter that was never given a value is no error; it is bound as NULL.
        query.Open();
        QCOMPARE(query.FieldAsInteger(0), 1);
    }

    void appendedLinesKeepGivenValues() {
        TQuery query(m_conn);
        query.SetSQL(QStringLiteral("select :a as v"));
        query.ParamByName(QStringLiteral("a")).SetAsInteger(5);
        // The added line changes the set of parameters, yet the 5 already given to a has to
        // survive. AddSQL puts a line break before the new text, as the next check shows.
        query.AddSQL(QStringLiteral(", :b as w"));
        QCOMPARE(query.SQL(), QStringLiteral("select :a as v\n, :b as w"));
        QVERIFY(query.FindParam(QStringLiteral("b")));
        QVERIFY(!query.FindParam(QStringLiteral("c")));
        query.Open();
        QCOMPARE(query.FieldAsInteger(QStringLiteral("v")), 5);
        // The added parameter has no value yet, so its column is NULL and reads as an empty text.
        QCOMPARE(query.FieldAsString(QStringLiteral("w")), QString());
    }

    void readsRowsAndNulls() {
        TQuery query(m_conn);
        query.SetSQL(QStringLiteral("select a, b, b * 1.5 as c from t order by rowid"));
        query.Open();
        QVERIFY(query.Active());
        // The number of rows is known right after Open, before any call of Next.
        QCOMPARE(query.RecordCount(), 2);
        QCOMPARE(query.FieldCount(), 3);
        QCOMPARE(query.FieldAsString(QStringLiteral("A")), QStringLiteral("x"));
        QCOMPARE(query.FieldAsString(QStringLiteral("b")), QStringLiteral("1"));
        QCOMPARE(query.FieldAsInteger(1), 1);
        QCOMPARE(query.FieldAsString(2), QStringLiteral("1.5"));
        // The all-NULL row is a real row, so Eof stays false; its fields read as an empty text and
        // 0.
        query.Next();
        QVERIFY(!query.Eof());
        QCOMPARE(query.FieldAsString(0), QString());
        QCOMPARE(query.FieldAsInteger(1), 0);
        query.Next();
        QVERIFY(query.Eof());
        // past the last row every column reads as NULL
        QCOMPARE(query.FieldAsString(0), QString());
        // Going back after the end works without opening again.
        query.First();
        QCOMPARE(query.FieldAsString(0), QStringLiteral("x"));
        // Reading past the end is tolerated, but an unknown column name is an error.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.FieldAsString(QStringLiteral("nope")));
    }

    void emptyResultStillKnowsItsColumns() {
        TQuery query(m_conn);
        query.SetSQL(QStringLiteral("select b from t where 0"));
        query.Open();
        QVERIFY(query.IsEmpty());
        QVERIFY(query.Eof());
        // The name b is resolved although there is no row, and the value is 0. A query that took
        // its column names from the first row would throw here.
        QCOMPARE(query.FieldAsInteger(QStringLiteral("b")), 0);
    }

    void failedOpenLeavesQueryClosedAndEmpty() {
        TQuery query(m_conn);
        query.SetSQL(QStringLiteral("select a from t"));
        query.Open();
        QCOMPARE(query.RecordCount(), 2);
        // The same query is used again, so the two rows of the first result must be gone after the
        // failed Open and not be taken for the new result.
        query.SetSQL(QStringLiteral("select a from missing_table"));
        try {
            query.Open();
            QFAIL("no failure");
        } catch (const DatabaseError& error) {
            QVERIFY2(error.Message().contains(QStringLiteral("no such table: missing_table")),
                     qPrintable(error.Message()));
        }
        QVERIFY(!query.Active());
        QCOMPARE(query.RecordCount(), 0);
        // The current SQL has no parameter x. ParamByName throws for an unknown name, where
        // FindParam gives a result that tests as false.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.ParamByName(QStringLiteral("x")));
    }

    void executeBindsByFirstOccurrence() {
        // Values go to names in order of first occurrence: n gets 42 and s gets "v". The second :n
        // takes no value of its own, so column a becomes 'v' || 42, which is v42.
        m_conn.Execute(QStringLiteral("insert into t(b, a) values(:n, :s || :n)"),
                       {42, QStringLiteral("v")});
        TQuery query(m_conn);
        query.SetSQL(QStringLiteral("select a from t where b = 42"));
        query.Open();
        QCOMPARE(query.FieldAsString(0), QStringLiteral("v42"));
    }

    void closedConnectionFailsWithMessage() {
        Connection closed;
        TQuery query(closed);
        // The SQL can be set without an open connection; the failure comes at Open and leaves the
        // query inactive.
        query.SetSQL(QStringLiteral("select 1"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.Open());
        QVERIFY(!query.Active());
    }

private:
    test::FixtureDir m_dir;
    Connection m_conn;
};

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_Query.moc"
