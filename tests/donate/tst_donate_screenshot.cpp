// Runs on a real X server (Xvfb): the dialog as the screen shows it, read back from a
// screenshot of the whole screen taken by ImageMagick's import.
#include "DonateFixture.h"
#include "ui/donate/DonateDialog.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

using namespace lumora;
using lumora::test::Hex;

class DonateScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    void dialogOnScreen();
};

void DonateScreenshotTest::dialogOnScreen() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server");
    test::QrPictureFolder pictures;
    DonateDialog form(nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(300); // let the X server finish drawing

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("screen.png"));
    QProcess import;
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), file});
    QVERIFY2(import.waitForFinished(30000), "import did not finish");
    QCOMPARE(import.exitCode(), 0);
    const QImage screen(file);
    QVERIFY(!screen.isNull());
    const QString keep = qEnvironmentVariable("LUMORA_SCREENSHOT");
    if (!keep.isEmpty())
        screen.save(keep);

    const QPoint origin = form.mapToGlobal(QPoint(0, 0));
    auto at = [&](int x, int y) { return Hex(QColor(screen.pixel(origin + QPoint(x, y)))); };
    // The header's first and last columns are exactly the ramp's end colours.
    for (int y : {0, 50, 103}) {
        QCOMPARE(at(0, y), QStringLiteral("#FF5F7E"));
        QCOMPARE(at(719, y), QStringLiteral("#FF9966"));
    }
    QCOMPARE(at(360, 104), QStringLiteral("#F6F7F9"));
    // The Alipay card's frame: background, 1-pixel grey outline, white fill.
    QCOMPARE(at(40, 300), QStringLiteral("#F6F7F9"));
    QCOMPARE(at(41, 300), QStringLiteral("#E8EAED"));
    QCOMPARE(at(42, 300), QStringLiteral("#FFFFFF"));
    QCOMPARE(at(200, 482), QStringLiteral("#E8EAED"));
    // The picture inside it.
    QCOMPARE(at(56 + 140, 142 + 100), Hex(pictures.Alipay.pixel(0, 0)));
}

QTEST_MAIN(DonateScreenshotTest)
#include "tst_donate_screenshot.moc"
