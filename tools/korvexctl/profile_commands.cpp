// profile list, show, select, add, rename, remove, export, import and programs.
#include "profile_view.h"
#include "settings/profile_changes.h"
#include "settings/profile_show_list.h"
#include "settings/stored_text.h"
#include "settings/text_file.h"
#include "terminal_text.h"
#include "tool_commands.h"
#include "tool_run.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Profile number 1..5 of an argument; -1 when it is not one.
int ProfileIndexOf(const QString& text) {
    bool ok = false;
    const int number = text.toInt(&ok);
    // Users count from 1 and the code from 0: "3" gives 2, while "0", "6" and "abc" all give -1.
    return ok && number >= 1 && number <= ToolModel::kProfiles ? number - 1 : -1;
}

// The text spells out the range that ProfileIndexOf takes from ToolModel::kProfiles, so the two
// have to change together.
int BadNumber(ToolRun& run, const QString& text) {
    return run.Usage(QStringLiteral("'%1' is not a profile number 1..5").arg(text));
}

// The show list holds profile indexes by position, so the profile is searched for by value. The
// second bound in the loop keeps a stored count above kProfiles from reading past the last
// position.
bool Shown(const AppConfig& config, int index) {
    const int count = config.ProfileShowCount();
    for (int position = 0; position < count && position < ToolModel::kProfiles; ++position)
        if (config.ProfileShowList(position) == index)
            return true;
    return false;
}

// Text lines are written as the loop goes, while JSON is gathered and printed once at the end, so
// that standard output holds a single object.
int List(ToolRun& run, ToolModel& model) {
    const AppConfig& config = model.Settings().config;
    QJsonArray profiles;
    for (int i = 0; i < ToolModel::kProfiles; ++i) {
        const bool current = i == model.CurrentProfileIndex();
        const bool shown = Shown(config, i);
        if (run.Options().json) {
            profiles.append(QJsonObject{{"number", i + 1},
                                        {"name", model.Profile(i).ProfileName()},
                                        {"current", current},
                                        {"shown", shown}});
        } else {
            // A current profile 2 that is not in the show list comes out as "* 2", its name and
            // "(hidden)"; the two marks do not depend on each other.
            run.Out() << (current ? "* " : "  ") << i + 1 << "  "
                      << TerminalSafe(model.Profile(i).ProfileName()) << (shown ? "" : "  (hidden)") << '\n';
        }
    }
    if (run.Options().json)
        return run.PrintJson(
            QJsonObject{{"current", model.CurrentProfileIndex() + 1}, {"profiles", profiles}});
    return kExitOk;
}

int Show(ToolRun& run, ToolModel& model, const QStringList& args) {
    if (args.size() > 1)
        return run.Usage(QStringLiteral("profile show takes at most a profile number"));
    // Without a number the current profile is shown.
    const int index = args.isEmpty() ? model.CurrentProfileIndex() : ProfileIndexOf(args[0]);
    // value(0) rather than args[0], because the list may be empty on this path.
    if (index < 0)
        return BadNumber(run, args.value(0));
    const ProfileViewInput view{model.Profile(index), index + 1, index == model.CurrentProfileIndex(),
                                model.DpiTable(), model.Library()};
    if (run.Options().json)
        return run.PrintJson(ProfileJson(view));
    run.Out() << TerminalSafe(ProfileText(view), true);
    return kExitOk;
}

