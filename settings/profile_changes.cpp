/*
 * Adds, renames and removes profiles in the model in memory, testing the name or the current
 * profile before anything changes. Removal works on the config alone and leaves the profile's
 * record as it was. The record is reset only when AddProfile takes the slot again.
 */
#include "settings/profile_changes.h"

#include "settings/profile_show_list.h"
#include "settings/settings_store.h"
#include "settings/stored_text.h"

#include <algorithm>

namespace {

bool IsShown(const SettingsModel& settings, int profile) {
    const std::vector<int> shown = ShownProfiles(settings.config);
    return std::find(shown.begin(), shown.end(), profile) != shown.end();
}

} // namespace

ProfileChange CheckProfileName(const QString& name) {
    if (name.isEmpty())
        return ProfileChange::EmptyName;
    if (HoldsLineBreak(name))
        return ProfileChange::MultiLineName;
    return ProfileChange::Done;
}

ProfileChange AddProfile(SettingsModel& settings, const TextTable& texts, const QString& name, int* added) {
    // The name is checked before a slot is taken, so a refused name does not leave an extra
    // profile shown.
    if (const ProfileChange problem = CheckProfileName(name); problem != ProfileChange::Done)
        return problem;
    const int profile = ShowNextProfile(settings.config);
    if (profile < 0)
        return ProfileChange::NoFreeSlot;
    // The slot re-used gets factory settings whatever it held before it was removed.
    ProfileRecord& record = settings.profiles[size_t(profile)];
    SetDefaults(record, 0, texts, settings.sensorId);
    record.SetProfileName(name);
    // Set only on success; after an earlier return the caller's variable keeps its value.
    if (added)
        *added = profile;
    return ProfileChange::Done;
}

ProfileChange RenameProfile(SettingsModel& settings, int profile, const QString& name) {
    // A bad name is reported ahead of a hidden profile when both apply.
    if (const ProfileChange problem = CheckProfileName(name); problem != ProfileChange::Done)
        return problem;
    if (!IsShown(settings, profile))
        return ProfileChange::NotShown;
    settings.profiles[size_t(profile)].SetProfileName(name);
    return ProfileChange::Done;
}

ProfileChange RemoveProfile(SettingsModel& settings, int profile) {
    // Tested before HideProfile runs, so the show list is untouched when the current profile is
    // refused.
    if (profile == settings.currentProfile)
        return ProfileChange::Current;
    return HideProfile(settings.config, profile) ? ProfileChange::Done : ProfileChange::NotShown;
}
