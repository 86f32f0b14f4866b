#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace lumora {

using ControlFactory = std::function<QWidget*(QWidget* parent)>;

// Registers the owner-painted control classes by class name ("CardPanel",
// "FlatButton") and their accessibility. Call once at program start, before any
// window is created; later calls do nothing.
void RegisterThemeControls();

// Adds a class that stored layouts may name; a second registration of a name replaces it.
void RegisterControlClass(const QString& className, ControlFactory factory);
bool IsControlClassRegistered(const QString& className);

// Creates a control of a registered class with the given parent; nullptr for a name that
// was never registered, so a layout naming an unknown class can report it.
QWidget* CreateControl(const QString& className, QWidget* parent);

} // namespace lumora
