// The simulated mouse driven through a FIFO while a program runs (--sim-control).
#include "backend/sim_control.h"
#include "sim/sim_hid_backend.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class SimControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim.Connect(ConnectionKind::Wired);
        sim.Connect(ConnectionKind::Receiver);
        ASSERT_EQ(::mkfifo(Fifo().constData(), 0600), 0);
    }
    QByteArray Fifo() const { return dir.filePath("control").toLocal8Bit(); }

    // Writes the text as one writer does, then closes the FIFO's write end again.
    void Write(const std::string& text) {
        const int fd = ::open(Fifo().constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text.data(), text.size()), ssize_t(text.size()));
        ::close(fd);
    }
    // Waits (a few seconds at most) for the reading thread to have done what is asked.
    bool Until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    std::vector<std::string> Problems() {
        std::lock_guard lock(mutex);
        return problems;
    }

    QTemporaryDir dir;
    SimHidBackend sim;
    SimControl control;
    std::mutex mutex;
    std::vector<std::string> problems;
    SimControl::Report report = [this](const std::string& problem) {
        std::lock_guard lock(mutex);
        problems.push_back(problem);
    };
};

// Lines from writers that come and go, in pieces or several at once; an unknown one is reported and
// the next still runs.
TEST_F(SimControlTest, EveryLineOfEveryWriterIsRun) {
    ASSERT_EQ(control.Start(dir.filePath("control"), sim, report), QString());
    Write("battery 12\n");
    ASSERT_TRUE(Until([&] { return sim.State().battery == 12; }));
    Write("link 0\nfly\ncharg");
    Write("ing 1\nunplug wired\n");
    ASSERT_TRUE(Until([&] { return !sim.IsConnected(ConnectionKind::Wired); }));
    EXPECT_FALSE(sim.State().linkedToReceiver);
    EXPECT_EQ(sim.State().chargeState, 1);
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("'fly'"), std::string::npos) << Problems()[0];
    control.Stop();
}

TEST_F(SimControlTest, AnOverlongLineIsSkippedWhole) {
    ASSERT_EQ(control.Start(dir.filePath("control"), sim, report), QString());
    Write("battery 3" + std::string(1000, ' ') + "0\nbattery 40\n");
    ASSERT_TRUE(Until([&] { return sim.State().battery == 40; }));
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("longer than"), std::string::npos) << Problems()[0];
}

TEST_F(SimControlTest, OnlyAFifoIsTaken) {
    const QString file = dir.filePath("plain");
    ASSERT_EQ(::close(::open(file.toLocal8Bit().constData(), O_CREAT | O_WRONLY, 0600)), 0);
    EXPECT_TRUE(control.Start(file, sim, report).contains("is not a FIFO"));
    EXPECT_TRUE(control.Start(dir.filePath("missing"), sim, report).contains("cannot open"));
}

// Stopping ends the thread at once, with no writer and while one keeps the FIFO open.
TEST_F(SimControlTest, StopEndsTheReaderWithAWriterStillThere) {
    ASSERT_EQ(control.Start(dir.filePath("control"), sim, report), QString());
    const int writer = ::open(Fifo().constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    control.Stop();
    ::close(writer);
    EXPECT_TRUE(Problems().empty());
}

} // namespace
