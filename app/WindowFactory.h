#pragma once

#include <QIcon>
#include <QWidget>
#include <memory>

namespace lumora {

// The application icon MAINICON with all its sizes.
QIcon MainIcon();

// The real main window, built once the database is connected.
std::unique_ptr<QWidget> CreateMainWindow();

} // namespace lumora
