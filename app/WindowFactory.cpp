#include "app/WindowFactory.h"

#include "ui/main/MainWindow.h"

#include <QApplication>

// The icon's resources live in a static library; they are registered by hand.
static void InitIconResources() {
    Q_INIT_RESOURCE(icon);
}

namespace lumora {

QIcon MainIcon() {
    InitIconResources();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/MAINICON/%1.png").arg(size), QSize(size, size));
    return icon;
}

std::unique_ptr<QWidget> CreateMainWindow(FormulaStore& store) {
    QApplication::setWindowIcon(MainIcon());
    return std::make_unique<MainWindow>(store);
}

} // namespace lumora
