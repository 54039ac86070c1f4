// korvexctl watch: the running window program's state, one line now and one per change.

#include "json_reply.h"
#include "platform/interrupt_guard.h"
#include "tool_commands.h"
#include "tool_run.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <optional>

namespace {

// These names must match what the window program registers: Fetch, the change signal and the watch
// for the program's end all depend on them.
constexpr char kService[] = "io.github.korvex.Korvex";
constexpr char kPath[] = "/io/github/korvex/Korvex";
constexpr char kInterface[] = "io.github.korvex.Korvex1";
// The call blocks the event loop while it waits, so a program that does not answer can delay the
// reaction to Ctrl+C by up to 5 seconds.
constexpr int kCallTimeoutMs = 5000;

// What a watch line shows, as the program's properties give it.
struct WatchedState {
    bool connected = false;
    QString connection;
    bool linked = false;
    // Below zero means unknown; 0 is a real reading.
    int battery = -1;
    bool charging = false;
    uint profile = 0;
    uint dpiLevel = 0;
    uint dpi = 0;
    uint reportRate = 0;

    // Compares every field, so a field added here takes part in the change check at once. It
    // should also be shown by TextLine and JsonLine, or a change in it prints a line equal to the
    // last.
    bool operator==(const WatchedState&) const = default;
};

// The program's properties now; nothing (with the reason) when it does not answer.
std::optional<WatchedState> Fetch(QDBusConnection& bus, QString& error) {
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("GetAll"));
    // Watching must not launch the window program; without this the bus could start it to answer
    // the call.
    call.setAutoStartService(false);
    call << QLatin1String(kInterface);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    // The check for an empty argument list also guards the at(0) below.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        error = reply.errorMessage();
        return std::nullopt;
    }
    // The map arrives still in its D-Bus encoding, which qdbus_cast unpacks.
    const QVariantMap p = qdbus_cast<QVariantMap>(reply.arguments().at(0));
    WatchedState s;
    s.connected = p.value(QStringLiteral("Connected")).toBool();
    s.connection = p.value(QStringLiteral("Connection")).toString();
    s.linked = p.value(QStringLiteral("Linked")).toBool();
    // A property missing from the reply becomes false, 0 or empty text, but for the battery 0
    // would read as empty, hence the explicit -1.
    s.battery = p.value(QStringLiteral("BatteryPercent"), -1).toInt();
    s.charging = p.value(QStringLiteral("Charging")).toBool();
    s.profile = p.value(QStringLiteral("CurrentProfile")).toUInt();
    s.dpiLevel = p.value(QStringLiteral("DpiLevel")).toUInt();
    s.dpi = p.value(QStringLiteral("Dpi")).toUInt();
    s.reportRate = p.value(QStringLiteral("ReportRate")).toUInt();
    return s;
}

// With the connection "USB", a linked mouse charging at 80 % gives "USB, linked, battery 80 %
// (charging), profile 1, DPI level 2 (1600 dpi), 1000 Hz". Without a mouse the link part is left
// out and the rest still follows.
QString TextLine(const WatchedState& s) {
    QString line = s.connected ? s.connection : QStringLiteral("no mouse");
    if (s.connected)
        line += s.linked ? QStringLiteral(", linked") : QStringLiteral(", not linked");
    line += s.battery >= 0 ? QStringLiteral(", battery %1 %").arg(s.battery)
                           : QStringLiteral(", battery unknown");
    if (s.charging)
        line += QStringLiteral(" (charging)");
    line += QStringLiteral(", profile %1, DPI level %2 (%3 dpi), %4 Hz")
                .arg(s.profile)
                .arg(s.dpiLevel)
                .arg(s.dpi)
                .arg(s.reportRate);
    return line + u'\n';
}

// An unknown battery becomes null, so that a reader never takes -1 for a level. The casts are
// needed because QJsonValue has no constructor for unsigned numbers. The compact form keeps each
// object on one line, so a reader can split the stream at newlines.
QString JsonLine(const WatchedState& s) {
    const QJsonObject object{{"connected", s.connected},
                             {"connection", s.connection},
                             {"linked", s.linked},
                             {"batteryPercent", s.battery >= 0 ? QJsonValue(s.battery) : QJsonValue()},
                             {"charging", s.charging},
                             {"currentProfile", int(s.profile)},
                             {"dpiLevel", int(s.dpiLevel)},
                             {"dpi", int(s.dpi)},
                             {"reportRate", int(s.reportRate)}};
    return QString::fromUtf8(JsonReply(object).toJson(QJsonDocument::Compact)) + u'\n';
}

} // namespace

int RunWatch(ToolRun& run, const QStringList& args) {
    if (!args.isEmpty())
        return run.Usage(QStringLiteral("watch takes no arguments"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return run.Fail(QStringLiteral("watch needs the window program on the session bus, and there is no "
                                       "session bus here"));
    QString error;
    // The first fetch also proves that the program runs; later ones are compared with the state
    // kept here.
    std::optional<WatchedState> shown = Fetch(bus, error);
    if (!shown)
        return run.Fail(
            QStringLiteral("watch needs the window program running (start korvex): %1").arg(error));

    const bool json = run.Options().json;
    auto print = [&run, json](const WatchedState& s) {
        run.Out() << (json ? JsonLine(s) : TextLine(s));
        // Flushed per line, as a reader behind a pipe would otherwise wait until the buffer fills.
        run.Out().flush();
    };
    print(*shown);

    QEventLoop loop;
    int code = kExitOk;
    // A change signal asks for the properties once the signals waiting have been taken; a line is
    // printed only when what it shows changed (a profile renamed, say, changes no watched value).
    QTimer refetch;
    // Starting a running timer only restarts it, so three change signals waiting together lead to
    // one fetch, not three.
    refetch.setSingleShot(true);
    refetch.setInterval(0);
    QObject::connect(&refetch, &QTimer::timeout, [&] {
        QString why;
        const std::optional<WatchedState> now = Fetch(bus, why);
        if (!now)
            return; // the program is going; the watcher below ends the watch
        if (*now != *shown) {
            shown = now;
            print(*now);
        }
    });
    // The slot takes no arguments, so what the signal carries is dropped and the values come from
    // Fetch alone.
    bus.connect(QLatin1String(kService), QLatin1String(kPath),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                &refetch, SLOT(start()));
    QDBusServiceWatcher gone(QLatin1String(kService), bus, QDBusServiceWatcher::WatchForUnregistration);
    // Fail prints the message, but its result cannot leave the lambda, so the code is set for the
    // return after the loop.
    QObject::connect(&gone, &QDBusServiceWatcher::serviceUnregistered, [&] {
        run.Fail(QStringLiteral("the window program ended"));
        code = kExitFailed;
        loop.quit();
    });
    // Ctrl+C and SIGTERM end the watch, as its normal end.
    const InterruptGuard interrupts({SIGINT, SIGTERM});
    // The signal shows up as a readable descriptor and is handled in the loop like any other
    // event. The notifier is declared after the guard, so it is destroyed before the descriptor's
    // owner.
    QSocketNotifier stop(interrupts.WakeDescriptor(), QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, [&] { loop.quit(); });
    loop.exec();
    return code;
}