int Select(ToolRun& run, ToolModel& model, const QStringList& args) {
    if (args.size() != 1)
        return run.Usage(QStringLiteral("profile select needs a profile number"));
    const int index = ProfileIndexOf(args[0]);
    if (index < 0)
        return BadNumber(run, args[0]);
    // All checks on the request come before the session is opened, so a refused selection does not
    // touch the mouse.
    if (!Shown(model.Settings().config, index))
        return run.Fail(
            QStringLiteral("profile %1 is hidden; the window shows only its shown profiles").arg(index + 1));
    // The session is needed before the settings are changed: without one, the current profile
    // stays as it was.
    if (!run.Session(true))
        return kExitFailed;
    // The window's profile switch: the new current profile, then its buttons and performance group.
    model.Settings().currentProfile = index;
    // The current profile is held both in the settings and in their config, and the two must
    // agree. SendGroups is told the groups but no profile number, so both are set before it is
    // called.
    model.Settings().config.SetCurrentProfile(index);
    return run.SendGroups(
        {WriteGroup::Buttons, WriteGroup::Performance},
        QStringLiteral("profile %1 (%2) is current").arg(index + 1).arg(model.Profile(index).ProfileName()),
        QString());
}

int Export(ToolRun& run, ToolModel& model, const QStringList& args) {
    if (args.size() != 2)
        return run.Usage(QStringLiteral("profile export needs a profile number and a file"));
    const int index = ProfileIndexOf(args[0]);
    if (index < 0)
        return BadNumber(run, args[0]);
    const QString target = TextFileWriter::TargetProblem(args[1]);
    if (!target.isEmpty())
        return run.Fail(QStringLiteral("cannot export there: %1").arg(target));
    // The result is false when the export failed. Taking the first file's problem relies on a
    // failed result naming at least one file.
    if (const SaveResult exported = model.Store().ExportProfile(index, args[1]); !exported)
        return run.Fail(QStringLiteral("cannot write %1: %2").arg(args[1], exported.Files().front().problem));
    return run.Reply(QStringLiteral("profile %1 exported to %2\n").arg(index + 1).arg(args[1]),
                     QJsonObject{{"number", index + 1}, {"exported", args[1]}});
}

// Unlike select and rename, this does not ask whether the profile is shown, so a hidden one can be
// filled from a file as well.
int Import(ToolRun& run, ToolModel& model, const QStringList& args) {
    if (args.size() != 2)
        return run.Usage(QStringLiteral("profile import needs a profile number and a file"));
    const int index = ProfileIndexOf(args[0]);
    if (index < 0)
        return BadNumber(run, args[0]);
    // The check gives no reason back, so only the general code is returned here; RunKorvexctl
    // replaces it with the run's failure code if one was recorded.
    if (!run.CheckProfileFile(args[1]))
        return kExitFailed;
    const SettingsStore::ImportResult imported = model.Store().ImportProfile(index, args[1]);
    if (!imported.read)
        return run.Fail(QStringLiteral("cannot read %1").arg(args[1]));
    // Here the file was read but the result could not be stored, so the message comes from the
    // save and not from the imported file.
    if (!imported.saved)
        return run.FailSave(imported.saved, QStringLiteral("; nothing was sent to the mouse"));
    return run.Reply(QStringLiteral("%1 imported into profile %2 and saved; nothing was sent to the mouse\n")
                         .arg(args[1])
                         .arg(index + 1),
                     QJsonObject{{"number", index + 1}, {"imported", args[1]}});
}

// The refusal a profile change met, for err.
QString ChangeProblem(ProfileChange change, int index) {
    // Only NotShown and Current put the index into their text. The other refusals can be worded
    // without a valid one, as in Add, where it starts at -1.
    switch (change) {
    case ProfileChange::EmptyName:
        return QStringLiteral("a profile name cannot be empty");
    case ProfileChange::MultiLineName:
        return QStringLiteral("a profile name cannot hold a line break");
    case ProfileChange::NoFreeSlot:
        return QStringLiteral("all five profiles are shown; remove one first");
    case ProfileChange::NotShown:
        return QStringLiteral("profile %1 is hidden; the window changes only its shown profiles")
            .arg(index + 1);
    case ProfileChange::Current:
        return QStringLiteral("profile %1 is the current profile; select another one before removing it")
            .arg(index + 1);
    case ProfileChange::Done:
        break;
    }
    return {};
}

