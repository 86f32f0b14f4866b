#include <QtTest>

class TestStartupProcess : public QObject {
    Q_OBJECT

private slots:
    void missingDatabaseIsLoggedShownAndEndsWithZero() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs xvfb-run and xdotool");

        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        // The program looks beside itself, so it runs from a copy in a folder of its own.
        const QString folder = temp.filePath(QStringLiteral("杏林 程序"));
        QVERIFY(QDir().mkpath(folder));
        const QString exe = folder + QStringLiteral("/Lumora");
        QVERIFY(QFile::copy(QStringLiteral(LUMORA_EXE), exe));

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.setProcessEnvironment(env);
        run.start(xvfb, {QStringLiteral("-a"), QStringLiteral("bash"), QStringLiteral(DRIVE_SCRIPT),
                         exe});
        QVERIFY(run.waitForFinished(90000));
        const QStringList out =
            QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'));
        QVERIFY2(out.contains(QStringLiteral("title=Error")),
                 qPrintable(out.join(QLatin1Char('|'))));
        QVERIFY2(out.contains(QStringLiteral("rc=0")), qPrintable(out.join(QLatin1Char('|'))));

        const QStringList logs = QDir(folder + QStringLiteral("/logs")).entryList(QDir::Files);
        QCOMPARE(logs.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^log_\\d{8}\\.txt$"))
                    .match(logs.first())
                    .hasMatch());
        QFile log(folder + QStringLiteral("/logs/") + logs.first());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray bytes = log.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        const QString expected =
            QStringLiteral("  启动失败：找不到数据库文件：") + folder +
            QStringLiteral("/tcm.sqlite\r\n请把 tcm.sqlite 放在程序同一目录。\r\n");
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d") +
                                    QRegularExpression::escape(expected) + QLatin1Char('$'))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestStartupProcess)
#include "tst_StartupProcess.moc"
