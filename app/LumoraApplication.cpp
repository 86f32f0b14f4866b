#include "app/LumoraApplication.h"

#include "data/Failure.h"
#include "ui/platform/SideEffects.h"

namespace lumora {

QString ApplicationTitle() {
    return QStringLiteral("杏林拾珍");
}

QString UnhandledFailureText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

TLumoraApplication::TLumoraApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(ApplicationTitle());
    // No display name: Qt would append it to every window caption ("Error — 杏林拾珍"),
    // and each caption must read exactly as the window sets it.
}

bool TLumoraApplication::notify(QObject* receiver, QEvent* event) {
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const Failure& failure) {
        message = failure.Message();
    } catch (const std::exception& failure) {
        message = QString::fromUtf8(failure.what());
    }
    // Shown outside the handler, so that the box's own events meet no pending exception.
    Effects().ShowError(nullptr, ApplicationTitle(), UnhandledFailureText(message));
    return true;
}

} // namespace lumora
