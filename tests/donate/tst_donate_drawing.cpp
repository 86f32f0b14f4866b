#include "ui/donate/DonateDialog.h"
#include "ui/donate/QrZoom.h"
#include "ui/theme/Canvas.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace lumora;

namespace {
QString Hex(QRgb rgb) {
    return QColor(rgb).name(QColor::HexRgb).toUpper();
}
const QColor sentinel(0x12, 0x34, 0x56);
} // namespace

class DonateDrawingTest : public QObject {
    Q_OBJECT
private slots:
    void mulDivRoundsHalvesAwayFromZero_data();
    void mulDivRoundsHalvesAwayFromZero();
    void gradientColumns_data();
    void gradientColumns();
    void gradientStaysInsideItsRectangle();
    void cardFrameEdges_data();
    void cardFrameEdges();
    void pictureFit_data();
    void pictureFit();
    void zoomSize_data();
    void zoomSize();
    void placementCentresAndKeepsInsideWorkArea_data();
    void placementCentresAndKeepsInsideWorkArea();
};

void DonateDrawingTest::mulDivRoundsHalvesAwayFromZero_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("expected");
    QTest::newRow("exact") << 58 << 2 << 2 << 58;
    QTest::newRow("half up") << 3 << 1 << 2 << 2;
    QTest::newRow("half of negative") << -3 << 1 << 2 << -2;
    QTest::newRow("negative divisor") << 3 << 1 << -2 << -2;
    QTest::newRow("below half") << 10 << 1 << 3 << 3;
    QTest::newRow("above half") << 20 << 1 << 3 << 7;
    QTest::newRow("no 32-bit overflow") << 2000000000 << 3 << 4 << 1500000000;
    QTest::newRow("zero divisor") << 5 << 5 << 0 << -1;
    QTest::newRow("9 points") << 9 << 96 << 72 << 12;
    QTest::newRow("17 points") << 17 << 96 << 72 << 23;
}

void DonateDrawingTest::mulDivRoundsHalvesAwayFromZero() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, expected);
    QCOMPARE(MulDiv(a, b, c), expected);
}

void DonateDrawingTest::gradientColumns_data() {
    QTest::addColumn<QColor>("from");
    QTest::addColumn<QColor>("to");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("header colours") << QColor("#FF5F7E") << QColor("#FF9966") << 3
                                    << QStringList{"#FF5F7E", "#FF7C72", "#FF9966"};
    QTest::newRow("half rounds up") << QColor("#000000") << QColor("#030303") << 3
                                    << QStringList{"#000000", "#020202", "#030303"};
    QTest::newRow("half rounds down") << QColor("#030303") << QColor("#000000") << 3
                                      << QStringList{"#030303", "#010101", "#000000"};
    QTest::newRow("one column") << QColor("#FF5F7E") << QColor("#FF9966") << 1
                                << QStringList{"#FF5F7E"};
    QTest::newRow("zero width") << QColor("#FF5F7E") << QColor("#FF9966") << 0 << QStringList{};
    QTest::newRow("negative width")
        << QColor("#FF5F7E") << QColor("#FF9966") << -4 << QStringList{};
}

