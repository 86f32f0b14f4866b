#include "app/LumoraApplication.h"

#include <QIcon>

namespace lumora {

LumoraApplication::LumoraApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(ApplicationTitle());
    // No display name: Qt would append it to every window caption ("Error — 杏林拾珍"),
    // and each caption must read exactly as the window sets it.
#ifdef LUMORA_APP_ID
    setDesktopFileName(QStringLiteral(LUMORA_APP_ID));
#endif
}

bool LumoraApplication::notify(QObject* receiver, QEvent* event) {
    std::exception_ptr failure;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        failure = std::current_exception();
    }
    // Shown outside the handler, so that the box's own events meet no pending exception.
    ReportUnhandledFailure(failure);
    return true;
}

} // namespace lumora
