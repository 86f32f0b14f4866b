#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

class QPainter;

namespace lumora {

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0
// (the platform's rule, which the gradient's exact colours depend on).
int MulDiv(int a, int b, int c);

// Left-to-right colour ramp over rect: column 0 is exactly from, the last column exactly to.
void DrawHorizontalGradient(QPainter& canvas, const QRect& rect, const QColor& from,
                            const QColor& to);

// One white card with 18 x 18 rounded corners inside rect: a 1-pixel #E8EAED outline inset
// by 1, or when highlighted a 2-pixel outline in the accent colour inset by 2.
void DrawCardFrame(QPainter& canvas, const QRect& rect, const QColor& accent, bool highlighted);

// Fills rect with rounded corners whose ellipse is cornerSize x cornerSize, pixel-exact on
// the straight edges (aliased; a pixel belongs to the shape when its centre does).
void FillRoundRect(QPainter& canvas, const QRect& rect, int cornerSize, const QColor& color);

// Where a picture of the given size is drawn inside a box: scaled to fit with its aspect
// ratio kept (up or down) and centred; empty for an empty picture or box.
QRect FitPictureRect(QSize picture, QSize box);

} // namespace lumora
