#include "ui/theme/ControlRegistry.h"

#include "ui/theme/CardPanel.h"
#include "ui/theme/FlatButton.h"
#include "ui/theme/ThemeAccessibility.h"

#include <QHash>

namespace lumora {

namespace {

QHash<QString, ControlFactory>& Registry() {
    static QHash<QString, ControlFactory> registry;
    return registry;
}

} // namespace

void RegisterControlClass(const QString& className, ControlFactory factory) {
    Registry().insert(className, std::move(factory));
}

bool IsControlClassRegistered(const QString& className) {
    return Registry().contains(className);
}

QWidget* CreateControl(const QString& className, QWidget* parent) {
    const auto it = Registry().constFind(className);
    if (it == Registry().constEnd() || !*it) {
        return nullptr;
    }
    return (*it)(parent);
}

void RegisterThemeControls() {
    static const bool once = [] {
        RegisterControlClass(QStringLiteral("CardPanel"),
                             [](QWidget* parent) { return new CardPanel(parent); });
        RegisterControlClass(QStringLiteral("FlatButton"),
                             [](QWidget* parent) { return new FlatButton(parent); });
        InstallThemeAccessibility();
        return true;
    }();
    (void)once;
}

} // namespace lumora
