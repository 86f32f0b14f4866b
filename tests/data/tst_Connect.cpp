#include "DataFixture.h"
#include "data/Failure.h"
#include "data/FormulaStore.h"

#include <QtTest>
#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumora;

namespace {

QString MissingMessage(const QString& dir) {
    return QStringLiteral("找不到数据库文件：") +
           QDir::toNativeSeparators(QDir(dir).filePath(QStringLiteral("tcm.sqlite"))) +
           QStringLiteral("\r\n请把 tcm.sqlite 放在程序同一目录。");
}

QString FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.Message();
    }
    return QStringLiteral("<no failure>");
}

// Another process: runs `body` in a child and hands back its pid and the read end of a pipe
// the child writes to. The child leaves with _exit, so nothing of the parent is torn down twice.
struct Child {
    pid_t Pid = -1;
    int Read = -1;
};

Child Spawn(const std::function<int(int)>& body) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int code = body(fds[1]);
        close(fds[1]);
        _exit(code);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

QByteArray ReadAll(int fd) {
    QByteArray all;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        all.append(buffer, n);
    return all;
}

char ReadByte(int fd) {
    char c = 0;
    return read(fd, &c, 1) == 1 ? c : char(0);
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Send(int fd, const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t n = write(fd, bytes.constData(), size_t(bytes.size()));
}

const char* const OneFormula =
    "insert into recipe(id, name, search_text) values (1, '桂枝汤', '桂枝汤');";

} // namespace

class TestConnect : public QObject {
    Q_OBJECT

private slots:
    void missingFileOrDirectory() {
        test::FixtureDir dir;
        {
            FormulaStore data(dir.Path());
            QCOMPARE(data.DatabasePath(),
                     QDir::toNativeSeparators(dir.Path() + QStringLiteral("/tcm.sqlite")));
            QCOMPARE(FailureOf([&] { data.Connect(); }), MissingMessage(dir.Path()));
            // the object goes without ever having been connected
        }
        QVERIFY(!QFileInfo::exists(dir.DatabasePath())); // never created
        QVERIFY(QDir(dir.Path()).mkdir(QStringLiteral("tcm.sqlite")));
        FormulaStore data(dir.Path());
        QCOMPARE(FailureOf([&] { data.Connect(); }), MissingMessage(dir.Path()));
    }

