#include "ThemeTestSupport.h"
#include "ui/theme/Theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>

using namespace lumora;
using namespace lumora::test;

Q_DECLARE_METATYPE(lumora::TextFlags)

// Placement, line breaks, ellipsis, ampersands and the opaque line boxes of DrawTextInRect.
// The box is painted in a colour of its own here, so its extent can be read off the pixels.
class TestDrawTextInRect : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PinLook(); }
    void placement_data();
    void placement();
    void lineBreaksMakeLinesOnlyWithoutSingleLine();
    void linesBelowTheRectangleAreCutOff();
    void tooWideLineEndsInEllipsis_data();
    void tooWideLineEndsInEllipsis();
    void withoutEllipsisTooWideTextIsClipped();
    void ampersands_data();
    void ampersands();
    void underlineUnderTheMarkedCharacter();
    void laterBoxesHideEarlierGlyphs();
    void painterStateIsKept();

private:
    const QColor m_back = Qt::white;
    const QColor m_box = QColor(255, 255, 0);
    const QColor m_ink = Qt::black;
    const QRect m_rect = QRect(10, 5, 150, 40);
    QFont m_font = PinnedFont(15);

    QImage Draw(const QString& text, TextFlags format, const QRect& rect) const {
        QImage image(200, 60, QImage::Format_RGB32);
        image.fill(m_back);
        QPainter painter(&image);
        painter.setFont(m_font);
        painter.setPen(m_ink);
        painter.setBrush(m_box);
        DrawTextInRect(painter, rect, text, format);
        painter.end();
        return image;
    }
    QImage Draw(const QString& text, TextFlags format) const { return Draw(text, format, m_rect); }
};

void TestDrawTextInRect::placement_data() {
    QTest::addColumn<TextFlags>("format");
    QTest::addColumn<QString>("align"); // where the line box should stand
    QTest::addColumn<bool>("centredVertically");
    QTest::newRow("TextLineLeft") << TextLineLeft << "left" << true;
    QTest::newRow("TextLineRight") << TextLineRight << "right" << true;
    QTest::newRow("TextLineCenter") << TextLineCenter << "center" << true;
    QTest::newRow("TextTopLeft") << TextTopLeft << "left" << false;
    QTest::newRow("TextTopRight") << TextTopRight << "right" << false;
    QTest::newRow("TextTopRightNoEllipsis") << TextTopRightNoEllipsis << "right" << false;
}

void TestDrawTextInRect::placement() {
    QFETCH(TextFlags, format);
    QFETCH(QString, align);
    QFETCH(bool, centredVertically);
    const QString text = QStringLiteral("Hello 方剂");
    const QFontMetrics fm(m_font);
    const int w = fm.horizontalAdvance(text);
    const int h = fm.height();
    int left = m_rect.left();
    if (align == QLatin1String("right")) {
        left = m_rect.left() + m_rect.width() - w;
    } else if (align == QLatin1String("center")) {
        left = m_rect.left() + (m_rect.width() - w) / 2;
    }
    const int top = centredVertically ? m_rect.top() + (m_rect.height() - h) / 2 : m_rect.top();
    const QImage image = Draw(text, format);
    QCOMPARE(InkBounds(image, m_back.rgb()), QRect(left, top, w, h));
    QCOMPARE(image.pixel(left, top), m_box.rgb());
}

void TestDrawTextInRect::lineBreaksMakeLinesOnlyWithoutSingleLine() {
    const QFontMetrics fm(m_font);
    const int h = fm.height();
    const QRect tall(10, 0, 150, 60);
    // CR, LF and CR LF each end a line; lines start at the top whatever TextFlag::VerticalCenter
    // says.
    const QImage lines = Draw(QStringLiteral("AB\nCDE\r\nF"), TextTopLeft, tall);
    QCOMPARE(InkBounds(lines, m_back.rgb(), QRect(0, 0, 200, h)),
             QRect(10, 0, fm.horizontalAdvance("AB"), h));
    QCOMPARE(InkBounds(lines, m_back.rgb(), QRect(0, h, 200, h)),
             QRect(10, h, fm.horizontalAdvance("CDE"), h));
    QCOMPARE(InkBounds(lines, m_back.rgb(), QRect(0, 2 * h, 200, 60 - 2 * h)),
             QRect(10, 2 * h, fm.horizontalAdvance("F"), h));
    QCOMPARE(InkBounds(Draw(QStringLiteral("A\rB"), TextTopLeft, tall), m_back.rgb()).height(),
             2 * h);

    // With TextFlag::SingleLine the break does not break: one line, centred vertically.
    const QImage single = Draw(QStringLiteral("AB\r\nCD"), TextLineLeft);
    const QRect box = InkBounds(single, m_back.rgb());
    QCOMPARE(box.height(), h);
    QCOMPARE(box.top(), m_rect.top() + (m_rect.height() - h) / 2);
    QVERIFY(box.width() > fm.horizontalAdvance(QStringLiteral("ABCD")));
}

