#pragma once

#include "device/roles/change_hub.h"
#include "device/roles/write_scheduler.h"

class DeviceWriter;

// The write scheduler a section of the window is handed. Every write or pass it schedules goes to the
// writer and announces the model groups the section edits, so no section can forget to say what it
// changed: whoever shows those groups (the other sections, the tray, the on-screen display, a client
// of the session bus) hears every edit. The source is the hub's current one (the user, or a command
// run in the program). The announcement comes at once, so a section schedules after it stored its
// change in the model: whoever refreshes then sees the new value.
class SectionScheduler final : public WriteScheduler {
public:
    SectionScheduler(DeviceWriter& writer, ChangeHub& changes, ModelGroups edits)
        : m_writer(writer), m_changes(changes), m_edits(edits) {}

    void ScheduleWrite(WriteGroup group) override;
    void SchedulePass() override;

    ModelGroups Edits() const { return m_edits; }

private:
    DeviceWriter& m_writer;
    ChangeHub& m_changes;
    ModelGroups m_edits;
};
