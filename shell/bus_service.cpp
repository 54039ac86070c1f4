/*
 * Puts the running program on the session bus, so that launchers and scripts can raise it, read
 * its state, choose a profile or DPI level and quit it. A call enters through handleMessage, which
 * checks the interface and the caller's user, lets one handler build the reply and sends it. In
 * the other direction, a change in the model leads to a comparison with the last announced
 * properties and a signal for those that differ. The object must be exported by Start before calls
 * can arrive. A later start of the program uses the free function at the end to reach the one
 * already running.
 */
#include "shell/bus_service.h"

#include "app/app_state.h"
#include "app/bus_state.h"
#include "app/device_stack.h"
#include "app/dpi_levels.h"
#include "app/section_scheduler.h"
#include "settings/gui/profile_panel.h"
#include "settings/profile_show_list.h"
#include "shell/korvex_app.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

namespace {

constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
// How long a later start waits for the running program to answer Activate.
constexpr int kActivateTimeoutMs = 5000;

QString Latin(const char* text) {
    return QLatin1String(text);
}

// Gives only the interface elements; the node element around them comes from the library. The
// argument types here, joined in order, are the signatures the handlers compare with: "s", "av"
// and "a{sv}" become "sava{sv}". A method changed in one place must be changed in the other.
QString IntrospectionXml() {
    QString xml = QStringLiteral("  <interface name=\"%1\">\n"
                                 "    <method name=\"Activate\">\n"
                                 "      <arg type=\"a{sv}\" name=\"platform_data\" direction=\"in\"/>\n"
                                 "    </method>\n"
                                 "    <method name=\"Open\">\n"
                                 "      <arg type=\"as\" name=\"uris\" direction=\"in\"/>\n"
                                 "      <arg type=\"a{sv}\" name=\"platform_data\" direction=\"in\"/>\n"
                                 "    </method>\n"
                                 "    <method name=\"ActivateAction\">\n"
                                 "      <arg type=\"s\" name=\"action_name\" direction=\"in\"/>\n"
                                 "      <arg type=\"av\" name=\"parameter\" direction=\"in\"/>\n"
                                 "      <arg type=\"a{sv}\" name=\"platform_data\" direction=\"in\"/>\n"
                                 "    </method>\n"
                                 "  </interface>\n")
                      .arg(Latin(BusService::kApplicationInterface));
    xml += QStringLiteral("  <interface name=\"%1\">\n").arg(Latin(bus_state::kInterface));
    // The property list comes from bus_state, so the description names the same properties and
    // types that Get checks against.
    for (const QString& name : bus_state::PropertyNames())
        xml += QStringLiteral("    <property name=\"%1\" type=\"%2\" access=\"read\"/>\n")
                   .arg(name, bus_state::SignatureOf(name));
    xml += QStringLiteral("    <method name=\"SelectProfile\">\n"
                          "      <arg type=\"u\" name=\"profile\" direction=\"in\"/>\n"
                          "    </method>\n"
                          "    <method name=\"SetDpiLevel\">\n"
                          "      <arg type=\"u\" name=\"level\" direction=\"in\"/>\n"
                          "    </method>\n"
                          "    <method name=\"Show\"/>\n"
                          "    <method name=\"Quit\"/>\n"
                          "  </interface>\n");
    return xml;
}

// The activation token a launcher hands over in platform data (Wayland's xdg-activation, X11's startup
// notification), set where the toolkit reads it when the window is next raised.
void TakeActivationToken(const QVariantMap& platformData) {
    // A missing key gives an empty string, and the environment then keeps the value it had.
    const QString wayland = platformData.value(QStringLiteral("activation-token")).toString();
    if (!wayland.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", wayland.toUtf8());
    const QString x11 = platformData.value(QStringLiteral("desktop-startup-id")).toString();
    if (!x11.isEmpty())
        qputenv("DESKTOP_STARTUP_ID", x11.toUtf8());
}

// QtDBus delivers a nested map as a QDBusArgument that is still to be unpacked, while a variant
// that already holds a map is taken directly. Anything else becomes an empty map, so no token is
// set.
QVariantMap PlatformDataArg(const QVariant& argument) {
    if (argument.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(argument.value<QDBusArgument>());
    return argument.toMap();
}

} // namespace

// The exported object itself. It answers the library's raw messages by hand instead of through
// slots, so each handler has to check member names and signatures before it touches the arguments.
class BusService::Object final : public QDBusVirtualObject {
public:
    // m_shown is filled before the subscription starts, so the first announcement is compared with
    // the state at construction and not with an empty map, which would make every property look
    // changed.
    explicit Object(KorvexApp& app) : m_app(app), m_shown(bus_state::Properties(app.State())) {
        // Every announcement, whoever made it: the properties are compared with what was last told,
        // and only those that differ are signalled.
        m_subscription =
            app.Changes().Subscribe(ModelGroups::All(), [this](const ModelChange&) { Announce(); });
    }

    // An empty text for another path describes nothing there.
    QString introspect(const QString& path) const override {
        return path == Latin(kObjectPath) ? IntrospectionXml() : QString();
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // False leaves the message to the library, true says that it was answered here. Every path
        // that returns true has sent one reply.
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        // A call may leave out its interface; the name is then empty, matches none of the three
        // and is left to the library.
        const QString interface = message.interface();
        const bool ours = interface == Latin(bus_state::kInterface) ||
                          interface == Latin(kApplicationInterface) ||
                          interface == Latin(kPropertiesInterface);
        // Introspection and Peer are the library's own.
        if (!ours)
            return false;
        // Stands before the dispatch, so reading the properties is held to the same rule as the
        // methods.
        if (!FromThisUser(message, connection)) {
            connection.send(message.createErrorReply(
                QDBusError::AccessDenied, QStringLiteral("only the user running the program may call it")));
            return true;
        }
        if (interface == Latin(kPropertiesInterface))
            connection.send(Properties(message));
        else if (interface == Latin(kApplicationInterface))
            connection.send(Application(message));
        else
            connection.send(Korvex(message));
        return true;
    }

private:
    // Asks the bus for the user id behind the sender's connection and compares it with this
    // process's real user id. The first message from a sender such as ":1.42" costs a call to the
    // bus; later ones are answered from m_senderUids.
    bool FromThisUser(const QDBusMessage& message, const QDBusConnection& connection) {
        // A unique name is never given to another connection on the same bus, so its answer is kept.
        const QString sender = message.service();
        const auto known = m_senderUids.constFind(sender);
        if (known != m_senderUids.constEnd())
            return *known == ::getuid();
        const QDBusReply<uint> uid = connection.interface()->serviceUid(sender);
        // A failed lookup refuses this message but is not stored, so the sender's next message
        // asks the bus again.
        if (!uid.isValid())
            return false;
        m_senderUids.insert(sender, uid.value());
        return uid.value() == ::getuid();
    }

    QDBusMessage Properties(const QDBusMessage& message) {
        const QList<QVariant> args = message.arguments();
        const QString member = message.member();
        // value(0) gives an empty variant when there are no arguments, so a call without any still
        // reaches the error at the end. The same error answers Get or GetAll with a wrong number
        // of arguments.
        const QString interface = args.value(0).toString();
        const bool known = interface == Latin(bus_state::kInterface);
        if (member == QLatin1String("GetAll") && args.size() == 1) {
            // Asking for all properties of an unknown interface gives an empty map, while Get
            // below answers an unknown interface or name with an error.
            if (!known)
                return message.createReply(QVariant::fromValue(QVariantMap()));
            // Built from the state at the time of the call, not from m_shown, so a reader gets
            // current values even when a change has not been announced yet.
            return message.createReply(QVariant::fromValue(bus_state::Properties(m_app.State())));
        }
        if (member == QLatin1String("Get") && args.size() == 2) {
            const QString name = args[1].toString();
            if (!known || bus_state::SignatureOf(name).isEmpty())
                return message.createErrorReply(QDBusError::UnknownProperty,
                                                QStringLiteral("no property %1.%2").arg(interface, name));
            // The QDBusVariant wrapper gives the reply the type "v" that Get must have; without it
            // the bare value's own type would be sent.
            return message.createReply(
                QVariant::fromValue(QDBusVariant(bus_state::Properties(m_app.State()).value(name))));
        }
        if (member == QLatin1String("Set"))
            return message.createErrorReply(QDBusError::PropertyReadOnly,
                                            QStringLiteral("the properties are read-only; use the methods"));
        return message.createErrorReply(
            QDBusError::UnknownMethod,
            QStringLiteral("no method %1.%2").arg(Latin(kPropertiesInterface), member));
    }

    QDBusMessage Application(const QDBusMessage& message) {
        const QList<QVariant> args = message.arguments();
        const QString member = message.member();
        // The signature test also guards the indexing: "a{sv}" means that exactly one argument is
        // there, so args[0] exists.
        if (member == QLatin1String("Activate") && message.signature() == QLatin1String("a{sv}")) {
            // The token has to be in place before RestoreRequest, because the toolkit reads it
            // when the window is raised.
            TakeActivationToken(PlatformDataArg(args[0]));
            m_app.RestoreRequest();
            return message.createReply();
        }
        // The program opens no files: opening brings the window forward, as a start with them would.
        if (member == QLatin1String("Open") && message.signature() == QLatin1String("asa{sv}")) {
            // Platform data is the second argument here; the list of uris in args[0] is not read.
            TakeActivationToken(PlatformDataArg(args[1]));
            m_app.RestoreRequest();
            return message.createReply();
        }
        if (member == QLatin1String("ActivateAction") && message.signature() == QLatin1String("sava{sv}")) {
            // The action's parameter list, args[1], is ignored, since neither action takes one.
            TakeActivationToken(PlatformDataArg(args[2]));
            const QString action = args[0].toString();
            if (action == QLatin1String("show")) {
                m_app.RestoreRequest();
                return message.createReply();
            }
            if (action == QLatin1String("quit"))
                return QuitLater(message);
            return message.createErrorReply(
                QDBusError::InvalidArgs,
                QStringLiteral("no action %1 (the actions: show, quit)").arg(action));
        }
        return Unknown(message);
    }

    // Each method is matched by name and signature together, so a call with the right name but
    // other argument types ends in Unknown.
    QDBusMessage Korvex(const QDBusMessage& message) {
        const QList<QVariant> args = message.arguments();
        const QString member = message.member();
        const QString signature = message.signature();
        // A number too large for int turns negative, 4294967295 into -1 for instance, and the
        // lower bound in SelectProfile refuses it. SetDpiLevel has the same bound.
        if (member == QLatin1String("SelectProfile") && signature == QLatin1String("u"))
            return SelectProfile(message, int(args[0].toUInt()));
        if (member == QLatin1String("SetDpiLevel") && signature == QLatin1String("u"))
            return SetDpiLevel(message, int(args[0].toUInt()));
        if (member == QLatin1String("Show") && signature.isEmpty()) {
            m_app.RestoreRequest();
            return message.createReply();
        }
        if (member == QLatin1String("Quit") && signature.isEmpty())
            return QuitLater(message);
        return Unknown(message);
    }

    // The profile list's rule: a shown profile becomes current, its settings are sent.
    QDBusMessage SelectProfile(const QDBusMessage& message, int number) {
        AppState& state = m_app.State();
        // Callers count profiles from 1 and the model from 0, so profile 3 is index 2. The range
        // is settled before the number is used as an index.
        if (number < 1 || number > int(state.settings.profiles.size()))
            return message.createErrorReply(
                QDBusError::InvalidArgs,
                QStringLiteral("there is no profile %1 (profiles 1..5)").arg(number));
        const std::vector<int> shown = ShownProfiles(state.settings.config);
        if (std::find(shown.begin(), shown.end(), number - 1) == shown.end())
            return message.createErrorReply(
                QDBusError::InvalidArgs,
                QStringLiteral("profile %1 is hidden; the window shows only its shown profiles").arg(number));
        // Has to be a named variable: it then lives until the method returns and covers Select,
        // while an unnamed temporary would be gone before that call.
        const ChangeHub::SourceScope source(m_app.Changes(), ChangeSource::Command);
        m_app.Profiles().Select(number - 1, true);
        return message.createReply();
    }

    // The DPI section's rule: one of the six switchable levels, and one that is on.
    QDBusMessage SetDpiLevel(const QDBusMessage& message, int level) {
        // The lower bound is tested first, so DpiLevelSwitchable is not asked about a negative
        // index when the level is 0.
        if (level < 1 || !DpiLevelSwitchable(level - 1))
            return message.createErrorReply(
                QDBusError::InvalidArgs, QStringLiteral("the DPI level is one of 1..6, not %1").arg(level));
        // A reference, so the assignment below changes the model's profile and not a copy.
        ProfileRecord& profile = CurrentProfileOf(m_app.State());
        if (!profile.DpiLevelEnabled(level - 1))
            return message.createErrorReply(
                QDBusError::InvalidArgs,
                QStringLiteral("DPI level %1 is switched off; enable it first").arg(level));
        // The level already in use counts as success: the caller gets a normal reply, and no write
        // is scheduled.
        if (profile.CurrentDpiLevel() == level - 1)
            return message.createReply();
        const ChangeHub::SourceScope source(m_app.Changes(), ChangeSource::Command);
        // The checks above leave only an index of a switchable level, so the narrowing loses
        // nothing; level 3 is stored as 2. It is stored before the write is scheduled, so that the
        // write finds the new level.
        profile.currentDPILevel = uint8_t(level - 1);
        SectionScheduler(m_app.Device().Writer(), m_app.Changes(), ModelGroup::Dpi)
            .ScheduleWrite(WriteGroup::Performance);
        return message.createReply();
    }

    // With a delay of 0 the timer fires only when control is back in the event loop, after
    // handleMessage has sent the reply returned here. The lambda holds a pointer to the app and
    // not to this object, so it does not depend on this object still existing.
    QDBusMessage QuitLater(const QDBusMessage& message) {
        // The reply leaves first; the exit steps then run from the event loop.
        QTimer::singleShot(0, [app = &m_app] { app->Quit(); });
        return message.createReply();
    }

    // The received signature is part of the message, so a caller who sent a signed number sees
    // "SelectProfile(i)" and can tell that the type was wrong and not the name.
    static QDBusMessage Unknown(const QDBusMessage& message) {
        return message.createErrorReply(QDBusError::UnknownMethod,
                                        QStringLiteral("no method %1.%2(%3)")
                                            .arg(message.interface(), message.member(), message.signature()));
    }

    // Runs on every model change, including those no property shows; these give an empty
    // difference and send nothing.
    void Announce() {
        const QVariantMap now = bus_state::Properties(m_app.State());
        const QVariantMap changed = bus_state::Changed(m_shown, now);
        if (changed.isEmpty())
            return;
        // Without this update the next announcement would be compared with the old values and
        // signal the same difference again.
        m_shown = now;
        QDBusMessage signal = QDBusMessage::createSignal(Latin(kObjectPath), Latin(kPropertiesInterface),
                                                         QStringLiteral("PropertiesChanged"));
        // The three arguments PropertiesChanged requires: the interface, the changed values, and
        // the names of properties changed without a value. The last list is empty because each
        // changed value is sent along.
        signal << Latin(bus_state::kInterface) << QVariant::fromValue(changed) << QStringList();
        QDBusConnection::sessionBus().send(signal);
    }

    KorvexApp& m_app;
    // The property values as of the last signal, or as of construction before the first one.
    QVariantMap m_shown;
    // User ids by the sender's unique bus name, filled by FromThisUser.
    QHash<QString, uint> m_senderUids;
    // Declared last and so destroyed first, while the members that Announce uses still exist.
    ChangeHub::Subscription m_subscription;
};

BusService::BusService(KorvexApp& app) : m_object(std::make_unique<Object>(app)) {}

// The body runs before m_object is destroyed, so the bus lets go of the object while it still
// exists.
BusService::~BusService() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        bus.unregisterObject(Latin(kObjectPath));
        bus.unregisterService(Latin(kServiceName));
    }
}

