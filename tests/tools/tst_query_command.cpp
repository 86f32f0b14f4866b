// lumora-db query: the program's search from the command line, one hit a line.
#include "DataFixture.h"
#include "ToolRun.h"

#include <QtTest>

namespace {

using lumora::test::ToolRun;

ToolRun Query(const QStringList& arguments) {
    return lumora::test::RunLumoraDb(QStringList{QStringLiteral("query")} + arguments);
}

const char* const Rows = R"(
insert into recipe(id, name, source, effect, ingredients, initials, search_text) values
 (1, '麻黄汤', '伤寒论', '发汗解表', '麻黄 桂枝', 'MHT', '麻黄汤 桂枝'),
 (2, '桂枝汤', '伤寒论', '解肌发表', '桂枝 芍药', 'GZT', '桂枝汤 桂枝'),
 (3, '--x', '', '', '', 'X', '--x');
insert into favorite(recipe_id, note, created_at) values (1, '', '');
)";

} // namespace

class TestQueryCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(m_dir.Exec(QString::fromUtf8(lumora::test::SchemaSql) + QString::fromUtf8(Rows)),
                 QString());
        // Any file name: the program's own is tcm.sqlite, a script's may differ.
        QVERIFY(QFile::rename(m_dir.DatabasePath(), m_dir.Path() + QStringLiteral("/其他.db")));
        m_path = m_dir.Path() + QStringLiteral("/其他.db");
    }

    void printsHits_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        QTest::newRow("name band first, a tab, the name")
            << QStringList{QStringLiteral("0"), QStringLiteral("200"), QStringLiteral("桂枝")}
            << QStringLiteral("2\t桂枝汤\n1\t麻黄汤\n");
        QTest::newRow("limit") << QStringList{QStringLiteral("0"), QStringLiteral("1"),
                                              QStringLiteral("桂枝")}
                               << QStringLiteral("2\t桂枝汤\n");
        QTest::newRow("favourites scope")
            << QStringList{QStringLiteral("5"), QStringLiteral("200"), QString()}
            << QStringLiteral("1\t麻黄汤\n");
        QTest::newRow("keyword that looks like an option, trimmed")
            << QStringList{QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral(" --x ")}
            << QStringLiteral("3\t--x\n");
        QTest::newRow("no hit") << QStringList{QStringLiteral("4"), QStringLiteral("200"),
                                               QStringLiteral("不存在")}
                                << QString();
    }

    void printsHits() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        const ToolRun run = Query({QStringLiteral("--db"), m_path, QStringLiteral("--scope"),
                                   arguments.at(0), QStringLiteral("--limit"), arguments.at(1),
                                   QStringLiteral("--"), arguments.at(2)});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.Code, 0);
        QCOMPARE(run.Out, out);
    }

    void refuses_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString db = QStringLiteral("--db");
        QTest::newRow("scope out of range")
            << QStringList{db,
                           QStringLiteral("x"),
                           QStringLiteral("--scope"),
                           QStringLiteral("6"),
                           QStringLiteral("--limit"),
                           QStringLiteral("1"),
                           QStringLiteral("--"),
                           QStringLiteral("a")}
            << 2 << QStringLiteral("--scope must be a number from 0 to 5");
        QTest::newRow("no keyword separator") << QStringList{db,
                                                             QStringLiteral("x"),
                                                             QStringLiteral("--scope"),
                                                             QStringLiteral("1"),
                                                             QStringLiteral("--limit"),
                                                             QStringLiteral("1")}
                                              << 2 << QStringLiteral("the keyword goes after --");
        QTest::newRow("missing file") << QStringList{db,
                                                     QStringLiteral("/nonexistent/x.db"),
                                                     QStringLiteral("--scope"),
                                                     QStringLiteral("1"),
                                                     QStringLiteral("--limit"),
                                                     QStringLiteral("1"),
                                                     QStringLiteral("--"),
                                                     QStringLiteral("a")}
                                      << 1 << QStringLiteral("/nonexistent/x.db");
    }

    void refuses() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        const ToolRun run = Query(arguments);
        QCOMPARE(run.Code, code);
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
        QCOMPARE(run.Out, QString());
    }

private:
    lumora::test::FixtureDir m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestQueryCommand)
#include "tst_query_command.moc"
