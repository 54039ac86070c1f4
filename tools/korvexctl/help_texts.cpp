/*
 * Holds the help of korvexctl and picks the text to print. ToolHelp returns the general page, and
 * CommandHelp finds the page of one command in a constant table, except for set, whose page comes
 * from SettingHelp. Neither prints anything or keeps state; an empty result from CommandHelp tells
 * the caller that there is no page. The general page and the table describe the same commands
 * separately, so a changed command usually has to be edited in both.
 */
#include "help_texts.h"

#include "setting_args.h"

#include <array>

namespace {

// One row of the help table. Both pointers refer to string literals, which live as long as the
// program, so rows own nothing and the table can be built at compile time.
struct CommandHelpEntry {
    // Compared as a whole and with case, so it has to be spelled exactly as the user types the
    // command. The first row with a matching name and a text is used; a second one with the same
    // name would not be reached.
    const char* command;
    // The complete page with its own line breaks, printed as it stands. Null marks a command whose
    // text is made elsewhere, as for set; CommandHelp tests for null before it makes a string from
    // the pointer.
    const char* text;
};

// The size is part of the type: a row beyond 14 does not compile until the number is raised, while
// a removed row leaves an empty one with two null pointers at the end, so the number should follow
// the rows. Adjacent literals join into one text, and only a written \n ends a line on the
// terminal. Figures in the pages, such as the 26 s of pair or the five profiles, are plain words
// not tied to a constant, so a changed limit has to be changed here too.
constexpr std::array<CommandHelpEntry, 14> kCommandHelp{{
    {"devices", "usage: korvexctl devices [--json]\n"
                "Lists each connection of the mouse that is present (cable, receiver, Bluetooth LE), its\n"
                "device nodes and whether this user may open them.\n"},
    {"status", "usage: korvexctl status [--json]\n"
               "Shows the connection, the link, battery and charge state, the sensor, the report-rate\n"
               "class, the firmware flags and the current profile. Battery and rate class are known once\n"
               "the mouse has reported them.\n"},
    {"profile",
     "usage: korvexctl profile list [--json]\n"
     "       korvexctl profile show [N] [--json]   every setting of profile N (1..5, default current)\n"
     "       korvexctl profile select N            make profile N current and send it\n"
     "       korvexctl profile add NAME [--json]   show the first hidden profile, with factory\n"
     "                                             settings and the name\n"
     "       korvexctl profile rename N NAME [--json]  rename a shown profile\n"
     "       korvexctl profile remove N [--json]   hide a shown profile other than the current one\n"
     "                                             (it goes to the end of the list)\n"
     "       korvexctl profile export N FILE       write profile N to a profile file (.psf)\n"
     "       korvexctl profile import N FILE       read a profile file into profile N (nothing is\n"
     "                                             sent to the mouse)\n"
     "       korvexctl profile programs N [--json] the programs that select profile N while they run\n"
     "       korvexctl profile programs N PATH...  set them (at most three; \"\" clears one)\n"
     "At most five profiles are shown; a name cannot be empty or hold a line break. add, rename and\n"
     "remove save the profiles and send nothing to the mouse.\n"},
    {"apply", "usage: korvexctl apply FILE\n"
              "Imports the profile file into the current profile, saves, and sends the whole profile to the\n"
              "mouse: buttons, DPI, colours, report rate, lift-off, debounce, lighting, power and sensor\n"
              "options, then the macros.\n"},
    {"set", nullptr},
    {"reset", "usage: korvexctl reset [--yes]\n"
              "Resets the mouse and the current profile (keeping its name) to the factory settings, after a\n"
              "confirmation; --yes skips the question.\n"},
    {"macro", "usage: korvexctl macro list\n"
              "       korvexctl macro export NAME FILE   write a macro of the library to a .mkf file\n"
              "                                          (NAME may be a path: Folder/Name)\n"
              "       korvexctl macro import FILE        add the macro of a .mkf file, or the items of a\n"
              "                                          .mbf file, to the top level of the library\n"},
    {"udev-rules", "usage: korvexctl udev-rules\n"
                   "Prints the udev rule that lets the user at the seat open the mouse without root.\n"},
    {"doctor", "usage: korvexctl doctor\n"
               "Checks that the udev rule is installed and that the nodes of the connected mouse can be\n"
               "opened, and says what to do when not.\n"},
    {"pair", "usage: korvexctl pair\n"
             "Asks the USB receiver to pair with the mouse and waits up to 26 s for the mouse to link,\n"
             "showing the seconds waited; reports paired, or fails (exit code 1) when no mouse answered\n"
             "or no receiver is connected. Switch the mouse on near the receiver first.\n"},
    {"firmware", "usage: korvexctl firmware [--images DIR]\n"
                 "       korvexctl firmware update [--images DIR] [--yes]\n"
                 "Shows the checksum of the firmware in the mouse and of the image, the folder the images\n"
                 "come from, the firmware flags and whether an update is needed; update writes the image\n"
                 "over the cable, restarts the mouse and resets its settings. The images are looked for in\n"
                 "$XDG_DATA_HOME/korvex/firmware (~/.local/share/korvex/firmware), then korvex/firmware\n"
                 "below each folder of $XDG_DATA_DIRS (/usr/local/share, /usr/share), then the package's\n"
                 "folder; the first folder holding a manifest.txt wins, and folders that hold images but\n"
                 "are not used are named. --images DIR takes the images of DIR instead.\n"
                 "Sample images are written to the simulated mouse only. The base region is rewritten only\n"
                 "with a base image that matches the manifest.txt beside it; images that do not match their\n"
                 "manifest are refused.\n"},
    {"language", "usage: korvexctl language [en|ru|zh] [--json]\n"
                 "Shows the language the window starts with, or sets it (config/LanSetting.ini); the window\n"
                 "reads it when it starts.\n"},
    {"config", "usage: korvexctl config show-all-sections [on|off] [--json]\n"
               "       korvexctl config autostart [on|off] [--json]\n"
               "show-all-sections: whether the window shows every section, with pairing, firmware update,\n"
               "update check, lighting, debounce and the power options (ShowHiddenSections in\n"
               "config/Program.ini; the window reads it when it starts).\n"
               "autostart: whether the window starts hidden, in the tray, when you log in: the entry\n"
               "$XDG_CONFIG_HOME/autostart/korvex.desktop (~/.config without XDG_CONFIG_HOME), running the\n"
               "korvex program beside korvexctl with --hidden. An entry korvex did not write is never\n"
               "changed or removed (reads as foreign).\n"
               "Without on or off the setting is shown and nothing is written.\n"},
    {"watch", "usage: korvexctl watch [--json]\n"
              "Prints the running window program's state in one line now and one line each time the\n"
              "connection, link, battery, charging, current profile, DPI level, DPI or report rate\n"
              "changes, until Ctrl+C (exit code 0). With --json each line is one JSON object. Needs the\n"
              "window program (korvex) running on this session bus; without it the command fails (exit\n"
              "code 1).\n"},
}};

} // namespace

