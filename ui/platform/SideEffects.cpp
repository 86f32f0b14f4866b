#include "ui/platform/SideEffects.h"

#include "ui/platform/QtSideEffects.h"

namespace lumora {

namespace {
SideEffects* installed = nullptr;
}

SideEffects& Effects() {
    static QtSideEffects qtEffects;
    return installed ? *installed : qtEffects;
}

void SetEffects(SideEffects* effects) {
    installed = effects;
}

} // namespace lumora
