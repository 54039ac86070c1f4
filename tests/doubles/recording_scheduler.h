#pragma once

#include "device/roles/write_scheduler.h"

#include <vector>

// A write scheduler that records what a section asked to send.
class RecordingScheduler final : public WriteScheduler {
public:
    void ScheduleWrite(WriteGroup group) override { groups.push_back(group); }
    void SchedulePass() override { ++passes; }
    void Clear() {
        groups.clear();
        passes = 0;
    }

    std::vector<WriteGroup> groups;
    int passes = 0;
};
