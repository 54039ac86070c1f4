// Nothing a user keeps in the data folder is lost. Each case sets up a data folder as a user left it
// (five named profiles, three macros, their own settings), spoils it the way an unlucky user would, runs
// one command through the tool's entry point and checks that every profile, macro and setting is still
// there (in its file, or kept byte for byte beside it as a backup), that a command that only reads
// changed nothing at all, and that nothing outside the data folder changed.
#include "korvexctl.h"

#include "device/transport/clock.h"
#include "macros/macro_library.h"
#include "macros/macro_library_file.h"
#include "macros/macro_transfer.h"
#include "platform/single_instance.h"
#include "settings/app_config.h"
#include "settings/data_folder.h"
#include "settings/data_folder_lock.h"
#include "settings/profile_file.h"
#include "settings/profile_record.h"
#include "settings/settings_log.h"
#include "settings/text_file.h"
#include "settings/text_table.h"
#include "tests/settings/file_test_util.h" // readable QString output
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/private_home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr int kProfiles = 5;

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray Utf16(const QStringList& lines) {
    TextFileWriter writer;
    writer.AddLines(lines);
    return writer.Bytes();
}

QByteArray ProfileBytes(const QString& name) {
    TextTable texts;
    ProfileRecord profile;
    SetDefaults(profile, 0, texts, 0x3311);
    profile.SetOptionText(kOptProfileName, name);
    return Utf16(ProfileFileLines(profile));
}

// Every entry below a folder (files, FIFOs, folders) with its kind and a hash of a file's bytes.
std::map<QString, QByteArray> Snapshot(const QString& root) {
    std::map<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QByteArray value =
            info.isSymLink() ? "link:" + info.symLinkTarget().toUtf8()
            : info.isDir()   ? QByteArray("folder")
            : info.isFile()
                ? "file:" + QCryptographicHash::hash(Bytes(path), QCryptographicHash::Sha256).toHex()
                : QByteArray("special");
        value += " mode:" + QByteArray::number(int(info.permissions()));
        entries[path] = value;
    }
    return entries;
}

// Collects the settings-file notices of one run.
class Notices {
public:
    Notices() {
        s_text.clear();
        m_previous = qInstallMessageHandler(&Handler);
    }
    ~Notices() { qInstallMessageHandler(m_previous); }
    static const QString& Text() { return s_text; }

private:
    static void Handler(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (context.category && qstrcmp(context.category, lcSettingsFiles().categoryName()) == 0)
            s_text += message + u'\n';
    }
    static inline QString s_text;
    QtMessageHandler m_previous = nullptr;
};

class NothingLost;

struct LossCase {
    const char* name;
    // Spoils the user's folder and says what must survive (see NothingLost's expectations).
    void (*spoil)(NothingLost& t);
    // The command's words; "{out}" is the folder beside the data folder, "{data}" the data folder.
    const char* command;
    // The command only reads: the data folder must stay exactly as it was.
    bool readOnly;
    int code;
    // Texts the output holds.
    std::vector<const char*> output;
    // Texts the messages (error stream and settings notices) hold, each exactly once.
    std::vector<const char*> said;
    // Texts neither the output nor the messages may hold (a save that failed is never called saved).
    std::vector<const char*> never = {};
};

class NothingLost : public testing::TestWithParam<LossCase> {
public:
    QString Data() const { return dir.filePath("data"); }
    QString Out() const { return dir.filePath("outside"); }
    QString Config(const QString& name) const { return Data() + QStringLiteral("/config/") + name; }
    QString ConfigIni() const { return Config("config.ini"); }
    QString ProfileFile(int i) const { return Config(QStringLiteral("default%1.psf").arg(i)); }
    QString LibraryFile() const { return Config("MacroLibraryFile.mlf"); }

    // The user's settings, written as config.ini lines (slot paths in this data folder).
    QStringList ConfigLines() const {
        QStringList lines{"[Setting]"};
        for (int i = 0; i < AppConfig::kEntries; ++i)
            lines << config.Name(i) + u'=' + config.Value(i);
        return lines;
    }
    // Writes the settings; they are what must still be there afterwards (slot paths aside).
    void WriteConfig() {
        Write(ConfigIni(), Utf16(ConfigLines()));
        settings.clear();
        for (int i = 0; i < AppConfig::kEntries; ++i)
            if (i < AppConfig::kProfileSlot0Url || i >= AppConfig::kProfileSlot0Url + kProfiles)
                settings[config.Name(i)] = config.Value(i);
    }

