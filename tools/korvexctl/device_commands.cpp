// devices and status: what is connected and what the mouse says about itself.
#include "device/commands/status_report.h"
#include "device/discovery/device_discovery.h"
#include "device/discovery/device_monitor.h"
#include "device/transport/device_io_thread.h"
#include "mouse_nodes.h"
#include "tool_commands.h"
#include "tool_run.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace {

// Pads with zeros to the given number of digits, not counting the prefix: 0x1a with 4 digits gives
// "0x001a". A longer value is not cut.
QString Hex(int value, int digits) {
    return QStringLiteral("0x%1").arg(value, digits, 16, QLatin1Char('0'));
}

// The charge states of input report 4.
QString ChargeText(uint8_t state) {
    switch (state) {
    case kChargeCharging:
        return QStringLiteral("charging");
    case kChargeFull:
        return QStringLiteral("full");
    default:
        return QStringLiteral("not charging");
    }
}

} // namespace

// Reports one entry per row of the connection kind table, so a kind without nodes still appears as
// not present. Text goes out kind by kind, while JSON is collected and printed once as a single
// object.
int RunDevices(ToolRun& run, const QStringList& args) {
    if (!args.isEmpty())
        return run.Usage(QStringLiteral("devices takes no arguments"));
    DeviceSession* session = run.Session(false);
    if (!session)
        return kExitFailed;
    const std::vector<MouseNode> nodes = ListMouseNodes(session->Backend());

    QJsonArray kinds;
    for (const auto& info : kConnectionKindTable) {
        QJsonArray kindNodes;
        QString lines;
        for (const MouseNode& node : nodes) {
            // The nodes come as one flat list, so each kind picks out its own and builds the JSON
            // and the text form side by side.
            if (node.kind != info.kind)
                continue;
            kindNodes.append(QJsonObject{{"node", node.node},
                                         {"interfaces", QJsonArray::fromStringList(node.roles)},
                                         {"accessible", node.accessible}});
            lines += QStringLiteral("  %1 (%2): %3\n")
                         .arg(node.node, node.roles.join(QStringLiteral(", ")),
                              node.accessible ? QStringLiteral("accessible")
                                              : QStringLiteral("no access for this user"));
        }
        const QString name = KindName(info.kind);
        const bool present = !kindNodes.isEmpty();
        kinds.append(QJsonObject{{"kind", name},
                                 {"productId", Hex(info.productId, 4)},
                                 {"present", present},
                                 {"nodes", kindNodes}});
        if (!run.Options().json)
            run.Out() << name << ": " << (present ? "present\n" + lines : QStringLiteral("not present\n"));
    }
    if (run.Options().json)
        run.PrintJson(QJsonObject{{"simulated", run.Options().simulate}, {"kinds", kinds}});
    // Finding nothing counts as a failure, but only after the list has been printed, so a script
    // gets the full JSON as well as the exit code.
    if (nodes.empty())
        return run.Fail(session->ReachMessage(), ReachExitCode(session->Reachability()));
    return kExitOk;
}

