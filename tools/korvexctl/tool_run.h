#pragma once

#include "cli_options.h"
#include "device/device_writer.h"
#include "device_session.h"
#include "korvexctl.h"
#include "tool_model.h"
#include "write_report.h"

#include <QJsonDocument>
#include <QTextStream>

#include <memory>
#include <vector>

// One run of the tool: its options and streams, the model and the device session, each made when a
// command first needs it, and the common ways to finish a command.
class ToolRun {
public:
    ToolRun(CliOptions options, QTextStream& out, QTextStream& err, const KorvexctlContext& context);
    ~ToolRun();

    const CliOptions& Options() const { return m_options; }
    QTextStream& Out() { return m_out; }
    QTextStream& Err() { return m_err; }

    // "korvexctl: message" on err; the exit code of a usage error or of a failure.
    int Usage(const QString& message);
    int Fail(const QString& message);
    // Prints the document to out.
    int PrintJson(const QJsonDocument& document);

    // For commands that write the window's files: false (with the message) while the window runs.
    bool WindowAllowsWriting();

    // The model loaded from the data folder; nullptr (with the message) when it cannot be.
    ToolModel* Model();

    // The device session, started; nullptr (with the message) when it cannot start. When reachable is
    // set, also nullptr (with a one-line message) when a write pass cannot reach the mouse.
    DeviceSession* Session(bool reachable);

    // Marks the groups dirty, runs one write pass (which sends what differs from the shadows), saves the
    // settings file and the profiles as the window's deferred save does, and reports as ReportWrite.
    int SendGroups(const std::vector<WriteGroup>& groups, const QString& done);
    // The write outcome: each dropped command on err and exit code 1, or a summary on out.
    int ReportWrite(const QString& done);

    // Whether path holds a readable profile file; false with the message when not, before anything is
    // written, as an unreadable file would otherwise be replaced by factory values.
    bool CheckProfileFile(const QString& path);
    const WriteReport& Report() const { return m_report; }

    // Asks on err and reads a yes/no answer; --yes answers yes.
    bool Confirm(const QString& question);

private:
    CliOptions m_options;
    QTextStream& m_out;
    QTextStream& m_err;
    const KorvexctlContext& m_context;
    WriteReport m_report;
    std::unique_ptr<ToolModel> m_model;
    std::unique_ptr<DeviceSession> m_session;
};
