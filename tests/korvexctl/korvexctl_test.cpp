// The command-line tool through its own entry point, against the simulated mouse on virtual time:
// what it sends (the packet trace) and what it writes (the data folder).
#include "korvexctl.h"

#include "device/commands/command_packet.h"
#include "device/commands/commands.h"
#include "device/transport/clock.h"
#include "in_process_run.h"
#include "macros/macro_library.h"
#include "macros/macro_transfer.h"
#include "platform/single_instance.h"
#include "settings/app_config.h"
#include "settings/data_folder.h"
#include "settings/data_folder_lock.h"
#include "settings/profile_file.h"
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "settings/text_table.h"
#include "sim/sim_hid_backend.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/private_home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

using RunResult = InProcessRun;

// One sent packet of the trace: connection, command byte and the 27 payload bytes.
struct TracedPacket {
    // The name as the trace file writes it, such as "wired" or "receiver", since Trace takes it
    // from the first word of a line.
    QString connection;
    uint8_t command = 0;
    QByteArray payload;
};

// Every test gets its own temporary directory, virtual clock and context, and RunArgs hands them
// to the tool. Runs inside one test therefore share a data folder, so a later run starts from what
// an earlier one saved, while the trace holds just the latest run. Read the trace before running
// the next command.
class KorvexctlTest : public testing::Test {
protected:
    // Nothing here creates this folder. It does not exist until a writing command makes it, which
    // lets a test start from a fresh state.
    QString DataDir() const { return dir.filePath("data"); }
    QString TracePath() const { return dir.filePath("trace.txt"); }
    // The index counts from 0 while the command line counts profiles from 1: "profile programs 2"
    // changes ProfilePath(1), the file default1.psf.
    QString ProfilePath(int index) const {
        return DataDir() + QStringLiteral("/config/default%1.psf").arg(index);
    }

    // Runs the tool on the simulated mouse (wired unless the arguments name kinds), with the test's
    // data folder and trace file.
    RunResult Run(const QString& line) { return RunArgs(line.split(u' ', Qt::SkipEmptyParts)); }
    // The same with the arguments as given (they may be empty or hold spaces).
    RunResult RunArgs(QStringList args) {
        // The search runs over the joined text, so "--simulate=receiver" counts as well and keeps
        // its kinds. Without it, "set rate 500" becomes "--simulate set rate 500". Run splits its
        // line at spaces before coming here, so a path put into such a line must not hold a space;
        // a test that needs one calls RunArgs directly.
        if (!args.join(u' ').contains(QLatin1String("--simulate")))
            args.prepend(QStringLiteral("--simulate"));
        // The paths are added as separate list elements after any splitting, so they reach the
        // tool whole.
        args << QStringLiteral("--data-dir") << DataDir() << QStringLiteral("--trace") << TracePath();
        return RunInProcess(args, context);
    }

    // Parses the trace of the latest run. It returns a value, so it can use EXPECT but not ASSERT:
    // if the file cannot be opened the test is marked as failed and the caller still gets an empty
    // list.
    std::vector<TracedPacket> Trace() const {
        QFile file(TracePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<TracedPacket> packets;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The lines of sets; the others ('@' first) tell of gets, reads and times.
            if (line.isEmpty() || line.startsWith('@'))
                continue;
            // A set line is the connection, a space and the packet in hex. value(1) gives an empty
            // array when the second word is missing, which the size check then reports.
            const QList<QByteArray> parts = line.split(' ');
            const QByteArray bytes = QByteArray::fromHex(parts.value(1));
            EXPECT_EQ(bytes.size(), kCommandPacketSize) << line.toStdString();
            // Byte 1 of the packet is the command. The payload starts at kFirstPayloadByte and
            // runs to the end of the packet, so an index into payload counts from there and not
            // from the start of the packet.
            packets.push_back(
                {QString::fromLatin1(parts[0]), uint8_t(bytes[1]), bytes.mid(kFirstPayloadByte)});
        }
        return packets;
    }

    // Keeps sending order and repeats, so comparing the result with a list checks how many packets
    // went out and in which order, not just which kinds.
    std::vector<uint8_t> Commands() const {
        std::vector<uint8_t> commands;
        for (const TracedPacket& p : Trace())
            commands.push_back(p.command);
        return commands;
    }

