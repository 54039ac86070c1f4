/*
 * Sends notices to the desktop's notification service over D-Bus without blocking, keeping them
 * all in one notification. Send either starts a call or, while one is under way, parks the notice
 * in m_next; the reply stores the id and starts the parked call. At most one call is therefore
 * open at a time, and each call can name the id the previous one returned. ProgramNoticeIdentity
 * works out the name and icon that go with every call.
 */
#include "pages/desktop_notifications.h"

#include "pages/program_icon.h"
#include "ui/skin_image.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// The service's own default time on screen.
constexpr int kDefaultExpiry = -1;
// The icon's theme name (packaging/ installs it into hicolor).
constexpr const char* kIconName = "korvex";

} // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, Identity identity)
    : m_bus(std::move(bus)), m_identity(std::move(identity)) {}

void FreedesktopNotifications::Send(const DesktopNotice& notice) {
    if (!m_bus.isConnected())
        return;
    if (m_waiting) {
        // Only the latest notice is kept: if B and then C arrive while A is waiting, C overwrites
        // B and B is never sent.
        m_next = notice;
        return;
    }
    Call(notice);
}

void FreedesktopNotifications::Call(const DesktopNotice& notice) {
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QStringLiteral("Notify"));
    QVariantMap hints;
    // The specification wants the urgency as a byte, and uchar is what Qt marshals as one; a plain
    // int would go out with another type.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(notice.urgency)));
    if (!m_identity.desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), m_identity.desktopEntry);
    // The order and types are the signature of Notify: name, id to replace, icon, title, body,
    // actions, hints, time on screen. An id of 0 asks for a new notification.
    call << m_identity.appName << m_shownId << m_identity.appIcon << notice.title << notice.body
         << QStringList() << hints << kDefaultExpiry;
    m_waiting = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), nullptr);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         const QDBusPendingReply<uint> reply = *done;
                         // No service (or a refusal): the notice is gone; the next one starts a new
                         // notification.
                         m_shownId = reply.isError() ? 0 : reply.value();
                         m_waiting = false;
                         if (m_next) {
                             const DesktopNotice next = *m_next;
                             // The slot is emptied before the call, so the same notice is not sent
                             // again when that call's reply arrives.
                             m_next.reset();
                             Call(next);
                         }
                     });
}

FreedesktopNotifications::Identity ProgramNoticeIdentity(const QString& desktopEntry) {
    FreedesktopNotifications::Identity identity;
    identity.appName = QStringLiteral("Korvex");
    identity.desktopEntry = desktopEntry;
    // The 64x64 file stands as the sign that the theme icon is installed; the service then gets
    // the icon's name, not this path.
    const QString themed = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation,
        QStringLiteral("icons/hicolor/64x64/apps/%1.png").arg(QLatin1String(kIconName)));
    if (!themed.isEmpty()) {
        identity.appIcon = QLatin1String(kIconName);
        return identity;
    }
    // The largest drawn icon beside the program.
    const QDir folder(SkinPath(QString::fromLatin1(kProgramIconFolder)));
    int largest = 0;
    for (const QString& file : folder.entryList({QStringLiteral("korvex_*.png")}, QDir::Files)) {
        // Cuts off the 7-character prefix and the 4-character ".png": a 14-character name leaves 3
        // digits, such as 128. A part that is no number gives 0 and is passed over. Comparing
        // numbers matters, as by text "64" would sort after "128".
        const int side = file.mid(7, file.size() - 11).toInt();
        if (side > largest) {
            largest = side;
            identity.appIcon = QUrl::fromLocalFile(folder.absoluteFilePath(file)).toString();
        }
    }
    return identity;
}
