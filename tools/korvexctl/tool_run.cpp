/*
 * Carries one command through its run: it takes the writer lock, loads the model, opens the device
 * session, sends and saves changes, and reports the outcome. A command that writes must call
 * BeginWriting before anything loads the model, because the model is loaded once and may repair
 * files only under the lock. Session loads the model when needed, and SendGroups needs a session
 * that is already open. Results go through Reply and failures through Fail, which share the last
 * message and the flag that limits a run to one JSON object. EndOfCommand can then replace the
 * exit code if a signal arrived.
 */
#include "tool_run.h"

#include "device/write/device_writer.h"
#include "json_reply.h"
#include "platform/folder_owner.h"
#include "platform/single_instance.h"
#include "settings/data_folder.h"
#include "settings/profile_file.h"
#include "settings/stored_text.h"
#include "settings/text_file.h"

#include <QDir>

#include <csignal>

#include <unistd.h>

namespace {

// A value set in the context wins over the real check. The check looks at the error stream, not
// standard output, so piping a command's result elsewhere does not change the answer.
bool IsTerminal(const KorvexctlContext& context) {
    return context.terminal ? *context.terminal : ::isatty(STDERR_FILENO) == 1;
}

} // namespace

int ReachExitCode(DeviceSession::Reach reach) {
    switch (reach) {
    case DeviceSession::Reach::NoPermission:
        return kExitNoPermission;
    case DeviceSession::Reach::NotConnected:
    case DeviceSession::Reach::NotLinked:
        return kExitNoMouse;
    // Session asks for a code only when the mouse is not reachable, so Ok has no code of its own
    // and falls through to the general failure.
    case DeviceSession::Reach::Ok:
        break;
    }
    return kExitFailed;
}

ToolRun::ToolRun(CliOptions options, QTextStream& out, QTextStream& err, const KorvexctlContext& context)
    : m_options(std::move(options)), m_out(out), m_err(err), m_context(context),
      m_report(IsTerminal(context) ? &err : nullptr) {}

ToolRun::~ToolRun() = default;

bool ToolRun::Terminal() const {
    return IsTerminal(m_context);
}

int ToolRun::Usage(const QString& message) {
    return Fail(message, kExitUsage);
}

// Returns the code it was given, so a command can end with "return Fail(...)". The message goes to
// the error stream with --json too; the JSON error object is added only if the run has printed no
// object yet.
int ToolRun::Fail(const QString& message, int code) {
    m_lastLine = message;
    m_err << "korvexctl: " << message << '\n';
    m_err.flush();
    // The first failure's code is kept, so a follow-up failure cannot hide the cause.
    // BeginWriting, Model and Session hand back only false or null, not a code.
    if (m_failureCode == kExitOk)
        m_failureCode = code;
    if (m_options.json && !m_printedJson) {
        m_out << QString::fromUtf8(JsonError(code, message).toJson(QJsonDocument::Indented));
        m_out.flush();
        m_printedJson = true;
    }
    return code;
}

int ToolRun::PrintJson(const QJsonObject& object) {
    // A run prints one object: the first one, result or error, stands.
    if (m_printedJson)
        return kExitOk;
    m_out << QString::fromUtf8(JsonReply(object).toJson(QJsonDocument::Indented));
    m_out.flush();
    m_printedJson = true;
    return kExitOk;
}

int ToolRun::Reply(const QString& text, const QJsonObject& object) {
    // Kept with --json as well, because EndOfCommand quotes it when a signal stopped the run.
    m_lastLine = text.trimmed();
    if (m_options.json)
        return PrintJson(object);
    m_out << text;
    m_out.flush();
    return kExitOk;
}

bool ToolRun::WindowAllowsWriting() {
    const QString lock = m_context.lockPath.isEmpty() ? SingleInstanceLockPath(false) : m_context.lockPath;
    if (!WindowProgramRunning(lock))
        return true;
    Fail(QStringLiteral("the mouse utility's window is running; close it first, it owns the settings files "
                        "(reading commands still work)"));
    return false;
}