    // Every file of the data folder with a hash of its contents.
    std::map<QString, QByteArray> DataFiles() const {
        // Keyed by path, so comparing two of these maps shows an added, removed or altered file.
        // Hidden files are left out because QDir::Hidden is not asked for, and a file rewritten
        // with the same bytes compares equal.
        std::map<QString, QByteArray> files;
        QDirIterator it(DataDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files[file.fileName()] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        }
        return files;
    }

    // Copies the bytes of a built command into the type that TracedPacket uses, so that the two
    // can be compared directly.
    static QByteArray Payload(const CommandForm& form) {
        return QByteArray(reinterpret_cast<const char*>(form.payload.data()), qsizetype(form.payload.size()));
    }

    QTemporaryDir dir;
    // Tests measure waits as differences of this clock, which is why they can compare durations
    // exactly instead of allowing a margin.
    VirtualClock clock;
    // Must stay declared after dir and clock: members are initialised in declaration order, and
    // this one takes a path from the first and the address of the second. Tests change its fields
    // before calling Run, and since the same object is passed every time, a change stays in force
    // for the later runs of that test.
    KorvexctlContext context{&clock, dir.filePath("window.lock"), {}, nullptr, false};
};

// A setting changed on a fresh data folder sends exactly its own command, and only when its bytes
// differ from what the mouse was last sent.
struct SetCase {
    // These names hold spaces, which gtest does not accept in a test name, so the suite is given
    // CaseName() to name its cases.
    const char* name;
    // The words after "set", which the test puts in front.
    const char* args;
    // The expected commands in sending order. An empty list means that the run must succeed
    // without sending anything.
    std::vector<uint8_t> commands;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in testing::Test a second
// time, since KorvexctlTest already derives from it.
class SetSendsWhatChanged : public KorvexctlTest, public testing::WithParamInterface<SetCase> {};

TEST_P(SetSendsWhatChanged, OnAFreshDataFolder) {
    const RunResult r = Run(QStringLiteral("set ") + QLatin1String(GetParam().args));
    EXPECT_EQ(r.code, kExitOk) << r.err.toStdString();
    EXPECT_EQ(Commands(), GetParam().commands);
}

// "rate 1000" expects no packet because 1000 Hz is already the rate of a fresh profile. "dpi 2
// 1234" expects two although one value changes, because the DPI settings are spread over a pair of
// CMD_SET_DPI packets that go out together.
INSTANTIATE_TEST_SUITE_P(Settings, SetSendsWhatChanged,
                         testing::Values(SetCase{"rate", "rate 500", {CMD_SET_POLLING_RATE}},
                                         SetCase{"rate unchanged", "rate 1000", {}},
                                         SetCase{"dpi", "dpi 2 1234", {CMD_SET_DPI, CMD_SET_DPI}},
                                         SetCase{"dpi color", "dpi-color 3 4080FF", {CMD_SET_DPI_COLORS}},
                                         SetCase{"lift", "lift 7", {CMD_SET_LIFT_DISTANCE}},
                                         SetCase{"sleep", "sleep 8", {CMD_SET_POWER}},
                                         SetCase{"ripple", "ripple on", {CMD_SET_SENSOR_OPTIONS}},
                                         SetCase{"button", "button 6 middle", {CMD_SET_BUTTONS}}),
                         CaseName());

TEST_F(KorvexctlTest, RateIsSentAsItsCodeAndSavedInTheProfileFile) {
    ASSERT_EQ(Run("set rate 500").code, kExitOk);
    const auto packets = Trace();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].connection, "wired");
    // The payload carries a code and not the rate itself: 500 Hz travels as 2 and 1000 Hz as 1.
    // The profile file stores the same code.
    EXPECT_EQ(uint8_t(packets[0].payload[0]), 0x02);

    ProfileRecord saved;
    ASSERT_TRUE(ReadProfileFile(ProfilePath(0), saved));
    EXPECT_EQ(saved.m_pollingRate.value[0], 2);
    // The next run starts from what was saved: the same rate again sends nothing.
    ASSERT_EQ(Run("set rate 500").code, kExitOk);
    // This also depends on a run starting its trace file anew; otherwise the packet of the first
    // run would still be found here.
    EXPECT_TRUE(Trace().empty());
}

