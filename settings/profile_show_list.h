#pragma once

#include <vector>

class AppConfig;

// The show list of the settings file: which of the five profiles the user sees, in which order.
// Positions 0 .. show count - 1 are shown, the rest are hidden slots that adding re-uses.

// The profile indices shown, in show-list order (the count is clamped to 0..5, entries outside 0..4
// are left out).
std::vector<int> ShownProfiles(const AppConfig& config);
// The first hidden profile (the one at position show count); -1 when all five are shown.
int FirstHiddenProfile(const AppConfig& config);
// Shows the first hidden profile by raising the show count; returns it, or -1 when none is hidden.
int ShowNextProfile(AppConfig& config);
// Hides profile: the entries after its position move one place forward, it goes last and the show
// count drops by one. False (nothing changed) when the profile is not shown.
bool HideProfile(AppConfig& config, int profile);
