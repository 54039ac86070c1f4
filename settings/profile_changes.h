#pragma once

#include <QString>

struct SettingsModel;
class TextTable;

// Adding, renaming and removing profiles in the settings model, with the rules the window's profile
// list follows; the window and korvexctl both change profiles through these. Nothing is saved here.
enum class ProfileChange {
    Done,
    EmptyName,     // a profile name cannot be empty
    MultiLineName, // nor hold a line break (a profile file keeps one line per entry)
    NoFreeSlot,    // all five profiles are shown
    NotShown,      // the profile is hidden: only shown profiles are renamed or removed
    Current,       // the current profile cannot be removed
};

// Why name cannot name a profile; Done when it can.
ProfileChange CheckProfileName(const QString& name);

// Shows the first hidden profile with factory values and the name. On Done, added (when given) is the
// profile's index.
ProfileChange AddProfile(SettingsModel& settings, const TextTable& texts, const QString& name,
                         int* added = nullptr);
ProfileChange RenameProfile(SettingsModel& settings, int profile, const QString& name);
// Hides a shown profile other than the current one: it moves to the end of the show list.
ProfileChange RemoveProfile(SettingsModel& settings, int profile);
