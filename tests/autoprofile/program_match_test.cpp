// Which processes of a /proc-like tree run a program a profile names.
#include "autoprofile/process_scan.h"
#include "autoprofile/program_match.h"
#include "settings/profile_record.h"
#include "settings/settings_store.h"
#include "tests/doubles/fake_proc_tree.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct MatchCase {
    const char* name;
    // The text as a user would put it in a profile: a bare name, a partial path, or a full Unix or
    // Windows path.
    const char* entry;
    // In order: pid, executable, arguments, command name and start time. An empty executable
    // stands for one that cannot be read.
    FakeProcTree::Process process;
    bool matches;
};

// Native programs are judged by their executable, with case and folder boundaries respected:
// "game" fits /opt/game/bin/game but not /opt/bin/mygame. Windows paths among the arguments count
// only if the process is a Wine loader, and they ignore case. Without a readable executable the
// command name stands in, cut to 15 characters: "a-very-long-game-name" is then compared as
// "a-very-long-gam", and the loader shows as "wine64-preloade".
const MatchCase kMatchCases[] = {
    {"native full path",
     "/opt/game/bin/game",
     {100, "/opt/game/bin/game", {"/opt/game/bin/game"}, "game", 5},
     true},
    {"native name", "game", {100, "/opt/game/bin/game", {"./game", "--fast"}, "game", 5}, true},
    {"name matches at a folder boundary only",
     "game",
     {100, "/opt/bin/mygame", {"mygame"}, "mygame", 5},
     false},
    {"partial path", "bin/game", {100, "/opt/game/bin/game", {"game"}, "game", 5}, true},
    {"native name is case sensitive", "Game", {100, "/opt/game/bin/game", {"game"}, "game", 5}, false},
    {"deleted executable still matches", "game", {100, "/opt/bin/game (deleted)", {"game"}, "game", 5}, true},
    {"proton windows path among the arguments",
     "Cyberpunk2077.exe",
     {100,
      "/home/u/.steam/proton/files/bin/wine64-preloader",
      {"C:\\Games\\Cyberpunk\\bin\\x64\\Cyberpunk2077.exe", "-skipStartScreen"},
      "Cyberpunk2077.e",
      5},
     true},
    {"exe names ignore case",
     "cyberpunk2077.EXE",
     {100, "/usr/bin/wine64-preloader", {"C:\\Games\\CYBERPUNK2077.exe"}, "CYBERPUNK2077.e", 5},
     true},
    {"windows path entry matches the wine drive path",
     "C:\\Games\\game.exe",
     {100, "/usr/bin/wine64-preloader", {"c:\\games\\GAME.EXE"}, "GAME.EXE", 5},
     true},
    {"unix entry matches the Z drive",
     "/home/u/games/game.exe",
     {100, "/usr/bin/wine-preloader", {"Z:\\home\\u\\games\\game.exe"}, "game.exe", 5},
     true},
    {"windows path later among the arguments",
     "game.exe",
     {100, "/usr/bin/wine64-preloader", {"wine", "--flag", "D:\\Other\\game.exe", "-windowed"}, "wine", 5},
     true},
    {"unix paths among the arguments do not count",
     "game",
     {100, "/usr/bin/vim", {"vim", "/opt/bin/game"}, "vim", 5},
     false},
    {"stray windows path given to a script",
     "my game.exe",
     {100, "/usr/bin/python3", {"python3", "convert.py", "C:\\Games\\my game.exe"}, "python3", 5},
     false},
    {"stray windows path given to an editor",
     "C:\\Games\\game.exe",
     {100, "/usr/bin/vim", {"vim", "c:\\games\\game.exe"}, "vim", 5},
     false},
    {"a program merely named like a loader does not count",
     "game.exe",
     {100, "/opt/bin/wine64-preloader.sh", {"C:\\Games\\game.exe"}, "wine64-preload", 5},
     false},
    {"wine loader in any folder",
     "game.exe",
     {100, "/opt/wine-staging/bin/wine", {"wine", "C:\\Games\\game.exe"}, "wine", 5},
     true},
    {"wine-preloader",
     "game.exe",
     {100, "/usr/lib/wine/wine-preloader", {"C:\\Games\\game.exe"}, "game.exe", 5},
     true},
    {"unreadable executable: a loader's command name still counts",
     "game.exe",
     {100, "", {"D:\\game.exe"}, "wine64-preloade", 5},
     true},
    {"unreadable executable: another command name does not",
     "game.exe",
     {100, "", {"D:\\game.exe"}, "python3", 5},
     false},
    {"command name stands in for a missing executable",
     "a-very-long-game-name",
     {100, "", {}, "a-very-long-gam", 5},
     true},
    {"command name is not used when the executable is known",
     "sleep",
     {100, "/usr/bin/other", {"other"}, "sleep", 5},
     false},
};

