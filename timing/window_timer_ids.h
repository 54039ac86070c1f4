#pragma once

// The main window's timers by the id its message map keys them with, with what each one does. The
// owners of the timers keep their intervals; the ids are only defined here.
enum class WindowTimerId : int {
    // 1..8: 150 ms, one-shot. A lighting colour-slot button toggles its slot's check for the current
    // effect, then the write pass is scheduled.
    kColourSlotFirst = 1,
    kColourSlotLast = 8,
    // 100 ms, one-shot: the attention notice when a button assignment left no left click.
    kAttention = 20,
    // 20 ms, one-shot, restarted by every setting change: the device write pass.
    kWritePass = 30,
    // 100 ms, repeating from start-up: hides the window while it may not be shown.
    kHideWindow = 40,
    // 300 ms, repeating: closes the on-screen display when its countdown reaches 0.
    kOnScreenDisplay = 50,
    // 100 ms, one-shot: the deferred profile import, export, edit, delete or add.
    kProfileAction = 60,
    // 10 s, one-shot, restarted by every write pass: saves the settings file and all profiles.
    kDeferredSave = 70,
    // One-shot: the device presence check; 2000 ms at start-up, 1000 ms after a scan that found a
    // device, 100 ms on receiver link changes.
    kPresenceCheck = 80,
    // 1000 ms, repeating from a scan that found a device: the battery display.
    kBatteryDisplay = 110,
    // 300 ms, one-shot: the forced rescan after the Bluetooth LE mouse vanished.
    kRescan = 120,
};
