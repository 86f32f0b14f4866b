#pragma once

#include <QApplication>
#include <QString>

namespace lumora {

// The application title: caption of the default failure box and name of the program.
QString ApplicationTitle();

// The text of the default failure box: the message, with a full stop added when its last
// character lies above ".".
QString UnhandledFailureText(const QString& message);

// The application object. A failure that an event handler does not catch ends up here: it is
// shown in an error box captioned with the application title, and the program goes on.
class TLumoraApplication : public QApplication {
    Q_OBJECT
public:
    TLumoraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace lumora