TEST_F(KorvexctlTest, ProfileSelectSendsWhereTheProfilesDifferAndSavesTheChoice) {
    // Changes profile 1, the current one on a fresh folder, and leaves profile 2 at 1000 Hz. The
    // mouse was last sent 500 Hz, so selecting profile 2 has exactly one difference to send.
    ASSERT_EQ(Run("set rate 500").code, kExitOk);
    ASSERT_EQ(Run("profile select 2").code, kExitOk);
    const auto packets = Trace();
    ASSERT_EQ(packets.size(), 1u) << "profile 2 differs from profile 1 only in its rate";
    EXPECT_EQ(packets[0].command, CMD_SET_POLLING_RATE);
    EXPECT_EQ(uint8_t(packets[0].payload[0]), 0x01); // 1000 Hz
    AppConfig config;
    ASSERT_TRUE(config.Read(DataDir() + QStringLiteral("/config/config.ini")));
    // The saved choice counts from 0, so profile 2 of the command line is stored as 1.
    EXPECT_EQ(config.CurrentProfile(), 1);
}

TEST_F(KorvexctlTest, ApplyOfAnExportedProfileSendsAllOfItAndRestoresIt) {
    // A library macro on button 4 and a changed colour, exported.
    MacroLibrary library;
    // Filled in by AddMacro with the place of the new macro, which Locate and ExportMacro then use
    // to find it.
    MacroLocation at;
    ASSERT_EQ(library.AddMacro(MacroLocation::None(), "burst", &at), LibraryResult::Added);
    MacroRecord& macro = *library.Locate(at)->macro;
    // Inserting at actionCount appends, so the order of these calls is the order of the macro: for
    // each key one key action with false, a delay of 20 and one with true, nine actions in all.
    for (uint8_t key : {0x41, 0x42, 0x43}) {
        macro.Insert(macro.actionCount, MacroAction::Key(key, false));
        macro.Insert(macro.actionCount, MacroAction::Delay(20));
        macro.Insert(macro.actionCount, MacroAction::Key(key, true));
    }
    // The library above exists only in the test's memory. The tool gets the macro through this
    // file, and the import has to come before the button setting that refers to "burst" by name.
    ASSERT_EQ(ExportMacro(library, at, dir.filePath("burst.mkf")), TransferResult::Done);
    ASSERT_EQ(Run("macro import " + dir.filePath("burst.mkf")).code, kExitOk);
    ASSERT_EQ(Run("set button 4 macro:burst").code, kExitOk);
    ASSERT_EQ(Run("set dpi-color 1 123456").code, kExitOk);
    const QString exported = dir.filePath("exported.psf");
    // Exported after the macro and the colour are in place, so the file holds both. The changes
    // that follow reach the tool's own profile file and not this copy.
    ASSERT_EQ(Run("profile export 1 " + exported).code, kExitOk);

    // Changed afterwards, then the exported file applied.
    ASSERT_EQ(Run("set rate 250").code, kExitOk);
    // The button and the rate now differ from the export, while the colour does not. The colour
    // command is expected again all the same, because apply sends the whole profile and not just
    // the differences.
    ASSERT_EQ(Run("set button 4 back").code, kExitOk);
    // Makes the run write its progress bar to the error stream, which the last check of this test
    // looks for.
    context.terminal = true;
    const RunResult r = Run("apply " + exported);
    ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();

    QFile applied(ProfilePath(0)), original(exported);
    ASSERT_TRUE(applied.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    EXPECT_EQ(applied.readAll(), original.readAll()) << "the profile file is the exported one again";

    // Every command once, in the write pass's order, carrying exactly the exported profile's bytes.
    ProfileRecord profile;
    // The expected packets are built from the exported file as read back, so the comparison is
    // between that file and what was sent, not with bytes written out by hand.
    ASSERT_TRUE(ReadProfileFile(exported, profile));
    SensorDpiTable table;
    // 0x3311 is the sensor that the simulated mouse reports in "status". BuildSetDpi needs the
    // table of that same sensor to give matching bytes.
    BuildSensorDpiTable(0x3311, table);
    const auto dpi = BuildSetDpi(profile, table);
    // Compared with the trace position by position, so a new command in the write pass must be
    // added here at its place. The macro erase stays last because the macro data follows it.
    const std::vector<CommandForm> expected{BuildSetButtons(profile),
                                            dpi[0],
                                            dpi[1],
                                            BuildSetDpiColors(profile),
                                            BuildSetPollingRate(profile),
                                            BuildSetLiftDistance(profile),
                                            BuildSetDebounce(profile),
                                            BuildSetLighting(profile),
                                            BuildSetPower(profile),
                                            BuildSetSensorOptions(profile),
                                            BuildMacroErase()};
    const auto packets = Trace();
    // Strictly more than the 11 fixed packets, so at least one macro data packet has to follow.
    // The assertion also keeps the index in the loop below within range.
    ASSERT_GT(packets.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(packets[i].command, expected[i].command) << "packet " << i;
        EXPECT_EQ(packets[i].payload, Payload(expected[i])) << "packet " << i;
    }
    // How many data packets the macro takes is left open; they must just all be macro data, with
    // nothing after them.
    for (size_t i = expected.size(); i < packets.size(); ++i)
        EXPECT_EQ(packets[i].command, CMD_MACRO_DATA);
    // The progress bar followed every transaction to the end.
    EXPECT_TRUE(r.err.contains(QStringLiteral("] %1/%1").arg(packets.size()))) << r.err.toStdString();
}

// Commands that are refused write nothing and send nothing.
struct RefusalCase {
    const char* name;
    // "%DIR" stands for the test's temporary directory and is replaced before the command runs.
    const char* args;
    // In this table kExitUsage goes with a command whose words are wrong, such as rate 300, and
    // kExitFailed with a well-formed one that cannot be carried out, such as importing a file that
    // is no profile.
    int code;
    // A fragment that the error stream must contain, so that a refusal for some other reason does
    // not pass.
    const char* message;
    // Whether the test holds the window's lock during the command. It comes last and has a default
    // so that rows can leave it out.
    bool windowRunning = false;
};

class RefusedCommand : public KorvexctlTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedCommand, WritesAndSendsNothing) {
    // A writing command creates the data folder (reading ones create nothing).
    ASSERT_EQ(Run("profile programs 1 /usr/bin/true").code, kExitOk);
    // The input files lie beside the data folder and not in it, so they do not show up in the
    // DataFiles snapshots.
    QFile notAProfile(dir.filePath("notes.txt"));
    ASSERT_TRUE(notAProfile.open(QIODevice::WriteOnly));
    notAProfile.write("not a profile\n");
    notAProfile.close();
    // A program whose name holds a line feed, a profile named with a carriage return, a macro too.
    QFile program(dir.filePath("odd\nname"));
    // The file really exists, so the refusal has to come from the line feed in its name and not
    // from a missing program.
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    ProfileRecord profile;
    SetDefaults(profile, 0, TextTable(), 0x3311);
    profile.SetOptionText(kOptProfileName, "two\rlines");
    ASSERT_TRUE(WriteProfileFile(profile, dir.filePath("cr.psf")));
    MacroLibrary library;
    MacroLibraryItem item;
    item.name = "cr\rmacro";
    item.macro = std::make_unique<MacroRecord>();
    ASSERT_TRUE(library.Place(MacroLocation::At(0), std::move(item)));
    ASSERT_EQ(ExportMacro(library, MacroLocation::At(0), dir.filePath("cr.mkf")), TransferResult::Done);
    // Taken after the first command has created the folder, so the comparison at the end is
    // between two filled folders and not two empty ones.
    const auto before = DataFiles();
    // Constructing the lock does not take it; TryAcquire does, for the rows that ask for it.
    // Declared outside the block so that it is still held when the command runs.
    SingleInstanceLock window(context.lockPath);
    if (GetParam().windowRunning) {
        ASSERT_TRUE(window.TryAcquire());
    }