// The page for the tool as a whole: options, a summary line for each command, and the exit codes.
// The codes are typed out rather than taken from exit_codes.h, so a new or changed constant there
// does not appear here until the closing paragraph is edited as well.
QString ToolHelp() {
    // One literal without placeholders, so the braces of the JSON example print as they are. That
    // example is split over two source lines but has no \n at the split, so it comes out as one
    // line. Descriptions are aligned with spaces, and a longer option or command name means moving
    // the text of its continuation lines too.
    return QStringLiteral(
        "usage: korvexctl [OPTIONS] COMMAND [ARGS]\n"
        "Configures the mouse from a terminal, with the settings files of the mouse utility.\n"
        "\n"
        "Options (before or after the command):\n"
        "  --simulate[=KINDS]  use the simulated mouse; KINDS: wired, receiver, ble (comma list,\n"
        "                      default wired)\n"
        "  --sim-control FIFO  with --simulate: commands for the simulated mouse from FIFO, one a\n"
        "                      line (as korvex --sim-control)\n"
        "  --trace FILE        write every report set to and read from the mouse to FILE (emptied\n"
        "                      at start); lines beginning with '@' are the gets, reads and times\n"
        "  --data-dir DIR      use DIR as the data folder (it holds config/)\n"
        "  --json              print the result as one JSON object on standard output, errors too:\n"
        "                      {\"schema\": 1, \"error\": {\"code\": ..., \"exitCode\": ..., \"message\": "
        "...}}\n"
        "  -y, --yes           answer yes to the questions of reset and firmware update\n"
        "  -h, --help          this text; COMMAND --help for a command\n"
        "  -V, --version       print the version and exit\n"
        "  --                  end of the options: every later argument belongs to the command\n"
        "                      (korvexctl profile add -- -Fast)\n"
        "\n"
        "Commands:\n"
        "  devices                      connections, device nodes and access\n"
        "  status                       connection, link, battery, sensor, current profile\n"
        "  profile list|show|select|add|rename|remove|export|import|programs\n"
        "  apply FILE                   import a profile file into the current profile and send it all\n"
        "  set SETTING VALUE...         change the current profile and send what changed\n"
        "  reset [--yes]                factory reset of the mouse and the current profile\n"
        "  macro list|export|import     the macro library\n"
        "  udev-rules                   print the udev rule\n"
        "  doctor                       check access to the mouse\n"
        "  pair                         pair the mouse with its USB receiver\n"
        "  firmware [update [--yes]]    firmware checksums; update the mouse's firmware\n"
        "  language [en|ru|zh]          the window's language\n"
        "  config SETTING [on|off]      show-all-sections, autostart: the window's settings\n"
        "  watch                        the running window's state, one line per change\n"
        "\n"
        "Exit codes: 0 done; 1 another failure; 2 usage error; 3 no mouse connected, or the receiver\n"
        "has no mouse linked; 4 no permission to open the mouse; 5 the mouse dropped or refused\n"
        "packets; 130 stopped by Ctrl+C or SIGTERM once the step under way was done and saved.\n");
}

// Returns the page for exactly one command name. "macro" finds its row, while "Macro" or "macro
// list" match nothing and give an empty string, so the caller has to separate the command from its
// arguments beforehand.
QString CommandHelp(const QString& command) {
    // Answered before the table is searched, because the row for set holds no text. Without this
    // branch the loop would pass over that row and the result would be empty.
    if (command == QLatin1String("set"))
        return SettingHelp();
    // A linear search, which is ample for a table this short. Names are compared as Latin-1 and
    // the pages are decoded as UTF-8, so a page may hold characters outside ASCII but a command
    // name should stay within it.
    for (const CommandHelpEntry& entry : kCommandHelp)
        if (command == QLatin1String(entry.command) && entry.text)
            return QString::fromUtf8(entry.text);
    // Reached for an unknown name and equally for a row without text; the caller cannot tell these
    // two apart from the result.
    return {};
}
