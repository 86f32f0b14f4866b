#include "ui/theme/ControlRegistry.h"

#include "ui/theme/TcmCardPanel.h"
#include "ui/theme/TcmDrawButton.h"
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
        RegisterControlClass(QStringLiteral("TTcmCardPanel"),
                             [](QWidget* parent) { return new TTcmCardPanel(parent); });
        RegisterControlClass(QStringLiteral("TTcmDrawButton"),
                             [](QWidget* parent) { return new TTcmDrawButton(parent); });
        InstallThemeAccessibility();
        return true;
    }();
    (void)once;
}

} // namespace lumora