    void pathWithChineseCharacters() {
        test::FixtureDir dir;
        const QString folder = dir.Path() + QStringLiteral("/方剂 数据");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(MakeDatabase(dir), folder + QStringLiteral("/tcm.sqlite")));
        FormulaStore data(folder);
        data.Connect();
        QCOMPARE(data.Search(SearchScope::All, QStringLiteral("桂枝"), 200).size(), 1u);
        data.Connect(); // a second call reopens
        QCOMPARE(data.RandomRecipeId(), 1);
    }

    void zeroByteFileOpensAsEmptyDatabase() {
        test::FixtureDir dir;
        QFile file(dir.DatabasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        FormulaStore data(dir.Path());
        data.Connect();
        const QString message = FailureOf([&] { data.Meta(QStringLiteral("recipe_count")); });
        QVERIFY2(message.contains(QStringLiteral("no such table: meta")), qPrintable(message));
        QCOMPARE(QFileInfo(dir.DatabasePath()).size(), 0);
    }

    void fileThatIsNoDatabase() {
        test::FixtureDir dir;
        QFile file(dir.DatabasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        FormulaStore data(dir.Path());
        const QString message = FailureOf([&] { data.Connect(); });
        QVERIFY2(message.contains(QStringLiteral("file is not a database")), qPrintable(message));
    }

    void missingTableNamesTheTable() {
        test::FixtureDir dir;
        QCOMPARE(dir.Exec(QStringLiteral("create table recipe(id integer primary key);")),
                 QString());
        FormulaStore data(dir.Path());
        data.Connect();
        const QString message =
            FailureOf([&] { data.AddHistory(QStringLiteral("x"), SearchScope::All, 1); });
        QVERIFY2(message.contains(QStringLiteral("no such table: search_history")),
                 qPrintable(message));
    }

    // The system itself must refuse the write: as root a file mode does not, so the checks
    // run in a child that has given up root for the "nobody" user.
    void writeProtectedFileReadsButNeverWrites() {
        test::FixtureDir dir;
        const QString path = MakeDatabase(dir);
        QCOMPARE(chmod(QFile::encodeName(dir.Path()).constData(), 0755), 0);
        QCOMPARE(chmod(QFile::encodeName(path).constData(), 0444), 0);
        const Child child = Spawn([&](int out) {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                return 2;
            if (access(QFile::encodeName(path).constData(), R_OK) != 0)
                return 4; // the temporary folder lies where an unprivileged user cannot go
            FormulaStore data(dir.Path());
            try {
                data.Connect();
                Send(out, QString::number(
                              data.Search(SearchScope::All, QStringLiteral("桂枝"), 200).size()));
                Send(out, data.IsFavorite(1) ? QStringLiteral("fav") : QStringLiteral("nofav"));
                Send(out, QString::number(data.RecentKeywords(6).size()));
            } catch (const Failure& failure) {
                Send(out, failure.Message());
                return 3;
            }
            Send(out, FailureOf([&] { data.ToggleFavorite(1); }));
            Send(out,
                 FailureOf([&] { data.AddHistory(QStringLiteral("桂枝"), SearchScope::All, 1); }));
            return 0;
        });
        QVERIFY(child.Pid > 0);
        const QStringList lines = QString::fromUtf8(ReadAll(child.Read)).split(QLatin1Char('\n'));
        close(child.Read);
        const int code = Wait(child.Pid);
        if (code == 4)
            QSKIP("the temporary folder is out of reach for an unprivileged user");
        QCOMPARE(code, 0);
        QCOMPARE(lines.mid(0, 3), (QStringList{"1", "nofav", "0"}));
        QVERIFY2(lines.value(3).contains(QStringLiteral("attempt to write a readonly database")),
                 qPrintable(lines.value(3)));
        QVERIFY2(lines.value(4).contains(QStringLiteral("attempt to write a readonly database")),
                 qPrintable(lines.value(4)));
        QCOMPARE(dir.Column(QStringLiteral("select count(*) from favorite")), QStringList{"0"});
        QCOMPARE(dir.Column(QStringLiteral("select count(*) from search_history")),
                 QStringList{"0"});
    }

    void waitsForAnotherProcessLock_data() {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("released within the timeout") << 800 << true;
        QTest::newRow("held beyond the timeout") << 20000 << false;
    }
    void waitsForAnotherProcessLock() {
        QFETCH(int, holdMs);
        QFETCH(bool, succeeds);
        test::FixtureDir dir;
        const QString path = MakeDatabase(dir);
        // The child takes the write lock before the program opens the file.
        const Child child = Spawn([&](int out) {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
                    SQLITE_OK ||
                sqlite3_exec(db, "begin immediate; insert into meta values('lock', '1')", nullptr,
                             nullptr, nullptr) != SQLITE_OK)
                return 2;
            [[maybe_unused]] const ssize_t n = write(out, "L", 1);
            usleep(useconds_t(holdMs) * 1000);
            sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            return 0;
        });
        QVERIFY(child.Pid > 0);
        QCOMPARE(ReadByte(child.Read), 'L');
        FormulaStore data(dir.Path());
        data.Connect(); // reading is still allowed under the other's write lock
        const QString message = FailureOf([&] { data.ToggleFavorite(1); });
        if (!succeeds)
            kill(child.Pid, SIGKILL);
        Wait(child.Pid);
        close(child.Read);
        if (succeeds) {
            QCOMPARE(message, QStringLiteral("<no failure>"));
            QVERIFY(data.IsFavorite(1));
        } else {
            QVERIFY2(message.contains(QStringLiteral("database is locked")), qPrintable(message));
            QVERIFY(!data.IsFavorite(1));
        }
    }

private:
    static QString MakeDatabase(const test::FixtureDir& dir) {
        const QString error =
            dir.Exec(QString::fromUtf8(test::SchemaSql) + QString::fromUtf8(OneFormula));
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        return dir.DatabasePath();
    }
};

QTEST_GUILESS_MAIN(TestConnect)
#include "tst_Connect.moc"
