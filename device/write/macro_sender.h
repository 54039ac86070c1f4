#pragma once

#include "device/transport/device_io_thread.h"
#include "device/write/shadow_set.h"

#include <chrono>

struct ProfileRecord;

// Wait between the macro erase and the first data packet.
inline constexpr std::chrono::milliseconds kMacroEraseSettle{10};

// SendMacros: refreshes the macro shadows from the macro buttons of the profile. With send set and any
// image changed, appends to batch one macro erase, a 10 ms pause and the data packets of every macro
// slot (a slot shared by several buttons travels once); the shadows are cleared in between exactly as
// the erase clears the device. Returns whether packets were appended.
bool SendMacros(const ProfileRecord& profile, ShadowSet& shadows, bool send, IoBatch& batch);
