#include "ui/platform/UnhandledFailure.h"

#include "data/Failure.h"
#include "ui/platform/SideEffects.h"

#include <QApplication>

namespace lumora {

QString ApplicationTitle() {
    return QStringLiteral("杏林拾珍");
}

QString UnhandledFailureText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void ReportUnhandledFailure(std::exception_ptr failure) {
    QString message;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& failure) {
        message = FailureMessage(failure);
    } catch (...) {
        message = QStringLiteral("未知错误");
    }
    Effects().ShowError(QApplication::activeWindow(), ApplicationTitle(),
                        UnhandledFailureText(message));
}

} // namespace lumora
