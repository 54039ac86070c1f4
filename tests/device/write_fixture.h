#pragma once

#include "device/transport/device_io_thread.h"
#include "device/write/device_writer.h"
#include "device/write/write_model.h"
#include "macros/function_codes.h"
#include "macros/macro_library.h"
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "settings/text_table.h"
#include "sim_link_fixture.h"
#include "tests/doubles/manual_timer.h"
#include "tests/doubles/recording_window.h"

#include <functional>
#include <utility>
#include <vector>

inline constexpr uint16_t kTestSensor = 0x3311; // register code = step index

class TestModel : public WriteModel {
public:
    TestModel() {
        for (int i = 0; i < TextTable::kSize; ++i)
            texts.SetText(i, QStringLiteral("T%1").arg(i));
        BuildSensorDpiTable(kTestSensor, table);
        for (int i = 0; i < 5; ++i)
            SetDefaults(profiles[static_cast<size_t>(i)], i, texts, kTestSensor);
    }
    ProfileRecord& CurrentProfile() override { return profiles[static_cast<size_t>(index)]; }
    int CurrentProfileIndex() const override { return index; }
    uint16_t SensorId() const override { return kTestSensor; }
    const SensorDpiTable& DpiTable() const override { return table; }
    const MacroLibrary& Library() const override { return library; }
    const TextTable& Texts() const override { return texts; }
    bool& MacrosChanged() override { return macrosChanged; }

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

    ProfileSet profiles;
    int index = 0;
    SensorDpiTable table;
    MacroLibrary library;
    TextTable texts;
    bool macrosChanged = false;
};

// The write pass on the simulated mouse, all on the test thread and virtual time.
class WriteFixture : public SimLinkFixture {
protected:
    ProfileRecord& Profile() { return model.CurrentProfile(); }
    // Fires the write timer and returns the commands that went on the wire.
    std::vector<uint8_t> FireAndTrace() {
        sim.ClearTrace();
        timer.Fire();
        return WireCommands();
    }
    std::vector<uint8_t> PassTrace() {
        sim.ClearTrace();
        writer.WritePass();
        return WireCommands();
    }

    TestModel model;
    // The window around the pass: its activity flags, its roles and its deferred save.
    bool active = true;
    bool linked = true;
    RecordingWindow window;
    RecordingSaving saving;
    ManualTimer timer; // window timer 30
    DeviceIoThread io{link, DeviceIoThread::Mode::Inline};
    DeviceWriter writer{link, io, model, {active, linked}, window, window, saving, timer};
};
