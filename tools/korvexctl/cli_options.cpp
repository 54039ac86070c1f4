#include "cli_options.h"

#include "device_session.h"

#include <algorithm>

namespace {

// "--name=value" or "--name value"; advances i past a separate value.
bool TakeValue(const QStringList& args, int& i, const QString& name, QString& value, QString& error) {
    const QString& arg = args[i];
    if (arg.startsWith(name + u'=')) {
        value = arg.mid(name.size() + 1);
    } else if (i + 1 < args.size()) {
        value = args[++i];
    } else {
        error = QStringLiteral("%1 needs a value").arg(name);
        return false;
    }
    if (value.isEmpty())
        error = QStringLiteral("%1 needs a value").arg(name);
    return error.isEmpty();
}

bool Matches(const QString& arg, const QString& name) {
    return arg == name || arg.startsWith(name + u'=');
}

QString ParseKinds(const QString& list, std::vector<ConnectionKind>& kinds) {
    for (const QString& name : list.split(u',')) {
        const auto kind = KindOfName(name.trimmed());
        if (!kind)
            return QStringLiteral("'%1' is not a connection kind (wired, receiver, ble)").arg(name);
        if (std::find(kinds.begin(), kinds.end(), *kind) == kinds.end())
            kinds.push_back(*kind);
    }
    return {};
}

} // namespace

QString ParseCliOptions(const QStringList& args, CliOptions& options) {
    QString error;
    for (int i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--simulate")) {
            options.simulate = true;
        } else if (arg.startsWith(QLatin1String("--simulate="))) {
            options.simulate = true;
            error = ParseKinds(arg.mid(11), options.simKinds);
        } else if (Matches(arg, QStringLiteral("--trace"))) {
            TakeValue(args, i, QStringLiteral("--trace"), options.traceFile, error);
        } else if (Matches(arg, QStringLiteral("--data-dir"))) {
            TakeValue(args, i, QStringLiteral("--data-dir"), options.dataDir, error);
        } else if (arg == QLatin1String("--json")) {
            options.json = true;
        } else if (arg == QLatin1String("--yes") || arg == QLatin1String("-y")) {
            options.yes = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.help = true;
        } else if (arg.startsWith(u'-') && arg.size() > 1 && !arg[1].isDigit()) {
            error = QStringLiteral("unknown option '%1'").arg(arg);
        } else {
            options.command << arg;
        }
    }
    if (!error.isEmpty())
        return error;
    if (options.simulate && options.simKinds.empty())
        options.simKinds.push_back(ConnectionKind::Wired);
    if (!options.traceFile.isEmpty() && !options.simulate)
        return QStringLiteral("--trace needs --simulate: only the simulated mouse writes a packet trace");
    return {};
}
