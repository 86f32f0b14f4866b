#pragma once

#include "ui/theme/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace lumora::test {

// Same pixels on every machine: Fusion style, a fixed font, device-pixel ratio 1.
inline void PinLook() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    QApplication::setPalette(QApplication::style()->standardPalette());
}

inline QFont PinnedFont(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

inline void SetBackground(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
}

// The widget's pixels at ratio 1, as an image whose pixel(x, y) reads plainly.
inline QImage Pixels(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRgb Rgb(QColor color) {
    return OrTransparent(color).rgb();
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++Count;
        }
        return false;
    }
};

// The smallest rectangle holding every pixel of the image that differs from `except`.
inline QRect InkBounds(const QImage& image, QRgb except, const QRect& area = QRect()) {
    const QRect scan = area.isNull() ? image.rect() : area;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = scan.top(); y <= scan.bottom(); ++y) {
        for (int x = scan.left(); x <= scan.right(); ++x) {
            if (image.pixel(x, y) != except) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (left == INT_MAX) {
        return {};
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace lumora::test
