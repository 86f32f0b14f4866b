#pragma once

#include <QString>
#include <exception>

namespace lumora {

// The application title: caption of the box that reports failures nobody caught.
inline constexpr const char* ApplicationTitle = "杏林拾珍";

// The text of that box: the message, with a full stop added when its last character
// has a code above that of ".".
QString UnhandledFailureText(const QString& AMessage);

// Shows a failure that no handler caught in an error box captioned with the application
// title; nothing is logged and the program goes on. Call from inside a catch block.
void ReportUnhandledFailure(std::exception_ptr AFailure);

// Runs a handler; a failure it lets through is reported as above instead of unwinding
// into the event loop.
template <class F> void RunGuarded(F&& AHandler) {
    try {
        AHandler();
    } catch (...) {
        ReportUnhandledFailure(std::current_exception());
    }
}

} // namespace lumora