// Returns a message for the user, or an empty text on success. Having no session bus also gives an
// empty text, so an empty result does not prove that the program can be reached.
QString BusService::Start() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return {};
    // Exported before the name is taken, so a client that sees the name appear already finds the
    // object behind it.
    if (!bus.registerVirtualObject(Latin(kObjectPath), m_object.get()))
        return QStringLiteral("cannot export %1 on the session bus: %2")
            .arg(Latin(kObjectPath), bus.lastError().message());
    // Fails when another process owns the name. The object then stays exported until the
    // destructor withdraws it.
    if (!bus.registerService(Latin(kServiceName)))
        return QStringLiteral(
                   "cannot own %1 on the session bus (%2); scripts and korvexctl cannot reach this "
                   "window")
            .arg(Latin(kServiceName), bus.lastError().message());
    return {};
}

// Asks the program that owns the name to come forward and returns whether it did answer. The
// tokens this start got from its launcher travel under the same keys that TakeActivationToken
// reads on the other side.
bool ActivateRunningProgram() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QVariantMap platformData;
    const QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");
    if (!wayland.isEmpty())
        platformData.insert(QStringLiteral("activation-token"), QString::fromUtf8(wayland));
    const QByteArray x11 = qgetenv("DESKTOP_STARTUP_ID");
    if (!x11.isEmpty())
        platformData.insert(QStringLiteral("desktop-startup-id"), QString::fromUtf8(x11));
    QDBusMessage call =
        QDBusMessage::createMethodCall(Latin(BusService::kServiceName), Latin(BusService::kObjectPath),
                                       Latin(BusService::kApplicationInterface), QStringLiteral("Activate"));
    // Not started by the bus when nobody owns the name: the caller is the start that should run then.
    call.setAutoStartService(false);
    // Sent even when no token was found: the empty map still has the type "a{sv}", without which
    // Activate would not be recognised.
    call << QVariant::fromValue(platformData);
    // Blocks for at most five seconds. No owner, a refusal and a timeout all come back as an error
    // message and so give false.
    return bus.call(call, QDBus::Block, kActivateTimeoutMs).type() == QDBusMessage::ReplyMessage;
}
