#pragma once

#include "device/roles/saving.h"
#include "timing/timer.h"

#include <chrono>
#include <functional>

// Saves the settings 10 s after the last device write pass. Each pass calls Restart, which starts the
// wait anew; the save runs once when the wait ends, or at exit when one is still pending. The one way
// the device layer has the model saved: the few files written at once go through it too.
class DeferredSave final : public Saving {
public:
    // Window timer 70.
    static constexpr std::chrono::milliseconds kDelay{10000};

    // save: the deferred save; saveNow: writes the files of one scope at once.
    DeferredSave(Timer& timer, std::function<void()> save, std::function<bool(SaveScope)> saveNow);

    void Restart() override;
    // A change the mouse made itself: the save is due, but the wait is not started anew. It runs
    // when a running wait ends, or at exit.
    void MarkPending() override { m_pending = true; }
    // Writes now; a pending deferred save stays pending.
    bool SaveNow(SaveScope scope) override { return m_saveNow(scope); }
    // The save at exit: runs it when one is pending.
    void Flush();
    bool Pending() const { return m_pending; }

private:
    void Fire();

    Timer& m_timer;
    std::function<void()> m_save;
    std::function<bool(SaveScope)> m_saveNow;
    bool m_pending = false;
};
