#pragma once

#include "data/Formula.h"

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace lumora {

// Paints one hit of the result list as a 108-pixel card. Shared by the list's delegate
// and the tests, so what the tests see is what the list draws.
struct ResultItemPainter {
    const SearchHit& Item;
    bool Selected = false;
    bool Hovered = false;

    void Paint(QPainter& canvas, const QRect& rect) const;
    QColor Background() const;
};

// Paints one row of the herb list: herb, dose and remark, each drawn as stored.
struct HerbItemPainter {
    const HerbRow& Row;
    int Index = 0;
    bool Selected = false;

    void Paint(QPainter& canvas, const QRect& rect) const;
    QColor Background() const;
};

// "组成：" line of a result card: the composition with every CR and LF as one space.
QString FlattenLineBreaks(const QString& text);

} // namespace lumora
