// korvexctl's profile add, rename and remove, its language and config commands, through the tool's
// entry point on a temporary data folder and configuration home.
#include "korvexctl.h"

#include "in_process_run.h"
#include "platform/single_instance.h"
#include "settings/autostart_entry.h"
#include "settings/data_folder.h"
#include "settings/program_settings.h"
#include "settings/text_file.h"
#include "tests/support/case_name.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Adds JSON parsing to a run's result. Output that is not a JSON object gives an empty object,
// whose lookups return defaults such as 0 or an empty string, so a check for a real value fails
// instead of crashing.
struct CliOutcome : InProcessRun {
    QJsonObject Json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

// Sets an environment variable for the test's lifetime and puts back what was there.
class EnvOverride {
public:
    // Keeps the name pointer without copying the text, so the name must outlive this object; the
    // callers pass string literals.
    EnvOverride(const char* name, const QByteArray& value) : m_name(name) {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        qputenv(name, value);
    }
    // A variable that was not set before is removed again, not left behind as an empty one.
    ~EnvOverride() {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    // Empty when the variable was not set, which differs from a variable set to an empty value.
    std::optional<QByteArray> m_old;
};

class WindowSettingsCli : public testing::Test {
protected:
    // The fixture only names this folder and does not create it, so a test can check whether a
    // command did.
    QString DataDir() const { return dir.filePath("data"); }
    QString ConfigHome() const { return dir.filePath("xdg"); }
    QString EntryFile() const { return ConfigHome() + "/autostart/korvex.desktop"; }

    // Arguments separated by '|', so that a case can hold empty ones, spaces and line breaks.
    CliOutcome Run(const QString& line) {
        // Empty parts are kept, so "profile|add|" passes an empty name as its third argument.
        QStringList args = line.split(u'|');
        // The data folder goes at the end, which leaves the start of the line free for "--json".
        args << QStringLiteral("--data-dir") << DataDir();
        return {RunInProcess(args, context)};
    }

