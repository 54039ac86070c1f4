#pragma once

#include "cli_options.h"
#include "device/write/device_writer.h"
#include "device_session.h"
#include "korvexctl.h"
#include "platform/interrupt_guard.h"
#include "settings/data_folder_lock.h"
#include "tool_model.h"
#include "write_report.h"

#include <QJsonDocument>
#include <QTextStream>

#include <memory>
#include <vector>

// The exit code of a mouse a write pass cannot reach.
int ReachExitCode(DeviceSession::Reach reach);

// One run of the tool: its options and streams, the model and the device session, each made when a
// command first needs it, and the common ways to finish a command.
class ToolRun {
public:
    ToolRun(CliOptions options, QTextStream& out, QTextStream& err, const KorvexctlContext& context);
    ~ToolRun();

    const CliOptions& Options() const { return m_options; }
    const KorvexctlContext& Context() const { return m_context; }
    QTextStream& Out() { return m_out; }
    QTextStream& Err() { return m_err; }

    // "korvexctl: message" on err (with --json also the error object on out, unless the run printed
    // its object already); the exit code of a usage error or of a failure, kExitFailed unless a cause
    // of exit_codes.h is given.
    int Usage(const QString& message);
    int Fail(const QString& message, int code = kExitFailed);
    // The exit code of the first failure reported (kExitOk: none yet). A command that returns
    // kExitFailed after a helper reported the failure ends with this code instead.
    int FailureCode() const { return m_failureCode; }
    // Prints the object, with its "schema" key, to out.
    int PrintJson(const QJsonObject& object);
    // The result of a command: the object with --json, else the text.
    int Reply(const QString& text, const QJsonObject& object);

    // Before a command that changes the data folder or writes to the mouse, and before the model is
    // loaded: refuses while the window runs, then takes the data folder's writer lock (waiting up to
    // the context's writerLockWait for another writer, and saying so on err) and holds it until the run
    // ends, then looks for the window again. False with the message when the command may not go on.
    // Once the lock is held, further calls keep it and return true.
    bool BeginWriting();

    // The data folder the options name (the default one without --data-dir).
    DataFolder Folder() const;

    // The model loaded from the data folder; nullptr (with the message) when it cannot be.
    ToolModel* Model();

    // The device session, started; nullptr (with the message) when it cannot start. When reachable is
    // set, also nullptr (with a one-line message) when a write pass cannot reach the mouse.
    DeviceSession* Session(bool reachable);

    // Marks the groups dirty, runs one write pass (which sends what differs from the shadows), saves the
    // settings file and the profiles as the window's deferred save does, and reports as ReportWrite.
    // done says what the command did (may be empty), saved what the save adds to it once every file was
    // written ("profile 2 saved"); a save that failed is said instead, with each file's reason.
    int SendGroups(const std::vector<WriteGroup>& groups, const QString& done, const QString& saved);
    // "korvexctl: the save in FOLDER failed: <which files were written, which not and why><after>"; the exit
    // code of a failure.
    int FailSave(const SaveResult& result, const QString& after = QString());
    // The write outcome: each dropped command on err and exit code 1, or a summary on out.
    int ReportWrite(const QString& done);

    // Whether path holds a readable profile file whose texts can be stored; false with the message when
    // not, before anything is written, as an unreadable file would otherwise be replaced by factory
    // values.
    bool CheckProfileFile(const QString& path);
    const WriteReport& Report() const { return m_report; }

    // The end of a command that changes the files or the mouse: when SIGINT or SIGTERM came while it
    // ran (they are held from BeginWriting on, so the step under way and its save finish), one line
    // says what was done and the code is kExitInterrupted; otherwise code.
    int EndOfCommand(int code);

    // Whether err is a terminal (progress lines are redrawn in place).
    bool Terminal() const;
    // Asks on err and reads a yes/no answer; --yes answers yes.
    bool Confirm(const QString& question);

private:
    // False (with the message) while the window runs.
    bool WindowAllowsWriting();

    CliOptions m_options;
    QTextStream& m_out;
    QTextStream& m_err;
    const KorvexctlContext& m_context;
    WriteReport m_report;
    int m_failureCode = kExitOk;
    bool m_printedJson = false;
    // The last line the command printed: what it did, for the line of an interrupted run.
    QString m_lastLine;
    // Held while a writing command runs.
    std::unique_ptr<InterruptGuard> m_interrupts;
    // Declared before the model and the session, so it is released after both are gone.
    std::unique_ptr<DataFolderLock> m_writerLock;
    std::unique_ptr<ToolModel> m_model;
    std::unique_ptr<DeviceSession> m_session;
};
