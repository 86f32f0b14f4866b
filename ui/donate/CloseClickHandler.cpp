#include "ui/donate/CloseClickHandler.h"

#include <QWidget>

namespace lumora {

TCloseClickHandler::TCloseClickHandler(QObject* AOwner) : QObject(AOwner) {
}

void TCloseClickHandler::HandleClick(QObject*) {
    auto* form = qobject_cast<QWidget*>(parent());
    if (form && form->isWindow())
        form->close();
}

} // namespace lumora
