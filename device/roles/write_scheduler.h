#pragma once

// The groups of settings a write pass sends: each group goes to the mouse as its own commands.
enum class WriteGroup { Buttons, Performance, Power, SensorOptions };
inline constexpr int kWriteGroups = 4;

// What a section of the window may ask of the device layer after it changed the profile: send this
// group with the next write pass (changes close together give one pass).
class WriteScheduler {
public:
    virtual ~WriteScheduler() = default;
    virtual void ScheduleWrite(WriteGroup group) = 0;
    // A change that the mouse is not sent (the pointer options): the next write pass runs all the
    // same, and the deferred save that follows every pass writes the change to disk.
    virtual void SchedulePass() = 0;
};