    // The line is split at spaces alone, so the line feed in "odd\nname" stays inside its
    // argument.
    const RunResult r = Run(QString::fromLatin1(GetParam().args).replace(QLatin1String("%DIR"), dir.path()));
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_TRUE(r.err.contains(QLatin1String(GetParam().message))) << r.err.toStdString();
    // The first command, "profile programs", sends no packets either, so the trace is empty even
    // if the refused run never got as far as starting a new one.
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(DataFiles(), before);
}

// The row "macro import while window runs" names a file that is no macro, yet expects the message
// about the window: the window has to be checked before the file is judged. "programs of no
// profile" uses 6 because there are five profiles.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedCommand,
    testing::Values(
        RefusalCase{"no left click", "set button 1 right", kExitFailed, "left click"},
        RefusalCase{"rate out of range", "set rate 300", kExitUsage, "rate takes"},
        RefusalCase{"set without setting", "set", kExitUsage, "needs a setting"},
        RefusalCase{"unknown command", "frobnicate", kExitUsage, "unknown command"},
        RefusalCase{"apply not a profile", "apply %DIR/notes.txt", kExitFailed,
                    "not a readable profile file"},
        RefusalCase{"import not a profile", "profile import 2 %DIR/notes.txt", kExitFailed,
                    "not a readable profile file"},
        RefusalCase{"select hidden profile", "profile select 5", kExitFailed, "hidden"},
        RefusalCase{"launch path with line break", "set button 3 launch:%DIR/odd\nname", kExitFailed,
                    "line break"},
        RefusalCase{"import with line break", "profile import 2 %DIR/cr.psf", kExitFailed, "line break"},
        RefusalCase{"apply with line break", "apply %DIR/cr.psf", kExitFailed, "line break"},
        RefusalCase{"macro import with line break", "macro import %DIR/cr.mkf", kExitFailed, "line break"},
        RefusalCase{"import device node", "profile import 2 /dev/null", kExitFailed, "not a regular file"},
        RefusalCase{"set while window runs", "set rate 500", kExitFailed, "window is running", true},
        RefusalCase{"macro import while window runs", "macro import %DIR/notes.txt", kExitFailed,
                    "window is running", true},
        RefusalCase{"more than three programs", "profile programs 2 a b c d", kExitUsage, "at most 3"},
        RefusalCase{"programs of no profile", "profile programs 6 game", kExitUsage, "profile number"},
        RefusalCase{"programs set while window runs", "profile programs 2 game", kExitFailed,
                    "window is running", true}),
    CaseName());

