#pragma once

#include "device/roles/saving.h"
#include "timing/timer.h"

#include <chrono>
#include <functional>

// Saves the settings 10 s after the last change: each write pass holds the save while its packets go
// out and starts the wait anew when it ends; a change that sends nothing starts it at once. The save
// runs once when the wait ends, or at exit when one is still pending. The one way the device layer has
// the model saved: the few files written at once go through it too.
class DeferredSave final : public Saving {
public:
    // Window timer 70.
    static constexpr std::chrono::milliseconds kDelay{10000};

    // save: writes the files of one scope (the deferred save's scope is SettingsAndProfiles).
    DeferredSave(Timer& timer, std::function<void(SaveScope)> save);

    void Restart() override;
    void PassStarted() override;
    void PassEnded() override;
    // Writes now; a pending deferred save stays pending.
    void SaveNow(SaveScope scope) override { m_save(scope); }
    // The save at exit (and at the end of the session): runs it when one is pending, even while a pass
    // is still sending.
    void Flush();
    bool Pending() const { return m_pending; }
    // Write passes started and not yet ended.
    int PassesSending() const { return m_passes; }

private:
    void Fire();

    Timer& m_timer;
    std::function<void(SaveScope)> m_save;
    bool m_pending = false;
    int m_passes = 0;
};
