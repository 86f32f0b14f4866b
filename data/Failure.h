#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace lumora {

// The program's ordinary failure: an exception that carries a message for the user.
// Every handler at a user-facing edge catches this type and shows Message().
class Failure : public std::exception {
public:
    explicit Failure(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A failure of the database engine; the message carries SQLite's own error text.
class DatabaseError : public Failure {
public:
    using Failure::Failure;
};

// What a handler shows or logs for a caught exception: the message of a Failure, the UTF-8
// text of what() for anything else.
inline QString FailureMessage(const std::exception& failure) {
    if (const auto* known = dynamic_cast<const Failure*>(&failure))
        return known->Message();
    return QString::fromUtf8(failure.what());
}

} // namespace lumora
