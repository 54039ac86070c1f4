// Ctrl+C or SIGTERM while a command changes the mouse and the files: the step under way is finished,
// what the mouse then holds is saved, and the tool ends with 130 and one line saying what was done.
// The signal comes from inside the write itself (the simulated mouse raises it when its first packet
// arrives), so it always lands in the middle of the step.
#include "korvexctl.h"

#include "device/transport/clock.h"
#include "in_process_run.h"
#include "settings/profile_file.h"
#include "settings/profile_record.h"
#include "sim/sim_hid_backend.h"
#include "tests/support/case_name.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct InterruptCase {
    const char* name;
    int signal;
    const char* said;
};

const InterruptCase kInterrupts[] = {
    {"CtrlC", SIGINT, "korvexctl: stopped by SIGINT once the step under way was done: "},
    {"Terminate", SIGTERM, "korvexctl: stopped by SIGTERM once the step under way was done: "},
};

class InterruptedWrite : public testing::TestWithParam<InterruptCase> {
protected:
    QTemporaryDir dir;
    VirtualClock clock;
    KorvexctlContext context{&clock, dir.filePath("window.lock"), {}, nullptr, false};
};

TEST_P(InterruptedWrite, FinishesTheStepSavesAndEndsWith130) {
    const int signal = GetParam().signal;
    int raised = 0;
    context.prepareSimulator = [signal, &raised](SimHidBackend& sim) {
        sim.SetTraceSink([signal, &raised](const std::string&) {
            if (raised++ == 0)
                ::raise(signal);
        });
    };
    const QString data = dir.filePath("data");
    const InProcessRun run = RunInProcess({"--simulate", "--data-dir", data, "set", "rate", "250"}, context);
    ASSERT_EQ(raised, 1) << "the signal came during the write";
    EXPECT_EQ(run.code, kExitInterrupted) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("profile 1 saved; 1 packet sent, all acknowledged"))
        << run.out.toStdString();
    EXPECT_EQ(run.err.count(GetParam().said), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("profile 1 saved"))
        << "the line says what was done: " << run.err.toStdString();
    ProfileRecord saved;
    ASSERT_TRUE(ReadProfileFile(data + "/config/default0.psf", saved));
    EXPECT_EQ(saved.m_pollingRate.value[0], 1) << "250 Hz is in the file";
}

TEST(InterruptedWriteLeavesNoGuard, AReadingCommandAfterwardsIsNotHeld) {
    // The guard ends with its command: the handlers before it are back.
    QTemporaryDir dir;
    VirtualClock clock;
    KorvexctlContext context{&clock, dir.filePath("window.lock"), {}, nullptr, false};
    ASSERT_EQ(
        RunInProcess({"--simulate", "--data-dir", dir.filePath("data"), "set", "rate", "500"}, context).code,
        kExitOk);
    struct sigaction now {};
    ASSERT_EQ(sigaction(SIGINT, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedWrite, testing::ValuesIn(kInterrupts), CaseName{});

} // namespace
