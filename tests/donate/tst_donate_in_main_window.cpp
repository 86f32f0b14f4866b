#include "ControlLookup.h"
#include "DonateFixture.h"
#include "MainFixture.h"
#include "ui/donate/DonateDialog.h"
#include "ui/donate/DonateLink.h"
#include "ui/main/MainWindow.h"
#include "ui/theme/CardPanel.h"
#include "ui/theme/Theme.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;
using lumora::test::Hex;

class DonateInMainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void linkSitsLeftOfTheWebLinkAtEverySize();
    void linkOpensTheDialog();
};

void DonateInMainWindowTest::linkSitsLeftOfTheWebLinkAtEverySize() {
    test::MainFixture fixture;
    QVERIFY2(fixture.SetupError.isEmpty(), qPrintable(fixture.SetupError));
    MainWindow window(*fixture.Data);
    auto* link = Child<CardPanel>(window, u"StatusBar")->findChild<DonateLink*>();
    QVERIFY(link);
    QCOMPARE(link->text(), QStringLiteral("♥ 捐赠"));
    QCOMPARE(Hex(link->palette().color(QPalette::WindowText)), QStringLiteral("#17A693"));
    QVERIFY(link->font().underline());
    QCOMPARE(link->font().family(), UIFontName());
    QCOMPARE(link->font().pixelSize(), 12);
    QCOMPARE(link->toolTip(), QStringLiteral("欣赏这个工具？请作者喝杯咖啡"));

    window.resize(1264, 792);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int width : {1264, 1600, 1100, 1400}) {
        window.resize(width, 792);
        QTRY_COMPARE(Child<CardPanel>(window, u"StatusBar")->width(), width);
        QCOMPARE(Child<QLabel>(window, u"LinkLabel")->x(), width - 240);
        // The 24-pixel gap to the web link's box stays, and the link stays centred in height.
        QCOMPARE(link->x() + link->width() + 24, Child<QLabel>(window, u"LinkLabel")->x());
        QCOMPARE(link->y(),
                 (Child<CardPanel>(window, u"StatusBar")->height() - link->height()) / 2);
        QVERIFY(link->isVisible());
    }
}

void DonateInMainWindowTest::linkOpensTheDialog() {
    test::MainFixture fixture;
    QVERIFY2(fixture.SetupError.isEmpty(), qPrintable(fixture.SetupError));
    test::QrPictureFolder pictures;
    MainWindow window(*fixture.Data);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* link = Child<CardPanel>(window, u"StatusBar")->findChild<DonateLink*>();
    QVERIFY(link);
    QString title;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            title = modal->windowTitle();
            modal->close();
        }
    });
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(title, QStringLiteral("捐赠支持"));
    QCOMPARE(Child<CardPanel>(window, u"StatusBar")->findChildren<DonateDialog*>().size(), 0);
}

QTEST_MAIN(DonateInMainWindowTest)
#include "tst_donate_in_main_window.moc"
