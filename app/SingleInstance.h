#pragma once

#include "app/CommandLine.h"

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace lumora {

// One window per database: the first start listens on a local socket named after the
// database, a later start hands its request over through it and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    using RequestHandler = std::function<void(const StartRequest&)>;

    // The socket of the database's canonical path, in the user's runtime folder.
    static QString SocketPath(const QString& databasePath);

    explicit SingleInstance(const QString& databasePath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when a running window took the request; then this start has nothing left to do.
    // Otherwise this start listens from now on (a socket left by a crash is removed first).
    bool HandOver(const StartRequest& request);

    // Requests that arrive before a handler is set wait for it.
    void SetHandler(RequestHandler handler);

    const QString& Path() const { return m_path; }

private:
    void Listen();
    void Accept();
    void Deliver(const StartRequest& request);

    QString m_path;
    QLockFile m_lock;
    QLocalServer m_server;
    RequestHandler m_handler;
    std::vector<StartRequest> m_pending;
};

// What a running window does with a handed-over request: raised and activated, then the
// scope and search of the request; a modal dialog that is open is left to close first.
void ReceiveInWindow(QWidget& window, const StartRequest& request);

// The request's scope and keyword, as if chosen and typed with Enter.
void ApplyStartRequest(QWidget& window, const StartRequest& request);

} // namespace lumora
