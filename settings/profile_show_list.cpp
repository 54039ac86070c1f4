/*
 * Keeps the choice of visible profiles as a list of five profile indices and a count, both in
 * AppConfig. Showing a profile moves only the count, while hiding one reorders the list as well.
 * The changes are made in the AppConfig object alone, so the caller has to save it.
 */
#include "settings/profile_show_list.h"

#include "settings/app_config.h"

#include <algorithm>

namespace {

constexpr int kProfiles = 5;

// The stored count may be out of range, so the functions below take it from here to keep positions
// within the list.
int ClampedCount(const AppConfig& config) {
    return std::clamp(config.ProfileShowCount(), 0, kProfiles);
}

} // namespace

std::vector<int> ShownProfiles(const AppConfig& config) {
    std::vector<int> shown;
    const int count = ClampedCount(config);
    for (int position = 0; position < count; ++position) {
        const int profile = config.ProfileShowList(position);
        if (profile >= 0 && profile < kProfiles)
            shown.push_back(profile);
    }
    return shown;
}

int FirstHiddenProfile(const AppConfig& config) {
    const int count = ClampedCount(config);
    if (count >= kProfiles)
        return -1;
    const int profile = config.ProfileShowList(count);
    return profile >= 0 && profile < kProfiles ? profile : -1;
}

int ShowNextProfile(AppConfig& config) {
    const int profile = FirstHiddenProfile(config);
    // When the next hidden entry is not a valid index, the count stays as it is too.
    if (profile >= 0)
        config.SetProfileShowCount(ClampedCount(config) + 1);
    return profile;
}

bool HideProfile(AppConfig& config, int profile) {
    const int count = ClampedCount(config);
    int position = -1;
    for (int p = 0; p < count; ++p)
        if (config.ProfileShowList(p) == profile)
            position = p;
    if (position < 0)
        return false;
    // Runs upwards so that each entry is read before it is overwritten. With the list 0 1 2 3 4
    // and count 3, hiding 1 gives 0 2 3 4 1 and count 2; the next profile to be shown is then 3.
    for (int p = position; p < kProfiles - 1; ++p)
        config.SetProfileShowList(p, config.ProfileShowList(p + 1));
    config.SetProfileShowList(kProfiles - 1, profile);
    config.SetProfileShowCount(count - 1);
    return true;
}
