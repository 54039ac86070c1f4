#pragma once

#include "device/roles/change_hub.h"
#include "device/roles/saving.h"
#include "device/roles/window_roles.h"
#include "device/transport/device_io_thread.h"
#include "device/transport/device_link.h"
#include "device/write/device_writer.h"
#include "device/write/write_model.h"

// The two factory-reset flows: the mouse goes back to its factory settings, and so does the current
// profile (keeping its name), whose shadows are then primed so the next pass sends only real changes.
class FactoryReset {
public:
    FactoryReset(DeviceLink& link, DeviceIoThread& io, DeviceWriter& writer, WriteModel& model,
                 UserNotices& notices, ChangeHub& changes, Saving& saving);

    // The reset button: notice when the mouse cannot be reached, confirmation, reset, profile
    // defaults, shadows primed with the macro shadows of slots 0..10 zeroed, refresh, progress.
    // Returns whether the reset was sent.
    bool FromResetButton();

    // After a firmware update: only with the cable open; no zeroing and no progress display.
    bool AfterFirmwareUpdate();

private:
    // Sends the reset command and resets the profile and the shadows; returns the batch id.
    uint64_t ResetDeviceAndProfile();

    DeviceLink& m_link;
    DeviceIoThread& m_io;
    DeviceWriter& m_writer;
    WriteModel& m_model;
    UserNotices& m_notices;
    ChangeHub& m_changes;
    Saving& m_saving;
};