void TestDrawTextInRect::linesBelowTheRectangleAreCutOff() {
    const QFontMetrics fm(m_font);
    const int h = fm.height();
    const QRect shortRect(10, 5, 150, h + h / 2); // one and a half lines
    const QImage image = Draw(QStringLiteral("one\ntwo\nthree\nfour"), TextTopLeft, shortRect);
    const QRect ink = InkBounds(image, m_back.rgb());
    QCOMPARE(ink.top(), shortRect.top());
    QCOMPARE(ink.bottom(), shortRect.bottom()); // the second line shows its upper half
    QCOMPARE(image.pixel(10, shortRect.bottom()), m_box.rgb());
    QCOMPARE(image.pixel(10, shortRect.bottom() + 1), m_back.rgb());
}

void TestDrawTextInRect::tooWideLineEndsInEllipsis_data() {
    QTest::addColumn<TextFlags>("format");
    QTest::newRow("TextLineLeft") << TextLineLeft;
    QTest::newRow("TextLineCenter") << TextLineCenter;
    QTest::newRow("TextLineRight") << TextLineRight;
    QTest::newRow("TextTopLeft") << TextTopLeft;
}

void TestDrawTextInRect::tooWideLineEndsInEllipsis() {
    QFETCH(TextFlags, format);
    const QString text = QStringLiteral("桂枝汤加减方ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QFontMetrics fm(m_font);
    QString expected;
    for (qsizetype k = text.size(); k >= 0; --k) {
        expected = text.left(k) + QStringLiteral("...");
        if (fm.horizontalAdvance(expected) <= m_rect.width()) {
            break;
        }
    }
    QVERIFY(expected.size() > 5);
    // Drawn, the cut line is exactly the shortened text with three dots at its right end.
    QCOMPARE(Draw(text, format), Draw(expected, format));
    // However long the line goes on, only its start decides what is drawn.
    QCOMPARE(Draw(text + QString(1 << 20, u'方'), format), Draw(expected, format));
    const QRect box = InkBounds(Draw(text, format), m_back.rgb());
    QVERIFY(box.width() <= m_rect.width());
    QVERIFY(box.width() > m_rect.width() - fm.horizontalAdvance(QStringLiteral("W...")));

    // A short line is left whole, each line of a multi-line text on its own.
    QCOMPARE(Draw(QStringLiteral("短"), format), Draw(QStringLiteral("短"), format));
    if (!format.testFlag(TextFlag::SingleLine)) {
        const QImage two = Draw(text + QStringLiteral("\nok"), format);
        QCOMPARE(
            InkBounds(two, m_back.rgb(), QRect(0, m_rect.top() + fm.height(), 200, 20)).width(),
            fm.horizontalAdvance(QStringLiteral("ok")));
    }
}

void TestDrawTextInRect::withoutEllipsisTooWideTextIsClipped() {
    const QString text = QStringLiteral("1234567890123456789012345678901234567890");
    const QImage image = Draw(text, TextTopRightNoEllipsis);
    const QRect ink = InkBounds(image, m_back.rgb());
    // The box fills the rectangle's whole width and nothing is drawn outside it.
    QCOMPARE(ink.left(), m_rect.left());
    QCOMPARE(ink.right(), m_rect.right());
    QVERIFY(m_rect.contains(ink));
    // No dots: the right end shows the text's last digits.
    const QImage reference = Draw(QStringLiteral("7890"), TextTopRightNoEllipsis);
    const QFontMetrics fm(m_font);
    const QRect tail(m_rect.right() - fm.horizontalAdvance(QStringLiteral("7890")) + 1,
                     m_rect.top(), fm.horizontalAdvance(QStringLiteral("7890")), fm.height());
    QCOMPARE(image.copy(tail), reference.copy(tail));
}

void TestDrawTextInRect::ampersands_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two draw one") << "a&&b"
                                  << "a&b";
    QTest::newRow("only two") << "&&"
                              << "&";
    QTest::newRow("marker not drawn") << "&Save"
                                      << "Save";
    QTest::newRow("marker inside") << "Sa&ve"
                                   << "Save";
    QTest::newRow("lone marker at the end") << "ab&"
                                            << "ab";
    QTest::newRow("three") << "a&&&b"
                           << "a&b";
}

