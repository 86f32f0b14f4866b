#pragma once

#include <QIcon>
#include <QWidget>
#include <memory>

namespace lumora {

class FormulaStore;

// The application icon MAINICON with all its sizes.
QIcon MainIcon();

// The real main window on the connected store.
std::unique_ptr<QWidget> CreateMainWindow(FormulaStore& store);

} // namespace lumora
