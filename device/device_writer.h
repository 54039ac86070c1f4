#pragma once

#include "device/device_io_thread.h"
#include "device/device_link.h"
#include "device/shadow_set.h"
#include "device/write_model.h"
#include "device/write_pass_host.h"
#include "timing/timer.h"

#include <chrono>
#include <cstdint>

enum class WriteGroup { Buttons, Performance, Power, SensorOptions };

// Groups with an unsent change. Cleared at start-up and by every write pass that reaches the mouse.
struct DirtyFlags {
    bool m_bButtonsDirty = false;
    bool m_bPerformanceDirty = false;
    bool m_bPowerDirty = false;
    bool m_bSensorOptionsDirty = false;

    void Clear() { *this = DirtyFlags{}; }
};

inline constexpr int kTextProgress = 146;
inline constexpr int kTextNoDevice = 156;

// Brings the mouse in line with the current profile: dirty groups, shadow copies and the write pass.
// Everything here runs on the owner thread; the packets it decides to send go, in order, as one batch
// to the device I/O thread.
class DeviceWriter {
public:
    // Changes within this time of each other give one write pass (timer 30).
    static constexpr std::chrono::milliseconds kWriteDelay{20};

    // The timer must outlive the writer.
    DeviceWriter(DeviceLink& link, DeviceIoThread& io, WriteModel& model, WritePassHost& host,
                 Timer& writeTimer);
    ~DeviceWriter();
    DeviceWriter(const DeviceWriter&) = delete;
    DeviceWriter& operator=(const DeviceWriter&) = delete;

    // Marks the group and restarts the write timer; the pass runs when it fires.
    void ScheduleWrite(WriteGroup group);
    // Marks the group without starting the timer (Apply marks buttons and performance, then writes).
    void MarkDirty(WriteGroup group);

    // Sends what changed. Stops with the flags kept when the window is not active, and with the
    // attention notice when the mouse cannot be reached. Returns the id of the submitted batch, 0 when
    // nothing was sent.
    uint64_t WritePass();

    // Fills every shadow from the current profile without sending, macro images included.
    void PrimeShadows();

    // Linked, or on the cable or over Bluetooth LE: a pass can reach the mouse.
    bool CanReachMouse() const;

    const DirtyFlags& Dirty() const { return m_dirty; }
    ShadowSet& Shadows() { return m_shadows; }
    const ShadowSet& Shadows() const { return m_shadows; }

private:
    // Each compares the freshly built group with its shadow and copies it in; with a batch, the
    // changed commands are appended in send order.
    void RefreshButtons(IoBatch* batch);
    void RefreshPerformance(IoBatch* batch);
    void RefreshPower(IoBatch* batch);
    void RefreshSensorOptions(IoBatch* batch);

    void WriteButtons(IoBatch& batch);
    // Returns whether button codes or macro copies changed.
    bool NumberSlots();

    DeviceLink& m_link;
    DeviceIoThread& m_io;
    WriteModel& m_model;
    WritePassHost& m_host;
    Timer& m_writeTimer;
    DirtyFlags m_dirty;
    ShadowSet m_shadows;
};
