#pragma once

#include "ui/platform/UnhandledFailure.h"

#include <QApplication>

namespace lumora {

// The application object. A failure that an event handler does not catch ends up here: it is
// shown in an error box captioned with the application title, and the program goes on.
class LumoraApplication : public QApplication {
    Q_OBJECT
public:
    LumoraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace lumora
