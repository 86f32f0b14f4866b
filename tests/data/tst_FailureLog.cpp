#include "DataFixture.h"
#include "data/FailureLog.h"
#include "data/FormulaStore.h"

#include <QtTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumora;

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

QDateTime At(int day, int hour, int minute, int second, int ms = 0) {
    return QDateTime(QDate(2024, 1, day), QTime(hour, minute, second, ms));
}

QByteArray Utf16(const QString& text, bool littleEndian) {
    QByteArray out;
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        out += littleEndian ? QByteArray{1, low} + high : QByteArray{1, high} + low;
    }
    return out;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestFailureLog : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir = std::make_unique<test::FixtureDir>();
        m_times.clear();
    }

    void firstCallCreatesFoldersAndOneLine() {
        // the program folder and its parents do not exist yet
        const QString program = m_dir->Path() + QStringLiteral("/a/b");
        FormulaStore data(program);
        Use(data, {At(31, 9, 5, 3), At(31, 9, 5, 3)});
        data.WriteLog(QStringLiteral("查询失败：no such table: recipe"));
        QCOMPARE(ReadFile(program + QStringLiteral("/logs/log_20240131.txt")),
                 Bom + QStringLiteral("09:05:03  查询失败：no such table: recipe\r\n").toUtf8());
    }

    void callsAppendInOrderAndDaysSplit() {
        FormulaStore data(m_dir->Path());
        Use(data, {At(31, 9, 0, 0), At(31, 9, 0, 0), At(31, 10, 0, 0), At(31, 10, 0, 0),
                   At(1, 8, 0, 0).addMonths(1), At(1, 8, 0, 0).addMonths(1)});
        data.WriteLog(QStringLiteral("first"));
        data.WriteLog(QString());
        data.WriteLog(QStringLiteral("next day"));
        QCOMPARE(ReadFile(LogPath("20240131")), Bom + "09:00:00  first\r\n10:00:00  \r\n");
        QCOMPARE(ReadFile(LogPath("20240201")), Bom + "08:00:00  next day\r\n");
    }

    void lineTakenAfterMidnightStaysInTheStartedDay() {
        FormulaStore data(m_dir->Path());
        Use(data, {At(30, 23, 59, 59, 990), At(31, 0, 0, 0, 10)});
        data.WriteLog(QStringLiteral("late"));
        QCOMPARE(ReadFile(LogPath("20240130")), Bom + "00:00:00  late\r\n");
        QVERIFY(!QFileInfo::exists(LogPath("20240131")));
    }

    void lineBreaksBecomeCrLf() {
        FormulaStore data(m_dir->Path());
        Use(data, {At(31, 9, 0, 0), At(31, 9, 0, 0), At(31, 9, 0, 1), At(31, 9, 0, 1)});
        // the message goes in unchanged; the next write reads it back as two lines
        data.WriteLog(QStringLiteral("找不到数据库文件：x\n请把 tcm.sqlite 放在程序同一目录。"));
        QCOMPARE(
            ReadFile(LogPath("20240131")),
            Bom + QStringLiteral("09:00:00  找不到数据库文件：x\n请把 tcm.sqlite 放在程序同一目录。"
                                 "\r\n")
                      .toUtf8());
        data.WriteLog(QStringLiteral("a\rb"));
        QCOMPARE(ReadFile(LogPath("20240131")),
                 Bom + QStringLiteral(
                           "09:00:00  找不到数据库文件：x\r\n请把 tcm.sqlite 放在程序同一目录。"
                           "\r\n09:00:01  a\rb\r\n")
                           .toUtf8());
    }

    void existingFileKeepsItsEncoding_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QString old = QStringLiteral("08:00:00  旧\r\nx\ry\n");
        const QString all = QStringLiteral("08:00:00  旧\r\nx\r\ny\r\n09:00:00  新\r\n");
        QTest::newRow("utf-8 with mark") << Bom + old.toUtf8() << Bom + all.toUtf8();
        QTest::newRow("utf-16le") << QByteArray("\xFF\xFE") + Utf16(old, true)
                                  << QByteArray("\xFF\xFE") + Utf16(all, true);
        QTest::newRow("utf-16be") << QByteArray("\xFE\xFF") + Utf16(old, false)
                                  << QByteArray("\xFE\xFF") + Utf16(all, false);
        // Without a mark the file is read in the system code page, UTF-8 here, and written
        // back as a new file would be.
        QTest::newRow("no mark") << old.toUtf8() << Bom + all.toUtf8();
        QTest::newRow("empty file")
            << QByteArray() << Bom + QStringLiteral("09:00:00  新\r\n").toUtf8();
        QTest::newRow("undecodable bytes stay as they are")
            << QByteArray("08:00:00  \xFF\xFE\x80 x")
            << QByteArray("08:00:00  \xFF\xFE\x80 x") + "\r\n" +
                   QStringLiteral("09:00:00  新\r\n").toUtf8();
    }
    void existingFileKeepsItsEncoding() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        WriteFile(LogPath("20240131"), before);
        FormulaStore data(m_dir->Path());
        Use(data, {At(31, 9, 0, 0), At(31, 9, 0, 0)});
        data.WriteLog(QStringLiteral("新"));
        QCOMPARE(ReadFile(LogPath("20240131")), after);
    }

    void unwritablePlacesAreIgnored() {
        // a file stands where the logs folder should be
        WriteFile(m_dir->Path() + QStringLiteral("/logs"), "not a folder");
        FormulaStore data(m_dir->Path());
        Use(data, {At(31, 9, 0, 0), At(31, 9, 0, 0)});
        data.WriteLog(QStringLiteral("lost"));
        QCOMPARE(ReadFile(m_dir->Path() + QStringLiteral("/logs")), QByteArray("not a folder"));

        // a folder stands where the day's file should be
        test::FixtureDir other;
        QVERIFY(QDir().mkpath(other.Path() + QStringLiteral("/logs/log_20240131.txt")));
        FormulaStore second(other.Path());
        Use(second, {At(31, 9, 0, 0), At(31, 9, 0, 0)});
        second.WriteLog(QStringLiteral("lost"));
        QVERIFY(QFileInfo(other.Path() + QStringLiteral("/logs/log_20240131.txt")).isDir());
        QCOMPARE(QDir(other.Path() + QStringLiteral("/logs")).entryList(QDir::Files),
                 QStringList());
    }

    // The line goes through a temporary file beside the day file; a folder that takes no new
    // files but holds a writable day file must still get it. The system must refuse the new
    // file, which for root it does not: the write runs in a child that has given up root.
    void folderThatTakesNoNewFilesStillGetsTheLine() {
        const QString logs = m_dir->Path() + QStringLiteral("/logs");
        const QString day = LogPath("20240131");
        WriteFile(day, Bom + "09:00:00  first\r\n");
        QCOMPARE(chmod(QFile::encodeName(m_dir->Path()).constData(), 0755), 0);
        QCOMPARE(chmod(QFile::encodeName(day).constData(), 0666), 0);
        QCOMPARE(chmod(QFile::encodeName(logs).constData(), 0555), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(2);
            if (access(QFile::encodeName(day).constData(), W_OK) != 0)
                _exit(4); // the temporary folder lies where an unprivileged user cannot go
            AppendFailureLog(logs, QStringLiteral("second"), [] { return At(31, 10, 0, 0); });
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        chmod(QFile::encodeName(logs).constData(), 0755);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 4)
            QSKIP("the temporary folder is out of reach for an unprivileged user");
        QCOMPARE(code, 0);
        QCOMPARE(ReadFile(day), Bom + "09:00:00  first\r\n10:00:00  second\r\n");
        QCOMPARE(QDir(logs).entryList(QDir::Files),
                 QStringList{QStringLiteral("log_20240131.txt")});
    }

private:
    // Each log call asks the clock twice: once for the file's day, once for the line's time.
    void Use(FormulaStore& data, const QList<QDateTime>& times) {
        m_times = times;
        data.SetClock([this] { return m_times.isEmpty() ? QDateTime() : m_times.takeFirst(); });
    }
    QString LogPath(const char* day) const {
        return m_dir->Path() + QStringLiteral("/logs/log_") + QLatin1String(day) +
               QStringLiteral(".txt");
    }

    std::unique_ptr<test::FixtureDir> m_dir;
    QList<QDateTime> m_times;
};

QTEST_GUILESS_MAIN(TestFailureLog)
#include "tst_FailureLog.moc"