// Lock order (see DataFolderLock): the window's single-instance lock is only looked at, never taken or
// waited for, so holding the writer lock here cannot deadlock with a window that holds its own.
bool ToolRun::BeginWriting() {
    // Held once for the whole run: letting go and taking it again would let another writer in between.
    if (m_writerLock && m_writerLock->Held())
        return true;
    // Asked before the lock so that a running window is reported at once instead of after a wait,
    // and again at the end for a window that started meanwhile.
    if (!WindowAllowsWriting())
        return false;
    const DataFolder folder = Folder();
    if (HoldsLineBreak(folder.Root())) {
        Fail(QStringLiteral("the data folder's path holds a line break, which config.ini cannot store"));
        return false;
    }
    if (const QString foreign = ForeignFolderProblem(folder.Root()); !foreign.isEmpty()) {
        Fail(foreign);
        return false;
    }
    // The lock must be held before the files are loaded, so that this command works on the files as
    // the previous writer left them.
    Q_ASSERT(!m_model);
    // The cast drops fractions of a second: a wait of 1500 ms is told as 1 s. The wait itself uses
    // the full value.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_context.writerLockWait).count();
    m_writerLock = std::make_unique<DataFolderLock>(folder);
    const DataFolderLock::Result result = m_writerLock->Acquire(m_context.writerLockWait, [&] {
        m_err << "korvexctl: waiting for another command that changes the data folder or the mouse "
                 "(up to "
              << seconds << " s)\n";
        m_err.flush();
    });
    switch (result) {
    case DataFolderLock::Result::Locked:
        // From here on a signal lets the command finish its step and save (EndOfCommand).
        m_interrupts = std::make_unique<InterruptGuard>(std::initializer_list<int>{SIGINT, SIGTERM});
        break;
    // m_writerLock stays set after a failed attempt, which is why both this method and Model ask
    // Held() and not just whether the pointer is set.
    case DataFolderLock::Result::TimedOut:
        Fail(QStringLiteral("another command still works on the data folder %1 after %2 s (lock file %3); "
                            "nothing was changed")
                 .arg(folder.Root())
                 .arg(seconds)
                 .arg(m_writerLock->Path()));
        return false;
    case DataFolderLock::Result::Failed:
        Fail(m_writerLock->ErrorText() + QStringLiteral("; nothing was changed"));
        return false;
    }
    // The window may have started while this command waited.
    return WindowAllowsWriting();
}

DataFolder ToolRun::Folder() const {
    // A relative folder is resolved against the working directory: "test" given in /tmp becomes
    // /tmp/test.
    return m_options.dataDir.isEmpty() ? DataFolder::FromEnvironment()
                                       : DataFolder::At(QDir(m_options.dataDir).absolutePath());
}

// Loads on the first call and returns the same model afterwards; this object keeps ownership. Null
// means the failure has already been reported.
ToolModel* ToolRun::Model() {
    if (m_model)
        return m_model.get();
    const DataFolder folder = Folder();
    auto model = std::make_unique<ToolModel>(folder);
    // Only a command that holds the writer lock may create, repair or convert files while loading.
    if (!model->Load(m_writerLock && m_writerLock->Held())) {
        // Reached only under the writer lock, since a load without writing does not try to create
        // the folder and returns true.
        Fail(QStringLiteral("cannot create the data folder %1").arg(folder.Root()));
        return nullptr;
    }
    m_model = std::move(model);
    return m_model.get();
}

// With reachable false, the caller gets the session even when no mouse answers. With true, an
// unreachable mouse is reported and null returned, but the session is kept for later calls.
DeviceSession* ToolRun::Session(bool reachable) {
    if (!m_session) {
        ToolModel* model = Model();
        if (!model)
            return nullptr;
        SessionSpec spec;
        // Copies only the BackendOptions part of the command line options into the spec; its other
        // fields are set one by one.
        static_cast<BackendOptions&>(spec) = m_options;
        spec.clock = m_context.clock;
        spec.prepareSimulator = m_context.prepareSimulator;
        auto session = std::make_unique<DeviceSession>(*model, std::move(spec), &m_report);
        const QString error = session->Start();
        if (!error.isEmpty()) {
            Fail(error);
            return nullptr;
        }
        // Stored only after a successful start, so a session that failed to start is never handed
        // out by a later call.
        m_session = std::move(session);
    }
    if (reachable && m_session->Reachability() != DeviceSession::Reach::Ok) {
        Fail(m_session->ReachMessage(), ReachExitCode(m_session->Reachability()));
        return nullptr;
    }
    return m_session.get();
}

// Call Session first: m_session and m_model are used here without a check. All groups are marked
// before the single write pass. The two texts say what was done on the mouse and what was saved;
// either may be empty.
int ToolRun::SendGroups(const std::vector<WriteGroup>& groups, const QString& done, const QString& saved) {
    DeviceWriter& writer = m_session->Writer();
    for (WriteGroup group : groups)
        writer.MarkDirty(group);
    writer.WritePass();
    // The save the window makes after a pass: slot numbering may have changed macro buttons' codes.
    const SaveResult result = m_model->Store().SaveSettingsAndProfiles();
    // Reporting the write first would print the result object with --json, and the error object
    // would then be dropped. Without --json both messages appear, and the save's failure decides
    // the returned code.
    if (!result) {
        // With --json the error object stands alone.
        if (!m_options.json)
            ReportWrite(done.isEmpty() ? QStringLiteral("the mouse has the change") : done);
        return FailSave(result);
    }
    if (saved.isEmpty() || done.isEmpty())
        return ReportWrite(done + saved);
    // A saved text in lower case continues the sentence: "lift set" and "saved in profile 1" give
    // "lift set and saved in profile 1". One that starts with another character follows a
    // semicolon. The check above ensures that front() has a character to read.
    return ReportWrite(done + (saved.front().isLower() ? QStringLiteral(" and ") : QStringLiteral("; ")) +
                       saved);
}

