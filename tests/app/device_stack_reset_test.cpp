// The factory reset the device stack makes: over its own link and writer, telling and refreshing
// through the stack's hosts or through the notices and saving the caller gives.
#include "app/device_stack.h"
#include "device/transport/clock.h"
#include "sim/sim_hid_backend.h"
#include "tests/doubles/stack_doubles.h"

#include <gtest/gtest.h>

namespace {

class DeviceStackResetTest : public testing::Test, protected StackWindow {
protected:
    ~DeviceStackResetTest() override { stack.Shutdown(); }

    SteadyClock clock;
    SimHidBackend unplugged; // no mouse: the reset button is told that none can be reached
    StackModel model;
    DeviceStack stack{unplugged, clock,   model.writes, model.Reports(),
                      Flags(),   Hosts(), Timers(),     {DeviceIoThread::Mode::Inline, {}, {}}};
};

TEST_F(DeviceStackResetTest, TheResetButtonTellsTheStacksOwnNotices) {
    EXPECT_FALSE(stack.MakeFactoryReset().FromResetButton());
    EXPECT_EQ(window.attentions.size(), 1u);
    EXPECT_EQ(window.confirmations, 0) << "nothing to ask without a mouse";
}

TEST_F(DeviceStackResetTest, ACallersHostsReplaceTheStacks) {
    RecordingWindow caller;
    RecordingSaving callerSaving;
    EXPECT_FALSE(stack.MakeFactoryReset(caller, callerSaving).FromResetButton());
    EXPECT_EQ(caller.attentions.size(), 1u);
    EXPECT_TRUE(window.attentions.empty());
}

} // namespace
