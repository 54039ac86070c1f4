#include "pages/notification_area.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSystemTrayIcon>

namespace {

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
// A local bus answers at once; a watcher that hangs must not hold the window.
constexpr int kAskTimeoutMs = 500;

bool WatcherRuns(const QDBusConnection& bus) {
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QLatin1String(kWatcher));
}

// Whether a host (a panel's tray) is registered with the watcher now.
bool HostRegistered(const QDBusConnection& bus) {
    if (!WatcherRuns(bus))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(kWatcher), QLatin1String(kWatcherPath),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QLatin1String(kWatcher) << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kAskTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

} // namespace

NotificationArea::NotificationArea(QDBusConnection bus) : m_bus(std::move(bus)) {
    // Qt's own choice, made once when its first icon is made: the StatusNotifier icon when a host is
    // registered then, else X11's embedded icon (none off X11).
    m_statusNotifier = HostRegistered(m_bus);
}

bool NotificationArea::Shown() const {
    if (!m_statusNotifier)
        return QSystemTrayIcon::isSystemTrayAvailable();
    // The icon stays registered with the watcher; a host shows it while one is registered (a panel
    // restarted comes back).
    return HostRegistered(m_bus);
}
