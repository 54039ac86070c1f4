/*
 * Sorts the command line into options and the words of the command, in a single pass that ends at
 * the first error. Backend options get the first look at each argument, then the tool's own.
 * Checks that need the whole line run after the loop.
 */
#include "cli_options.h"

#include "app/option_args.h"
#include "device_session.h"

#include <algorithm>

QString ParseCliOptions(const QStringList& args, CliOptions& options) {
    QString error;
    for (int i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--")) {
            options.command << args.mid(i + 1);
            break;
        }
        if (TakeBackendOption(args, i, options, error))
            continue;
        if (MatchesOption(arg, QStringLiteral("--images"))) {
            TakeOptionValue(args, i, QStringLiteral("--images"), options.imagesFolder, error);
        } else if (arg == QLatin1String("--json")) {
            options.json = true;
        } else if (arg == QLatin1String("--yes") || arg == QLatin1String("-y")) {
            options.yes = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.help = true;
        } else if (arg == QLatin1String("--version") || arg == QLatin1String("-V")) {
            options.version = true;
        } else if (arg.startsWith(u'-') && arg.size() > 1 && !arg[1].isDigit()) {
            // A lone "-" and a dash followed by a digit, such as "-5", are not options and fall
            // through to the command.
            error = QStringLiteral("unknown option '%1'").arg(arg);
        } else {
            options.command << arg;
        }
    }
    if (!error.isEmpty())
        return error;
    // Checked only now because --images may come before the command word.
    if (!options.imagesFolder.isEmpty() && options.command.value(0) != QLatin1String("firmware"))
        return QStringLiteral("--images belongs to the firmware command");
    return FinishBackendOptions(options);
}
