#pragma once

#include <functional>

class QDialog;
class QPainter;
class QWidget;

namespace lumora {

// Marks a control that paints itself in designed units (through DesignedCanvas): a dialog's
// zoom places and sizes it anew but leaves its font as designed, or the painter would scale
// the text twice.
void MarkDrawnInDesignedUnits(QWidget& control);
bool DrawnInDesignedUnits(const QWidget& control);

// What a dialog paints on its own surface, in the surface's coordinates.
using SurfacePainter = std::function<void(QPainter&)>;

// Brings a dialog built at its designed, fixed size to the zoom in use: its size, the places of
// the controls it placed, their fonts, its tables' sections. At 100 % nothing changes.
// Zoomed in, a dialog larger than its screen's available area is held to that area and its
// content scrolls: the controls move onto a page inside a scroll area, and the page paints
// what `surface` paints (the dialog's own painting would lie hidden under it). Gives that page,
// or nullptr when the dialog fits.
QWidget* ZoomDialog(QDialog& dialog, const SurfacePainter& surface = {});

} // namespace lumora
