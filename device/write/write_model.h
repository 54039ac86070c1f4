#pragma once

#include <cstdint>

class MacroLibrary;
class TextTable;
struct ProfileRecord;
struct SensorDpiTable;

// The owner thread's model as the write pass and the factory reset use it.
class WriteModel {
public:
    virtual ~WriteModel() = default;
    virtual ProfileRecord& CurrentProfile() = 0;
    virtual int CurrentProfileIndex() const = 0;
    virtual uint16_t SensorId() const = 0;
    virtual const SensorDpiTable& DpiTable() const = 0;
    virtual const MacroLibrary& Library() const = 0;
    // False while the library is still being read: slot numbering, and so the pass, must wait for it.
    virtual bool LibraryLoaded() const { return true; }
    virtual const TextTable& Texts() const = 0;
    // Set when the macro manager was opened: the next slot numbering copies library macros into buttons.
    virtual bool& MacrosChanged() = 0;
};