    // A macro file (.mkf) outside the data folder holding one macro named name.
    QString MacroFileOutside(const QString& name) {
        MacroLibrary library;
        MacroLocation at;
        EXPECT_EQ(library.AddMacro(MacroLocation::None(), name, &at), LibraryResult::Added);
        const QString path = Out() + u'/' + name + QStringLiteral(".mkf");
        EXPECT_EQ(ExportMacro(library, at, path), TransferResult::Done);
        return path;
    }

    // The library file's lines with one line of the block of the macro named name spoiled.
    void DamageMacro(const QString& name) {
        QStringList lines = MacroLibraryLines(library, MacroLocation::None());
        const qsizetype at = lines.indexOf(QStringLiteral("++++++++MacroItemName=") + name);
        ASSERT_GE(at, 0);
        lines[at + 5] = QStringLiteral("MacroKeyLoopType0"); // its "=" lost
        Write(LibraryFile(), Utf16(lines));
        damaged << LibraryFile();
        macroNames.removeAll(name);
    }

    QTemporaryDir dir;
    AppConfig config;
    MacroLibrary library;
    // What must be there after the command: the name read from each profile file (empty: that file is
    // spoiled and must only be kept), the macros of the library file, the settings of config.ini
    // (empty: it is spoiled).
    std::array<QString, kProfiles> profileNames;
    QStringList macroNames{"M1", "M2", "M3"};
    std::map<QString, QString> settings;
    // Spoiled files: their exact bytes must still be beside them (their own name or a backup of it).
    QStringList damaged;
    // Locks held while the command runs (the window's and another writer's).
    std::unique_ptr<SingleInstanceLock> window;
    std::unique_ptr<DataFolderLock> writer;
    // A live process of another program.
    std::unique_ptr<ChildProcess> other;
    VirtualClock clock;
    KorvexctlContext context{&clock, dir.filePath("window.lock"), {}, nullptr, false};

    // Runs the case's command through run and checks what must hold afterwards (see the test).
    void RunAndCheck(const std::function<int(const QStringList&, QString&, QString&)>& run);

protected:
    void TearDown() override {
        if (other) {
            other->kill();
            other->waitForFinished();
        }
    }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(Out()));
        Write(Out() + "/.bashrc", "export PATH=$HOME/bin:$PATH\n");
        const DataFolder folder = DataFolder::At(Data());
        ASSERT_TRUE(folder.Create());
        config = AppConfig::Defaults(folder);
        config.SetCurrentProfile(2);
        config.SetProfileShowCount(4);
        config.SetMouseColor(5);
        WriteConfig();
        for (int i = 0; i < kProfiles; ++i) {
            profileNames[size_t(i)] = QStringLiteral("Mine %1").arg(i);
            Write(ProfileFile(i), ProfileBytes(profileNames[size_t(i)]));
        }
        for (const QString& name : macroNames) {
            MacroLocation at;
            ASSERT_EQ(library.AddMacro(MacroLocation::None(), name, &at), LibraryResult::Added);
            library.Locate(at)->macro->Insert(0, MacroAction::Key(0x41, false));
        }
        ASSERT_TRUE(SaveMacroLibrary(LibraryFile(), library, MacroLocation::None()));
    }

    // Whether the bytes of a file that was there before are still beside it: under its own name or a
    // backup of it ("<name>.bak", "<name>.bak.<n>").
    bool Kept(const QString& path, const QByteArray& bytes) const {
        QString stem = QFileInfo(path).fileName();
        const qsizetype bak = stem.indexOf(QLatin1String(".bak"));
        if (bak > 0)
            stem.truncate(bak);
        const QDir folder = QFileInfo(path).absoluteDir();
        for (const QString& name : folder.entryList({stem + u'*'}, QDir::Files | QDir::Hidden))
            if (Bytes(folder.filePath(name)) == bytes)
                return true;
        return false;
    }

    // The user's data as it is now read from the files (a rewritten file counts by what it holds).
    // A command that wrote has also corrected the slot paths.
    void ExpectUserDataStillThere(bool wrote) const {
        for (int i = 0; i < kProfiles; ++i) {
            if (profileNames[size_t(i)].isEmpty())
                continue;
            ProfileRecord read;
            EXPECT_TRUE(ReadProfileFile(ProfileFile(i), read)) << "profile file " << i;
            EXPECT_EQ(read.ProfileName(), profileNames[size_t(i)]) << "profile file " << i;
        }
        MacroLibrary now;
        ReadMacroLibraryFile(LibraryFile(), now);
        QStringList names;
        now.ForEach([&](const MacroLocation&, const MacroLibraryItem& item) { names << item.name; });
        for (const QString& name : macroNames)
            EXPECT_TRUE(names.contains(name)) << "macro " << name.toStdString();
        if (settings.empty())
            return;
        AppConfig read;
        ASSERT_TRUE(read.Read(ConfigIni())) << "config.ini";
        for (int i = 0; i < AppConfig::kEntries; ++i) {
            const auto want = settings.find(read.Name(i));
            if (want != settings.end()) {
                EXPECT_EQ(read.Value(i).toStdString(), want->second.toStdString()) << "setting " << i;
            }
        }
        // A slot path names this data folder's own file.
        for (int i = 0; wrote && i < kProfiles; ++i)
            EXPECT_EQ(QFileInfo(read.ProfileSlotPath(i)).canonicalFilePath(),
                      QFileInfo(ProfileFile(i)).canonicalFilePath())
                << "slot path " << i;
    }
};

