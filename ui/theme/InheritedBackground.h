#pragma once

#include <QColor>

class QWidget;

namespace lumora {

// The colour an owner-painted control clears itself to before painting: the background
// colour of its parent. Card panels and draw buttons have none of their own, so for one
// of them inside another the colour is the one that parent inherited in turn, never its
// fill. A control without a parent uses its own palette.
QColor InheritedBackground(const QWidget* control);

} // namespace lumora
