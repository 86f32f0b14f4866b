#include "ui/theme/Canvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace lumora {

namespace {

// Keeps the caller's pen, brush and hints; every operation here sets its own.
class AliasedScope {
public:
    explicit AliasedScope(QPainter& painter) : m_painter(painter) {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing, false);
    }
    ~AliasedScope() { m_painter.restore(); }
    AliasedScope(const AliasedScope&) = delete;
    AliasedScope& operator=(const AliasedScope&) = delete;

private:
    QPainter& m_painter;
};

QPen OnePixelPen(QColor color) {
    QPen pen(OrTransparent(color), 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

void CanvasFillRect(QPainter& painter, const QRect& rect, QColor color) {
    if (!color.isValid() || rect.isEmpty()) {
        return;
    }
    painter.fillRect(rect, OrTransparent(color));
}

void CanvasRectangle(QPainter& painter, const QRect& rect, QColor brush, QColor pen) {
    if (rect.isEmpty()) {
        return;
    }
    CanvasFillRect(painter, rect, brush);
    if (!pen.isValid()) {
        return;
    }
    // Four bands rather than drawRect: exact on every size, 1 x 1 included.
    const QColor color = OrTransparent(pen);
    const int l = rect.left(), t = rect.top(), w = rect.width(), h = rect.height();
    painter.fillRect(QRect(l, t, w, 1), color);
    painter.fillRect(QRect(l, t + h - 1, w, 1), color);
    painter.fillRect(QRect(l, t, 1, h), color);
    painter.fillRect(QRect(l + w - 1, t, 1, h), color);
}

namespace {

// The pixels of one row of a rounded rectangle: Left <= x < Right.
struct RowSpan {
    int Left;
    int Right;
    bool operator==(const RowSpan&) const = default;
};

// Rows of a w x h rectangle whose corners are quarter ellipses of rx by ry. A pixel
// belongs to the shape when its centre does; rows are computed for the top half and
// mirrored, so the shape is symmetric whatever the rounding.
std::vector<RowSpan> RoundRectRows(int w, int h, int cornerWidth, int cornerHeight) {
    const double rx = std::min(cornerWidth, w) / 2.0;
    const double ry = std::min(cornerHeight, h) / 2.0;
    std::vector<RowSpan> rows(std::size_t(h), RowSpan{0, w});
    for (int y = 0; y < (h + 1) / 2; ++y) {
        const double dy = ry - (y + 0.5);
        if (dy <= 0) {
            break;
        }
        const double dx = rx * std::sqrt(std::max(0.0, 1.0 - (dy * dy) / (ry * ry)));
        const int left = std::min(int(std::ceil(rx - dx - 0.5)), w / 2);
        rows[std::size_t(y)] = RowSpan{left, w - left};
        rows[std::size_t(h - 1 - y)] = rows[std::size_t(y)];
    }
    return rows;
}

// Paints one rectangle per run of rows whose pixels are the same columns.
void FillRuns(QPainter& painter, const QPoint& origin, const std::vector<RowSpan>& rows,
              const QColor& color) {
    std::size_t first = 0;
    for (std::size_t y = 1; y <= rows.size(); ++y) {
        if (y < rows.size() && rows[y] == rows[first]) {
            continue;
        }
        const RowSpan& s = rows[first];
        if (s.Right > s.Left) {
            painter.fillRect(QRect(origin.x() + s.Left, origin.y() + int(first), s.Right - s.Left,
                                   int(y - first)),
                             color);
        }
        first = y;
    }
}

} // namespace

void CanvasRoundRect(QPainter& painter, const QRect& rect, int cornerWidth, int cornerHeight,
                     QColor brush, QColor pen) {
    if (cornerWidth <= 0 || cornerHeight <= 0) {
        CanvasRectangle(painter, rect, brush, pen);
        return;
    }
    if (rect.isEmpty()) {
        return;
    }
    const int w = rect.width();
    const int h = rect.height();
    const std::vector<RowSpan> rows = RoundRectRows(w, h, cornerWidth, cornerHeight);
    if (brush.isValid()) {
        FillRuns(painter, rect.topLeft(), rows, OrTransparent(brush));
    }
    if (!pen.isValid()) {
        return;
    }
    // The outline is the shape's outermost pixels: those with a neighbour above, below,
    // left or right outside the shape. Each row has at most two such stretches, one at
    // either end, reaching as far in as the narrower of the neighbouring rows.
    std::vector<RowSpan> leftEdge(rows.size()), rightEdge(rows.size());
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const RowSpan& s = rows[y];
        if (y == 0 || y + 1 == rows.size()) {
            leftEdge[y] = s;
            rightEdge[y] = RowSpan{0, 0};
            continue;
        }
        const int innerLeft = std::max({rows[y - 1].Left, rows[y + 1].Left, s.Left + 1});
        const int innerRight = std::min({rows[y - 1].Right, rows[y + 1].Right, s.Right - 1});
        if (innerLeft >= innerRight) {
            leftEdge[y] = s;
            rightEdge[y] = RowSpan{0, 0};
            continue;
        }
        leftEdge[y] = RowSpan{s.Left, innerLeft};
        rightEdge[y] = RowSpan{innerRight, s.Right};
    }
    const QColor color = OrTransparent(pen);
    FillRuns(painter, rect.topLeft(), leftEdge, color);
    FillRuns(painter, rect.topLeft(), rightEdge, color);
}

void CanvasLine(QPainter& painter, const QPoint& from, const QPoint& to, QColor pen) {
    if (!pen.isValid() || from == to) {
        return;
    }
    const QColor color = OrTransparent(pen);
    if (from.y() == to.y()) {
        const int len = std::abs(to.x() - from.x());
        painter.fillRect(QRect(from.x() < to.x() ? from.x() : to.x() + 1, from.y(), len, 1), color);
        return;
    }
    if (from.x() == to.x()) {
        const int len = std::abs(to.y() - from.y());
        painter.fillRect(QRect(from.x(), from.y() < to.y() ? from.y() : to.y() + 1, 1, len), color);
        return;
    }
    AliasedScope scope(painter);
    painter.setPen(OnePixelPen(pen));
    painter.drawLine(from, to);
}

void CanvasFocusFrame(QPainter& painter, const QRect& rect) {
    if (rect.isEmpty()) {
        return;
    }
    AliasedScope scope(painter);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(OnePixelPen(QColor(0xFF, 0xFF, 0xFF)));
    // The dots keep one phase all round, counted from the top-left corner, so that each
    // outline pixel is inverted once even where two edges meet.
    std::vector<QPoint> dots;
    const auto dot = [&](int x, int y) {
        if ((x - rect.left() + y - rect.top()) % 2 == 0) {
            dots.emplace_back(x, y);
        }
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        if (rect.height() > 1) {
            dot(x, rect.bottom());
        }
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        if (rect.width() > 1) {
            dot(rect.right(), y);
        }
    }
    painter.drawPoints(dots.data(), int(dots.size()));
}

int MulDiv(int a, int b, int c) {
    if (c == 0) {
        return -1;
    }
    const qint64 product = qint64(a) * b;
    const qint64 magnitude =
        (std::llabs(product) * 2 + std::llabs(c)) / (2 * std::llabs(qint64(c)));
    const bool negative = (product < 0) != (c < 0);
    return int(negative ? -magnitude : magnitude);
}

void CanvasHorizontalGradient(QPainter& painter, const QRect& rect, const QColor& from,
                              const QColor& to) {
    const int n = rect.width();
    if (n < 1 || rect.height() < 1) {
        return;
    }
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    for (int i = 0; i < n; ++i) {
        QColor column = a;
        if (n > 1) {
            column = QColor(a.red() + MulDiv(b.red() - a.red(), i, n - 1),
                            a.green() + MulDiv(b.green() - a.green(), i, n - 1),
                            a.blue() + MulDiv(b.blue() - a.blue(), i, n - 1));
        }
        painter.fillRect(QRect(rect.left() + i, rect.top(), 1, rect.height()), column);
    }
}

} // namespace lumora
