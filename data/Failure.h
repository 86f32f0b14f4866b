#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace lumora {

// The program's ordinary failure: an exception that carries a message for the user.
// Every handler at a user-facing edge catches this type and shows Message().
class Failure : public std::exception {
public:
    explicit Failure(QString message)
        : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A failure of the database engine; the message carries SQLite's own error text.
class DatabaseError : public Failure {
public:
    using Failure::Failure;
};

} // namespace lumora