class ProgramMatchTest : public ::testing::TestWithParam<MatchCase> {};

// Runs each case through the real scan of a fake tree, so reading the process files is tested
// together with the matching.
TEST_P(ProgramMatchTest, ScanSeesTheProgram) {
    const MatchCase& c = GetParam();
    FakeProcTree tree;
    ASSERT_TRUE(tree.Valid());
    ASSERT_TRUE(tree.Add(c.process));
    // A process of no interest beside it.
    ASSERT_TRUE(tree.Add({7, "/usr/bin/bash", {"bash"}, "bash", 1}));
    const ProgramMatcher matcher({{3, QString::fromUtf8(c.entry)}});
    const std::vector<ProgramSighting> seen = ScanPrograms(tree.Root(), ::getuid(), matcher);
    // The second process fits no entry either, so a case without a match must give an empty list.
    if (!c.matches) {
        EXPECT_TRUE(seen.empty());
        return;
    }
    ASSERT_EQ(seen.size(), 1u);
    // The number 3 was given to the matcher above and has to come back unchanged with the
    // sighting.
    EXPECT_EQ(seen[0].profile, 3);
    EXPECT_EQ(seen[0].pid, c.process.pid);
    EXPECT_EQ(seen[0].startTicks, c.process.startTicks);
    // The sighting carries the entry as the user wrote it, not the path of the process: "bin/game"
    // stays "bin/game".
    EXPECT_EQ(seen[0].program, QString::fromUtf8(c.entry));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramMatchTest, ::testing::ValuesIn(kMatchCases), CaseName());

TEST(ProcessScan, OtherUsersProcessesAreIgnored) {
    FakeProcTree tree;
    ASSERT_TRUE(tree.Add({100, "/opt/bin/game", {"game"}, "game", 5}));
    const ProgramMatcher matcher({{0, QStringLiteral("game")}});
    // The same tree seen with the right user id first, which shows that the empty result below
    // comes from the id alone.
    EXPECT_EQ(ScanPrograms(tree.Root(), ::getuid(), matcher).size(), 1u);
    EXPECT_TRUE(ScanPrograms(tree.Root(), ::getuid() + 1, matcher).empty());
}

// One process gives one sighting, even when several profiles name it: of the entries 2 and 4 the
// earlier one is reported.
TEST(ProcessScan, FirstProfileNamingTheProgramWins) {
    FakeProcTree tree;
    ASSERT_TRUE(tree.Add({100, "/opt/bin/game", {"game"}, "game", 5}));
    const ProgramMatcher matcher(
        {{1, QStringLiteral("other")}, {2, QStringLiteral("game")}, {4, QStringLiteral("game")}});
    const std::vector<ProgramSighting> seen = ScanPrograms(tree.Root(), ::getuid(), matcher);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].profile, 2);
}

