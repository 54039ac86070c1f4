#pragma once

#include "device/write/device_writer.h"
#include "device_stack_fixture.h"
#include "macros/function_codes.h"
#include "macros/macro_library.h"
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "settings/text_table.h"
#include "sim/sim_hid_backend.h"
#include "sim_link_fixture.h"

#include <vector>

inline constexpr uint16_t kTestSensor = 0x3311; // register code = step index

// Five default profiles for the test sensor, with numbered texts and a macro library to fill.
struct TestModel : StackModel {
    TestModel() {
        for (int i = 0; i < TextTable::kSize; ++i)
            texts.SetText(i, QStringLiteral("T%1").arg(i));
        DefaultProfilesFor(kTestSensor);
    }
    ProfileRecord& CurrentProfile() { return writes.CurrentProfile(); }

    // A library macro of `actions` key presses and releases with a 10 ms delay after each.
    int32_t AddMacro(const QString& name, int deviceActions) {
        MacroLocation where;
        library.AddMacro(MacroLocation::None(), name, &where);
        MacroRecord& macro = *library.Locate(where)->macro;
        for (int i = 0; i < deviceActions; ++i) {
            macro.Insert(macro.actionCount,
                         MacroAction::Key(static_cast<uint8_t>(0x41 + i % 26), i % 2 == 1));
            macro.Insert(macro.actionCount, MacroAction::Delay(10));
        }
        macro.deviceActionCount = static_cast<uint8_t>(deviceActions);
        return macro.macroKeyIndex;
    }
    // Gives the current profile's button the library macro (as the macro dialog does).
    void AssignMacro(int button, int32_t macroKeyIndex) {
        ButtonAssignment& b = *CurrentProfile().Button(button);
        b.functionCode = {FN_MACRO, 0, 0};
        b.macroKeyIndex = macroKeyIndex;
        b.macro.CopyIntoButton(library.FindMacroByKeyIndex(macroKeyIndex)->macro.get());
    }

    TextTable& texts = state.texts;
    MacroLibrary& library = state.macros;
    int& index = state.settings.currentProfile;
    bool& macrosChanged = writes.MacrosChanged();
};

// The write pass of the device stack on the simulated mouse, all on the test thread and virtual time.
// Nothing is scanned: a test plugs the kinds it needs and opens their command channels itself.
class WriteFixture : public DeviceStackFixture<SimHidBackend, VirtualClock, TestModel> {
protected:
    WriteFixture() {
        active = true;
        linked = true;
    }

    // Connects the kind and opens its command channel.
    void Plug(ConnectionKind kind) {
        sim.Connect(kind);
        OpenChannel(kind);
    }
    ProfileRecord& Profile() { return model.CurrentProfile(); }
    // Fires the write timer and returns the commands that went on the wire.
    std::vector<uint8_t> FireAndTrace() {
        sim.ClearTrace();
        writeTimer.Fire();
        return WireCommands();
    }
    std::vector<uint8_t> PassTrace() {
        sim.ClearTrace();
        writer.WritePass();
        return WireCommands();
    }

    SimHidBackend& sim = peer;
};