// Gathers the state from a fresh status read, the reports received so far and the tool's model,
// then prints it as JSON or text. Values that were not obtained are shown as null or described as
// unknown, not replaced by defaults.
int RunStatus(ToolRun& run, const QStringList& args) {
    if (!args.isEmpty())
        return run.Usage(QStringLiteral("status takes no arguments"));
    DeviceSession* session = run.Session(false);
    if (!session)
        return kExitFailed;
    const DeviceSession::Reach reach = session->Reachability();
    // Without a reachable device there is nothing to read, so these two cases end here. NotLinked
    // carries on, because the connection and the stored profile can still be shown, and fails at
    // the end.
    if (reach == DeviceSession::Reach::NotConnected || reach == DeviceSession::Reach::NoPermission)
        return run.Fail(session->ReachMessage(), ReachExitCode(session->Reachability()));

    // A fresh status read on the active channel; the monitor takes it as the window would.
    std::optional<StatusRead> read;
    session->Io().SubmitStatusRead([&read](const StatusRead& r) { read = r; });
    // The callback writes to a local variable by reference, so the wait has to come before read is
    // used and before this function can return.
    session->Io().WaitIdle();
    std::optional<StatusReport> status;
    if (read) {
        session->Monitor().OnStatus(*read);
        status = ParseStatusReport(read->bytes);
        // The monitor is given failed reads too, but the bytes of a failed read must not be shown
        // as a status, so the parsed result is dropped.
        if (!read->ok)
            status.reset();
    }
    // Input report 4 (battery, rate class) arrives only when something changes on the mouse; whatever
    // the readers got since the scan is taken now.
    const bool reported = session->DrainReports() > 0;

    ToolModel& model = *run.Model();
    // Taken after OnStatus and DrainReports, so that the copy includes what both delivered.
    const MonitorState monitor = session->Monitor().State();
    const DeviceDiscovery& discovery = session->Discovery();
    const std::optional<ConnectionKind> active = session->Link().ActiveKind();
    QStringList present;
    for (const auto& info : kConnectionKindTable)
        if (discovery.Present(info.kind))
            present << KindName(info.kind);
    // Judged by the channel the read really used, not by the active connection, since the firmware
    // flags are shown only for a read over the cable.
    const bool cable = read && read->channel == ConnectionKind::Wired;
    // The index counts from 0 and the output from 1, so index 0 is shown as profile 1.
    const int current = model.CurrentProfileIndex();

    if (run.Options().json) {
        // "linked" has three outcomes: true or false from a valid reply, and null without one.
        // "statusReply" tells whether there was a reply, and "connection" is an empty string when
        // no kind is active.
        QJsonObject object{{"connection", active ? KindName(*active) : QString()},
                           {"present", QJsonArray::fromStringList(present)},
                           {"statusReply", bool(status)},
                           {"linked", status ? QJsonValue(status->linked) : QJsonValue()},
                           {"sensor", Hex(model.SensorId(), 4)},
                           {"currentProfile", QJsonObject{{"number", current + 1},
                                                          {"name", model.CurrentProfile().ProfileName()}}}};
        // If no report was drained, the monitor's battery, charge and rate fields are not shown as
        // readings, and the keys stay in the object with null.
        object.insert("battery", reported ? QJsonValue(monitor.m_batteryLevel) : QJsonValue());
        object.insert("charge", reported ? QJsonValue(ChargeText(monitor.m_chargeState)) : QJsonValue());
        object.insert("rateClass", reported ? QJsonValue(monitor.m_rateClass) : QJsonValue());
        object.insert("firmwareFlags",
                      status && cable ? QJsonValue(QJsonArray{status->firmwareFlagA, status->firmwareFlagB})
                                      : QJsonValue());
        run.PrintJson(object);
    } else {
        QTextStream& out = run.Out();
        out << "connection: " << (active ? KindName(*active) : QStringLiteral("none"));
        // The list is added only when several kinds are present, as a single one would mostly
        // repeat the connection.
        if (present.size() > 1)
            out << " (present: " << present.join(QStringLiteral(", ")) << ")";
        out << "\nlink: "
            << (status ? (status->linked ? "linked" : "not linked") : "unknown (no status reply)") << '\n';
        if (reported)
            out << "battery: " << monitor.m_batteryLevel << " %, " << ChargeText(monitor.m_chargeState)
                << "\nreport-rate class: " << monitor.m_rateClass << '\n';
        else
            out << "battery: not reported yet (the mouse reports it when it changes)\n"
                << "report-rate class: not reported yet\n";
        out << "sensor: " << Hex(model.SensorId(), 4) << '\n';
        if (status && cable)
            out << "firmware flags: " << Hex(status->firmwareFlagA, 2) << ' ' << Hex(status->firmwareFlagB, 2)
                << '\n';
        else
            out << "firmware flags: only read over the cable\n";
        out << "current profile: " << current + 1 << " (" << model.CurrentProfile().ProfileName() << ")\n";
    }
    // The mouse is not linked, so the command fails although everything above has already been
    // printed.
    if (reach == DeviceSession::Reach::NotLinked)
        return run.Fail(session->ReachMessage(), ReachExitCode(session->Reachability()));
    return kExitOk;
}
