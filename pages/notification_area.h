#pragma once

#include <QDBusConnection>

// Whether the desktop shows the program's tray icon now, so that a hidden window can be reached again.
// Qt makes a StatusNotifier icon when a host (a panel's tray) is registered with the watcher as its
// first icon is made; that icon is shown while a host is registered, not merely while the watcher
// runs. Otherwise the icon is X11's embedded one, shown while a tray owns the X11 tray selection (and
// none off X11).
class NotificationArea {
public:
    // Made when the tray icon is made: the kind of icon is decided then.
    explicit NotificationArea(QDBusConnection bus);

    bool Shown() const;

private:
    QDBusConnection m_bus;
    bool m_statusNotifier = false;
};