    // A missing file reads as empty, so tests that care about the difference check for existence
    // separately.
    QByteArray ReadAll(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // GoogleTest's ASSERT macros need a function returning void, and a failure here ends only this
    // helper, not the test that called it.
    void WriteFile(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The shown profile numbers, as the list reports them.
    std::vector<int> Shown() {
        // The list gives the profiles by number and marks the shown ones, so the result is in
        // ascending order and says nothing about the order in which they are shown.
        const CliOutcome r = Run("--json|profile|list");
        std::vector<int> shown;
        for (const QJsonValue& profile : r.Json()["profiles"].toArray())
            if (profile["shown"].toBool())
                shown.push_back(profile["number"].toInt());
        return shown;
    }

    // Must stay declared before configHome and context, whose initialisers build paths from it.
    // Members are destroyed in reverse, so the environment variable is restored before the folder
    // is deleted.
    QTemporaryDir dir;
    EnvOverride configHome{"XDG_CONFIG_HOME", dir.filePath("xdg").toUtf8()};
    // The lock path lies in the temporary folder, so a korvex window open on the same machine does
    // not affect the tests. The window program is only a path here; a test that needs the file
    // creates it.
    KorvexctlContext context = [this] {
        KorvexctlContext c;
        c.lockPath = dir.filePath("window.lock");
        c.windowProgram = dir.filePath("bin/korvex");
        return c;
    }();
};

// Profile changes: the steps before run as given; the last runs with --json and is checked.
struct ProfileChangeCase {
    const char* name;
    std::vector<const char*> before;
    const char* last;
    int code;
    const char* message;    // on err when refused
    int number;             // the changed profile when done
    const char* newName;    // its name when done
    // Refused cases fill this in too: it is then the list that must still be shown after the
    // refusal.
    std::vector<int> shown; // the show list afterwards, in order when done
};

class ProfileChangeCommand : public WindowSettingsCli,
                             public testing::WithParamInterface<ProfileChangeCase> {};

TEST_P(ProfileChangeCommand, ChangesAsTheWindowDoesOrIsRefusedWithAMessage) {
    const ProfileChangeCase& c = GetParam();
    // A failed step ends the test at once, because the last command would otherwise run on the
    // wrong starting state.
    for (const char* step : c.before)
        ASSERT_EQ(Run(QString::fromUtf8(step)).code, kExitOk) << step;
    const CliOutcome r = Run(QStringLiteral("--json|") + QString::fromUtf8(c.last));
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    if (c.code == kExitOk) {
        const QJsonObject json = r.Json();
        EXPECT_EQ(json["number"].toInt(), c.number);
        EXPECT_EQ(json["name"].toString(), QString::fromUtf8(c.newName));
        // The changing command reports the profiles in show order, so this comparison is made
        // unsorted, unlike the one with Shown() below.
        std::vector<int> order;
        for (const QJsonValue& number : json["shown"].toArray())
            order.push_back(number.toInt());
        EXPECT_EQ(order, c.shown);
    } else {
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
    }
    // Shown() is in ascending order, so {1, 3, 4, 5, 2} has to become {1, 2, 3, 4, 5} before the
    // two can be compared. This check also runs after a refusal.
    std::vector<int> sorted = c.shown;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Shown(), sorted);
}

// Profiles 1 to 3 are shown at first, with 4 and 5 hidden. Hidden profiles wait in a queue: after
// 2 is removed the queue is 4, 5, 2, so A takes 4, B takes 5 and only C gets 2 back, at the end of
// the show list. A bad name or number is a usage error, while a request that the current state
// forbids, such as removing the current profile, exits with kExitFailed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileChangeCommand,
    testing::Values(
        ProfileChangeCase{"add shows the first hidden profile",
                          {},
                          "profile|add|Work",
                          kExitOk,
                          "",
                          4,
                          "Work",
                          {1, 2, 3, 4}},
        ProfileChangeCase{
            "remove hides the profile", {}, "profile|remove|2", kExitOk, "", 2, "Profile 2", {1, 3}},
        ProfileChangeCase{"a removed profile is added last",
                          {"profile|remove|2", "profile|add|A", "profile|add|B"},
                          "profile|add|C",
                          kExitOk,
                          "",
                          2,
                          "C",
                          {1, 3, 4, 5, 2}},
        ProfileChangeCase{"rename keeps spaces",
                          {},
                          "profile|rename|3|Office desk",
                          kExitOk,
                          "",
                          3,
                          "Office desk",
                          {1, 2, 3}},
        ProfileChangeCase{"at most five shown",
                          {"profile|add|A", "profile|add|B"},
                          "profile|add|C",
                          kExitFailed,
                          "all five profiles are shown",
                          0,
                          "",
                          {1, 2, 3, 4, 5}},
        ProfileChangeCase{"empty name", {}, "profile|add|", kExitUsage, "cannot be empty", 0, "", {1, 2, 3}},
        ProfileChangeCase{
            "empty rename", {}, "profile|rename|1|", kExitUsage, "cannot be empty", 0, "", {1, 2, 3}},
        ProfileChangeCase{
            "multi line name", {}, "profile|add|two\nlines", kExitUsage, "line break", 0, "", {1, 2, 3}},
        ProfileChangeCase{
            "multi line rename", {}, "profile|rename|2|a\rb", kExitUsage, "line break", 0, "", {1, 2, 3}},
        ProfileChangeCase{
            "current profile kept", {}, "profile|remove|1", kExitFailed, "current profile", 0, "", {1, 2, 3}},
        ProfileChangeCase{
            "hidden profile not removed", {}, "profile|remove|4", kExitFailed, "hidden", 0, "", {1, 2, 3}},
        ProfileChangeCase{
            "hidden profile not renamed", {}, "profile|rename|5|X", kExitFailed, "hidden", 0, "", {1, 2, 3}},
        ProfileChangeCase{
            "no profile six", {}, "profile|rename|6|X", kExitUsage, "profile number", 0, "", {1, 2, 3}}),
    CaseName());

TEST_F(WindowSettingsCli, AnAddedProfileHasFactorySettings) {
    // Programs can be set on a profile while it is hidden. Of the two adds that follow, Fresh
    // takes profile 4 and Again takes 5, so the second add is the one that has to clear "game".
    ASSERT_EQ(Run("profile|programs|5|game").code, kExitOk);
    ASSERT_EQ(Run("profile|add|Fresh").code, kExitOk);
    ASSERT_EQ(Run("profile|add|Again").code, kExitOk);
    const CliOutcome programs = Run("--json|profile|programs|5");
    ASSERT_EQ(programs.code, kExitOk);
    EXPECT_EQ(programs.Json()["name"].toString(), "Again");
    EXPECT_EQ(programs.Json()["programs"].toArray().first().toString(), "") << "the old programs are gone";
}

// language and config: what each command reads back and what it leaves in its file.
struct SettingCase {
    const char* name;
    const char* set;   // the writing command
    const char* read;  // the reading command
    const char* value; // what the reading command reports
    const char* file;  // the file written, under the data folder
    const char* line;  // a line it holds
};

class WindowSettingCommand : public WindowSettingsCli, public testing::WithParamInterface<SettingCase> {};

// The value is checked twice: through the reading command, and in the file itself for the exact
// line. A matching pair of write and read commands with a wrong key or spelling would pass the
// first check but not the second.
TEST_P(WindowSettingCommand, WritesWhatTheWindowReads) {
    const SettingCase& c = GetParam();
    const CliOutcome set = Run(QString::fromUtf8(c.set));
    ASSERT_EQ(set.code, kExitOk) << set.err.toStdString();
    const CliOutcome read = Run(QStringLiteral("--json|") + QString::fromUtf8(c.read));
    ASSERT_EQ(read.code, kExitOk) << read.err.toStdString();
    EXPECT_EQ(read.Json()["value"].toString(), QString::fromUtf8(c.value));
    const QString path = DataDir() + "/" + QString::fromUtf8(c.file);
    // Open gives no reader when it fails, so the assertion has to come before the reader is used.
    std::optional<TextFileReader> reader = TextFileReader::Open(path);
    ASSERT_TRUE(reader) << path.toStdString();
    QStringList lines;
    for (QString line; reader->ReadLine(line);)
        lines << line;
    // The line must match as a whole, but the file may hold other lines as well.
    EXPECT_TRUE(lines.contains(QString::fromUtf8(c.line))) << lines.join(u'/').toStdString();
}

// The typed word and the stored one can differ: zh is written as CN, and on and off as 1 and 0,
// yet the reading command reports the typed form again.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowSettingCommand,
    testing::Values(
        SettingCase{"russian", "language|ru", "language", "ru", "config/LanSetting.ini", "Language=RU"},
        SettingCase{"english", "language|en", "language", "en", "config/LanSetting.ini", "Language=EN"},
        SettingCase{"chinese", "language|zh", "language", "zh", "config/LanSetting.ini", "Language=CN"},
        SettingCase{"all sections on", "config|show-all-sections|on", "config|show-all-sections", "on",
                    "config/Program.ini", "ShowHiddenSections=1"},
        SettingCase{"all sections off", "config|show-all-sections|off", "config|show-all-sections", "off",
                    "config/Program.ini", "ShowHiddenSections=0"}),
    CaseName());

// Covers an unknown value, a surplus argument, words other than on and off, an unknown key and a
// missing key. The files are checked after the loop, since an exit code alone would not show that
// nothing was written.
TEST_F(WindowSettingsCli, WrongValuesAreUsageErrors) {
    for (const char* line : {"language|de", "language|ru|en", "config|show-all-sections|yes",
                             "config|autostart|1", "config|colour", "config"}) {
        const CliOutcome r = Run(QString::fromUtf8(line));
        EXPECT_EQ(r.code, kExitUsage) << line;
    }
    EXPECT_FALSE(QFileInfo::exists(DataDir() + "/config/LanSetting.ini"));
    EXPECT_FALSE(QFileInfo::exists(EntryFile()));
}

// While the window runs, every write is refused and changes nothing; reading goes on, creating nothing.
TEST_F(WindowSettingsCli, WritesWaitForTheWindowToClose) {
    // Written before the lock is taken, so that there is a file whose bytes can be compared after
    // the refused writes.
    ASSERT_EQ(Run("language|en").code, kExitOk);
    const QByteArray selector = ReadAll(DataDir() + "/config/LanSetting.ini");
    // The test plays the part of the window by holding the lock at the path given to the tool. The
    // lock lasts until the end of the test, so the reads further down also run while it is held.
    SingleInstanceLock window(context.lockPath);
    ASSERT_TRUE(window.TryAcquire());
    for (const char* line : {"profile|add|X", "profile|rename|1|X", "profile|remove|2", "language|ru",
                             "config|show-all-sections|on", "config|autostart|on"}) {
        const CliOutcome r = Run(QString::fromUtf8(line));
        EXPECT_EQ(r.code, kExitFailed) << line;
        EXPECT_TRUE(r.err.contains("window is running")) << line << ": " << r.err.toStdString();
    }
    EXPECT_EQ(ReadAll(DataDir() + "/config/LanSetting.ini"), selector);
    EXPECT_FALSE(QFileInfo::exists(DataDir() + "/config/Program.ini"));
    EXPECT_FALSE(QFileInfo::exists(EntryFile()));
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3}));

    // Without "--json" the reading commands print the key and the value on one line. Program.ini
    // does not exist, so show-all-sections reports its default, off.
    EXPECT_EQ(Run("language").out, "language en\n");
    EXPECT_EQ(Run("config|show-all-sections").out, "show-all-sections off\n");
    EXPECT_EQ(Run("config|autostart").out, "autostart off\n");
    // Checked a second time because the reads above must not write the default they reported.
    EXPECT_FALSE(QFileInfo::exists(DataDir() + "/config/Program.ini"));
}

