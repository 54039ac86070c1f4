#pragma once

// The files a change in the model must reach.
enum class SaveScope {
    SettingsFile,   // config.ini
    AllProfiles,    // the five profile files
    CurrentProfile, // the current profile's file
    // config.ini with the current profile's index and the five profile files, as one save (the
    // deferred save, profile management, an import)
    SettingsAndProfiles,
};
