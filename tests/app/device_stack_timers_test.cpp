// The start-up sequence's timers the device stack runs: each id starts its own timer, and an id that
// is not the device layer's starts none.
#include "app/device_stack.h"
#include "device/transport/clock.h"
#include "sim/sim_hid_backend.h"
#include "tests/doubles/stack_doubles.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class DeviceStackTimersTest : public testing::Test, protected StackWindow {
protected:
    // The stack is shut down in the destructor's body, so before the members and the StackWindow
    // base go: the backend, the clock, the model and the timers it was given all still exist then.
    ~DeviceStackTimersTest() override { stack.Shutdown(); }

    // Members are built in the order declared, so these three come before the stack that is given
    // them.
    SteadyClock clock;
    SimHidBackend unplugged;
    StackModel model;
    DeviceStack stack{unplugged, clock,   model.writes, model.Reports(),
                      Flags(),   Hosts(), Timers(),     {DeviceIoThread::Mode::Inline, {}, {}}};
};

TEST_F(DeviceStackTimersTest, EachIdStartsItsOwnTimer) {
    const struct {
        WindowTimerId id;
        ManualTimer* started; // none: no timer
        std::chrono::milliseconds interval;
    } cases[] = {
        {WindowTimerId::kHideWindow, &windowTimer, DeviceMonitor::kWindowTimerPeriod},
        {WindowTimerId::kPresenceCheck, &presenceTimer, 1234ms},
        {WindowTimerId::kDeferredSave, nullptr, 0ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.id));
        // All five timers are cleared for each row, or a timer the row before had started would
        // count for this one.
        for (ManualTimer* timer : {&writeTimer, &presenceTimer, &batteryTimer, &windowTimer, &rescanTimer})
            timer->active = false;
        // The row without a timer passes 500 ms rather than its own 0, so it is the id and not an
        // empty interval that keeps every timer still.
        stack.StartTimer(c.id, c.started ? c.interval : 500ms);
        for (ManualTimer* timer : {&writeTimer, &presenceTimer, &batteryTimer, &windowTimer, &rescanTimer})
            EXPECT_EQ(timer->active, timer == c.started);
        if (c.started) {
            EXPECT_EQ(c.started->interval, c.interval);
        }
    }
}

} // namespace
