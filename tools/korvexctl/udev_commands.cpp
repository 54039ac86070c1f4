// udev-rules and doctor: access to the mouse without root.
#include "mouse_nodes.h"
#include "platform/hidraw_access_advisor.h"
#include "platform/hidraw_backend.h"
#include "tool_commands.h"
#include "tool_run.h"
#include "udev_rule.h"

#include <QFile>

#include <array>

namespace {

// Where udev reads rules from, most specific first.
constexpr std::array<const char*, 5> kRuleFolders{"/etc/udev/rules.d", "/run/udev/rules.d",
                                                  "/usr/local/lib/udev/rules.d", "/usr/lib/udev/rules.d",
                                                  "/lib/udev/rules.d"};

// Ends with a line break, so it can be streamed last without adding one. The first command pipes
// the output of RunUdevRules() into the rule file.
const QString kInstall = QStringLiteral("  korvexctl udev-rules | sudo tee /etc/udev/rules.d/%1 >/dev/null\n"
                                        "  sudo udevadm control --reload && sudo udevadm trigger "
                                        "--subsystem-match=hidraw\n")
                             .arg(QLatin1String(kUdevRuleName));

// Returns whether the installed rule is this version's.
bool CheckRule(QTextStream& out) {
    // The first folder that holds the file decides the result. An outdated copy in
    // /etc/udev/rules.d is reported even when a matching one lies in /usr/lib/udev/rules.d.
    for (const char* folder : kRuleFolders) {
        QFile file(QStringLiteral("%1/%2").arg(QLatin1String(folder), QLatin1String(kUdevRuleName)));
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly)) {
            out << "udev rule: " << file.fileName() << " exists but cannot be read: " << file.errorString()
                << '\n';
            return false;
        }
        // The whole text is compared, so even a changed comment or an extra line break at the end
        // counts as different.
        if (QString::fromUtf8(file.readAll()) != UdevRuleText()) {
            out << "udev rule: " << file.fileName() << " differs from this version's rule; replace it:\n"
                << kInstall;
            return false;
        }
        out << "udev rule: installed (" << file.fileName() << ")\n";
        return true;
    }
    out << "udev rule: not installed; without it only root may open the mouse. Install it with:\n"
        << kInstall;
    return false;
}

} // namespace

// Prints the bare rule text and nothing else, because the output is meant to be written straight
// into a rule file.
int RunUdevRules(ToolRun& run, const QStringList& args) {
    if (!args.isEmpty())
        return run.Usage(QStringLiteral("udev-rules takes no arguments"));
    run.Out() << UdevRuleText();
    return kExitOk;
}

int RunDoctor(ToolRun& run, const QStringList& args) {
    if (!args.isEmpty())
        return run.Usage(QStringLiteral("doctor takes no arguments"));
    QTextStream& out = run.Out();
    // Runs before the session is started, so the state of the rule is printed even when the
    // session cannot start.
    bool healthy = CheckRule(out);

    // Asks for a session without requiring a reachable mouse; otherwise the run would end here,
    // before the nodes that explain the problem are listed.
    DeviceSession* session = run.Session(false);
    if (!session)
        return kExitFailed;
    const std::vector<MouseNode> nodes = ListMouseNodes(session->Backend());
    std::vector<std::string> blocked;
    for (const MouseNode& node : nodes) {
        out << "node " << node.node << " (" << KindName(node.kind)
            << "): " << (node.accessible ? "accessible" : "no access for this user") << '\n';
        if (!node.accessible)
            blocked.push_back(node.node.toStdString());
    }
    // The order goes from cause to effect: no node at all, then nodes without permission, then the
    // link. One blocked node among several is enough to make the result unhealthy.
    if (nodes.empty()) {
        out << "mouse: not connected; plug in the cable or the receiver (or switch on Bluetooth LE) and run "
               "korvexctl doctor again\n";
        healthy = false;
    } else if (!blocked.empty()) {
        // Hidraw() may be null, in which case the advice stays empty and the general install
        // commands are printed instead.
        const QString advice =
            session->Hidraw() ? HidrawAccessAdvice(session->Hidraw()->AccessReport(), blocked) : QString();
        out << (advice.isEmpty()
                    ? QStringLiteral("some nodes cannot be opened; install the udev rule:\n") + kInstall
                    : advice + u'\n');
        healthy = false;
    } else if (session->Reachability() == DeviceSession::Reach::NotLinked) {
        out << "mouse: " << session->ReachMessage() << '\n';
        healthy = false;
    } else {
        out << "mouse: reachable\n";
    }
    // A fault found earlier still counts here: with a reachable mouse but no installed rule,
    // "mouse: reachable" is printed, this closing line is left out and the exit code is a failure.
    out << (healthy ? "everything is in order\n" : "");
    return healthy ? kExitOk : kExitFailed;
}
