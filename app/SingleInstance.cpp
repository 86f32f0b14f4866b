#include "app/SingleInstance.h"

#include "ui/main/MainWindow.h"
#include "ui/theme/FlatButton.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

namespace lumora {

namespace {

constexpr int kConnectMs = 1000;
// The running window answers from its event loop, which may be busy with a search.
constexpr int kAnswerMs = 10000;
constexpr char kTaken = 'k';
constexpr int kModalRetryMs = 150;

QByteArray Encode(const StartRequest& request) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(request.Scope ? int(*request.Scope) : -1) << request.Keyword;
    return bytes;
}

std::optional<StartRequest> Decode(QDataStream& in) {
    qint32 scope = -1;
    QString keyword;
    in >> scope >> keyword;
    if (in.status() != QDataStream::Ok || scope < -1 || scope > int(SearchScope::Favorite))
        return std::nullopt;
    StartRequest request;
    if (scope >= 0)
        request.Scope = SearchScope(scope);
    request.Keyword = keyword;
    return request;
}

} // namespace

QString SingleInstance::SocketPath(const QString& databasePath) {
    // The folder decides, as the file itself may not exist yet (a first start makes it).
    const QFileInfo file(databasePath);
    const QFileInfo parent(file.absolutePath());
    const QString canonical =
        (parent.exists() ? parent.canonicalFilePath() : parent.absoluteFilePath()) +
        QLatin1Char('/') + file.fileName();
    const QByteArray hash =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/lumora-") + QString::fromLatin1(hash);
}

SingleInstance::SingleInstance(const QString& databasePath, QObject* parent)
    : QObject(parent), m_path(SocketPath(databasePath)), m_lock(m_path + QStringLiteral(".lock")) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::Accept);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::HandOver(const StartRequest& request) {
    // Two starts at once must not both find no window and both listen.
    m_lock.lock();
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (socket.waitForConnected(kConnectMs)) {
        QByteArray frame;
        QDataStream out(&frame, QIODevice::WriteOnly);
        out << Encode(request);
        socket.write(frame);
        socket.waitForBytesWritten(kConnectMs);
        m_lock.unlock();
        while (socket.bytesAvailable() == 0 && socket.waitForReadyRead(kAnswerMs)) {
        }
        if (socket.read(1) == QByteArray(1, kTaken))
            return true;
        // The window went away mid-way; this start opens one of its own.
        m_lock.lock();
    }
    Listen();
    m_lock.unlock();
    return false;
}

void SingleInstance::Listen() {
    // Nobody answered: a socket file still there is what a crashed start left behind.
    QLocalServer::removeServer(m_path);
    if (!m_server.listen(m_path))
        qWarning("lumora: no single-window socket at %s: %s", qPrintable(m_path),
                 qPrintable(m_server.errorString()));
}

void SingleInstance::SetHandler(RequestHandler handler) {
    m_handler = std::move(handler);
    std::vector<StartRequest> waiting;
    waiting.swap(m_pending);
    for (const StartRequest& request : waiting)
        Deliver(request);
}

void SingleInstance::Accept() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            QByteArray frame;
            in >> frame;
            if (!in.commitTransaction())
                return;
            QDataStream body(frame);
            const std::optional<StartRequest> request = Decode(body);
            if (!request) {
                socket->abort();
                return;
            }
            socket->write(QByteArray(1, kTaken));
            socket->flush();
            Deliver(*request);
        });
    }
}

void SingleInstance::Deliver(const StartRequest& request) {
    if (m_handler)
        m_handler(request);
    else
        m_pending.push_back(request);
}

void ReceiveInWindow(QWidget& window, const StartRequest& request) {
    if (QApplication::activeModalWidget() != nullptr) {
        QPointer<QWidget> target(&window);
        QTimer::singleShot(kModalRetryMs, &window, [target, request] {
            if (target)
                ReceiveInWindow(*target, request);
        });
        return;
    }
    window.show();
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.raise();
    window.activateWindow();
    ApplyStartRequest(window, request);
}

void ApplyStartRequest(QWidget& window, const StartRequest& request) {
    auto* form = qobject_cast<MainWindow*>(&window);
    if (form == nullptr)
        return;
    form->SearchAsUser(request.Scope, request.Keyword);
}

} // namespace lumora
