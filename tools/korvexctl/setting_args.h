#pragma once

#include "device/write/device_writer.h"

#include <QString>
#include <QStringList>

#include <vector>

class MacroLibrary;
class TextTable;
struct ProfileRecord;
struct SensorDpiTable;

// The outcome of one "set" on a profile.
struct SettingChange {
    std::vector<WriteGroup> groups; // the command groups the change touches
    QString error;                  // non-empty: nothing was changed
    bool usageError = false;        // the arguments were malformed (exit code 2), not merely refused
    QString note;                   // what the change became, when it differs from what was typed
};

// Applies one "set SETTING VALUE..." to the profile as the window's controls would store it.
// Malformed or refused values leave the profile untouched.
SettingChange ApplySetting(ProfileRecord& profile, const QStringList& args, const SensorDpiTable& table,
                           const TextTable& texts, const MacroLibrary& library);

// The text `korvexctl set --help` prints.
QString SettingHelp();
