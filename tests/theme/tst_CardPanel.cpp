#include "ThemeTestSupport.h"
#include "ui/theme/CardPanel.h"

#include <QTest>

using namespace lumora;
using namespace lumora::test;

// The card panel on pixels: background from the parent, corners, outline, bottom line.
class TestCardPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PinLook(); }
    void init();
    void cleanup() { delete m_host; }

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
    const QColor m_back = QColor(0xFA, 0xF7, 0xF4);
    QWidget* m_host = nullptr;
    CardPanel* m_panel = nullptr;
};

void TestCardPanel::init() {
    m_host = new QWidget;
    SetBackground(*m_host, m_back);
    m_host->resize(200, 120);
    m_panel = new CardPanel(m_host);
    m_panel->setGeometry(10, 10, 120, 60);
}

void TestCardPanel::defaults() {
    QCOMPARE(m_panel->FillColor(), QColor(255, 255, 255));
    QCOMPARE(m_panel->BorderColor(), QColor(229, 234, 241));
    QCOMPARE(m_panel->Radius(), 12);
    QCOMPARE(m_panel->BottomLine(), false);
    QVERIFY(m_panel->testAttribute(Qt::WA_OpaquePaintEvent));
    QCOMPARE(m_panel->focusPolicy(), Qt::NoFocus);
}

void TestCardPanel::squareCorners_data() {
    QTest::addColumn<int>("radius");
    QTest::newRow("0") << 0;
    QTest::newRow("negative") << -5;
}

void TestCardPanel::squareCorners() {
    QFETCH(int, radius);
    m_panel->SetRadius(radius);
    const QImage image = Pixels(*m_panel);
    const QRgb border = Rgb(m_panel->BorderColor());
    QCOMPARE(image.pixel(0, 0), border);
    QCOMPARE(image.pixel(119, 0), border);
    QCOMPARE(image.pixel(0, 59), border);
    QCOMPARE(image.pixel(119, 59), border);
    QCOMPARE(image.pixel(1, 1), Rgb(m_panel->FillColor()));
}

void TestCardPanel::logoIsRoundedSquareNotCircle() {
    m_panel->resize(48, 48);
    m_panel->SetFillColor(QColor(23, 166, 147));
    m_panel->SetBorderColor(QColor(0, 0, 0));
    m_panel->SetRadius(24);
    const QImage image = Pixels(*m_panel);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb fill = Rgb(QColor(23, 166, 147));
    // Corners of radius 12: the corner pixel shows the parent's colour...
    QCOMPARE(image.pixel(0, 0), m_back.rgb());
    QCOMPARE(image.pixel(47, 47), m_back.rgb());
    QCOMPARE(image.pixel(2, 2), m_back.rgb());
    // ...but the straight edges start 12 pixels from the corner, where a circle of
    // radius 24 would still show the background.
    QCOMPARE(image.pixel(12, 0), black);
    QCOMPARE(image.pixel(0, 12), black);
    QCOMPARE(image.pixel(35, 47), black);
    QCOMPARE(image.pixel(47, 35), black);
    QCOMPARE(image.pixel(5, 5), fill);
}

void TestCardPanel::outline_data() {
    QTest::addColumn<QColor>("border");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QColor>("edge"); // the panel's outermost pixels midway along each side
    QTest::newRow("none, square") << QColor() << 0 << QColor(Qt::white);
    QTest::newRow("none, rounded") << QColor() << 10 << QColor(Qt::white);
    QTest::newRow("black") << QColor(0, 0, 0) << 0 << QColor(Qt::black);
    QTest::newRow("black, rounded") << QColor(0, 0, 0) << 10 << QColor(Qt::black);
    QTest::newRow("colour") << QColor(0xE8, 0xE2, 0xDC) << 10 << QColor(0xE8, 0xE2, 0xDC);
}

void TestCardPanel::outline() {
    QFETCH(QColor, border);
    QFETCH(int, radius);
    QFETCH(QColor, edge);
    m_panel->SetBorderColor(border);
    m_panel->SetRadius(radius);
    const QImage image = Pixels(*m_panel);
    QCOMPARE(image.pixel(0, 30), edge.rgb());
    QCOMPARE(image.pixel(119, 30), edge.rgb());
    QCOMPARE(image.pixel(60, 0), edge.rgb());
    QCOMPARE(image.pixel(60, 59), edge.rgb());
    QCOMPARE(image.pixel(1, 30), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(118, 30), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(60, 58), qRgb(255, 255, 255));
}

void TestCardPanel::bottomLineOnLastRow_data() {
    QTest::addColumn<int>("radius");
    QTest::newRow("square, on the outline's bottom edge") << 0;
    QTest::newRow("rounded, across the corners too") << 12;
}

void TestCardPanel::bottomLineOnLastRow() {
    QFETCH(int, radius);
    const QColor border = QColor(0xE8, 0xE2, 0xDC);
    m_panel->SetBorderColor(border);
    m_panel->SetRadius(radius);
    m_panel->SetBottomLine(true);
    const QImage image = Pixels(*m_panel);
    for (int x = 0; x < 120; ++x) {
        QCOMPARE(image.pixel(x, 59), Rgb(border));
    }
    QCOMPARE(image.pixel(60, 58), qRgb(255, 255, 255));
    if (radius > 0) {
        QCOMPARE(image.pixel(0, 58), m_back.rgb());
    }
}

void TestCardPanel::backgroundIsTheParentsNotItsFill() {
    // A card inside a card takes the colour its parent inherited, not the parent's fill.
    m_panel->SetFillColor(QColor(0x18, 0x2A, 0x3F));
    auto* inner = new CardPanel(m_panel);
    inner->setGeometry(10, 10, 40, 30);
    inner->SetRadius(20);
    QCOMPARE(Pixels(*inner).pixel(0, 0), m_back.rgb());

    // Inside an ordinary container the container's own background shows.
    auto* container = new QWidget(m_host);
    const QColor dark(0x18, 0x2A, 0x3F);
    SetBackground(*container, dark);
    auto* panel = new CardPanel(container);
    panel->setGeometry(0, 0, 40, 30);
    QCOMPARE(Pixels(*panel).pixel(0, 0), dark.rgb());
}

void TestCardPanel::settersRepaintOnlyOnChange() {
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
    PaintCounter paints(m_panel);
    QCoreApplication::processEvents();
    paints.Count = 0;

    m_panel->SetFillColor(m_panel->FillColor());
    m_panel->SetBorderColor(m_panel->BorderColor());
    m_panel->SetRadius(m_panel->Radius());
    m_panel->SetBottomLine(m_panel->BottomLine());
    QCoreApplication::processEvents();
    QCOMPARE(paints.Count, 0);

    m_panel->SetFillColor(QColor(1, 2, 3));
    QTRY_COMPARE(paints.Count, 1);
    m_panel->SetBottomLine(true);
    QTRY_COMPARE(paints.Count, 2);
}

QTEST_MAIN(TestCardPanel)
#include "tst_CardPanel.moc"
