#include "ui/theme/Theme.h"

#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace lumora {

namespace {

// One line as drawn: the visible characters, and where an ampersand asked for an underline.
struct TextLine {
    QString Text;
    QList<qsizetype> Underlined;
};

QStringList SplitAtLineBreaks(const QString& text, bool singleLine) {
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (singleLine) {
        // A break does not break a single line; a space keeps the words apart without
        // drawing a control character's glyph.
        normalised.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return {normalised};
    }
    return normalised.split(QLatin1Char('\n'));
}

// "&x" draws x underlined, "&&" draws one "&", a lone "&" at the end draws nothing.
TextLine ResolveAmpersands(const QString& raw) {
    TextLine line;
    line.Text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != QLatin1Char('&')) {
            line.Text.append(c);
            continue;
        }
        if (i + 1 >= raw.size()) {
            break;
        }
        if (raw.at(i + 1) == QLatin1Char('&')) {
            line.Text.append(c);
            ++i;
        } else {
            line.Underlined.append(line.Text.size());
        }
    }
    return line;
}

QList<qsizetype> GraphemeBoundaries(const QString& text) {
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toStart();
    for (qsizetype pos = 0; pos >= 0; pos = finder.toNextBoundary()) {
        boundaries.append(pos);
    }
    return boundaries;
}

qsizetype GraphemeLengthAt(const QString& text, qsizetype pos) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(pos);
    const qsizetype next = finder.toNextBoundary();
    return next > pos ? next - pos : 1;
}

// Cuts a too-wide line at a character boundary so that it ends in three dots and fits;
// when not even the dots fit, they are drawn and clipped.
void ApplyEndEllipsis(TextLine& line, const QFontMetrics& metrics, int width) {
    // Measuring costs time in the length of the text, and a line may hold megabytes of which
    // a few dozen characters show: only a prefix already too wide for the rectangle is
    // looked at, found by doubling its length.
    qsizetype probe = 256;
    while (probe < line.Text.size() && metrics.horizontalAdvance(line.Text.left(probe)) <= width) {
        probe *= 2;
    }
    if (probe >= line.Text.size() && metrics.horizontalAdvance(line.Text) <= width) {
        return;
    }
    const QString dots = QStringLiteral("...");
    const QList<qsizetype> boundaries = GraphemeBoundaries(line.Text.left(probe));
    // Widths grow with the prefix, so the longest prefix that fits is found by bisection.
    qsizetype lo = 0, hi = boundaries.size() - 1, best = 0;
    while (lo <= hi) {
        const qsizetype mid = (lo + hi) / 2;
        const qsizetype cut = boundaries.at(mid);
        if (metrics.horizontalAdvance(line.Text.left(cut) + dots) <= width) {
            best = cut;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    line.Text = line.Text.left(best) + dots;
    line.Underlined.removeIf([best](qsizetype pos) { return pos >= best; });
}

} // namespace

void DrawTextInRect(QPainter& canvas, const QRect& rect, const QString& text, TextFlags format) {
    if (rect.isEmpty() || text.isEmpty()) {
        return;
    }
    const bool singleLine = format.testFlag(TextFlag::SingleLine);
    const QFontMetrics metrics(canvas.font());
    const int lineHeight = metrics.height();
    const QColor textColor = canvas.pen().color();
    const QBrush box = canvas.brush();

    canvas.save();
    canvas.setClipRect(rect, Qt::IntersectClip);
    canvas.setPen(QPen(textColor));

    const QStringList lines = SplitAtLineBreaks(text, singleLine);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        int top = rect.top() + int(i) * lineHeight;
        if (singleLine && format.testFlag(TextFlag::VerticalCenter)) {
            top = rect.top() + (rect.height() - lineHeight) / 2;
        }
        if (top > rect.bottom()) {
            break; // the lines below the rectangle are cut off
        }
        TextLine line = ResolveAmpersands(lines.at(i));
        if (format.testFlag(TextFlag::EndEllipsis)) {
            ApplyEndEllipsis(line, metrics, rect.width());
        }
        if (line.Text.isEmpty()) {
            continue;
        }
        const int width = metrics.horizontalAdvance(line.Text);
        int left = rect.left();
        if (format.testFlag(TextFlag::Right)) {
            left = rect.left() + rect.width() - width;
        } else if (format.testFlag(TextFlag::Center)) {
            left = rect.left() + (rect.width() - width) / 2;
        }
        if (box.style() != Qt::NoBrush) {
            canvas.fillRect(QRect(left, top, width, lineHeight) & rect, box);
        }
        const int baseline = top + metrics.ascent();
        canvas.drawText(QPoint(left, baseline), line.Text);
        for (const qsizetype pos : line.Underlined) {
            if (pos >= line.Text.size()) {
                continue;
            }
            // Measured as prefixes, so rounding keeps the underline inside the line's box.
            const int x = left + metrics.horizontalAdvance(line.Text.left(pos));
            const qsizetype after = pos + GraphemeLengthAt(line.Text, pos);
            const int end = left + metrics.horizontalAdvance(line.Text.left(after));
            canvas.fillRect(QRect(x, baseline + metrics.underlinePos(), end - x,
                                  std::max(1, metrics.lineWidth())),
                            textColor);
        }
    }
    canvas.restore();
}

} // namespace lumora
