/*
 * Runs one save for a burst of restarts, either from the timer or from Flush, both through Fire.
 */
#include "app/deferred_save.h"

DeferredSave::DeferredSave(Timer& timer, std::function<void()> save, std::function<bool(SaveScope)> saveNow)
    : m_timer(timer), m_save(std::move(save)), m_saveNow(std::move(saveNow)) {}

void DeferredSave::Restart() {
    m_pending = true;
    m_timer.StartOnce(kDelay, [this] { Fire(); });
}

void DeferredSave::Flush() {
    if (m_pending)
        Fire();
}

void DeferredSave::Fire() {
    // Flush can come before the timer ends; stopping it prevents a second save.
    m_timer.Stop();
    // Cleared before the save runs, so a request made during it stays pending.
    m_pending = false;
    if (m_save)
        m_save();
}