void DonateDrawingTest::gradientColumns() {
    QFETCH(QColor, from);
    QFETCH(QColor, to);
    QFETCH(int, width);
    QFETCH(QStringList, expected);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(sentinel);
    {
        QPainter canvas(&image);
        CanvasHorizontalGradient(canvas, QRect(2, 1, width, 4), from, to);
    }
    for (int x = 0; x < image.width(); ++x) {
        const int i = x - 2;
        const bool inside = i >= 0 && i < expected.size();
        for (int y = 0; y < image.height(); ++y) {
            const bool row = y >= 1 && y < 5;
            const QString want = inside && row ? expected[i] : Hex(sentinel.rgb());
            QVERIFY2(Hex(image.pixel(x, y)) == want,
                     qPrintable(QStringLiteral("(%1,%2): %3, expected %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(Hex(image.pixel(x, y)), want)));
        }
    }
}

void DonateDrawingTest::gradientStaysInsideItsRectangle() {
    // The dialog's header: exactly the end colours on its first and last columns.
    QImage image(722, 106, QImage::Format_RGB32);
    image.fill(sentinel);
    {
        QPainter canvas(&image);
        CanvasHorizontalGradient(canvas, QRect(1, 1, 720, 104), QColor("#FF5F7E"),
                                 QColor("#FF9966"));
    }
    QCOMPARE(Hex(image.pixel(1, 1)), QStringLiteral("#FF5F7E"));
    QCOMPARE(Hex(image.pixel(720, 104)), QStringLiteral("#FF9966"));
    QCOMPARE(Hex(image.pixel(0, 50)), Hex(sentinel.rgb()));
    QCOMPARE(Hex(image.pixel(721, 50)), Hex(sentinel.rgb()));
    QCOMPARE(Hex(image.pixel(300, 0)), Hex(sentinel.rgb()));
    QCOMPARE(Hex(image.pixel(300, 105)), Hex(sentinel.rgb()));
}

void DonateDrawingTest::cardFrameEdges_data() {
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<QStringList>("leftToRight"); // x = 40 .. 44 at y = 300
    QTest::addColumn<QStringList>("rightToLeft"); // x = 351 .. 347 at y = 300
    QTest::addColumn<QStringList>("topDown");     // y = 128 .. 132 at x = 200
    QTest::addColumn<QStringList>("bottomUp");    // y = 483 .. 479 at x = 200
    const QString b = QStringLiteral("#F6F7F9");
    const QString w = QStringLiteral("#FFFFFF");
    const QString grey = QStringLiteral("#E8EAED");
    const QString blue = QStringLiteral("#1677FF");
    QTest::newRow("plain") << false << QStringList{b, grey, w, w, w}
                           << QStringList{b, grey, w, w, w} << QStringList{b, grey, w, w, w}
                           << QStringList{b, grey, w, w, w};
    QTest::newRow("highlighted") << true << QStringList{b, b, blue, blue, w}
                                 << QStringList{b, b, blue, blue, w}
                                 << QStringList{b, b, blue, blue, w}
                                 << QStringList{b, b, blue, blue, w};
}

void DonateDrawingTest::cardFrameEdges() {
    QFETCH(bool, highlighted);
    QFETCH(QStringList, leftToRight);
    QFETCH(QStringList, rightToLeft);
    QFETCH(QStringList, topDown);
    QFETCH(QStringList, bottomUp);
    QImage image(400, 500, QImage::Format_RGB32);
    image.fill(QColor("#F6F7F9"));
    {
        QPainter canvas(&image);
        DrawCardFrame(canvas, QRect(40, 128, 312, 356), QColor("#1677FF"), highlighted);
    }
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(Hex(image.pixel(40 + i, 300)), leftToRight[i]);
        QCOMPARE(Hex(image.pixel(351 - i, 300)), rightToLeft[i]);
        QCOMPARE(Hex(image.pixel(200, 128 + i)), topDown[i]);
        QCOMPARE(Hex(image.pixel(200, 483 - i)), bottomUp[i]);
    }
    // The rounded corner leaves the frame's corner pixel to the background.
    const int inset = highlighted ? 2 : 1;
    QCOMPARE(Hex(image.pixel(40 + inset, 128 + inset)), QStringLiteral("#F6F7F9"));
}

void DonateDrawingTest::pictureFit_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QRect>("expected");
    const QSize card(280, 268);
    QTest::newRow("wide QR photo") << QSize(758, 692) << card << QRect(0, 6, 280, 255);
    QTest::newRow("tall QR photo") << QSize(791, 867) << card << QRect(18, 0, 244, 268);
    QTest::newRow("square") << QSize(500, 500) << card << QRect(6, 0, 268, 268);
    QTest::newRow("small is enlarged") << QSize(100, 50) << card << QRect(0, 64, 280, 140);
    QTest::newRow("wide but height-bound") << QSize(300, 290) << card << QRect(1, 0, 277, 268);
    QTest::newRow("tall but width-bound")
        << QSize(100, 110) << QSize(100, 200) << QRect(0, 45, 100, 110);
    QTest::newRow("own size") << QSize(280, 268) << card << QRect(0, 0, 280, 268);
    QTest::newRow("empty picture") << QSize(0, 0) << card << QRect();
    QTest::newRow("empty box") << QSize(10, 10) << QSize(0, 0) << QRect();
}

void DonateDrawingTest::pictureFit() {
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QRect, expected);
    QCOMPARE(FitPictureRect(picture, box), expected);
}

void DonateDrawingTest::zoomSize_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("fits") << QSize(500, 400) << QSize(500, 400);
    QTest::newRow("largest that fits") << QSize(700, 680) << QSize(700, 680);
    QTest::newRow("680 is not over 680") << QSize(600, 680) << QSize(600, 680);
    QTest::newRow("one too wide") << QSize(701, 100) << QSize(700, 100);
    QTest::newRow("wide") << QSize(800, 600) << QSize(700, 525);
    QTest::newRow("tall") << QSize(500, 1360) << QSize(250, 680);
    QTest::newRow("both") << QSize(1000, 1000) << QSize(680, 680);
    QTest::newRow("2.5 rounds to even 2") << QSize(1400, 5) << QSize(700, 2);
    QTest::newRow("3.5 rounds to even 4") << QSize(1400, 7) << QSize(700, 4);
    QTest::newRow("wide QR photo") << QSize(758, 692) << QSize(700, 639);
    QTest::newRow("tall QR photo") << QSize(791, 867) << QSize(620, 680);
}

void DonateDrawingTest::zoomSize() {
    QFETCH(QSize, picture);
    QFETCH(QSize, shown);
    QCOMPARE(QrZoomImageSize(picture), shown);
}

void DonateDrawingTest::placementCentresAndKeepsInsideWorkArea_data() {
    QTest::addColumn<QRect>("over");
    QTest::addColumn<QSize>("form");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QPoint>("expected");
    const QRect screen(0, 0, 1920, 1040);
    QTest::newRow("centred") << QRect(100, 50, 1280, 830) << QSize(736, 635) << screen
                             << QPoint(372, 147);
    QTest::newRow("odd difference truncates")
        << QRect(0, 0, 101, 101) << QSize(50, 50) << screen << QPoint(25, 25);
    QTest::newRow("negative half truncates toward zero")
        << QRect(10, 10, 100, 100) << QSize(103, 103) << QRect(-500, -500, 2000, 2000)
        << QPoint(9, 9);
    QTest::newRow("kept right of the work area")
        << QRect(-300, 200, 400, 400) << QSize(736, 300) << screen << QPoint(0, 250);
    QTest::newRow("kept below the work area's top") << QRect(200, -100, 800, 200) << QSize(736, 635)
                                                    << QRect(0, 30, 1920, 1010) << QPoint(232, 30);
}

void DonateDrawingTest::placementCentresAndKeepsInsideWorkArea() {
    QFETCH(QRect, over);
    QFETCH(QSize, form);
    QFETCH(QRect, workArea);
    QFETCH(QPoint, expected);
    QCOMPARE(CentredPlacement(over, form, workArea), expected);
}

QTEST_MAIN(DonateDrawingTest)
#include "tst_donate_drawing.moc"