TEST_F(KorvexctlTest, ReadingCommandsWorkWhileTheWindowRuns) {
    ASSERT_EQ(Run("profile list").code, kExitOk);
    SingleInstanceLock window(context.lockPath);
    ASSERT_TRUE(window.TryAcquire());
    // The window counts as running for as long as its lock is held, even though the holder here is
    // this same process. After Release the answer changes and the writing command at the end goes
    // through.
    EXPECT_TRUE(WindowProgramRunning(context.lockPath));
    EXPECT_EQ(Run("profile show 2").code, kExitOk);
    EXPECT_EQ(Run("profile programs 2").code, kExitOk);
    EXPECT_EQ(Run("status").code, kExitOk);
    window.Release();
    EXPECT_FALSE(WindowProgramRunning(context.lockPath));
    EXPECT_EQ(Run("set rate 500").code, kExitOk);
}

TEST_F(KorvexctlTest, ProfileProgramsAreSetListedAndClearedWithoutSending) {
    // Passed as a list because one program holds a space. The blanks around it must be trimmed, as
    // the listing below shows, while the one inside the name stays.
    const RunResult set =
        RunArgs({"profile", "programs", "2", "/usr/games/quake", " C:\\Games\\My Game.exe "});
    ASSERT_EQ(set.code, kExitOk) << set.err.toStdString();
    EXPECT_TRUE(set.out.contains("names 2 programs")) << set.out.toStdString();
    EXPECT_EQ(Run("profile programs 2").out, QStringLiteral("/usr/games/quake\nC:\\Games\\My Game.exe\n"));
    const QJsonObject json = QJsonDocument::fromJson(Run("--json profile programs 2").out.toUtf8()).object();
    EXPECT_EQ(json["number"].toInt(), 2);
    // JSON gives all three slots with an empty string for an unused one, while the plain listing
    // leaves empty slots out.
    EXPECT_EQ(json["programs"].toArray(), (QJsonArray{"/usr/games/quake", "C:\\Games\\My Game.exe", ""}));
    EXPECT_EQ(Run("profile programs 1").out, QString()) << "other profiles keep theirs";
    ProfileRecord stored;
    ASSERT_TRUE(ReadProfileFile(ProfilePath(1), stored));
    EXPECT_EQ(stored.OptionValue(kOptGameFile1), QStringLiteral("C:\\Games\\My Game.exe"));

    // An empty argument keeps its position: slot 0 becomes empty, "/opt/tool" goes to slot 1, and
    // slot 2 is cleared because no third argument was given. The command replaces the whole list
    // and does not add to it.
    ASSERT_EQ(RunArgs({"profile", "programs", "2", "", "/opt/tool"}).code, kExitOk);
    EXPECT_EQ(Run("profile programs 2").out, QStringLiteral("/opt/tool\n"));
    ASSERT_TRUE(ReadProfileFile(ProfilePath(1), stored));
    EXPECT_EQ(stored.OptionValue(kOptGameFile0), QString());
    EXPECT_EQ(stored.OptionValue(kOptGameFile1), QStringLiteral("/opt/tool"));
    EXPECT_EQ(stored.OptionValue(kOptGameFile2), QString());
    EXPECT_TRUE(Trace().empty());
}

