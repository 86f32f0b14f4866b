#include "ui/theme/InheritedBackground.h"

#include "ui/theme/CardPanel.h"
#include "ui/theme/FlatButton.h"

#include <QWidget>

namespace lumora {

namespace {

bool HasNoBackgroundOfItsOwn(const QWidget* widget) {
    return qobject_cast<const CardPanel*>(widget) != nullptr ||
           qobject_cast<const FlatButton*>(widget) != nullptr;
}

} // namespace

QColor InheritedBackground(const QWidget* control) {
    const QWidget* source = control->parentWidget();
    while (source != nullptr && HasNoBackgroundOfItsOwn(source) && source->parentWidget()) {
        source = source->parentWidget();
    }
    if (source == nullptr) {
        source = control;
    }
    return source->palette().color(source->backgroundRole());
}

} // namespace lumora
