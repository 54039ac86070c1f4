#pragma once

// The files a change in the model must reach.
enum class SaveScope {
    SettingsFile,   // config.ini
    AllProfiles,    // the five profile files
    CurrentProfile, // the current profile's file
};

// How the device layer has the model saved. The owner's deferred save implements it: a write pass
// starts its wait anew, a change the mouse made marks it due, and a few changes are written at once.
class Saving {
public:
    virtual ~Saving() = default;
    // A write pass: the save runs when the wait started now ends.
    virtual void Restart() = 0;
    // A change the mouse made itself: the save is due, the wait is not started anew.
    virtual void MarkPending() = 0;
    // Writes these files now; returns whether they were written.
    virtual bool SaveNow(SaveScope scope) = 0;
};