// Settings written with Windows line ends, an empty value, or as UTF-8 text. A file that still reads
// (readable) must keep every value it holds; one that does not is only kept.
void SpoilConfig(NothingLost& t, void (*change)(QStringList&), bool utf8 = false, bool readable = false) {
    QStringList lines = t.ConfigLines();
    change(lines);
    Write(t.ConfigIni(), utf8 ? lines.join(u'\n').toUtf8() + '\n' : Utf16(lines));
    t.damaged << t.ConfigIni();
    t.settings.clear();
    for (int i = 1; readable && i < lines.size(); ++i) {
        const QString line = QString(lines[i]).remove(u'\r');
        const QString name = line.section(u'=', 0, 0);
        if (!name.startsWith(QLatin1String("ProfileSlot")))
            t.settings[name] = line.section(u'=', 1);
    }
}

const LossCase kCases[] = {
    {"read-only settings file listed",
     [](NothingLost& t) { ASSERT_TRUE(QFile::setPermissions(t.ConfigIni(), QFile::ReadOwner)); },
     "profile list",
     true,
     kExitOk,
     {"Mine 0", "Mine 1", "Mine 2", "Mine 3", "Mine 4"},
     {}},
    {"settings file with Windows line ends listed",
     [](NothingLost& t) {
         SpoilConfig(
             t,
             [](QStringList& lines) {
                 for (QString& line : lines)
                     line += u'\r';
             },
             false, true);
     },
     "profile list",
     true,
     kExitOk,
     {"Mine 0", "Mine 1", "Mine 2", "Mine 3", "Mine 4"},
     {}},
    {"settings file with an empty value, then a profile changed",
     [](NothingLost& t) { SpoilConfig(t, [](QStringList& lines) { lines[2] = "Sensor="; }); },
     "profile programs 2 /usr/bin/true",
     false,
     kExitOk,
     {"names 1 program"},
     {"config.ini could not be read:", "config.ini.bak before it is written anew"}},
    {"settings file in UTF-8, then a macro imported",
     [](NothingLost& t) {
         SpoilConfig(
             t, [](QStringList& lines) { lines[6] = QStringLiteral("CurrentProfile=2 ünï"); }, true, true);
         t.MacroFileOutside("Fresh");
         t.macroNames << "Fresh";
     },
     "macro import {out}/Fresh.mkf",
     false,
     kExitOk,
     {"imported"},
     {}},
    {"slot path naming a file outside the data folder, then a profile changed",
     [](NothingLost& t) {
         t.config.SetValue(AppConfig::kProfileSlot0Url + 3, t.Out() + "/.bashrc");
         t.WriteConfig();
     },
     "profile programs 2 /usr/bin/true",
     false,
     kExitOk,
     {"names 1 program"},
     {"ProfileSlot3URL names"}},
    {"data folder copied from elsewhere listed",
     [](NothingLost& t) {
         for (int i = 0; i < kProfiles; ++i) {
             const QString old = t.Out() + QStringLiteral("/old/config/default%1.psf").arg(i);
             Write(old, ProfileBytes(QStringLiteral("Old %1").arg(i)));
             t.config.SetValue(AppConfig::kProfileSlot0Url + i, old);
         }
         t.WriteConfig();
     },
     "profile list",
     true,
     kExitOk,
     {"Mine 0", "Mine 4"},
     {"ProfileSlot0URL names", "ProfileSlot4URL names"}},
    {"data folder copied from elsewhere, then a profile changed",
     [](NothingLost& t) {
         for (int i = 0; i < kProfiles; ++i) {
             const QString old = t.Out() + QStringLiteral("/old/config/default%1.psf").arg(i);
             Write(old, ProfileBytes(QStringLiteral("Old %1").arg(i)));
             t.config.SetValue(AppConfig::kProfileSlot0Url + i, old);
         }
         t.WriteConfig();
     },
     "profile programs 1 /usr/bin/true",
     false,
     kExitOk,
     {"(Mine 0) names 1 program"},
     {}},
    {"damaged macro block listed",
     [](NothingLost& t) { t.DamageMacro("M2"); },
     "macro list",
     true,
     kExitOk,
     {"M1", "M3"},
     {"not read: \"M2\""}},
    {"damaged macro block, then a macro imported",
     [](NothingLost& t) {
         t.DamageMacro("M2");
         t.MacroFileOutside("Fresh");
         t.macroNames << "Fresh";
     },
     "macro import {out}/Fresh.mkf",
     false,
     kExitOk,
     {"imported"},
     {"not read: \"M2\"", "MacroLibraryFile.mlf.bak before it is written anew"}},
    {"read-only profile file imported",
     [](NothingLost& t) {
         Write(t.Out() + "/shared.psf", ProfileBytes("Imported"));
         ASSERT_TRUE(QFile::setPermissions(t.Out() + "/shared.psf", QFile::ReadOwner | QFile::ReadGroup));
         t.profileNames[1] = "Imported";
     },
     "profile import 2 {out}/shared.psf",
     false,
     kExitOk,
     {"imported into profile 2"},
     {}},
    {"read-only profile file shown",
     [](NothingLost& t) { ASSERT_TRUE(QFile::setPermissions(t.ProfileFile(2), QFile::ReadOwner)); },
     "profile show 3",
     true,
     kExitOk,
     {"Mine 2"},
     {}},
    {"profiles of another sensor shown",
     [](NothingLost& t) {
         t.config.SetPreSensor(0x1111);
         t.WriteConfig();
     },
     "profile show",
     true,
     kExitOk,
     {"Mine 2"},
     {}},
    {"status on a data folder that does not exist",
     [](NothingLost& t) {
         ASSERT_TRUE(QDir(t.Data()).removeRecursively());
         t.profileNames = {};
         t.macroNames.clear();
         t.settings.clear();
     },
     "status",
     true,
     kExitOk,
     {},
     {}},
    {"list while the window runs and another command writes",
     [](NothingLost& t) {
         t.window = std::make_unique<SingleInstanceLock>(t.context.lockPath);
         ASSERT_TRUE(t.window->TryAcquire());
         t.writer = std::make_unique<DataFolderLock>(DataFolder::At(t.Data()));
         ASSERT_EQ(t.writer->Acquire(std::chrono::milliseconds(0), {}), DataFolderLock::Result::Locked);
     },
     "profile list",
     true,
     kExitOk,
     {"Mine 2"},
     {}},
    {"window lock left by a crash, its process id now another program's, then a profile changed",
     [](NothingLost& t) {
         t.other = std::make_unique<ChildProcess>();
         t.other->start("sleep", {"30"});
         ASSERT_TRUE(t.other->waitForStarted());
         Write(t.context.lockPath, QByteArray::number(t.other->processId()) + "\nkorvex\n" +
                                       QSysInfo::machineHostName().toUtf8() + "\n");
     },
     "profile programs 2 /usr/bin/true",
     false,
     kExitOk,
     {"names 1 program"},
     {}},
    {"profile exported onto a FIFO",
     [](NothingLost& t) { ASSERT_EQ(::mkfifo(qPrintable(t.Out() + "/pipe"), 0600), 0); },
     "profile export 1 {out}/pipe",
     true,
     kExitFailed,
     {},
     {"not a regular file"}},
    {"macro exported onto a FIFO",
     [](NothingLost& t) { ASSERT_EQ(::mkfifo(qPrintable(t.Out() + "/pipe"), 0600), 0); },
     "macro export M1 {out}/pipe",
     true,
     kExitFailed,
     {},
     {"not a regular file"}},
    {"damaged profile beside an earlier backup, then a profile changed",
     [](NothingLost& t) {
         Write(t.ProfileFile(4) + ".bak", ProfileBytes("Earlier 4"));
         Write(t.ProfileFile(4), Utf16({"[Setting]", "ProfileName=Mine 4", "broken"}));
         t.damaged << t.ProfileFile(4);
         t.profileNames[4].clear();
     },
     "profile programs 1 /usr/bin/true",
     false,
     kExitOk,
     {"names 1 program"},
     {"default4.psf.bak.1 before it is written anew"}},
};

