#include "ui/donate/DonateDrawing.h"

#include <QPainter>
#include <QPainterPath>
#include <cstdlib>

namespace lumora {

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const qint64 product = qint64(a) * b;
    const qint64 magnitude =
        (std::llabs(product) * 2 + std::llabs(c)) / (2 * std::llabs(qint64(c)));
    const bool negative = (product < 0) != (c < 0);
    return int(negative ? -magnitude : magnitude);
}

void DrawHorizontalGradient(QPainter& canvas, const QRect& rect, const QColor& from,
                            const QColor& to) {
    // QRect's right() is inclusive; the ramp's width is counted on exclusive edges.
    const int n = rect.width();
    if (n < 1 || rect.height() < 1)
        return;
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    for (int i = 0; i < n; ++i) {
        QColor column = a;
        if (n > 1)
            column = QColor(a.red() + MulDiv(b.red() - a.red(), i, n - 1),
                            a.green() + MulDiv(b.green() - a.green(), i, n - 1),
                            a.blue() + MulDiv(b.blue() - a.blue(), i, n - 1));
        canvas.fillRect(QRect(rect.left() + i, rect.top(), 1, rect.height()), column);
    }
}

void FillRoundRect(QPainter& canvas, const QRect& rect, int cornerSize, const QColor& color) {
    if (rect.isEmpty())
        return;
    const qreal radius = qMax(0, cornerSize) / 2.0;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), radius, radius, Qt::AbsoluteSize);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.fillPath(path, color);
    canvas.restore();
}

void DrawCardFrame(QPainter& canvas, const QRect& rect, const QColor& accent, bool highlighted) {
    constexpr int corner = 18;
    QRect outer = rect.adjusted(1, 1, -1, -1);
    QColor outline(0xE8, 0xEA, 0xED);
    int width = 1;
    if (highlighted) {
        outline = accent;
        width = 2;
        outer = outer.adjusted(1, 1, -1, -1);
    }
    // The outline is the ring between the outer shape and a concentric inner one, so its
    // straight edges are exactly `width` pixels whatever the painter's pen would do.
    FillRoundRect(canvas, outer, corner, outline);
    FillRoundRect(canvas, outer.adjusted(width, width, -width, -width), corner - 2 * width,
                  QColor(0xFF, 0xFF, 0xFF));
}

QRect FitPictureRect(QSize picture, QSize box) {
    const qint64 w = picture.width();
    const qint64 h = picture.height();
    const qint64 bw = box.width();
    const qint64 bh = box.height();
    if (w <= 0 || h <= 0 || bw <= 0 || bh <= 0)
        return {};
    qint64 width = 0;
    qint64 height = 0;
    if (w > h) {
        width = bw;
        height = bw * h / w;
        if (height > bh) {
            height = bh;
            width = bh * w / h;
        }
    } else {
        height = bh;
        width = bh * w / h;
        if (width > bw) {
            width = bw;
            height = bw * h / w;
        }
    }
    return QRect(int((bw - width) / 2), int((bh - height) / 2), int(width), int(height));
}

} // namespace lumora
