#pragma once

#include <QString>

namespace lumora {

// Lets screen readers and UI automation see a draw button as a push button named by its
// caption that can be pressed, and a card panel as a named pane.
void InstallThemeAccessibility();

// A caption as read aloud: "&x" is x, "&&" is "&".
QString StripAmpersands(const QString& caption);

} // namespace lumora