TEST_F(WindowSettingsCli, ReadingCreatesNoDataFolder) {
    EXPECT_EQ(Run("config|show-all-sections").code, kExitOk);
    EXPECT_EQ(Run("language").code, kExitOk);
    EXPECT_FALSE(QFileInfo::exists(DataDir()));
}

// The autostart entry, under XDG_CONFIG_HOME: written and removed only when it is ours.
struct AutostartCase {
    const char* name;
    const char* existing; // the entry there before; nullptr: none
    const char* command;
    int code;
    // "same" may only be used with an existing entry, because the file is then compared with that
    // text.
    const char* after; // "ours", "none" or "same" (the existing entry untouched)
    const char* value; // what config autostart reports afterwards
};

class AutostartCommand : public WindowSettingsCli, public testing::WithParamInterface<AutostartCase> {};

// This entry starts korvex as well but has no X-Korvex-Autostart line, so it counts as the user's
// own and is left alone. The entry below has the line and is ours, although its program path is
// out of date.
constexpr const char* kForeignEntry = "[Desktop Entry]\nType=Application\nExec=korvex --minimized\n";
constexpr const char* kOldOwnEntry = "[Desktop Entry]\nExec=/old/korvex --hidden\nX-Korvex-Autostart=true\n";

TEST_P(AutostartCommand, ChangesOnlyItsOwnEntry) {
    const AutostartCase& c = GetParam();
    // Switching autostart on requires a program at this path, so a small script with read and
    // execute rights stands there. It is created for the off cases as well, where it makes no
    // difference to the expected result.
    WriteFile(context.windowProgram, "#!/bin/sh\n");
    ASSERT_TRUE(QFile::setPermissions(context.windowProgram, QFile::ReadOwner | QFile::ExeOwner));
    if (c.existing)
        WriteFile(EntryFile(), c.existing);

    const CliOutcome r = Run(QString::fromUtf8(c.command));
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    const QString after = QString::fromUtf8(c.after);
    // The entry must equal EntryText for the current program byte for byte, so an old entry of
    // ours also has its path brought up to date.
    if (after == "ours")
        EXPECT_EQ(ReadAll(EntryFile()), autostart::EntryText(context.windowProgram).toUtf8());
    else if (after == "none")
        EXPECT_FALSE(QFileInfo::exists(EntryFile()));
    else
        EXPECT_EQ(ReadAll(EntryFile()), QByteArray(c.existing));
    const CliOutcome read = Run("--json|config|autostart");
    EXPECT_EQ(read.Json()["value"].toString(), QString::fromUtf8(c.value));
    // The path is reported in each case, even when no entry exists.
    EXPECT_EQ(read.Json()["path"].toString(), EntryFile()) << "XDG_CONFIG_HOME is where the entry goes";
}

