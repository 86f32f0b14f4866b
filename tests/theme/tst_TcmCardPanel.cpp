#include "ThemeTestSupport.h"
#include "ui/theme/TcmCardPanel.h"

#include <QTest>

using namespace lumora;
using namespace lumora::test;

// The card panel on pixels: background from the parent, corners, outline, bottom line.
class TestTcmCardPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PinLook(); }
    void init();
    void cleanup() { delete FHost; }

    void defaults();
    void squareCorners_data();
    void squareCorners();
    void logoIsRoundedSquareNotCircle();
    void outline_data();
    void outline();
    void bottomLineOnLastRow_data();
    void bottomLineOnLastRow();
    void backgroundIsTheParentsNotItsFill();
    void settersRepaintOnlyOnChange();

private:
    const QColor FBack = QColor(0xFA, 0xF7, 0xF4);
    QWidget* FHost = nullptr;
    TTcmCardPanel* FPanel = nullptr;
};

void TestTcmCardPanel::init() {
    FHost = new QWidget;
    SetBackground(*FHost, FBack);
    FHost->resize(200, 120);
    FPanel = new TTcmCardPanel(FHost);
    FPanel->setGeometry(10, 10, 120, 60);
}

void TestTcmCardPanel::defaults() {
    QCOMPARE(FPanel->FillColor(), MakeColor(255, 255, 255));
    QCOMPARE(FPanel->BorderColor(), MakeColor(229, 234, 241));
    QCOMPARE(FPanel->Radius(), 12);
    QCOMPARE(FPanel->BottomLine(), false);
    QVERIFY(FPanel->testAttribute(Qt::WA_OpaquePaintEvent));
    QCOMPARE(FPanel->focusPolicy(), Qt::NoFocus);
}

void TestTcmCardPanel::squareCorners_data() {
    QTest::addColumn<int>("radius");
    QTest::newRow("0") << 0;
    QTest::newRow("negative") << -5;
}

void TestTcmCardPanel::squareCorners() {
    QFETCH(int, radius);
    FPanel->SetRadius(radius);
    const QImage image = Pixels(*FPanel);
    const QRgb border = Rgb(FPanel->BorderColor());
    QCOMPARE(image.pixel(0, 0), border);
    QCOMPARE(image.pixel(119, 0), border);
    QCOMPARE(image.pixel(0, 59), border);
    QCOMPARE(image.pixel(119, 59), border);
    QCOMPARE(image.pixel(1, 1), Rgb(FPanel->FillColor()));
}

void TestTcmCardPanel::logoIsRoundedSquareNotCircle() {
    FPanel->resize(48, 48);
    FPanel->SetFillColor(MakeColor(23, 166, 147));
    FPanel->SetBorderColor(clDefault);
    FPanel->SetRadius(24);
    const QImage image = Pixels(*FPanel);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb fill = Rgb(MakeColor(23, 166, 147));
    // Corners of radius 12: the corner pixel shows the parent's colour...
    QCOMPARE(image.pixel(0, 0), FBack.rgb());
    QCOMPARE(image.pixel(47, 47), FBack.rgb());
    QCOMPARE(image.pixel(2, 2), FBack.rgb());
    // ...but the straight edges start 12 pixels from the corner, where a circle of
    // radius 24 would still show the background.
    QCOMPARE(image.pixel(12, 0), black);
    QCOMPARE(image.pixel(0, 12), black);
    QCOMPARE(image.pixel(35, 47), black);
    QCOMPARE(image.pixel(47, 35), black);
    QCOMPARE(image.pixel(5, 5), fill);
}

void TestTcmCardPanel::outline_data() {
    QTest::addColumn<quint32>("border");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QColor>("edge"); // the panel's outermost pixels midway along each side
    QTest::newRow("none, square") << quint32(clNone) << 0 << QColor(Qt::white);
    QTest::newRow("none, rounded") << quint32(clNone) << 10 << QColor(Qt::white);
    QTest::newRow("default is black") << quint32(clDefault) << 0 << QColor(Qt::black);
    QTest::newRow("default rounded") << quint32(clDefault) << 10 << QColor(Qt::black);
    QTest::newRow("colour") << quint32(MakeColor(0xE8, 0xE2, 0xDC)) << 10
                            << QColor(0xE8, 0xE2, 0xDC);
}

void TestTcmCardPanel::outline() {
    QFETCH(quint32, border);
    QFETCH(int, radius);
    QFETCH(QColor, edge);
    FPanel->SetBorderColor(border);
    FPanel->SetRadius(radius);
    const QImage image = Pixels(*FPanel);
    QCOMPARE(image.pixel(0, 30), edge.rgb());
    QCOMPARE(image.pixel(119, 30), edge.rgb());
    QCOMPARE(image.pixel(60, 0), edge.rgb());
    QCOMPARE(image.pixel(60, 59), edge.rgb());
    QCOMPARE(image.pixel(1, 30), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(118, 30), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(60, 58), qRgb(255, 255, 255));
}

void TestTcmCardPanel::bottomLineOnLastRow_data() {
    QTest::addColumn<int>("radius");
    QTest::newRow("square, on the outline's bottom edge") << 0;
    QTest::newRow("rounded, across the corners too") << 12;
}

void TestTcmCardPanel::bottomLineOnLastRow() {
    QFETCH(int, radius);
    const TColor border = MakeColor(0xE8, 0xE2, 0xDC);
    FPanel->SetBorderColor(border);
    FPanel->SetRadius(radius);
    FPanel->SetBottomLine(true);
    const QImage image = Pixels(*FPanel);
    for (int x = 0; x < 120; ++x) {
        QCOMPARE(image.pixel(x, 59), Rgb(border));
    }
    QCOMPARE(image.pixel(60, 58), qRgb(255, 255, 255));
    if (radius > 0) {
        QCOMPARE(image.pixel(0, 58), FBack.rgb());
    }
}

void TestTcmCardPanel::backgroundIsTheParentsNotItsFill() {
    // A card inside a card takes the colour its parent inherited, not the parent's fill.
    FPanel->SetFillColor(MakeColor(0x18, 0x2A, 0x3F));
    auto* inner = new TTcmCardPanel(FPanel);
    inner->setGeometry(10, 10, 40, 30);
    inner->SetRadius(20);
    QCOMPARE(Pixels(*inner).pixel(0, 0), FBack.rgb());

    // Inside an ordinary container the container's own background shows.
    auto* container = new QWidget(FHost);
    const QColor dark(0x18, 0x2A, 0x3F);
    SetBackground(*container, dark);
    auto* panel = new TTcmCardPanel(container);
    panel->setGeometry(0, 0, 40, 30);
    QCOMPARE(Pixels(*panel).pixel(0, 0), dark.rgb());
}

void TestTcmCardPanel::settersRepaintOnlyOnChange() {
    FHost->show();
    QVERIFY(QTest::qWaitForWindowExposed(FHost));
    PaintCounter paints(FPanel);
    QCoreApplication::processEvents();
    paints.Count = 0;

    FPanel->SetFillColor(FPanel->FillColor());
    FPanel->SetBorderColor(FPanel->BorderColor());
    FPanel->SetRadius(FPanel->Radius());
    FPanel->SetBottomLine(FPanel->BottomLine());
    QCoreApplication::processEvents();
    QCOMPARE(paints.Count, 0);

    FPanel->SetFillColor(MakeColor(1, 2, 3));
    QTRY_COMPARE(paints.Count, 1);
    FPanel->SetBottomLine(true);
    QTRY_COMPARE(paints.Count, 2);
}

QTEST_MAIN(TestTcmCardPanel)
#include "tst_TcmCardPanel.moc"
