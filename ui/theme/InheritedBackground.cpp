#include "ui/theme/InheritedBackground.h"

#include "ui/theme/TcmCardPanel.h"
#include "ui/theme/TcmDrawButton.h"

#include <QWidget>

namespace lumora {

namespace {

bool HasNoBackgroundOfItsOwn(const QWidget* widget) {
    return qobject_cast<const TTcmCardPanel*>(widget) != nullptr ||
           qobject_cast<const TTcmDrawButton*>(widget) != nullptr;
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
