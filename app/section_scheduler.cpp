/*
 * Passes each request to the writer first, then announces the section's edited model groups.
 */
#include "app/section_scheduler.h"

#include "device/write/device_writer.h"

void SectionScheduler::ScheduleWrite(WriteGroup group) {
    m_writer.ScheduleWrite(group);
    m_changes.Announce(m_edits);
}

void SectionScheduler::SchedulePass() {
    m_writer.SchedulePass();
    m_changes.Announce(m_edits);
}