// The after text is appended directly to the description, so it must bring its own punctuation.
int ToolRun::FailSave(const SaveResult& result, const QString& after) {
    return Fail(QStringLiteral("the save in %1 failed: %2%3")
                    .arg(QDir::toNativeSeparators(Folder().ConfigFolder()), result.Describe(), after));
}

// A dry run of reading a profile file: it reports the first problem found and returns false, or
// returns true with the current profile untouched.
bool ToolRun::CheckProfileFile(const QString& path) {
    ToolModel* model = Model();
    if (!model)
        return false;
    const QString sizeProblem = TextFileReader::SizeProblem(path);
    if (!sizeProblem.isEmpty()) {
        Fail(sizeProblem + QStringLiteral("; nothing was changed"));
        return false;
    }
    // A copy takes the values read, so a file that breaks off halfway cannot leave the real
    // profile half changed.
    ProfileRecord trial = model->CurrentProfile();
    QString why;
    std::optional<TextFileReader> reader = TextFileReader::Open(path, &why);
    if (!reader) {
        Fail(why + QStringLiteral("; nothing was changed"));
        return false;
    }
    if (!ReadProfileFile(*reader, trial, &why)) {
        Fail(QStringLiteral("%1 is not a readable profile file: %2; nothing was changed").arg(path, why));
        return false;
    }
    // A file that parses can still be refused for the texts it holds; an empty refusal means they
    // are accepted.
    const QString refusal = ProfileTextRefusal(trial);
    if (!refusal.isEmpty()) {
        Fail(QStringLiteral("refused: in %1, %2; nothing was changed").arg(path, refusal));
        return false;
    }
    return true;
}

int ToolRun::ReportWrite(const QString& done) {
    // Any dropped packet turns the whole result into a failure: with 2 dropped out of 5, the two
    // lines come first, then "did not take 2 of 5 packets".
    if (!m_report.Dropped().isEmpty()) {
        for (const QString& line : m_report.Dropped())
            m_err << "korvexctl: " << line << '\n';
        return Fail(QStringLiteral("%1; the mouse did not take %2 of %3 packets")
                        .arg(done)
                        .arg(m_report.Dropped().size())
                        .arg(m_report.Sent()),
                    kExitRefused);
    }
    QString text = done + QStringLiteral("; ");
    if (m_report.Sent() == 0)
        text += QStringLiteral("nothing to send, the mouse already has these settings\n");
    else
        text += QStringLiteral("%1 %2 sent, all acknowledged\n")
                    .arg(m_report.Sent())
                    .arg(m_report.Sent() == 1 ? QStringLiteral("packet") : QStringLiteral("packets"));
    return Reply(text, QJsonObject{{"done", done}, {"packetsSent", m_report.Sent()}});
}

int ToolRun::EndOfCommand(int code) {
    const int signal = InterruptGuard::Received();
    // m_interrupts exists only once BeginWriting got the lock, so commands that only read keep
    // their code. A command that already returned the interrupted code is not reported twice.
    if (!m_interrupts || signal == 0 || code == kExitInterrupted)
        return code;
    m_err << "korvexctl: stopped by " << InterruptGuard::Name(signal) << " once the step under way was done: "
          << (m_lastLine.isEmpty() ? QStringLiteral("nothing was changed") : m_lastLine) << '\n';
    m_err.flush();
    // Replaces success and failure codes alike; the message above still tells what the last step
    // did.
    return kExitInterrupted;
}

bool ToolRun::Confirm(const QString& question) {
    if (m_options.yes)
        return true;
    // The question goes to the error stream, so standard output holds only the command's result.
    m_err << question << " [y/N] ";
    m_err.flush();
    QTextStream stdinStream(stdin);
    QTextStream& in = m_context.input ? *m_context.input : stdinStream;
    const QString answer = in.readLine().trimmed().toLower();
    // An answer that came from a pipe was not echoed: end the question's line.
    if (m_context.input || ::isatty(STDIN_FILENO) != 1) {
        m_err << '\n';
        m_err.flush();
    }
    // Case and surrounding blanks do not matter, so " YES " agrees. An empty line or the end of
    // the input counts as no.
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}