// Switching off with no entry present succeeds, so the command can be repeated. A foreign entry
// makes both on and off fail, and reading reports "foreign" instead of on or off.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutostartCommand,
    testing::Values(
        AutostartCase{"on writes the entry", nullptr, "config|autostart|on", kExitOk, "ours", "on"},
        AutostartCase{"on rewrites our entry", kOldOwnEntry, "config|autostart|on", kExitOk, "ours", "on"},
        AutostartCase{"off removes our entry", kOldOwnEntry, "config|autostart|off", kExitOk, "none", "off"},
        AutostartCase{"off without an entry", nullptr, "config|autostart|off", kExitOk, "none", "off"},
        AutostartCase{"foreign entry not overwritten", kForeignEntry, "config|autostart|on", kExitFailed,
                      "same", "foreign"},
        AutostartCase{"foreign entry not removed", kForeignEntry, "config|autostart|off", kExitFailed, "same",
                      "foreign"}),
    CaseName());

// The fixture leaves the window program uncreated, so this is refused before any entry is written;
// an entry would otherwise point at nothing.
TEST_F(WindowSettingsCli, AutostartNeedsTheWindowsProgram) {
    const CliOutcome r = Run("config|autostart|on");
    EXPECT_EQ(r.code, kExitFailed);
    EXPECT_TRUE(r.err.contains("no korvex program")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(EntryFile()));
}

