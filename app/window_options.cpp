/*
 * Turns the window program's arguments into WindowOptions and returns the first error as text,
 * empty when there was none. Each argument is offered to the backend options first and only then
 * compared with the window's own. Checks that depend on several options wait until after the loop,
 * so the order on the command line does not matter to them. The usage text is a separate literal
 * that the parser does not read.
 */
#include "app/window_options.h"

#include "app/option_args.h"

QString ParseWindowOptions(const QStringList& args, WindowOptions& options) {
    QString error;
    // The first error ends the loop, so no later argument can replace its message; what earlier
    // arguments set in options stays set.
    for (int i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& arg = args[i];
        // An argument taken here skips the window's branches; an error set along with it is seen
        // by the loop condition.
        if (TakeBackendOption(args, i, options, error))
            continue;
        QString value;
        if (arg == QLatin1String("--all-sections")) {
            options.allSections = true;
        } else if (arg == QLatin1String("--hidden")) {
            options.hidden = true;
            // Nothing in this function sets showWindow back to true, so the effect holds wherever
            // --hidden stands among the arguments.
            options.showWindow = false;
        } else if (MatchesOption(arg, QStringLiteral("--screenshot"))) {
            TakeOptionValue(args, i, QStringLiteral("--screenshot"), options.screenshot, error);
        } else if (MatchesOption(arg, QStringLiteral("--scale"))) {
            if (TakeOptionValue(args, i, QStringLiteral("--scale"), value, error)) {
                bool ok = false;
                // Text that is not a number leaves ok false and the scale 0. The comparisons can
                // be exact because 1, 1.5 and 2 have exact binary values: "1.50" passes, while
                // "1.25" converts but is refused.
                options.scale = value.toDouble(&ok);
                if (!ok || (options.scale != 1 && options.scale != 1.5 && options.scale != 2))
                    error = QStringLiteral("--scale takes 1, 1.5 or 2");
            }
        } else if (MatchesOption(arg, QStringLiteral("--section"))) {
            if (TakeOptionValue(args, i, QStringLiteral("--section"), value, error)) {
                // Each --section appends to the list, in command line order and with repeats kept.
                if (const auto section = SectionOfText(value))
                    options.openSections.push_back(*section);
                else
                    error = QStringLiteral(
                                "'%1' is not a section (a header id 3001..3015 or one of dpi, lighting, "
                                "polling, liftoff, debounce, pointer, sensor, pairing, updates)")
                                .arg(value);
            }
        } else if (MatchesOption(arg, QStringLiteral("--focus"))) {
            if (TakeOptionValue(args, i, QStringLiteral("--focus"), value, error)) {
                bool ok = false;
                // toUInt reads decimal here, so "0x10" and "-1" fail. 0 converts but is refused,
                // since focusControl 0 means that no control is focused.
                options.focusControl = value.toUInt(&ok);
                if (!ok || options.focusControl == 0)
                    error = QStringLiteral("--focus takes a control id");
            }
        } else if (MatchesOption(arg, QStringLiteral("--dialog"))) {
            // The name is stored without a check; this function only tells "help" apart, in its
            // last condition.
            TakeOptionValue(args, i, QStringLiteral("--dialog"), options.dialog, error);
        } else if (arg == QLatin1String("--quit-after-first-frame")) {
            options.quitAfterFirstFrame = true;
        } else if (arg == QLatin1String("--version")) {
            options.version = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.help = true;
        } else {
            // Plain words end up here as well as misspelt options, since no branch above takes a
            // positional argument.
            error = QStringLiteral("unknown option '%1' (see --help)").arg(arg);
        }
    }
    // An empty path stands for no screenshot run, both here and in the last check.
    if (!options.screenshot.isEmpty())
        options.showWindow = false;
    if (error.isEmpty())
        error = FinishBackendOptions(options);
    // The defaults (0, empty list, 0, empty text) show which options were not given. "--scale 2
    // --screenshot a.png" passes although the scale comes first; "--scale 2" alone is an error.
    // "--dialog help" is let through because it only lists the names.
    if (error.isEmpty() && options.screenshot.isEmpty() &&
        (options.scale != 0 || !options.openSections.empty() || options.focusControl != 0 ||
         (!options.dialog.isEmpty() && options.dialog != QLatin1String("help"))))
        error = QStringLiteral("--scale, --section, --focus and --dialog go with --screenshot");
    return error;
}

// The scales and section names are repeated by hand here and in the parser's error texts, so a
// change to the accepted values has to be made in each place.
QString WindowUsage() {
    return QStringLiteral(
        "usage: korvex [--simulate[=KINDS] [--sim-control FIFO]] [--trace FILE] [--data-dir DIR] "
        "[--all-sections]\n"
        "              [--hidden]\n"
        "              [--screenshot FILE [--scale 1|1.5|2] [--section ID]... [--focus ID] [--dialog NAME]]\n"
        "              [--quit-after-first-frame] [--version] [--help]\n"
        "\n"
        "Configures the gaming mouse: buttons, macros, DPI, report rate, lighting and power.\n"
        "\n"
        "  --simulate[=KINDS]        use the simulated mouse, connected by KINDS (wired, receiver, ble;\n"
        "                            comma separated; default wired)\n"
        "  --sim-control FIFO        with --simulate: read commands for the simulated mouse from FIFO,\n"
        "                            one a line (plug/unplug KIND, link 0|1, battery N, charging 0|1|2,\n"
        "                            dpi-button, rate-button, sensor ID, color N, launch-key N)\n"
        "  --trace FILE              write every report set to and read from the mouse to FILE (emptied\n"
        "                            at start), on hidraw as with --simulate; lines beginning with '@'\n"
        "                            are the gets, reads and times (see the README)\n"
        "  --data-dir DIR            use DIR as the data folder (it holds config/)\n"
        "  --all-sections            also show the lighting, debounce, pairing and update sections and\n"
        "                            the two power options, for this run (as the tray's \"Show all\n"
        "                            sections\", ShowHiddenSections=1 in config/Program.ini)\n"
        "  --hidden                  start in the notification area without the window (it opens from\n"
        "                            the tray icon or when korvex is started again); without a mouse\n"
        "                            the program waits in the tray for one\n"
        "  --screenshot FILE         render the window to a PNG after start-up and exit\n"
        "  --scale S                 the UI scale of the screenshot\n"
        "  --section ID              open a section in the screenshot (dpi, polling, liftoff, pointer,\n"
        "                            sensor, lighting, debounce, pairing, updates, or a header id)\n"
        "  --focus ID                show the keyboard focus on control ID in the screenshot\n"
        "  --dialog NAME             render a dialog or popup over the window ('--dialog help' lists them)\n"
        "  --quit-after-first-frame  exit once the first frame is painted\n"
        "  --version                 print the version and exit\n");
}
