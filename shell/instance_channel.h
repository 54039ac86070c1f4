#pragma once

#include "platform/single_instance.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

class QLocalServer;

// The window program runs once per user. The first start holds the single-instance lock for its whole
// run and listens on a local socket; a later start finds the lock taken, asks the running window to come
// forward (the restore request) and ends without showing anything.
//
// Only the lock holder ever removes a socket file left behind by a crashed run, so a start never pulls
// the socket from under a live window.
class InstanceChannel {
public:
    // The whole restore request; anything else a client sends is ignored.
    static constexpr std::string_view kRestoreMessage = "restore\n";
    // How long a later start tries to deliver its request, and how long the first waits for a client
    // to finish sending.
    static constexpr std::chrono::milliseconds kDeliveryLimit{2000};

    // An empty server name takes the default: DefaultServerName(lockPath).
    explicit InstanceChannel(QString lockPath = SingleInstanceLockPath(), QString serverName = {});
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    enum class Role {
        // This process holds the lock and listens; each restore request calls onRestore on the thread
        // that called Start, from its event loop. ErrorText is set when the socket could not be
        // listened on: the window runs, but later starts cannot bring it forward.
        First,
        // Another live process holds the lock. The restore request was delivered, or could not be
        // (ErrorText says why); either way the caller ends without showing anything.
        Second,
        // The lock could neither be taken nor found held (ErrorText says why).
        Failed,
    };
    // A later start first hands its request to deliver (the session bus); only when that returns false
    // does it use the socket.
    Role Start(std::function<void()> onRestore, std::function<bool()> deliver = {});

    // Why the last Start could not do all of its work; empty when it could.
    QString ErrorText() const { return m_error; }
    QString ServerName() const { return m_serverName; }
    QString LockPath() const { return m_lockPath; }

    // The socket beside the lock file, named after the single-instance text and the user id, so in the
    // user's own folder wherever the lock is. (A plain name would put it in the shared temporary
    // folder.) The request it carries only brings a window forward.
    static QString DefaultServerName(const QString& lockPath);

private:
    bool Listen();
    void Accept();
    bool SendRestore();

    QString m_lockPath;
    QString m_serverName;
    SingleInstanceLock m_lock;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_onRestore;
    QString m_error;
};
