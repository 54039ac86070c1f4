/*
 * Recognises the shared options one argument at a time, then settles what depends on the whole
 * command line. Calls to TakeBackendOption fill the options, and FinishBackendOptions runs after
 * the last of them, because --simulate may come before or after --sim-control.
 */
#include "app/backend_options.h"

#include "app/option_args.h"

bool TakeBackendOption(const QStringList& args, int& i, BackendOptions& options, QString& error) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--simulate")) {
        options.simulate = true;
    } else if (arg.startsWith(QLatin1String("--simulate="))) {
        options.simulate = true;
        // The prefix "--simulate=" is 11 characters long, so "--simulate=wired,ble" passes on
        // "wired,ble".
        error = ParseConnectionKinds(arg.mid(11), options.simKinds);
    } else if (MatchesOption(arg, QStringLiteral("--sim-control"))) {
        TakeOptionValue(args, i, QStringLiteral("--sim-control"), options.simControl, error);
    } else if (MatchesOption(arg, QStringLiteral("--trace"))) {
        TakeOptionValue(args, i, QStringLiteral("--trace"), options.traceFile, error);
    } else if (MatchesOption(arg, QStringLiteral("--data-dir"))) {
        TakeOptionValue(args, i, QStringLiteral("--data-dir"), options.dataDir, error);
    } else {
        return false;
    }
    // True means recognised, not valid: a wrong value also ends here, so callers must check error
    // too.
    return true;
}

QString FinishBackendOptions(BackendOptions& options) {
    if (options.simulate && options.simKinds.empty())
        options.simKinds.push_back(ConnectionKind::Wired);
    if (!options.simControl.isEmpty() && !options.simulate)
        return QStringLiteral("--sim-control needs --simulate: it drives the simulated mouse");
    return {};
}