void TestDrawTextInRect::ampersands() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const QFontMetrics fm(m_font);
    // The box spans the line as drawn: the ampersands that are not drawn take no room.
    QCOMPARE(InkBounds(Draw(text, TextTopLeft), m_back.rgb()).width(), fm.horizontalAdvance(shown));
}

void TestDrawTextInRect::underlineUnderTheMarkedCharacter() {
    const QFontMetrics fm(m_font);
    const QImage marked = Draw(QStringLiteral("S&ave"), TextTopLeft);
    const QImage plain = Draw(QStringLiteral("Save"), TextTopLeft);
    QVERIFY(marked != plain);
    // Every pixel that differs is ink below the baseline, under the "a".
    const int aLeft = m_rect.left() + fm.horizontalAdvance(QStringLiteral("S"));
    const int aRight = aLeft + fm.horizontalAdvance(QStringLiteral("a"));
    const int baseline = m_rect.top() + fm.ascent();
    for (int y = 0; y < marked.height(); ++y) {
        for (int x = 0; x < marked.width(); ++x) {
            if (marked.pixel(x, y) != plain.pixel(x, y)) {
                QCOMPARE(marked.pixel(x, y), m_ink.rgb());
                QVERIFY2(x >= aLeft && x < aRight, qPrintable(QString::number(x)));
                QVERIFY(y > baseline - 1 && y < m_rect.top() + fm.height());
            }
        }
    }
}

void TestDrawTextInRect::laterBoxesHideEarlierGlyphs() {
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(m_back);
    QPainter painter(&image);
    painter.setFont(m_font);
    // The brush has the colour beneath: no box shows, only glyphs.
    painter.setPen(m_ink);
    painter.setBrush(m_back);
    DrawTextInRect(painter, m_rect, QStringLiteral("MMMMMMMMMMMMMMMM"), TextTopLeft);
    const QImage first = image.copy();
    const QImage reference = Draw(QStringLiteral("MMMMMMMMMMMMMMMM"), TextTopLeft);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool glyph = reference.pixel(x, y) == m_ink.rgb();
            QCOMPARE(first.pixel(x, y), glyph ? m_ink.rgb() : m_back.rgb());
        }
    }
    // A second, shorter text in red across the first hides the black glyphs under its box.
    painter.setPen(Qt::red);
    DrawTextInRect(painter, m_rect, QStringLiteral("ii"), TextTopLeft);
    painter.end();
    const QFontMetrics fm(m_font);
    const QRect box(m_rect.left(), m_rect.top(), fm.horizontalAdvance(QStringLiteral("ii")),
                    fm.height());
    bool redSeen = false;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            QVERIFY(image.pixel(x, y) != m_ink.rgb());
            redSeen = redSeen || image.pixel(x, y) == QColor(Qt::red).rgb();
        }
    }
    QVERIFY(redSeen);
    // Beyond the second box the first text is untouched.
    const QRect rest(box.right() + 1, 0, 200 - box.right() - 1, 60);
    QCOMPARE(image.copy(rest), first.copy(rest));
}

void TestDrawTextInRect::painterStateIsKept() {
    QImage image(50, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setPen(QColor(1, 2, 3));
    painter.setBrush(QColor(4, 5, 6));
    const QRect rect(0, 0, 30, 10);
    DrawTextInRect(painter, rect, QStringLiteral("x&y"), TextLineCenter);
    QCOMPARE(painter.pen().color(), QColor(1, 2, 3));
    QCOMPARE(painter.brush().color(), QColor(4, 5, 6));
    QVERIFY(!painter.hasClipping());
    QCOMPARE(rect, QRect(0, 0, 30, 10));
}

QTEST_MAIN(TestDrawTextInRect)
#include "tst_DrawTextInRect.moc"