// A writer waits for another one to leave the data folder, and gives up after the wait; readers do not
// wait.
TEST_F(KorvexctlTest, WriterGivesUpWhileAnotherHoldsTheDataFolder) {
    ASSERT_EQ(Run("profile list").code, kExitOk);
    DataFolderLock other(DataFolder::At(DataDir()));
    // With a wait of 0 ms the lock must be free at once, so the test cannot go on without really
    // holding it.
    ASSERT_EQ(other.Acquire(0ms, {}), DataFolderLock::Result::Locked);
    // Taken once the lock is held, so that a file the lock itself puts into the folder is part of
    // both snapshots.
    const auto before = DataFiles();
    // Limits how long the writer waits before it gives up. It stays set for the last command too,
    // which finds the lock free.
    context.writerLockWait = 300ms;
    const RunResult r = Run("set rate 500");
    EXPECT_EQ(r.code, kExitFailed);
    EXPECT_TRUE(r.err.contains("waiting for another command")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("nothing was changed")) << r.err.toStdString();
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(DataFiles(), before);
    // A reader gets through while the lock is still held.
    EXPECT_EQ(Run("profile show").code, kExitOk);
    other.Release();
    EXPECT_EQ(Run("set rate 500").code, kExitOk);
}

// Writers started at once, real processes each with its own simulated mouse: each one waits for the
// one before, so every change lands in the profile file and each mouse was sent its change.
TEST_F(KorvexctlTest, WritersStartedTogetherKeepEveryChange) {
    // firstByte is the first payload byte of the command that carries the new value. For the rate
    // it is the code, 2 for 500 Hz; for the others it is the number given.
    struct Writer {
        const char* args;
        uint8_t command;
        uint8_t firstByte;
    };
    // Each writer changes a different setting of the same profile file. If one of them saved a
    // copy read before another's save, that other value would be missing at the end.
    const Writer writers[] = {{"set rate 500", CMD_SET_POLLING_RATE, 0x02},
                              {"set debounce 7", CMD_SET_DEBOUNCE, 7},
                              {"set lift 1", CMD_SET_LIFT_DISTANCE, 1},
                              {"set sleep 4", CMD_SET_POWER, 4}};
    std::vector<std::unique_ptr<ChildProcess>> processes;
    // All are started before the first is waited for, so that they compete for the data folder.
    // Joining the two loops would run them one after another and test nothing about locking.
    for (size_t i = 0; i < std::size(writers); ++i) {
        auto process = std::make_unique<ChildProcess>();
        process->setProcessEnvironment(PrivateHomeEnvironment(dir.path()));
        // Each process gets its own trace file, because a shared one would mix or overwrite their
        // packets. The fixture's context and virtual clock do not reach these processes.
        QStringList args{"--simulate", "--data-dir", DataDir(), "--trace",
                         dir.filePath(QString("trace%1").arg(i))};
        args << QString::fromLatin1(writers[i].args).split(u' ');
        process->start(QStringLiteral(KORVEXCTL_BINARY), args);
        processes.push_back(std::move(process));
    }
    for (size_t i = 0; i < processes.size(); ++i) {
        ChildProcess& process = *processes[i];
        ASSERT_TRUE(process.waitForFinished(60000)) << writers[i].args;
        EXPECT_TRUE(process.normalExit());
        EXPECT_EQ(process.exitCode(), kExitOk)
            << writers[i].args << process.readAllStandardError().toStdString();
        EXPECT_TRUE(process.readAllStandardOutput().contains("saved")) << writers[i].args;
    }

    ProfileRecord saved;
    ASSERT_TRUE(ReadProfileFile(ProfilePath(0), saved));
    EXPECT_EQ(saved.m_pollingRate.value[0], 2);
    EXPECT_EQ(saved.OptionInt(kOptKeyDebounce), 7);
    EXPECT_EQ(saved.OptionInt(kOptLiftDetectionHeight), 1);
    EXPECT_EQ(saved.OptionInt(kOptPowerDownTime), 4);
    // Looks for the writer's own packet anywhere in its trace and allows others beside it, since
    // the order in which the processes got the lock is not known.
    for (size_t i = 0; i < std::size(writers); ++i) {
        QFile trace(dir.filePath(QString("trace%1").arg(i)));
        ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
        bool found = false;
        for (const QByteArray& line : trace.readAll().split('\n')) {
            const QByteArray bytes = QByteArray::fromHex(line.split(' ').value(1));
            // The size is tested first, so that the indexing is reached only for a full packet.
            // Lines that are empty or do not decode to one drop out here.
            if (bytes.size() == kCommandPacketSize && uint8_t(bytes[1]) == writers[i].command &&
                uint8_t(bytes[kFirstPayloadByte]) == writers[i].firstByte)
                found = true;
        }
        EXPECT_TRUE(found) << writers[i].args;
    }
    EXPECT_FALSE(QFile::exists(DataDir() + "/" + DataFolderLock::kFileName)) << "the last writer let go";
}