// A scanner that looks again reads only what can have changed; what it reports must not go stale.
class ProcessScannerTest : public ::testing::Test {
protected:
    // The scanner is a member and keeps what it read between calls, so the number of looks in a
    // test is part of what it checks.
    std::vector<ProgramSighting> Look() { return scanner.Scan(matcher); }
    // Looks until something is seen, at most once per full read period.
    std::vector<ProgramSighting> LookUntilSeen() {
        // Returns an empty list if the whole period passes without a sighting; callers then fail
        // on the size.
        std::vector<ProgramSighting> seen;
        for (unsigned look = 0; seen.empty() && look < ProcessScanner::kFullReadEvery; ++look)
            seen = Look();
        return seen;
    }

    // Declared before the scanner, which takes its root from it. Members are built in this order.
    FakeProcTree tree;
    ProgramMatcher matcher{{{2, QStringLiteral("game")}, {3, QStringLiteral("C:\\Games\\game.exe")}}};
    ProcessScanner scanner{tree.Root(), uint32_t(::getuid())};
};

// Uses a single Look after the change, not LookUntilSeen. A changed executable must be noticed at
// once, and waiting for a periodic full read would hide it if it were not.
TEST_F(ProcessScannerTest, ExecOfAnotherProgramIsSeenAtTheNextLook) {
    // A pid whose second look is not one of its periodic full reads.
    const int pid = int(ProcessScanner::kFullReadEvery) * 20;
    ASSERT_TRUE(tree.Add({pid, "/usr/bin/bash", {"bash", "start.sh"}, "bash", 5}));
    EXPECT_TRUE(Look().empty());
    // "exec ./game" at the end of the script: same pid, same start time, another executable.
    ASSERT_TRUE(tree.Remove(pid));
    ASSERT_TRUE(tree.Add({pid, "/opt/bin/game", {"./game"}, "game", 5}));
    const std::vector<ProgramSighting> seen = Look();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].profile, 2);
}

// Pid, start time and executable all stay the same and only the arguments differ. That may go
// unnoticed for some looks, so the test allows the full read period but no more.
TEST_F(ProcessScannerTest, NewArgumentsOfTheSameLoaderAreSeenWithinTheFullReadPeriod) {
    // A Wine process seen between its fork and its exec still shows its parent's command line.
    ASSERT_TRUE(
        tree.Add({100, "/usr/lib/wine/wine64-preloader", {"C:\\Games\\launcher.exe"}, "launcher", 5}));
    // This look is needed: it makes the scanner remember the launcher's arguments, which would
    // otherwise be read for the first time later.
    EXPECT_TRUE(Look().empty());
    ASSERT_TRUE(tree.Remove(100));
    ASSERT_TRUE(tree.Add({100, "/usr/lib/wine/wine64-preloader", {"C:\\Games\\game.exe"}, "game.exe", 5}));
    const std::vector<ProgramSighting> seen = LookUntilSeen();
    ASSERT_EQ(seen.size(), 1u) << "not seen within " << ProcessScanner::kFullReadEvery << " looks";
    EXPECT_EQ(seen[0].profile, 3);
}

TEST_F(ProcessScannerTest, ExecInAnOldProcessIsSeenWithinTheFullReadPeriod) {
    ASSERT_TRUE(tree.Add({100, "/usr/bin/bash", {"bash"}, "bash", 5}));
    // Uses up the looks during which a process counts as young, so that the change below meets one
    // the scanner already treats as old.
    for (unsigned look = 0; look < ProcessScanner::kYoungLooks; ++look)
        ASSERT_TRUE(Look().empty());
    // "exec game" typed into a shell that has run for a while.
    ASSERT_TRUE(tree.Remove(100));
    ASSERT_TRUE(tree.Add({100, "/opt/bin/game", {"game"}, "game", 5}));
    // A delay is allowed here, unlike for the freshly seen process in the first of these tests.
    const std::vector<ProgramSighting> seen = LookUntilSeen();
    ASSERT_EQ(seen.size(), 1u) << "not seen within " << ProcessScanner::kFullReadEvery << " looks";
    EXPECT_EQ(seen[0].profile, 2);
}

