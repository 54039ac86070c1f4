#pragma once

#include <QJsonObject>
#include <QString>

class MacroLibrary;
struct ProfileRecord;
struct SensorDpiTable;

// Every setting of one profile, as the tool shows it: name, DPI levels, report rate, sensor and power
// options, buttons with their labels and macro names, lighting and the remaining options.
struct ProfileViewInput {
    const ProfileRecord& profile;
    int number; // 1..5
    bool current;
    const SensorDpiTable& table;
    const MacroLibrary& library;
};

QString ProfileText(const ProfileViewInput& in);
QJsonObject ProfileJson(const ProfileViewInput& in);
