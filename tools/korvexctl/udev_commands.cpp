// udev-rules and doctor: access to the mouse without root.
#include "mouse_nodes.h"
#include "platform/hidraw_access_advisor.h"
#include "platform/hidraw_backend.h"
#include "tool_commands.h"
#include "tool_run.h"
#include "udev_rule.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <array>

namespace {

// Where udev reads rules from, most specific first.
constexpr std::array<const char*, 5> kRuleFolders{"/etc/udev/rules.d", "/run/udev/rules.d",
                                                  "/usr/local/lib/udev/rules.d", "/usr/lib/udev/rules.d",
                                                  "/lib/udev/rules.d"};

// The text is indented for printing under a line that says what to do, and its %1 is filled once
// with the rule's file name. The pipe goes through sudo tee because a plain redirection would be
// opened by the user's own shell, without root. The reload makes udev read the new file, and the
// trigger replays events for hidraw devices so that a mouse already plugged in gets the rule too.
const QString kInstall = QStringLiteral("  korvexctl udev-rules | sudo tee /etc/udev/rules.d/%1 >/dev/null\n"
                                        "  sudo udevadm control --reload && sudo udevadm trigger "
                                        "--subsystem-match=hidraw\n")
                             .arg(QLatin1String(kUdevRuleName));

// The installed rule: whether it is this version's, its state ("installed", "differs", "unreadable",
// "missing") and file; what to tell the user goes to out.
struct RuleCheck {
    // True only together with the state "installed".
    bool ok = false;
    QString state;
    // The file that decided the state; empty when the state is "missing".
    QString path;
};

// The first folder that holds a file of the rule's name decides, and later folders are not looked
// at, as udev itself lets a file in an earlier folder mask one of the same name further down. An
// old copy in /etc/udev/rules.d therefore gives "differs" even when /usr/lib/udev/rules.d holds
// the current rule.
RuleCheck CheckRule(QTextStream& out) {
    for (const char* folder : kRuleFolders) {
        QFile file(QStringLiteral("%1/%2").arg(QLatin1String(folder), QLatin1String(kUdevRuleName)));
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly)) {
            out << "udev rule: " << file.fileName() << " exists but cannot be read: " << file.errorString()
                << '\n';
            return {false, QStringLiteral("unreadable"), file.fileName()};
        }
        // The whole text is compared, so even an edited comment or blank line in the installed
        // file counts as a difference.
        if (QString::fromUtf8(file.readAll()) != UdevRuleText()) {
            out << "udev rule: " << file.fileName() << " differs from this version's rule; replace it:\n"
                << kInstall;
            return {false, QStringLiteral("differs"), file.fileName()};
        }
        out << "udev rule: installed (" << file.fileName() << ")\n";
        return {true, QStringLiteral("installed"), file.fileName()};
    }
    out << "udev rule: not installed; without it only root may open the mouse. Install it with:\n"
        << kInstall;
    return {false, QStringLiteral("missing"), QString()};
}

} // namespace

// The plain reply is the bare rule text, because kInstall pipes it straight into the rule file;
// any extra line printed here would end up in that file.
int RunUdevRules(ToolRun& run, const QStringList& args) {
    if (!args.isEmpty())
        return run.Usage(QStringLiteral("udev-rules takes no arguments"));
    return run.Reply(UdevRuleText(),
                     QJsonObject{{"file", QLatin1String(kUdevRuleName)}, {"rule", UdevRuleText()}});
}

int RunDoctor(ToolRun& run, const QStringList& args) {
    if (!args.isEmpty())
        return run.Usage(QStringLiteral("doctor takes no arguments"));
    // The findings are gathered in a string first, so that with --json the object alone can be
    // printed at the end.
    QString text;
    QTextStream out(&text);
    const RuleCheck rule = CheckRule(out);
    // Exit code: the worst cause found (no mouse, no permission), else a rule to install.
    int code = rule.ok ? kExitOk : kExitFailed;

    // Asked without the reachable condition: a mouse that cannot be reached is a finding to report
    // here, not a reason to stop.
    DeviceSession* session = run.Session(false);
    if (!session)
        return kExitFailed;
    const std::vector<MouseNode> nodes = ListMouseNodes(session->Backend());
    std::vector<std::string> blocked;
    QJsonArray nodeList;
    for (const MouseNode& node : nodes) {
        out << "node " << node.node << " (" << KindName(node.kind)
            << "): " << (node.accessible ? "accessible" : "no access for this user") << '\n';
        nodeList.append(
            QJsonObject{{"node", node.node}, {"kind", KindName(node.kind)}, {"accessible", node.accessible}});
        if (!node.accessible)
            blocked.push_back(node.node.toStdString());
    }
    QString mouse;
    QString advice;
    // The causes are tested from the most basic one on, and the first that holds sets the code,
    // replacing the rule's. One blocked node is enough for "noPermission", even when the other
    // nodes can be opened.
    if (nodes.empty()) {
        mouse = QStringLiteral("notConnected");
        advice =
            QStringLiteral("not connected; plug in the cable or the receiver (or switch on Bluetooth LE) and "
                           "run korvexctl doctor again");
        out << "mouse: " << advice << '\n';
        code = kExitNoMouse;
    } else if (!blocked.empty()) {
        mouse = QStringLiteral("noPermission");
        // Without a hidraw backend, or when it has nothing to say, the advice stays empty and the
        // general install text takes its place.
        advice =
            session->Hidraw() ? HidrawAccessAdvice(session->Hidraw()->AccessReport(), blocked) : QString();
        if (advice.isEmpty())
            advice = QStringLiteral("some nodes cannot be opened; install the udev rule:\n") + kInstall;
        out << advice << (advice.endsWith(u'\n') ? "" : "\n");
        code = kExitNoPermission;
    } else if (session->Reachability() == DeviceSession::Reach::NotLinked) {
        mouse = QStringLiteral("notLinked");
        advice = session->ReachMessage();
        out << "mouse: " << advice << '\n';
        code = kExitNoMouse;
    } else {
        // The code stays as the rule check left it: a reachable mouse with a missing rule still
        // ends with kExitFailed and "healthy" false.
        mouse = QStringLiteral("reachable");
        out << "mouse: reachable\n";
    }
    out << (code == kExitOk ? "everything is in order\n" : "");
    out.flush();
    QJsonObject object{{"udevRule", QJsonObject{{"state", rule.state}, {"path", rule.path}}},
                       {"nodes", nodeList},
                       {"mouse", mouse},
                       {"healthy", code == kExitOk}};
    if (!advice.isEmpty())
        object.insert("advice", advice);
    // The code returned is the diagnosis, not the result of printing it.
    run.Reply(text, object);
    return code;
}
