#pragma once

// The files a change in the model must reach.
enum class SaveScope {
    SettingsFile,   // config.ini
    AllProfiles,    // the five profile files
    CurrentProfile, // the current profile's file
};
