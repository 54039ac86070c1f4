// language and config: the window's own settings (its language, which sections it shows, whether it
// starts with the desktop). Without a value they only read; with one they write, as the window would.
#include "settings/autostart_entry.h"
#include "settings/data_folder.h"
#include "settings/language.h"
#include "settings/program_settings.h"
#include "tool_commands.h"
#include "tool_run.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>

#include <optional>

namespace {

// The language names the tool takes, with the selector codes the window reads.
struct LanguageName {
    // What the user types and what the tool prints.
    const char* name;
    // What is stored for the window; it need not be the name in capitals, as zh and CN show.
    const char* code;
};
constexpr LanguageName kLanguageNames[] = {{"en", "EN"}, {"ru", "RU"}, {"zh", "CN"}};

// "on" or "off" as a switch; nullopt for anything else.
std::optional<bool> SwitchOf(const QString& text) {
    // The match is exact: "On", "1" or "true" give nullopt, which the callers turn into a usage
    // error.
    if (text == QLatin1String("on"))
        return true;
    if (text == QLatin1String("off"))
        return false;
    return std::nullopt;
}

QLatin1String SwitchText(bool on) {
    return on ? QLatin1String("on") : QLatin1String("off");
}

// Prints one read or written setting: "name value" or {"setting": name, "value": value, ...}.
int PrintSetting(ToolRun& run, const QString& setting, const QString& value, QJsonObject extra = {}) {
    // The extra keys appear only in the object; the text form drops them. A "setting" or "value"
    // key in extra would be overwritten.
    if (run.Options().json) {
        extra.insert(QStringLiteral("setting"), setting);
        extra.insert(QStringLiteral("value"), value);
        return run.PrintJson(extra);
    }
    run.Out() << setting << ' ' << value << '\n';
    return kExitOk;
}

QString ProgramIniPath(const DataFolder& folder) {
    return folder.ConfigFile(QString::fromLatin1(ProgramSettings::kFileName));
}

int ShowAllSections(ToolRun& run, const QStringList& args) {
    const QString setting = QStringLiteral("show-all-sections");
    if (args.isEmpty()) {
        ProgramSettings settings;
        // Entries the file lacks (or a missing file) keep their defaults.
        static_cast<void>(settings.Load(ProgramIniPath(run.Folder())));
        // Only 1 counts as on; any other number in the file reads as off.
        return PrintSetting(run, setting,
                            SwitchText(settings.IntValue(ProgramSettings::kShowHiddenSections) == 1));
    }
    // The list is not empty here, so args[0] exists; the size is checked after it to refuse
    // further words.
    const std::optional<bool> on = SwitchOf(args[0]);
    if (args.size() != 1 || !on)
        return run.Usage(QStringLiteral("config show-all-sections takes on or off"));
    // Loading with the writer lock creates the data folder when it is missing.
    ToolModel* model = run.Model();
    if (!model)
        return kExitFailed;
    const QString path = ProgramIniPath(model->State().folder);
    ProgramSettings settings;
    // Entries the file lacks (or a missing file) keep their defaults.
    static_cast<void>(settings.Load(path));
    // One value changes in the settings just loaded. Without that load the object would hold the
    // defaults for all other entries when it is saved.
    settings.SetValue(ProgramSettings::kShowHiddenSections, *on ? QStringLiteral("1") : QStringLiteral("0"));
    if (!settings.Save(path))
        return run.Fail(QStringLiteral("cannot write %1").arg(path));
    return PrintSetting(run, setting, SwitchText(*on));
}

// The context's path wins when it is set; otherwise the program is expected under the name korvex
// in the tool's own folder.
QString WindowProgram(const ToolRun& run) {
    if (!run.Context().windowProgram.isEmpty())
        return run.Context().windowProgram;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/korvex");
}

// The switch has no default, so a compiler can warn when a state is added. "foreign" is only ever
// read: SwitchOf does not accept it as a value to set.
QLatin1String StateText(autostart::State state) {
    switch (state) {
    case autostart::State::On:
        return QLatin1String("on");
    case autostart::State::Foreign:
        return QLatin1String("foreign");
    case autostart::State::Off:
        break;
    }
    return QLatin1String("off");
}

// This setting lives in the desktop's autostart entry rather than in the data folder, so no model
// is loaded for it.
int Autostart(ToolRun& run, const QStringList& args) {
    const QString setting = QStringLiteral("autostart");
    const QString path = autostart::EntryPath();
    const QJsonObject where{{"path", path}};
    if (args.isEmpty()) {
        const autostart::State state = autostart::Read(path);
        // The note goes to err so that out keeps its single "name value" line; with --json the
        // value "foreign" and the path say the same.
        if (state == autostart::State::Foreign && !run.Options().json)
            run.Err() << "korvexctl: " << path << " was not written by korvex\n";
        return PrintSetting(run, setting, StateText(state), where);
    }
    const std::optional<bool> on = SwitchOf(args[0]);
    if (args.size() != 1 || !on)
        return run.Usage(QStringLiteral("config autostart takes on or off"));
    const QString program = WindowProgram(run);
    // Checked only for on, so that the entry can still be switched off after the program was
    // removed.
    if (*on && !QFileInfo(program).isExecutable())
        return run.Fail(QStringLiteral("there is no korvex program at %1 to start").arg(program));
    QString message;
    // Any result but Done ends the command with the text Set left in message.
    if (autostart::Set(path, program, *on, &message) != autostart::Result::Done)
        return run.Fail(message);
    return PrintSetting(run, setting, SwitchText(*on), where);
}

} // namespace

int RunLanguage(ToolRun& run, const QStringList& args) {
    if (args.size() > 1)
        return run.Usage(QStringLiteral("language takes at most one of en, ru, zh"));
    const QString setting = QStringLiteral("language");
    if (args.isEmpty()) {
        // Reading needs only the folder, not a loaded model.
        const QString code = WindowLanguageCode(run.Folder());
        for (const LanguageName& language : kLanguageNames)
            if (code == QLatin1String(language.code))
                return PrintSetting(run, setting, QLatin1String(language.name));
        // A code outside the table is shown as it stands instead of being reported as an error.
        return PrintSetting(run, setting, code);
    }
    for (const LanguageName& language : kLanguageNames) {
        if (args[0] != QLatin1String(language.name))
            continue;
        // The model is loaded only once the name has matched, so a mistyped language ends in the
        // usage error below without touching the data folder.
        ToolModel* model = run.Model();
        if (!model)
            return kExitFailed;
        const DataFolder& folder = model->State().folder;
        if (!WriteLanguageSelector(folder, QLatin1String(language.code)))
            return run.Fail(
                QStringLiteral("cannot write the language selector in %1").arg(folder.ConfigFolder()));
        return PrintSetting(run, setting, args[0]);
    }
    return run.Usage(QStringLiteral("'%1' is not a language: en, ru or zh").arg(args[0]));
}

int RunConfig(ToolRun& run, const QStringList& args) {
    // value(0) gives an empty string for an empty list, where args[0] would be out of range, so a
    // bare "config" reaches the usage error at the end.
    const QString name = args.value(0);
    if (name == QLatin1String("show-all-sections"))
        return ShowAllSections(run, args.mid(1));
    // The handler gets the words after the name: "config autostart on" passes just "on", and
    // "config autostart" passes an empty list, which means read.
    if (name == QLatin1String("autostart"))
        return Autostart(run, args.mid(1));
    return run.Usage(
        QStringLiteral("config needs show-all-sections or autostart (see korvexctl config --help)"));
}
