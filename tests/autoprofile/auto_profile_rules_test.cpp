// The automatic profile switch over a fake /proc tree: programs start and end, the user chooses.
#include "autoprofile/auto_profile_watcher.h"
#include "autoprofile/process_scan.h"
#include "autoprofile/program_match.h"
#include "tests/doubles/fake_proc_tree.h"
#include "tests/doubles/manual_timer.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

namespace {

// One event before a look at the programs, and the profile current after it.
struct Step {
    // Look adds no event of its own: it repeats the scan over an unchanged tree, to show that the
    // result of the step before holds.
    enum Kind { Start, End, Choose, Look } kind;
    // Start: pid, program path, start time. End: pid. Choose: the user's profile.
    int number = 0;
    // Null for every kind but Start, so only the Start branch may read it.
    const char* program = nullptr;
    // Decides between programs running together: the higher value wins, so 60 beats 50 whatever
    // the order in which they were added.
    uint64_t startTicks = 0;
    // Compared after the scan that follows the event, not straight after the event.
    int expected = 0;
};

struct SwitchCase {
    const char* name;
    std::vector<Step> steps;
    // The tree's processes belong to another user.
    bool otherUser = false;
};

Step StartOf(int pid, const char* program, uint64_t ticks, int expected) {
    return {Step::Start, pid, program, ticks, expected};
}
Step EndOf(int pid, int expected) {
    return {Step::End, pid, nullptr, 0, expected};
}
// The chosen profile is also the expected one: the scan right after a choice must leave it alone,
// even while a named program runs.
Step Choose(int profile) {
    return {Step::Choose, profile, nullptr, 0, profile};
}
Step Look(int expected) {
    return {Step::Look, 0, nullptr, 0, expected};
}

// Profile 1 names a native game, 2 a Windows game run through Proton, 4 (hidden in the default list)
// a tool. The user starts on profile 0.
const std::map<int, QString> kEntries{{1, QStringLiteral("/opt/native/game")},
                                      {2, QStringLiteral("Witcher3.exe")},
                                      {4, QStringLiteral("tool")}};

// Each row starts with a fresh tree and watcher, and its steps build on one another. In "the one
// started last wins", ticks 60 beat 50 and give profile 2; when process 200 ends, process 100
// still runs, so profile 1 follows, and only after that ends does the user's 0 return. The rows
// also spell Witcher3.exe in two ways, so the match must ignore case.
const SwitchCase kSwitchCases[] = {
    {"native program starts and ends",
     {Look(0), StartOf(100, "/opt/native/game", 50, 1), Look(1), EndOf(100, 0)}},
    {"proton game with a windows path",
     {StartOf(200, "C:\\GOG\\Witcher3\\bin\\witcher3.exe", 50, 2), EndOf(200, 0)}},
    {"program running when the watch starts", {StartOf(100, "/opt/native/game", 50, 1)}},
    {"the one started last wins",
     {StartOf(100, "/opt/native/game", 50, 1), StartOf(200, "C:\\g\\Witcher3.exe", 60, 2), EndOf(200, 1),
      EndOf(100, 0)}},
    {"an older program starting later in the scan does not win",
     {StartOf(200, "C:\\g\\Witcher3.exe", 60, 2), StartOf(100, "/opt/native/game", 50, 2), EndOf(200, 1)}},
    {"the user's choice comes back", {Choose(3), StartOf(100, "/opt/native/game", 50, 1), EndOf(100, 3)}},
    {"a choice while a program runs stays until it ends",
     {StartOf(100, "/opt/native/game", 50, 1), Choose(3), Look(3), Look(3), EndOf(100, 3)}},
    {"a choice while a program runs stays until another starts",
     {StartOf(100, "/opt/native/game", 50, 1), Choose(0), Look(0), StartOf(200, "C:\\g\\witcher3.exe", 70, 2),
      EndOf(200, 1), EndOf(100, 0)}},
    {"hidden profiles take part", {StartOf(300, "/usr/local/bin/tool", 50, 4), EndOf(300, 0)}},
    {"programs nobody named change nothing", {StartOf(400, "/usr/bin/make", 50, 0), Choose(3), Look(3)}},
    {"other users' processes are ignored", {StartOf(100, "/opt/native/game", 50, 0), Look(0)}, true},
};

class AutoProfileSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

// Plays the steps against a real matcher, scanner and watcher; just the process tree and the timer
// are doubles. Each step changes the tree or the current profile, fires the timer once by hand and
// compares the profile.
TEST_P(AutoProfileSwitchTest, ProfileFollowsThePrograms) {
    const SwitchCase& c = GetParam();
    FakeProcTree tree;
    ASSERT_TRUE(tree.Valid());
    ASSERT_TRUE(tree.Add({1, "/usr/lib/systemd/systemd", {"/sbin/init"}, "systemd", 1}));
    std::vector<ProgramEntry> entries;
    for (const auto& [profile, text] : kEntries)
        entries.push_back({profile, text});
    const ProgramMatcher matcher(entries);
    // One above the test's own user id makes the scan look for a user who owns none of the tree's
    // processes.
    const uint32_t uid = c.otherUser ? ::getuid() + 1 : ::getuid();

    // Shared by the watcher, which reads and sets it through its callbacks, and by the Choose
    // steps.
    int current = 0;
    ManualTimer timer;
    // Declared after the tree, matcher, timer and profile that its callbacks and reference use, so
    // it is destroyed before them.
    AutoProfileWatcher watcher(timer, {[&] { return ScanPrograms(tree.Root(), uid, matcher); },
                                       [&] { return current; },
                                       [&](const AutoSwitch& change) { current = change.profile; }});
    // Must come before the steps: the watcher takes the profile current now, 0, as the user's
    // choice to return to.
    watcher.SetEnabled(true);
    EXPECT_EQ(timer.interval, std::chrono::milliseconds(2000));
    EXPECT_EQ(timer.repeat, Timer::Repeat::Every);

    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        switch (step.kind) {
        case Step::Start: {
            // Wine shows the Windows path as the first argument; a native program its own path.
            const QByteArray program(step.program);
            const bool windows = IsWindowsPath(std::string_view(step.program));
            // A Windows program runs under the loader's path, so its entry can match only through
            // the first argument.
            const QByteArray exe = windows ? "/usr/lib/wine/wine64-preloader" : program;
            // The short name is cut to 15 bytes, the most Linux keeps for a process name:
            // "/opt/native/game" has 16 and becomes "opt/native/game".
            ASSERT_TRUE(tree.Add({step.number, exe, {program}, program.right(15), step.startTicks}));
            break;
        }
        case Step::End:
            ASSERT_TRUE(tree.Remove(step.number));
            break;
        case Step::Choose:
            // Written without telling the watcher, which has to notice the choice by itself at the
            // next scan.
            current = step.number;
            break;
        case Step::Look:
            break;
        }
        // Also asserts that the timer is still running after the step before.
        ASSERT_TRUE(timer.Fire());
        EXPECT_EQ(current, step.expected) << "after step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoProfileSwitchTest, ::testing::ValuesIn(kSwitchCases), CaseName());

TEST(AutoProfileWatcher, LooksAtOnceWhenEnabledAndStopsWhenDisabled) {
    ManualTimer timer;
    int scans = 0;
    int current = 0;
    // The first value is the profile to switch to, here 2.
    std::vector<ProgramSighting> running{{2, 10, 5, QStringLiteral("game")}};
    AutoProfileWatcher watcher(timer,
                               {[&] {
                                    ++scans;
                                    return running;
                                },
                                [&] { return current; }, [&](const AutoSwitch& s) { current = s.profile; }});
    EXPECT_FALSE(timer.IsActive());
    watcher.SetEnabled(true);
    // The timer has not been fired, so this scan came from SetEnabled itself.
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(current, 2);
    watcher.SetEnabled(false);
    EXPECT_FALSE(timer.IsActive());
    // A direct request must not scan either while the watcher is disabled.
    watcher.ScanNow();
    EXPECT_EQ(scans, 1);
    // Turned on again it starts afresh: the profile current now is the user's choice.
    current = 3;
    // With nothing running, a remembered choice of 0 from the first round would switch the profile
    // back to 0; staying on 3 shows it was dropped.
    running.clear();
    watcher.SetEnabled(true);
    EXPECT_EQ(current, 3);
}

TEST(AutoProfileWatcher, RestsWhileNoProfileNamesAProgram) {
    ManualTimer timer;
    int scans = 0;
    int current = 1;
    // Answers the watcher's optional fourth callback, which tells whether any profile names a
    // program. The tests above leave it out, and there the timer runs regardless.
    bool named = false;
    std::vector<ProgramSighting> running;
    AutoProfileWatcher watcher(timer,
                               {[&] {
                                    ++scans;
                                    return running;
                                },
                                [&] { return current; }, [&](const AutoSwitch& s) { current = s.profile; },
                                [&] { return named; }});
    watcher.SetEnabled(true);
    EXPECT_EQ(scans, 1) << "one look at once";
    EXPECT_FALSE(timer.IsActive()) << "nothing named: no look every two seconds";
    watcher.ProgramsChanged();
    EXPECT_FALSE(timer.IsActive());

    // A program named and started: looked for from the change on.
    named = true;
    running = {{3, 10, 5, QStringLiteral("game")}};
    // Starts the timer again; the switch to 3 is checked only after the next firing.
    watcher.ProgramsChanged();
    ASSERT_TRUE(timer.IsActive());
    EXPECT_EQ(timer.interval, AutoProfileWatcher::kInterval);
    ASSERT_TRUE(timer.Fire());
    EXPECT_EQ(current, 3);

    // The name removed while its program runs: the last look switches back, then the watcher rests.
    named = false;
    running.clear();
    // ProgramsChanged is not called this time: the timer still runs, and this firing does the last
    // scan before it stops.
    ASSERT_TRUE(timer.Fire());
    // Profile 1 was current when the watcher was enabled, so it is the one to return to.
    EXPECT_EQ(current, 1);
    EXPECT_FALSE(timer.IsActive());
    const int scansAtRest = scans;
    watcher.SetEnabled(false);
    watcher.ProgramsChanged();
    EXPECT_FALSE(timer.IsActive()) << "switched off, it stays off";
    EXPECT_EQ(scans, scansAtRest);
}

// Tests the decision alone, without timer or scan: Update gets the sightings and the current
// profile and returns a switch only when one is due.
TEST(AutoProfileRules, SwitchNamesTheProgramOrTheReturn) {
    AutoProfileRules rules;
    // Nothing runs, so no switch is due, but the call lets the rules learn that the user is on
    // profile 1.
    EXPECT_FALSE(rules.Update({}, 1));
    const std::optional<AutoSwitch> to = rules.Update({{3, 10, 5, QStringLiteral("game.exe")}}, 1);
    ASSERT_TRUE(to);
    EXPECT_EQ(to->profile, 3);
    EXPECT_EQ(to->program, QStringLiteral("game.exe"));
    // Passes 3 as current, as if the caller had carried out the switch. Another value would stand
    // for a choice by the user.
    const std::optional<AutoSwitch> back = rules.Update({}, 3);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->profile, 1);
    EXPECT_TRUE(back->program.isEmpty());
}

} // namespace
