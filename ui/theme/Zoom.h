#pragma once

#include <QRect>
#include <QSize>

class QPainter;

namespace lumora {

// The zoom of the window and its dialogs, in per cent of the designed size.
inline constexpr int kZoomMinimum = 80;
inline constexpr int kZoomMaximum = 200;
inline constexpr int kZoomStep = 10;
inline constexpr int kZoomDesigned = 100;

// The next level up or down, held within the range; a level off the steps goes to the
// nearest step in that direction.
int ZoomInFrom(int percent);
int ZoomOutFrom(int percent);
// Any number as a level: held within the range and rounded to a step.
int ValidZoom(int percent);

// The level in use; the designed size (100) until set.
int ZoomPercent();
void SetZoomPercent(int percent);
// A designed length at the level in use; exactly the length at 100 %.
int Zoomed(int designed);
QSize Zoomed(QSize designed);
QRect Zoomed(const QRect& designed);

// Prepares a painter of a control drawn in designed units: at another level it scales the
// painter, so text, lines and corners keep their proportions and stay sharp. Gives the
// control's rectangle in designed units (the control's own rectangle at 100 %).
QRect DesignedCanvas(QPainter& painter, QSize size);

} // namespace lumora
