#include "ControlLookup.h"
#include "InkBox.h"
#include "MainFixture.h"
#include "ui/main/MainWindow.h"
#include "ui/theme/CardPanel.h"
#include "ui/theme/FlatButton.h"

#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// A picture drawn at ratio 1 and enlarged is made of 2 x 2 blocks of one colour; one drawn
// at ratio 2 has edges inside such blocks.
int SplitBlocks(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int split = 0;
    for (int y = 0; y + 1 < rgb.height(); y += 2) {
        for (int x = 0; x + 1 < rgb.width(); x += 2) {
            const QRgb c = rgb.pixel(x, y);
            if (rgb.pixel(x + 1, y) != c || rgb.pixel(x, y + 1) != c ||
                rgb.pixel(x + 1, y + 1) != c)
                ++split;
        }
    }
    return split;
}

} // namespace

class TestWindowRatio2 : public QObject {
    Q_OBJECT
private slots:
    void layoutIsTheDesignedOneDoubled() {
        MainFixture fixture(3);
        MainWindow window(*fixture.Data);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.devicePixelRatio(), 2.0);
        const QImage image = window.grab().toImage();
        QCOMPARE(image.size(), window.size() * 2);
        // The layout is in designed units; the screen doubles it.
        QCOMPARE(Child<CardPanel>(window, u"Header")->height(), 84);
        const QPoint header = Child<CardPanel>(window, u"Header")->mapTo(&window, QPoint(0, 0));
        QCOMPARE(Child<CardPanel>(window, u"Header")->grab().toImage().height(), 168);
        QCOMPARE(header, QPoint(0, 0));
    }

    void textAndPaintedControlsAreSharp_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("draw button") << "SearchButton";
        QTest::newRow("card title") << "TitleLabel";
        QTest::newRow("result rows") << "ResultList";
        QTest::newRow("memo") << "EffectMemo";
    }
    void textAndPaintedControlsAreSharp() {
        QFETCH(QString, control);
        MainFixture fixture(3);
        MainWindow window(*fixture.Data);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* widget = window.findChild<QWidget*>(control);
        QVERIFY(widget);
        const QImage image = widget->grab().toImage();
        QCOMPARE(image.devicePixelRatio(), 2.0);
        const QRect ink = InkBox(image);
        QVERIFY2(!ink.isEmpty(), "nothing drawn");
        const int split = SplitBlocks(image.copy(ink));
        QVERIFY2(split > 20, qPrintable(QString::number(split)));
    }
};

QTEST_MAIN(TestWindowRatio2)
#include "tst_WindowRatio2.moc"
