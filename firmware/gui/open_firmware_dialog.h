#pragma once

#include "firmware/firmware_updater.h"

#include <functional>

class Clock;
class DeviceStack;
class ProgramSettings;
class QWidget;
class TextTable;

// The firmware button: with the cable connected, asks first (an update resets the current profile and
// the mouse's settings), then opens the firmware dialog modally over owner and runs
// the check and update on the stack's device I/O thread (waits on clock); otherwise the attention
// notice says the cable is needed. simulated: the mouse is the simulated one (sample images allowed).
// ended runs with the outcome when the update ended (the owner resets the profile after a success).
// Returns the dialog's result, 0 when it did not open.
int OpenFirmwareDialog(QWidget* owner, DeviceStack& stack, Clock& clock, const TextTable& texts,
                       const ProgramSettings& settings, bool simulated,
                       std::function<void(FirmwareOutcome)> ended);
