#pragma once

#include <QString>
#include <exception>

namespace lumora {

// The application title: the program's name and the caption of the box that reports
// failures nobody caught.
QString ApplicationTitle();

// The text of that box: the message, with a full stop added when its last character
// has a code above that of ".".
QString UnhandledFailureText(const QString& message);

// Shows a failure that no handler caught in an error box captioned with the application
// title; nothing is logged and the program goes on.
void ReportUnhandledFailure(std::exception_ptr failure);

// Runs an event handler; a failure it lets through is reported as above instead of
// unwinding through the toolkit's event dispatch.
template <class F> void RunGuarded(F&& handler) {
    try {
        handler();
    } catch (...) {
        ReportUnhandledFailure(std::current_exception());
    }
}

} // namespace lumora