// Runs the case's command by run (its words; it fills what was printed and what was said: the error
// stream and the settings notices) on the spoiled folder and checks that nothing was lost.
void NothingLost::RunAndCheck(const std::function<int(const QStringList&, QString&, QString&)>& run) {
    const LossCase& c = GetParam();
    const std::map<QString, QByteArray> dataBefore = Snapshot(Data());
    const std::map<QString, QByteArray> outsideBefore = Snapshot(Out());
    std::map<QString, QByteArray> filesBefore;
    QDirIterator it(Data(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        filesBefore[path] = Bytes(path);
    }

    QStringList args = QString::fromLatin1(c.command)
                           .replace("{out}", Out())
                           .replace("{data}", Data())
                           .split(u' ', Qt::SkipEmptyParts);
    args << "--simulate"
         << "--data-dir" << Data();
    QString out;
    QString said;
    const int code = run(args, out, said);
    EXPECT_EQ(code, c.code) << "out: " << out.toStdString() << "\nsaid: " << said.toStdString();
    for (const char* text : c.output)
        EXPECT_TRUE(out.contains(QLatin1String(text))) << text << " in\n" << out.toStdString();
    for (const char* text : c.said)
        EXPECT_EQ(said.count(QLatin1String(text)), 1) << text << " once in\n" << said.toStdString();
    for (const char* text : c.never)
        EXPECT_FALSE(out.contains(QLatin1String(text)) || said.contains(QLatin1String(text)))
            << text << " in\n"
            << out.toStdString() << said.toStdString();

    EXPECT_EQ(Snapshot(Out()), outsideBefore) << "something outside the data folder changed";
    if (c.readOnly) {
        EXPECT_EQ(Snapshot(Data()), dataBefore) << "a command that only reads changed the data folder";
    }
    for (const QString& path : damaged)
        EXPECT_TRUE(Kept(path, filesBefore[path])) << path.toStdString() << " was not kept";
    // Every other file is still there, or was rewritten with what it held (checked below).
    for (const auto& [path, bytes] : filesBefore) {
        const QString name = QFileInfo(path).fileName();
        const bool rewritable = name == "config.ini" || name == "MacroLibraryFile.mlf" ||
                                (name.startsWith("default") && name.endsWith(".psf"));
        if (!rewritable) {
            EXPECT_TRUE(Kept(path, bytes)) << path.toStdString() << " was lost";
        }
    }
    ExpectUserDataStillThere(!c.readOnly);
}

TEST_P(NothingLost, EveryProfileMacroAndSettingStays) {
    GetParam().spoil(*this);
    if (HasFatalFailure())
        return;
    RunAndCheck([this](const QStringList& args, QString& out, QString& said) {
        QString err;
        Notices capture;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int code = RunKorvexctl(args, outStream, errStream, context);
        outStream.flush();
        errStream.flush();
        said = err + Notices::Text();
        return code;
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, NothingLost, testing::ValuesIn(kCases), CaseName{});

// The same table, run through the real korvexctl as the user who owns the data folder: a normal user,
// for whom file modes count (root ignores them). When the tests run as root, the folder is given to
// "nobody" and the tool runs as that user (setpriv); a row may instead run the tool as root on that
// user's folder (another user, as with "sudo -E"). Besides what the table checks, every file a command
// leaves in the folder still belongs to its owner, and every file that was there keeps its mode.
class NothingLostAsOwner : public NothingLost {
public:
    static constexpr uid_t kNobody = 65534;
    // The uid that owns the folder while the command runs.
    static uid_t Owner() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }

    // Rows of this block reach their own fixture's settings.
    static NothingLostAsOwner& Of(NothingLost& t) { return static_cast<NothingLostAsOwner&>(t); }

    QString Home() const { return dir.filePath("home"); }
    // The command runs as root on the owner's folder.
    bool asAnotherUser = false;
    // No file of the command may grow past this many bytes (0: no limit).
    qint64 fileSizeLimit = 0;

    // The owner gets the whole temporary folder, links included.
    bool GiveToOwner() const {
        if (::geteuid() != 0)
            return true;
        ChildProcess chown;
        chown.start("chown", {"-R", "-h", QStringLiteral("%1:%1").arg(kNobody), dir.path()});
        return chown.waitForFinished(10000) && chown.exitCode() == 0;
    }

    int RunAsUser(const QStringList& args, QString& out, QString& said) const {
        ChildProcess process;
        QProcessEnvironment env;
        env.insert("HOME", Home());
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("LANG", "C.UTF-8");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        QStringList command = QStringList{QStringLiteral(KORVEXCTL_BINARY)} + args;
        if (::geteuid() == 0 && !asAnotherUser)
            command = QStringList{"setpriv", QStringLiteral("--reuid=%1").arg(kNobody),
                                  QStringLiteral("--regid=%1").arg(kNobody), "--clear-groups", "--"} +
                      command;
        // A full disk, as a file-size limit makes it for the command alone (root included).
        if (fileSizeLimit > 0)
            command = QStringList{"prlimit", QStringLiteral("--fsize=%1").arg(fileSizeLimit), "--"} + command;
        process.start(command.front(), command.mid(1));
        if (!process.waitForFinished(60000))
            return -1;
        out = QString::fromUtf8(process.readAllStandardOutput());
        said = QString::fromUtf8(process.readAllStandardError());
        return process.normalExit() ? process.exitCode() : -1;
    }
};

// A profile file outside the data folder, for a link to lead to.
QString ProfileOutside(NothingLost& t, const QString& file, const QString& name) {
    const QString path = t.Out() + u'/' + file;
    Write(path, ProfileBytes(name));
    return path;
}

const LossCase kOwnerCases[] = {
    {"language file a link to nowhere outside the folder, then a profile changed",
     [](NothingLost& t) { ASSERT_TRUE(QFile::link(t.Out() + "/Lan_Ru.txt", t.Config("Lan_Ru.txt"))); },
     "profile programs 2 /usr/bin/true",
     false,
     kExitOk,
     {"names 1 program"},
     {"Lan_Ru.txt is a link to"}},
    {"language selector a link to a file outside, then the language set",
     [](NothingLost& t) { ASSERT_TRUE(QFile::link(t.Out() + "/.bashrc", t.Config("LanSetting.ini"))); },
     "language en",
     false,
     kExitFailed,
     {},
     {"LanSetting.ini is a link to"}},
    {"profile file a link to a profile outside, then a profile changed",
     [](NothingLost& t) {
         ASSERT_TRUE(QFile::remove(t.ProfileFile(0)));
         ASSERT_TRUE(QFile::link(ProfileOutside(t, "linked.psf", "Linked"), t.ProfileFile(0)));
         t.profileNames[0].clear();
     },
     "profile programs 2 /usr/bin/true",
     false,
     kExitFailed,
     {},
     {"default0.psf is a link to"}},
    {"another user's data folder, then a profile changed",
     [](NothingLost& t) { NothingLostAsOwner::Of(t).asAnotherUser = true; },
     "profile programs 2 /usr/bin/true",
     true,
     kExitFailed,
     {},
     {"belongs to"}},
    {"settings file with Windows line ends, then a profile's programs set",
     [](NothingLost& t) {
         t.config.SetCurrentProfile(3);
         t.WriteConfig();
         QStringList lines = t.ConfigLines();
         Write(t.ConfigIni(), Utf16({lines.join("\r\n")}));
         t.damaged << t.ConfigIni();
     },
     "profile programs 4 /usr/bin/true",
     false,
     kExitOk,
     {"profile 4 (Mine 3) names 1 program"},
     {}},
    {"language selector with Windows line ends shown",
     [](NothingLost& t) {
         Write(t.Config("LanSetting.ini"), Utf16({"[ChangeLanguage]\r", "Language=EN\r"}));
     },
     "language",
     true,
     kExitOk,
     {"en"},
     {}},
    {"window settings in UTF-8 shown",
     [](NothingLost& t) { Write(t.Config("Program.ini"), "[Setting]\r\nShowHiddenSections=1\r\n"); },
     "config show-all-sections",
     true,
     kExitOk,
     {"show-all-sections on"},
     {}},
    {"profile file in UTF-8 with Windows line ends imported",
     [](NothingLost& t) {
         TextTable texts;
         ProfileRecord profile;
         SetDefaults(profile, 0, texts, 0x3311);
         profile.SetOptionText(kOptProfileName, "Imported");
         Write(t.Out() + "/edited.psf", ProfileFileLines(profile).join("\r\n").toUtf8());
         t.profileNames[1] = "Imported";
     },
     "profile import 2 {out}/edited.psf",
     false,
     kExitOk,
     {"imported into profile 2"},
     {}},
    {"profile file with a broken line imported",
     [](NothingLost& t) {
         TextTable texts;
         ProfileRecord profile;
         SetDefaults(profile, 0, texts, 0x3311);
         QStringList lines = ProfileFileLines(profile);
         lines[3] = "GameFile1";
         Write(t.Out() + "/broken.psf", Utf16(lines));
     },
     "profile import 2 {out}/broken.psf",
     false,
     kExitFailed,
     {},
     {"line 4, where a GameFile1 line is due, is not key=value"}},
    {"names with terminal control sequences listed",
     [](NothingLost& t) {
         Write(t.ProfileFile(3), ProfileBytes("\x1b]0;owned\x07"
                                              "Evil\x1b[2J"));
         t.profileNames[3] = "\x1b]0;owned\x07"
                             "Evil\x1b[2J";
     },
     "profile list",
     true,
     kExitOk,
     {"4  \\e]0;owned\\x07Evil\\e[2J"},
     {}},
    {"macro library file cut short imported",
     [](NothingLost& t) {
         MacroLibrary two;
         for (const char* name : {"Whole", "Halved"}) {
             MacroLocation at;
             ASSERT_EQ(two.AddMacro(MacroLocation::None(), name, &at), LibraryResult::Added);
         }
         QStringList lines = MacroLibraryLines(two, MacroLocation::None());
         lines = lines.mid(0, lines.size() - 3);
         Write(t.Out() + "/cut.mbf", Utf16(lines));
         t.macroNames << "Whole";
     },
     "macro import {out}/cut.mbf",
     false,
     kExitFailed,
     {},
     {"imported in part into the macro library; not imported (they could not be read): \"Halved\""}},
    {"macro exported into a folder that does not exist",
     [](NothingLost&) {},
     "macro export M1 {out}/gone/m.mkf",
     true,
     kExitFailed,
     {},
     {"No such file or directory"}},

    // A save that fails: every file named, with the system's reason; "saved" never said.
    {"read-only current profile file, then the report rate set",
     [](NothingLost& t) {
         ASSERT_TRUE(QFile::setPermissions(t.ProfileFile(2), QFile::ReadOwner | QFile::ReadGroup));
     },
     "set rate 250",
     false,
     kExitFailed,
     {"1 packet sent, all acknowledged"},
     {"default2.psf not written (", "default2.psf is read-only",
      "config.ini, default0.psf, default1.psf, default3.psf, default4.psf left as they were"},
     {"saved"}},
    {"file-size limit below a profile file's size, then the report rate set",
     [](NothingLost& t) {
         // The language files are in place, as after any earlier writing command.
         ChildProcess first;
         first.setProcessEnvironment(PrivateHomeEnvironment(t.dir.path()));
         first.start(QStringLiteral(KORVEXCTL_BINARY),
                     {"--simulate", "--data-dir", t.Data(), "profile", "programs", "1", "/usr/bin/true"});
         ASSERT_TRUE(first.waitForFinished(60000));
         ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
         NothingLostAsOwner::Of(t).fileSizeLimit = 8192;
     },
     "set rate 250",
     false,
     kExitFailed,
     {"1 packet sent, all acknowledged"},
     {"default0.psf not written (File too large)",
      "config.ini, default1.psf, default2.psf, default3.psf, default4.psf left as they were"},
     {"saved"}},
    {"read-only settings folder, then a profile's programs set",
     [](NothingLost& t) {
         ASSERT_TRUE(QFile::setPermissions(t.Data() + "/config", QFile::ReadOwner | QFile::ExeOwner));
     },
     "profile programs 2 /usr/bin/true",
     false,
     kExitFailed,
     {},
     {"Permission denied"},
     {"saved", "names 1 program"}},
};

TEST_P(NothingLostAsOwner, EveryProfileMacroAndSettingStays) {
    if (::geteuid() != 0 &&
        GetParam().name == std::string_view("another user's data folder, then a profile changed")) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << "a run as another user needs root to give the folder to another user";
        GTEST_SKIP() << "giving the folder to another user needs root";
    }
    ASSERT_TRUE(QDir().mkpath(Home()));
    GetParam().spoil(*this);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(GiveToOwner());
    std::map<QString, QFile::Permissions> modes;
    QDirIterator before(Data(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (before.hasNext()) {
        const QString path = before.next();
        modes[path] = QFileInfo(path).permissions();
    }
    RunAndCheck(
        [this](const QStringList& args, QString& out, QString& said) { return RunAsUser(args, out, said); });
    QDirIterator after(Data(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (after.hasNext()) {
        const QString path = after.next();
        struct stat info {};
        ASSERT_EQ(::lstat(qPrintable(path), &info), 0) << path.toStdString();
        EXPECT_EQ(info.st_uid, Owner()) << path.toStdString() << " no longer belongs to the folder's owner";
        const auto mode = modes.find(path);
        if (mode != modes.end()) {
            EXPECT_EQ(QFileInfo(path).permissions(), mode->second) << path.toStdString() << " lost its mode";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NothingLostAsOwner, testing::ValuesIn(kOwnerCases), CaseName{});

// Reading commands started beside writing ones on a fresh data folder, as separate processes: the
// readers change nothing, so whatever the timing no backup appears and no writer's change is undone.
TEST(NothingLostBesideWriters, ReadersLeaveNoBackupAndUndoNoWrite) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    const QStringList commands[] = {
        {"profile", "programs", "1", "/usr/bin/true"},
        {"profile", "list"},
        {"status"},
        {"profile", "show"},
        {"macro", "list"},
        {"profile", "programs", "2", "/usr/bin/env"},
        {"profile", "list"},
        {"status"},
    };
    std::vector<std::unique_ptr<ChildProcess>> processes;
    for (const QStringList& command : commands) {
        auto process = std::make_unique<ChildProcess>();
        process->setProcessEnvironment(PrivateHomeEnvironment(dir.path()));
        process->start(QStringLiteral(KORVEXCTL_BINARY),
                       QStringList{"--simulate", "--data-dir", data} + command);
        processes.push_back(std::move(process));
    }
    for (size_t i = 0; i < processes.size(); ++i) {
        ASSERT_TRUE(processes[i]->waitForFinished(60000)) << commands[i].join(u' ').toStdString();
        EXPECT_EQ(processes[i]->exitCode(), kExitOk)
            << commands[i].join(u' ').toStdString() << processes[i]->readAllStandardError().toStdString();
    }
    QDirIterator backups(data, {"*.bak*"}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(backups.hasNext()) << backups.next().toStdString();
    ProfileRecord first;
    ProfileRecord second;
    ASSERT_TRUE(ReadProfileFile(data + "/config/default0.psf", first));
    ASSERT_TRUE(ReadProfileFile(data + "/config/default1.psf", second));
    EXPECT_EQ(first.OptionValue(kOptGameFile0), "/usr/bin/true");
    EXPECT_EQ(second.OptionValue(kOptGameFile0), "/usr/bin/env");
}

} // namespace
