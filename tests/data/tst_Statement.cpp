/*
 * Checks Statement, which prepares one SQL statement, binds values by name, steps and reads
 * columns, and turns engine errors into DatabaseError. Most tests construct one on the handle of a
 * shared connection, bind if needed, step once and then read. The table is filled once with two
 * rows, and refusesASecondStatement counts on exactly two; the test that adds a row therefore
 * deletes it again.
 */
#include "DataFixture.h"
#include "data/Connection.h"
#include "data/Failure.h"
#include "data/Statement.h"

#include <QtTest>

using namespace lumora;

class TestStatement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_dir.IsValid());
        QCOMPARE(m_dir.Exec(QStringLiteral("create table t(a text, b integer);"
                                           "insert into t values('x', 1), (null, null);")),
                 QString());
        m_conn.Open(m_dir.DatabasePath());
    }

    void bindsByNameEveryOccurrence() {
        Statement statement(m_conn.Handle(),
                            QStringLiteral("select :a || '|' || :b || '|' || :a, ':a'"));
        // The name is given with its colon here. One call fills both places of :a, while the
        // quoted ':a' stays plain text.
        statement.Bind(":a", QStringLiteral("桂枝"));
        statement.Bind(":b", 7);
        statement.Bind(":absent", 1); // a statement without it is left as it is
        QVERIFY(statement.Step());
        QCOMPARE(statement.Text(0), QStringLiteral("桂枝|7|桂枝"));
        QCOMPARE(statement.Text(1), QStringLiteral(":a"));
    }

    // A statement can be stepped without its values given; SQLite treats what was not bound as
    // NULL.
    void unboundParameterIsNull() {
        Statement statement(m_conn.Handle(), QStringLiteral("select :a is null"));
        QVERIFY(statement.Step());
        QCOMPARE(statement.Int32(0), 1);
    }

    void readsValuesAsTextAndNumbers_data() {
        // Each row gives an SQL expression with what Text and what Int32 must make of the same
        // column.
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("null") << "null" << QString() << 0;
        QTest::newRow("integer") << "42"
                                 << "42" << 42;
        // The fraction is cut off for the number but kept in the text.
        QTest::newRow("real") << "1.5"
                              << "1.5" << 1;
        // The text keeps its spaces, while the number conversion skips them.
        QTest::newRow("text number") << "' 17 '"
                                     << " 17 " << 17;
        QTest::newRow("text") << "'桂枝'"
                              << "桂枝" << 0;
        // A blob is not refused: its bytes are read as UTF-8 text.
        QTest::newRow("blob as UTF-8") << "cast('汤' as blob)"
                                       << "汤" << 0;
        // Cut to 32 bits, 2^32 + 1 would pass for 1 and show another formula in its place.
        QTest::newRow("beyond 32 bits") << "4294967297"
                                        << "4294967297" << 0;
        // SQLite's own text for this real would be 30000000000.0; the expected text has no
        // fraction. As a number it is out of range and gives 0, not the largest 32-bit value.
        QTest::newRow("real beyond 32 bits") << "3e10"
                                             << "30000000000" << 0;
    }
    void readsValuesAsTextAndNumbers() {
        QFETCH(QString, expression);
        QFETCH(QString, text);
        QFETCH(int, number);
        Statement statement(m_conn.Handle(), QStringLiteral("select ") + expression);
        QVERIFY(statement.Step());
        QCOMPARE(statement.Text(0), text);
        QCOMPARE(statement.Int32(0), number);
    }

    void findsColumnsByNameInAnyCase() {
        // The second column goes by its alias Count, found here in another case. No Step is
        // needed, since the columns are known once the statement is prepared.
        Statement statement(m_conn.Handle(), QStringLiteral("select a, b as Count from t"));
        QCOMPARE(statement.ColumnIndex(QStringLiteral("A")), 0);
        QCOMPARE(statement.ColumnIndex(QStringLiteral("count")), 1);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, statement.ColumnIndex(QStringLiteral("nope")));
    }

    void refusesASecondStatement_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one") << "select 1" << true;
        QTest::newRow("one with semicolon") << "select 1;" << true;
        // After the first statement, comments and white space are accepted because they hold
        // nothing to run.
        QTest::newRow("trailing comment") << "select 1; -- done\n /* really */ " << true;
        QTest::newRow("two") << "select 1; delete from t" << false;
        // Text that is not even valid SQL is refused too, so the rest is not quietly ignored.
        QTest::newRow("garbage after") << "select 1; nonsense" << false;
    }
    void refusesASecondStatement() {
        QFETCH(QString, sql);
        QFETCH(bool, accepted);
        if (accepted) {
            Statement statement(m_conn.Handle(), sql);
            QVERIFY(statement.Step());
        } else {
            // The constructor itself throws, so the first statement is not run either.
            QVERIFY_THROWS_EXCEPTION(DatabaseError, Statement(m_conn.Handle(), sql));
        }
        // Counted through the fixture directory and not the tested connection: both rows are still
        // there, so the delete was not carried out.
        QCOMPARE(m_dir.Column(QStringLiteral("select count(*) from t")).value(0),
                 QStringLiteral("2"));
    }

    void failureCarriesTheEngineMessage() {
        try {
            // A missing table is noticed while preparing, so the constructor throws and no Step is
            // needed.
            Statement statement(m_conn.Handle(), QStringLiteral("select a from missing_table"));
            QFAIL("no failure");
        } catch (const DatabaseError& error) {
            QVERIFY2(error.Message().contains(QStringLiteral("no such table: missing_table")),
                     qPrintable(error.Message()));
        }
    }

    void executeBindsByFirstOccurrence() {
        // The values follow the first occurrence of each name: 42 for n, "v" for s. The repeated n
        // makes column a v42.
        m_conn.Execute(QStringLiteral("insert into t(b, a) values(:n, :s || :n)"),
                       {42, QStringLiteral("v")});
        QCOMPARE(m_dir.Column(QStringLiteral("select a from t where b = 42")),
                 QStringList{QStringLiteral("v42")});
        // Removes the added row so that the table is back to two rows.
        m_conn.Execute(QStringLiteral("delete from t where b = 42"), {});
    }

    void closedConnectionFailsWithMessage() {
        // Never opened, so its handle leads to no database. Constructing a statement on it must
        // end in a DatabaseError.
        Connection closed;
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 Statement(closed.Handle(), QStringLiteral("select 1")));
    }

private:
    // Declared before the connection, so that the connection is destroyed before the directory its
    // file lies in.
    test::FixtureDir m_dir;
    Connection m_conn;
};

QTEST_GUILESS_MAIN(TestStatement)
#include "tst_Statement.moc"
