#include "app/Startup.h"

#include <QApplication>

namespace lumora {

int RunLumora(int argc, char* argv[]) {
    QApplication app(argc, argv);
    return 0;
}

} // namespace lumora