TEST(AutostartEntry, PathFollowsXdgConfigHome) {
    QTemporaryDir home;
    // HOME is replaced as well, because the fallback path is built from it.
    EnvOverride homeVar("HOME", home.path().toUtf8());
    {
        // The inner block ends this override before the loop sets the variable again.
        EnvOverride xdg("XDG_CONFIG_HOME", "/somewhere/else");
        EXPECT_EQ(autostart::EntryPath(), "/somewhere/else/autostart/korvex.desktop");
    }
    // An empty or relative XDG_CONFIG_HOME is ignored and the entry goes under .config in the home
    // folder; the XDG base directory rules require absolute paths.
    for (const QByteArray& unusable : {QByteArray(), QByteArray("relative/dir")}) {
        EnvOverride xdg("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(autostart::EntryPath(), home.path() + "/.config/autostart/korvex.desktop");
    }
}

// A space puts the path in double quotes. A percent sign is doubled, since a single one starts a
// field code in an Exec line, but needs no quotes. A dollar sign needs quotes and, in the file,
// two backslashes before it: reading the string value turns them into one, and that one then
// escapes the dollar sign inside the quotes.
TEST(AutostartEntry, ExecLineQuotesThePath) {
    struct ExecCase {
        const char* program;
        const char* exec;
    };
    for (const ExecCase& c : {ExecCase{"/usr/bin/korvex", "Exec=/usr/bin/korvex --hidden"},
                              ExecCase{"/opt/My Apps/korvex", "Exec=\"/opt/My Apps/korvex\" --hidden"},
                              ExecCase{"/opt/100%/korvex", "Exec=/opt/100%%/korvex --hidden"},
                              ExecCase{"/opt/$x/korvex", "Exec=\"/opt/\\\\$x/korvex\" --hidden"}}) {
        const QStringList lines = autostart::EntryText(QString::fromUtf8(c.program)).split(u'\n');
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.exec))) << lines.join(u'/').toStdString();
        // The mark must be in the text whatever the path, because later commands use it to
        // recognise the entry as ours.
        EXPECT_TRUE(lines.contains(autostart::kMarkLine));
    }
}

} // namespace
