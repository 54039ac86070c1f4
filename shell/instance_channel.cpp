#include "shell/instance_channel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <unistd.h>

namespace {

// Pause between two tries to reach a first start that holds the lock but does not listen yet.
constexpr std::chrono::milliseconds kConnectRetry{50};

QByteArray RestoreMessage() {
    return QByteArray(InstanceChannel::kRestoreMessage.data(),
                      static_cast<qsizetype>(InstanceChannel::kRestoreMessage.size()));
}

QString LockErrorText(QLockFile::LockError error) {
    switch (error) {
    case QLockFile::PermissionError:
        return QStringLiteral("no permission to create it");
    case QLockFile::UnknownError:
        return QStringLiteral("it cannot be created (is its folder missing?)");
    case QLockFile::NoError:
    case QLockFile::LockFailedError:
        break;
    }
    return QStringLiteral("it is held by another process");
}

} // namespace

InstanceChannel::InstanceChannel(QString lockPath, QString serverName)
    : m_lockPath(std::move(lockPath)),
      m_serverName(serverName.isEmpty() ? DefaultServerName(m_lockPath) : std::move(serverName)),
      m_lock(m_lockPath) {}

InstanceChannel::~InstanceChannel() {
    // The socket goes before the lock: once the lock is free, a new start may take the name.
    m_server.reset();
    m_lock.Release();
}

QString InstanceChannel::DefaultServerName(const QString& lockPath) {
    return QDir(QFileInfo(lockPath).absolutePath())
        .filePath(QStringLiteral("%1 uid%2.socket").arg(QLatin1String(kSingleInstanceName)).arg(::getuid()));
}

InstanceChannel::Role InstanceChannel::Start(std::function<void()> onRestore, std::function<bool()> deliver) {
    m_error.clear();
    m_onRestore = std::move(onRestore);
    if (m_lockPath.isEmpty()) {
        m_error = QStringLiteral("The single-instance lock has no place: XDG_RUNTIME_DIR is not a folder of "
                                 "this user's own, and %1 is not one either (nor could it be made).")
                      .arg(SingleInstanceCacheFolder());
        return Role::Failed;
    }
    if (m_lock.TryAcquire()) {
        Listen();
        return Role::First;
    }
    if (m_lock.Error() != QLockFile::LockFailedError) {
        m_error = QStringLiteral("The single-instance lock %1 cannot be taken: %2.")
                      .arg(m_lockPath, LockErrorText(m_lock.Error()));
        return Role::Failed;
    }
    if (!deliver || !deliver())
        SendRestore();
    return Role::Second;
}

bool InstanceChannel::Listen() {
    m_server = std::make_unique<QLocalServer>();
    // This process holds the lock, so a socket file under the name is left from a run that crashed:
    // nobody listens on it.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName)) {
        m_error = QStringLiteral("Cannot listen on %1: %2. A later start cannot bring this window forward.")
                      .arg(m_serverName, m_server->errorString());
        m_server.reset();
        return false;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { Accept(); });
    return true;
}

void InstanceChannel::Accept() {
    const QByteArray expected = RestoreMessage();
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // A client that connects and sends nothing is not kept for ever.
        QTimer::singleShot(kDeliveryLimit, client, [client] { client->abort(); });
        auto received = std::make_shared<QByteArray>();
        QObject::connect(client, &QLocalSocket::readyRead, client, [this, client, received, expected] {
            // One byte more than the request is enough to tell a longer text from it.
            received->append(client->read(expected.size() + 1 - received->size()));
            if (received->size() < expected.size() && expected.startsWith(*received))
                return; // the rest of the request is still on its way
            const bool restore = *received == expected;
            client->abort(); // a request is one message; anything else is ignored
            if (restore && m_onRestore)
                m_onRestore();
        });
    }
}

bool InstanceChannel::SendRestore() {
    const QDeadlineTimer deadline(kDeliveryLimit);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        const auto error = socket.error();
        // The first start takes the lock before it listens: give it the time to begin.
        const bool notYet =
            error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
        if (!notYet || deadline.remainingTime() <= kConnectRetry.count()) {
            m_error = QStringLiteral("The running window could not be reached at %1: %2.")
                          .arg(m_serverName, socket.errorString());
            return false;
        }
        socket.abort();
        QThread::msleep(static_cast<unsigned long>(kConnectRetry.count()));
    }
    socket.write(RestoreMessage());
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) {
            m_error = QStringLiteral("The restore request could not be sent to %1: %2.")
                          .arg(m_serverName, socket.errorString());
            return false;
        }
    }
    socket.disconnectFromServer();
    return true;
}