// Saves the show list and the profiles as the window does after a change, then reports the profile.
int SaveChange(ToolRun& run, ToolModel& model, int index, const char* action) {
    // The change has so far been made only in memory. If the save fails, the run ends here and
    // does not report the change as done.
    if (const SaveResult saved = model.Store().SaveSettingsAndProfiles(); !saved)
        return run.FailSave(saved);
    // Read back from the model, so the report shows the name as it was stored and not as it was
    // typed.
    const QString name = model.Profile(index).ProfileName();
    if (run.Options().json) {
        QJsonArray shown;
        // Taken after the change, so an added profile is already in the list and a removed one is
        // gone. Indexes become the numbers users type: 0 and 2 are listed as 1 and 3.
        for (int profile : ShownProfiles(model.Settings().config))
            shown.append(profile + 1);
        return run.PrintJson(QJsonObject{
            {"number", index + 1}, {"name", name}, {"action", QLatin1String(action)}, {"shown", shown}});
    }
    // The action word goes unchanged into both forms of output, so rewording it for the text also
    // changes the JSON value.
    run.Out() << "profile " << index + 1 << " (" << name << ") " << action
              << "; nothing was sent to the mouse\n";
    return kExitOk;
}

int Add(ToolRun& run, ToolModel& model, const QStringList& args) {
    if (args.size() != 1)
        return run.Usage(QStringLiteral("profile add needs a name (quote a name with spaces)"));
    int index = -1;
    // AddProfile picks the slot itself and hands its index back, which the report then needs.
    const ProfileChange change = AddProfile(model.Settings(), model.Texts(), args[0], &index);
    // Having no free slot depends on the stored profiles and is a failure of the command; the
    // other refusals come from the name that was typed and count as wrong usage.
    if (change != ProfileChange::Done)
        return change == ProfileChange::NoFreeSlot ? run.Fail(ChangeProblem(change, index))
                                                   : run.Usage(ChangeProblem(change, index));
    return SaveChange(run, model, index, "added");
}

int Rename(ToolRun& run, ToolModel& model, const QStringList& args) {
    if (args.size() != 2)
        return run.Usage(QStringLiteral("profile rename needs a profile number and a name"));
    const int index = ProfileIndexOf(args[0]);
    if (index < 0)
        return BadNumber(run, args[0]);
    const ProfileChange change = RenameProfile(model.Settings(), index, args[1]);
    // The same split as in Add: a hidden profile is a matter of the stored settings, a bad name
    // one of usage.
    if (change == ProfileChange::NotShown)
        return run.Fail(ChangeProblem(change, index));
    if (change != ProfileChange::Done)
        return run.Usage(ChangeProblem(change, index));
    return SaveChange(run, model, index, "renamed");
}

int Remove(ToolRun& run, ToolModel& model, const QStringList& args) {
    if (args.size() != 1)
        return run.Usage(QStringLiteral("profile remove needs a profile number"));
    const int index = ProfileIndexOf(args[0]);
    if (index < 0)
        return BadNumber(run, args[0]);
    const ProfileChange change = RemoveProfile(model.Settings(), index);
    // The number has already been accepted, so what is refused here depends on the state of the
    // profiles, and each refusal is a failure rather than wrong usage.
    if (change != ProfileChange::Done)
        return run.Fail(ChangeProblem(change, index));
    return SaveChange(run, model, index, "removed");
}

// The options naming the programs that select a profile by themselves.
constexpr int kProgramOptions[] = {kOptGameFile0, kOptGameFile1, kOptGameFile2};

