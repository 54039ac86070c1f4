/*
 * Runs timers on a real Qt event loop to check that a one-shot fires once, that a repeating one
 * goes on until stopped, and that a callback may stop or restart its own timer. A test arms the
 * timer, then spins the loop until its condition holds or 5 seconds have passed.
 */
#include "timing/qt_timer.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Runs the event loop until done() holds; a guard ends a run that would never finish.
template <class Done> bool RunUntil(Done done) {
    QEventLoop loop;
    QtTimer poll, guard;
    bool timedOut = false;
    poll.StartRepeating(0ms, [&] {
        if (done())
            loop.quit();
    });
    guard.StartOnce(5s, [&] {
        timedOut = true;
        loop.quit();
    });
    loop.exec();
    return !timedOut;
}

class QtTimerTest : public ::testing::Test {
protected:
    char name[14] = "qt_timer_test";
    char* argv[2] = {name, nullptr};
    int argc = 1;
    // Keeps a reference to argc, so argc and argv are declared before it and the timer after it.
    QCoreApplication app{argc, argv};
    QtTimer timer;
};

TEST_F(QtTimerTest, OneShotFiresOnceAndIsStoppedWhenItsFunctionRuns) {
    int fired = 0;
    bool activeWhenFired = true;
    timer.StartOnce(1ms, [&] {
        ++fired;
        // Read inside the callback, where a one-shot must already count as stopped.
        activeWhenFired = timer.IsActive();
    });
    EXPECT_TRUE(timer.IsActive());
    ASSERT_TRUE(RunUntil([&] { return fired > 0; }));
    EXPECT_FALSE(activeWhenFired);
    EXPECT_FALSE(timer.IsActive());

    // Later turns of the event loop do not fire it again.
    QtTimer later;
    bool laterFired = false;
    later.StartOnce(5ms, [&] { laterFired = true; });
    ASSERT_TRUE(RunUntil([&] { return laterFired; }));
    EXPECT_EQ(fired, 1);
}

TEST_F(QtTimerTest, RepeatingFiresUntilStopped) {
    int fired = 0;
    timer.StartRepeating(1ms, [&] {
        // Stopping from within the third call keeps the count at 3.
        if (++fired == 3)
            timer.Stop();
    });
    ASSERT_TRUE(RunUntil([&] { return fired >= 3; }));
    EXPECT_FALSE(timer.IsActive());
    EXPECT_EQ(fired, 3);
}

TEST_F(QtTimerTest, ItsFunctionMayRestartItWithAnother) {
    int second = 0;
    timer.StartOnce(1ms, [&] { timer.StartRepeating(1ms, [&] { ++second; }); });
    ASSERT_TRUE(RunUntil([&] { return second >= 2; }));
    EXPECT_TRUE(timer.IsActive()) << "restarted as a repeating timer";
}

} // namespace