// An ended process must vanish at the next look, and what was remembered for its pid must not be
// given to the new process. A stale start time of 5 instead of 900 would spoil the choice of the
// program started last.
TEST_F(ProcessScannerTest, EndedProcessGoesAndAReusedPidIsReadAnew) {
    ASSERT_TRUE(tree.Add({100, "/opt/bin/game", {"game"}, "game", 5}));
    ASSERT_EQ(Look().size(), 1u);
    ASSERT_TRUE(tree.Remove(100));
    EXPECT_TRUE(Look().empty());
    // The pid comes back for another start of the game: its own start time counts.
    ASSERT_TRUE(tree.Add({100, "/opt/bin/game", {"game"}, "game", 900}));
    const std::vector<ProgramSighting> seen = Look();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].startTicks, 900u);
}

TEST_F(ProcessScannerTest, ChangedEntriesApplyToProcessesAlreadyRead) {
    ASSERT_TRUE(tree.Add({100, "/opt/bin/other", {"other"}, "other", 5}));
    ASSERT_TRUE(tree.Add({101, "/usr/lib/wine/wine64", {"C:\\Apps\\tool.exe"}, "tool.exe", 6}));
    // Both processes are read and remembered here without a match, so the next look has to judge
    // them again although neither has changed.
    EXPECT_TRUE(Look().empty());
    // The user names both programs while they run.
    const std::vector<ProgramSighting> seen =
        scanner.Scan(ProgramMatcher({{0, QStringLiteral("other")}, {1, QStringLiteral("TOOL.EXE")}}));
    ASSERT_EQ(seen.size(), 2u);
    // The order of the sightings is left open: profiles 0 and 1 add up to 1 either way.
    EXPECT_EQ(seen[0].profile + seen[1].profile, 1);
}

// A command name may itself contain spaces and parentheses, so it runs from the first "(" to the
// last ")" of the line. Fields are counted after that; the start time is the 22nd field of the
// line, here 987654.
TEST(ProcessScan, StatLineWithParenthesesInTheName) {
    std::string_view comm;
    uint64_t ticks = 0;
    ASSERT_TRUE(ParseStatLine("42 (a) b (c)) S 1 1 1 0 -1 4194304 100 0 0 0 1 2 0 0 20 0 1 0 987654 1000 2\n",
                              comm, ticks));
    EXPECT_EQ(comm, "a) b (c)");
    EXPECT_EQ(ticks, 987654u);
    // This line ends long before the start time, and the next has no parentheses at all. Both must
    // be refused, not read as zero.
    EXPECT_FALSE(ParseStatLine("42 (short) S 1 1", comm, ticks));
    EXPECT_FALSE(ParseStatLine("no name here", comm, ticks));
}

// Three options are set but two entries come out: the text is trimmed, so "  first  " becomes
// "first", and the one of blanks alone is dropped. Entries follow the order of the profiles, not
// the order in which they were set here.
TEST(ProgramEntries, AllThreeOptionsOfEveryProfileHiddenOrNot) {
    SettingsModel settings;
    settings.profiles[0].SetOptionText(kOptGameFile0, QStringLiteral("  first  "));
    settings.profiles[4].SetOptionText(kOptGameFile2, QStringLiteral("C:\\g\\last.exe"));
    settings.profiles[2].SetOptionText(kOptGameFile1, QStringLiteral("   "));
    const std::vector<ProgramEntry> entries = ProgramEntriesOf(settings);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].profile, 0);
    EXPECT_EQ(entries[0].text, QStringLiteral("first"));
    EXPECT_EQ(entries[1].profile, 4);
    EXPECT_EQ(entries[1].text, QStringLiteral("C:\\g\\last.exe"));
}

} // namespace