// A mouse the tool cannot reach or that never answers: the exit code of the cause (3 no mouse or not
// linked, 5 packets dropped or refused) and a message naming the problem.
struct UnreachableCase {
    const char* name;
    // The connections to simulate, put after "--simulate=".
    const char* kinds;
    // Given to the context before the run, to put the simulated mouse into its faulty state.
    std::function<void(SimHidBackend&)> prepare;
    const char* message;
    // How many set packets the trace must show. A failed try is traced too, so a command dropped
    // after four tries counts 4, and one given up before sending counts 0.
    size_t packets;
    int code;
};

class UnreachableMouse : public KorvexctlTest, public testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachableMouse, FailsWithTheExitCodeOfTheCause) {
    context.prepareSimulator = GetParam().prepare;
    const RunResult r =
        Run(QStringLiteral("--simulate=%1 set rate 500").arg(QLatin1String(GetParam().kinds)));
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_TRUE(r.err.contains(QLatin1String(GetParam().message))) << r.err.toStdString();
    EXPECT_EQ(Trace().size(), GetParam().packets);
}

// The first three rows fail at different steps: no reply arrives, the set itself is refused, or
// the mouse answers without acknowledging. All of them use up four tries and end in kExitRefused.
// The last two are noticed before anything is sent and end in kExitNoMouse.
INSTANTIATE_TEST_SUITE_P(
    Faults, UnreachableMouse,
    testing::Values(
        UnreachableCase{"silent cable", "wired",
                        [](SimHidBackend& sim) { sim.SetFaults(ConnectionKind::Wired, {.silent = true}); },
                        "CMD_SET_POLLING_RATE dropped after 4 tries: ioctl (GFEATURE): "
                        "Connection timed out",
                        4, kExitRefused},
        UnreachableCase{"cable refuses every set", "wired",
                        [](SimHidBackend& sim) { sim.SetFaults(ConnectionKind::Wired, {.setError = EPIPE}); },
                        "CMD_SET_POLLING_RATE dropped after 4 tries: ioctl (SFEATURE): "
                        "Broken pipe",
                        4, kExitRefused},
        UnreachableCase{"mouse refuses", "wired",
                        [](SimHidBackend& sim) { sim.SetFaults(ConnectionKind::Wired, {.nak = true}); },
                        "CMD_SET_POLLING_RATE dropped after 4 tries: the mouse did not "
                        "acknowledge it",
                        4, kExitRefused},
        UnreachableCase{"unlinked receiver", "receiver", [](SimHidBackend& sim) { sim.SetLinked(false); },
                        "not linked", 0, kExitNoMouse},
        UnreachableCase{"unplugged cable", "wired",
                        [](SimHidBackend& sim) { sim.Disconnect(ConnectionKind::Wired); },
                        "no mouse connected", 0, kExitNoMouse}),
    CaseName());

TEST_F(KorvexctlTest, SilentMouseCostsFourTriesOfOneHundredTwentyMilliseconds) {
    context.prepareSimulator = [](SimHidBackend& sim) {
        sim.SetFaults(ConnectionKind::Wired, {.silent = true});
    };
    ASSERT_EQ(Run("status").code, kExitOk); // no status reply: the link is unknown, the cable is open
    // Read after the status run, so that the time this one spends on the silent mouse is not
    // counted.
    const auto start = clock.Now();
    ASSERT_EQ(Run("set rate 500").code, kExitRefused);
    // Four tries of 120 ms each make 480 ms. The comparison is exact, so any additional wait in
    // the sending path shows up here.
    EXPECT_EQ(clock.Now() - start, 480ms);
}

