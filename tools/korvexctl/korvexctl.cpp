#include "korvexctl.h"

#include "help_texts.h"
#include "tool_commands.h"
#include "tool_run.h"

#include <QFile>
#include <QJsonObject>

#include <array>

namespace {

struct CommandEntry {
    const char* name;
    int (*run)(ToolRun&, const QStringList&);
};

constexpr std::array<CommandEntry, 14> kCommands{{
    {"devices", RunDevices},
    {"status", RunStatus},
    {"profile", RunProfile},
    {"apply", RunApply},
    {"set", RunSet},
    {"reset", RunReset},
    {"macro", RunMacro},
    {"udev-rules", RunUdevRules},
    {"doctor", RunDoctor},
    {"pair", RunPair},
    {"firmware", RunFirmware},
    {"language", RunLanguage},
    {"config", RunConfig},
    {"watch", RunWatch},
}};

// The commands that change the data folder or write to the mouse, by name and, for commands with
// subcommands, the subcommand (nullptr: every use). They run one at a time: see ToolRun::BeginWriting.
// A command added later that writes belongs here too.
struct WriterEntry {
    const char* name;
    const char* sub;
    // Writes only with at least this many words after the command name (0: always).
    int minArgs = 0;
};

constexpr std::array<WriterEntry, 14> kWriters{{
    {"set", nullptr},
    {"apply", nullptr},
    {"reset", nullptr},
    {"profile", "select"},
    {"profile", "add"},
    {"profile", "rename"},
    {"profile", "remove"},
    {"language", nullptr, 1},
    {"config", nullptr, 2},
    {"profile", "import"},
    {"macro", "import"},
    {"profile", "programs", 3},
    {"pair", nullptr},
    {"firmware", "update"},
}};

bool Writes(const QStringList& command) {
    for (const WriterEntry& writer : kWriters)
        if (command.value(0) == QLatin1String(writer.name) &&
            (!writer.sub || command.value(1) == QLatin1String(writer.sub)) && command.size() > writer.minArgs)
            return true;
    return false;
}

} // namespace

int RunKorvexctl(const QStringList& args, QTextStream& out, QTextStream& err,
                 const KorvexctlContext& context) {
    CliOptions options;
    const QString error = ParseCliOptions(args, options);
    ToolRun run(options, out, err, context);
    if (!error.isEmpty())
        return run.Usage(error + QStringLiteral(" (see korvexctl --help)"));

    // The trace shows this run alone, also when the command ends before it sends anything.
    if (!options.traceFile.isEmpty()) {
        QFile trace(options.traceFile);
        if (!trace.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return run.Fail(QStringLiteral("cannot write the trace file %1: %2")
                                .arg(options.traceFile, trace.errorString()));
    }

    const QString name = options.command.value(0);
    if (options.version && !options.help)
        return run.Reply(QStringLiteral("korvexctl %1\n").arg(QLatin1String(KORVEX_VERSION)),
                         QJsonObject{{"version", QLatin1String(KORVEX_VERSION)}});
    if (name.isEmpty() || name == QLatin1String("help")) {
        const QString topic = options.command.value(1);
        if (!topic.isEmpty() && !CommandHelp(topic).isEmpty()) {
            out << CommandHelp(topic);
            return kExitOk;
        }
        if (name.isEmpty() && !options.help) {
            // A script asking for JSON gets the error object, a person the help.
            if (options.json)
                return run.Usage(QStringLiteral("no command given (see korvexctl --help)"));
            err << ToolHelp();
            return kExitUsage;
        }
        out << ToolHelp();
        return kExitOk;
    }
    for (const CommandEntry& command : kCommands) {
        if (name != QLatin1String(command.name))
            continue;
        if (options.help) {
            out << CommandHelp(name);
            return kExitOk;
        }
        if (Writes(options.command) && !run.BeginWriting())
            return run.FailureCode();
        const int code = command.run(run, options.command.mid(1));
        // A command that fails after a helper reported why ends with the code of that cause.
        return run.EndOfCommand(code == kExitFailed && run.FailureCode() != kExitOk ? run.FailureCode()
                                                                                    : code);
    }
    return run.Usage(QStringLiteral("unknown command '%1' (see korvexctl --help)").arg(name));
}
