#include "RecordingSideEffects.h"
#include "app/LumoraApplication.h"
#include "data/Failure.h"
#include "ui/main/NumberFormat.h"
#include "ui/platform/UnhandledFailure.h"

#include <QtTest>

using namespace lumora;

namespace {

// An object whose event handler fails the way a click handler might.
class Thrower : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw DatabaseError(QStringLiteral("no such table: recipe"));
        return QObject::event(event);
    }
};

} // namespace

class TestUnhandledFailure : public QObject {
    Q_OBJECT
private slots:
    void fullStopRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << "disk full"
                                << "disk full.";
        QTest::newRow("full stop already") << "disk full."
                                           << "disk full.";
        QTest::newRow("exclamation lies below the full stop") << "失败!"
                                                              << "失败!";
        QTest::newRow("hyphen lies below the full stop") << "a-"
                                                         << "a-";
        QTest::newRow("slash lies above the full stop") << "a/"
                                                        << "a/.";
        QTest::newRow("chinese full stop lies above") << "找不到。"
                                                      << "找不到。.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fullStopRule() {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(UnhandledFailureText(message), text);
    }

    void guardedHandlerReportsAndReturns() {
        RecordingSideEffects effects;
        bool after = false;
        RunGuarded([] { throw Failure(QStringLiteral("读取失败")); });
        after = true;
        QVERIFY(after);
        QCOMPARE(effects.Boxes.size(), 1);
        QCOMPARE(effects.Boxes[0].Kind, RecordingSideEffects::Box::Error);
        QCOMPARE(effects.Boxes[0].Caption, QStringLiteral("杏林拾珍"));
        QCOMPARE(effects.Boxes[0].Text, QStringLiteral("读取失败."));
    }

    void applicationReportsFailuresFromEventHandlers() {
        RecordingSideEffects effects;
        Thrower thrower;
        QEvent event(QEvent::User);
        QApplication::sendEvent(&thrower, &event);
        QCOMPARE(effects.Boxes.size(), 1);
        QCOMPARE(effects.Boxes[0].Caption, QStringLiteral("杏林拾珍"));
        QCOMPARE(effects.Boxes[0].Text, QStringLiteral("no such table: recipe."));
        // The loop goes on: a second failure is reported just the same.
        QApplication::sendEvent(&thrower, &event);
        QCOMPARE(effects.Boxes.size(), 2);
    }

    void groupedNumbers_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1234") << qint64(1234) << "1,234";
        QTest::newRow("1234567") << qint64(1234567) << "1,234,567";
        QTest::newRow("negative") << qint64(-1234) << "-1,234";
    }
    void groupedNumbers() {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(FormatGrouped(value), text);
    }

    void decimalOrDefault_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("number") << "1200" << 1200;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("letters") << "abc" << -1;
        QTest::newRow("hex is no decimal") << "0x10" << -1;
        QTest::newRow("too large") << "99999999999" << -1;
    }
    void decimalOrDefault() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(StrToIntDef(text, -1), value);
    }
};

int main(int argc, char* argv[]) {
    LumoraApplication app(argc, argv);
    TestUnhandledFailure test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_UnhandledFailure.moc"
