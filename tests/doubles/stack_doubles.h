#pragma once

#include "app/app_state.h"
#include "app/app_state_write_model.h"
#include "app/device_stack.h"
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "tests/doubles/manual_timer.h"
#include "tests/doubles/recording_window.h"

#include <QString>

#include <cstdint>

// The window around a DeviceStack as tests stand in for it: its two flags, its roles and launcher
// recorded, its deferred save counted, and its timers fired by hand.
struct StackWindow {
    // Whether the window may be shown and settings written, and whether the mouse answered.
    bool active = false;
    bool linked = false;
    RecordingWindow window;
    RecordingSaving saving;
    RecordingLauncher launcher;
    ManualTimer writeTimer;    // 30
    ManualTimer presenceTimer; // 80
    ManualTimer batteryTimer;  // 110
    ManualTimer windowTimer;   // 40
    ManualTimer rescanTimer;   // 120

    WindowFlags Flags() { return {active, linked}; }
    DeviceStackHosts Hosts() { return {window, window, window.hub, saving, launcher}; }
    DeviceStackTimers Timers() { return {writeTimer, presenceTimer, batteryTimer, windowTimer, rescanTimer}; }
};

// The application state a DeviceStack works on. It has no data folder: the device layer reads and
// writes no files.
struct StackModel {
    AppState state{DataFolder::At(QString())};
    AppStateWriteModel writes{state};

    ReportModel Reports() {
        return {state.settings, state.dpiTable, state.texts, state.capabilities, state.status};
    }
    // The sensor, its DPI table, and the five profiles at their defaults for it.
    void DefaultProfilesFor(uint16_t sensor) {
        state.settings.sensorId = sensor;
        BuildSensorDpiTable(sensor, state.dpiTable);
        for (int i = 0; i < 5; ++i)
            SetDefaults(state.settings.profiles[static_cast<size_t>(i)], i, state.texts, sensor);
    }
};