TEST_F(KorvexctlTest, JsonOutputParses) {
    struct JsonCase {
        const char* args;
        const char* key;
        // Typed, so the kind of value counts as well: the profile number must be a JSON number and
        // the sensor a string.
        QJsonValue value;
    };
    const JsonCase cases[] = {
        {"--json status", "sensor", QStringLiteral("0x3311")},
        {"--json status", "connection", QStringLiteral("wired")},
        {"--json profile show 2", "number", 2},
        {"--json profile list", "current", 1},
        {"--simulate=receiver,ble --json devices", "simulated", true},
    };
    for (const JsonCase& c : cases) {
        const RunResult r = Run(QLatin1String(c.args));
        ASSERT_EQ(r.code, kExitOk) << c.args << r.err.toStdString();
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << c.args;
        EXPECT_EQ(doc.object().value(QLatin1String(c.key)), c.value) << c.args;
    }
    const QJsonArray kinds =
        QJsonDocument::fromJson(Run("--simulate=receiver,ble --json devices").out.toUtf8())["kinds"]
            .toArray();
    // The list holds every kind, present or not, in the fixed order wired, ble, receiver, whatever
    // the order in the argument. The checks below rely on these positions.
    ASSERT_EQ(kinds.size(), 3);
    EXPECT_FALSE(kinds[0]["present"].toBool()); // wired
    EXPECT_TRUE(kinds[1]["present"].toBool());  // ble
    EXPECT_TRUE(kinds[2]["present"].toBool());  // receiver
}

} // namespace

namespace {

// korvexctl pair on virtual time: the request goes to the receiver alone, and the wait is that of the
// window's pairing dialog.
class KorvexctlPairTest : public KorvexctlTest {
protected:
    // Gives the raw lines, including those with '@'. Trace does not suit these tests, because the
    // pairing request is 8 bytes long and would fail its packet size check.
    QStringList TraceLines() const {
        QFile file(TracePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST_F(KorvexctlPairTest, LinkedMouseIsPairedAtTheFirstSecond) {
    const auto start = clock.Now();
    const RunResult r = Run("--simulate=receiver pair");
    EXPECT_EQ(r.code, kExitOk) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("paired\n"));
    // Success is noticed at the first check, one second after the request, and the wait ends
    // there.
    EXPECT_EQ(clock.Now() - start, 1000ms);
    // contains on a list compares whole lines, so the request must match exactly, with "receiver"
    // as its connection.
    EXPECT_TRUE(TraceLines().contains(QStringLiteral("receiver bc03000000000000")));
}

TEST_F(KorvexctlPairTest, NoAnswerFailsAfterTwentySixSecondsWithAProgressLine) {
    // The mouse is neither linked at the start nor able to become so, which leaves the wait to run
    // to its end.
    context.prepareSimulator = [](SimHidBackend& sim) {
        sim.SetLinked(false);
        sim.SetPairable(false);
    };
    context.terminal = true;
    const auto start = clock.Now();
    const RunResult r = Run("--simulate=receiver pair");
    EXPECT_EQ(r.code, kExitNoMouse);
    // The full wait is 26 seconds of virtual time, and the progress text for second 25 must have
    // been written on the way. That text begins with a carriage return, so on a terminal it
    // replaces the one before it.
    EXPECT_EQ(clock.Now() - start, 26000ms);
    EXPECT_TRUE(r.err.contains(QStringLiteral("\rpairing: waiting for the mouse 25/26 s")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("pairing failed"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(KorvexctlPairTest, CableAloneHasNoReceiverToPair) {
    const auto start = clock.Now();
    const RunResult r = Run("--simulate=wired pair");
    EXPECT_EQ(r.code, kExitNoMouse);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no receiver"))) << r.err.toStdString();
    // The missing receiver is noticed before any waiting starts, so the clock has not moved.
    EXPECT_EQ(clock.Now() - start, 0ms);
    // bc03 begins the pairing request. The '@' lines are searched as well, so the request may not
    // appear in any form.
    for (const QString& line : TraceLines())
        EXPECT_FALSE(line.contains(QStringLiteral("bc03"))) << line.toStdString();
}

TEST_F(KorvexctlPairTest, ArgumentsAreAUsageError) {
    // pair takes no words of its own, so "now" is refused as wrong usage although a receiver is
    // there.
    EXPECT_EQ(Run("--simulate=receiver pair now").code, kExitUsage);
}

} // namespace
