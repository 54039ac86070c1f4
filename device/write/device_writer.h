#pragma once

#include "device/roles/change_hub.h"
#include "device/roles/saving.h"
#include "device/roles/window_flags.h"
#include "device/roles/window_roles.h"
#include "device/roles/write_scheduler.h"
#include "device/transport/device_io_thread.h"
#include "device/transport/device_link.h"
#include "device/write/shadow_set.h"
#include "device/write/write_model.h"
#include "timing/lifetime_token.h"
#include "timing/timer.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

// Groups with an unsent change. The flags are cleared at start-up and by every write pass that
// reaches the mouse; the pass's packets then travel on the I/O thread, and until a group's packets
// are done its change still counts as unsent.
struct DirtyFlags {
    bool m_bButtonsDirty = false;
    bool m_bPerformanceDirty = false;
    bool m_bPowerDirty = false;
    bool m_bSensorOptionsDirty = false;
    // Per group: batches whose packets of the group are queued or being sent.
    std::array<int, kWriteGroups> inFlight{};

    bool& Flag(WriteGroup group);
    bool Flag(WriteGroup group) const;
    // Dirty, or its packets not yet done.
    bool Unsent(WriteGroup group) const { return Flag(group) || inFlight[static_cast<size_t>(group)] > 0; }
    // Clears the flags; batches in flight stay counted.
    void Clear();
};

inline constexpr int kTextProgress = 146;
inline constexpr int kTextNoDevice = 156;

// Brings the mouse in line with the current profile: dirty groups, shadow copies and the write pass.
// Everything here runs on the owner thread; the packets it decides to send go, in order, as one batch
// to the device I/O thread, whose outcomes must come back through the owner post (or inline).
class DeviceWriter {
public:
    // Changes within this time of each other give one write pass (timer 30).
    static constexpr std::chrono::milliseconds kWriteDelay{20};

    // The window's flags decide whether a pass may run; it tells the user through notices, refreshes
    // the views and restarts the deferred save. The timer must outlive the writer.
    DeviceWriter(DeviceLink& link, DeviceIoThread& io, WriteModel& model, WindowFlags window,
                 UserNotices& notices, ChangeHub& changes, Saving& saving, Timer& writeTimer);
    ~DeviceWriter();
    DeviceWriter(const DeviceWriter&) = delete;
    DeviceWriter& operator=(const DeviceWriter&) = delete;

    // Marks the group and restarts the write timer; the pass runs when it fires.
    void ScheduleWrite(WriteGroup group);
    // Restarts the write timer without marking a group (a change that selects no command).
    void SchedulePass();
    // A command channel opened anew: schedules a pass when a packet the mouse never took is waiting.
    void OnChannelOpened();
    // Marks the group without starting the timer.
    void MarkDirty(WriteGroup group);
    // The Apply command: marks the button and performance groups and runs the pass at once. Unchanged
    // commands stay unsent (their shadows match), but every macro goes again.
    uint64_t Apply();

    // Sends what changed. Stops with the flags kept when the window is not active, and with the
    // attention notice when the mouse cannot be reached; waits with the flags kept while the macro
    // library is being read, and runs when it is installed (OnLibraryLoaded). Returns the id of the submitted
    // batch, 0 when nothing was sent.
    uint64_t WritePass();

    // Fills every shadow from the current profile without sending, macro images included. While the
    // macro library is still being read, slot numbering and the macro images wait for it.
    void PrimeShadows();
    // The macro library was installed: runs the numbering and the pass that waited for it.
    void OnLibraryLoaded();

    // Linked, or on the cable or over Bluetooth LE: a pass can reach the mouse.
    bool CanReachMouse() const;

    const DirtyFlags& Dirty() const { return m_dirty; }
    ShadowSet& Shadows() { return m_shadows; }
    const ShadowSet& Shadows() const { return m_shadows; }

private:
    // Which groups a batch carries and the position of each group's last transaction in it.
    struct BatchGroups;

    // Each compares the freshly built group with its shadow and copies it in; with a batch, the
    // changed commands (and those the mouse never took) are appended in send order.
    void RefreshButtons(IoBatch* batch);
    void RefreshPerformance(IoBatch* batch);
    void RefreshPower(IoBatch* batch);
    void RefreshSensorOptions(IoBatch* batch);

    void WriteButtons(IoBatch& batch);
    // The macro part of PrimeShadows: slot numbering, then the macro images.
    void PrimeMacros();
    // Returns whether button codes or macro copies changed.
    bool NumberSlots();
    // The group is to be written: dirty, or a shadow of it the mouse never took.
    bool Wanted(WriteGroup group) const;
    // Refreshes one shadow; with a batch, a mark of a packet the mouse never took is taken and counts as
    // a change.
    bool Refresh(ShadowId id, std::span<uint8_t> shadow, std::span<const uint8_t> fresh, IoBatch* batch);
    // Submits the pass's batch with the groups it carries marked in flight until their packets are done.
    uint64_t Submit(IoBatch batch);
    void OnOutcome(BatchGroups& groups, const TransactionOutcome& outcome);
    // Ends the flight of every group of the batch whose last transaction is at or before position.
    void ReleaseGroups(BatchGroups& groups, int position);

    DeviceLink& m_link;
    DeviceIoThread& m_io;
    WriteModel& m_model;
    WindowFlags m_window;
    UserNotices& m_notices;
    ChangeHub& m_changes;
    Saving& m_saving;
    Timer& m_writeTimer;
    DirtyFlags m_dirty;
    ShadowSet m_shadows;
    // Work that waits for the macro library: the numbering and macro images of PrimeShadows, a pass.
    bool m_primeAwaitsLibrary = false;
    bool m_passAwaitsLibrary = false;
    // Outcomes posted after this writer is gone find it expired.
    LifetimeToken m_alive;
};
