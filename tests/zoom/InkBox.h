#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace lumora::test {

// The smallest rectangle holding every pixel of image that differs clearly from the colour
// of its top-left corner: where text and marks were drawn.
inline QRect InkBox(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QColor paper = rgb.pixelColor(0, 0);
    QRect box;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            if (qAbs(c.red() - paper.red()) + qAbs(c.green() - paper.green()) +
                    qAbs(c.blue() - paper.blue()) >
                60)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace lumora::test