// With a number alone this prints the programs of the profile; with paths after it, they replace
// the whole set.
int Programs(ToolRun& run, ToolModel& model, const QStringList& args) {
    if (args.isEmpty())
        return run.Usage(QStringLiteral("profile programs needs a profile number"));
    const int index = ProfileIndexOf(args[0]);
    if (index < 0)
        return BadNumber(run, args[0]);
    ProfileRecord& profile = model.Profile(index);
    const QStringList paths = args.mid(1);
    // The writer table in korvexctl.cpp draws the same line. "profile programs 2" is three words
    // and not more than its minimum of 3, so it runs as a reader; one path makes it four words and
    // a writer.
    if (paths.isEmpty()) {
        QJsonArray programs;
        for (int option : kProgramOptions) {
            // JSON lists every slot, with an empty string for an unused one, so a position in the
            // array stays tied to its option. The text form leaves unused slots out.
            const QString program = profile.OptionValue(option);
            if (run.Options().json)
                programs.append(program);
            else if (!program.isEmpty())
                run.Out() << TerminalSafe(program) << '\n';
        }
        if (run.Options().json)
            return run.PrintJson(
                QJsonObject{{"number", index + 1}, {"name", profile.ProfileName()}, {"programs", programs}});
        return kExitOk;
    }
    if (paths.size() > int(std::size(kProgramOptions)))
        return run.Usage(
            QStringLiteral("a profile names at most %1 programs").arg(std::size(kProgramOptions)));
    // All paths are checked before the first one is stored, so a refusal leaves the profile as it
    // was.
    for (const QString& path : paths)
        if (HoldsLineBreak(path))
            return run.Usage(QStringLiteral("a program name cannot hold a line break"));
    int named = 0;
    // Runs over the slots, not the paths: value() gives an empty text past the end of the list,
    // which clears the slots left over. One path sets the first slot and empties the other two; a
    // single empty argument clears all three.
    for (size_t i = 0; i < std::size(kProgramOptions); ++i) {
        const QString program = paths.value(qsizetype(i)).trimmed();
        profile.SetOptionText(kProgramOptions[i], program);
        // Counted after trimming, so an argument of nothing but spaces is not counted as a
        // program.
        named += program.isEmpty() ? 0 : 1;
    }
    if (const SaveResult saved = model.Store().SaveAllProfiles(); !saved)
        return run.FailSave(saved);
    QJsonArray programs;
    // Read back from the record, including the slots that were cleared, so the reply has the same
    // form as the JSON listing.
    for (int option : kProgramOptions)
        programs.append(profile.OptionValue(option));
    return run.Reply(
        QStringLiteral("profile %1 (%2) names %3 %4; nothing was sent to the mouse\n")
            .arg(index + 1)
            .arg(profile.ProfileName())
            .arg(named)
            .arg(named == 1 ? QStringLiteral("program") : QStringLiteral("programs")),
        QJsonObject{{"number", index + 1}, {"name", profile.ProfileName()}, {"programs", programs}});
}

} // namespace

int RunProfile(ToolRun& run, const QStringList& args) {
    // A missing subcommand gives an empty text, which matches no entry and ends at the usage
    // message.
    const QString sub = args.value(0);
    const QStringList rest = args.mid(1);
    using Handler = int (*)(ToolRun&, ToolModel&, const QStringList&);
    struct Sub {
        const char* name;
        Handler handler;
    };
    // Every handler shares one signature, so a new subcommand needs only a row here and its name
    // in the usage text. List takes no arguments, so its row wraps it in a lambda that turns extra
    // words down.
    static constexpr Sub kSubs[] = {
        {"list",
         [](ToolRun& r, ToolModel& m, const QStringList& a) {
             return a.isEmpty() ? List(r, m) : r.Usage(QStringLiteral("profile list takes no arguments"));
         }},
        {"show", Show},
        {"select", Select},
        {"add", Add},
        {"rename", Rename},
        {"remove", Remove},
        {"export", Export},
        {"import", Import},
        {"programs", Programs},
    };
    for (const Sub& s : kSubs) {
        if (sub != QLatin1String(s.name))
            continue;
        // Requested only once the subcommand is known, so a mistyped one is answered without
        // loading the model.
        ToolModel* model = run.Model();
        return model ? s.handler(run, *model, rest) : kExitFailed;
    }
    return run.Usage(
        QStringLiteral("profile needs list, show, select, add, rename, remove, export, import or programs "
                       "(see korvexctl profile --help)"));
}
