#pragma once

#include "pages/desktop_notice.h"

#include <QDBusConnection>
#include <QString>

#include <optional>

// The desktop's notification service (org.freedesktop.Notifications on the session bus), with or
// without a notification area. Every notice of the program shows in one notification: a later one
// replaces the one shown (its id as replaces_id) instead of stacking. Calls never block; without a
// bus or without the service the notice is dropped and nothing else happens.
class FreedesktopNotifications final : public DesktopNoticeSink {
public:
    struct Identity {
        QString appName;      // the program's name, as the service lists it
        QString appIcon;      // an icon theme name or a file:// address
        QString desktopEntry; // the desktop entry's id, without ".desktop"
    };

    FreedesktopNotifications(QDBusConnection bus, Identity identity);

    void Send(const DesktopNotice& notice) override;

    // The id the service gave the shown notification, 0 before any answered.
    uint32_t ShownId() const { return m_shownId; }

private:
    void Call(const DesktopNotice& notice);

    QDBusConnection m_bus;
    Identity m_identity;
    uint32_t m_shownId = 0;
    // While a call waits for its id, a later notice waits for it too, so that it can replace it.
    bool m_waiting = false;
    std::optional<DesktopNotice> m_next;
};

// The program's identity for the service: its name, its icon (the installed theme's "korvex", else
// the drawn icon file beside the program) and its desktop entry's id.
FreedesktopNotifications::Identity ProgramNoticeIdentity(const QString& desktopEntry);
