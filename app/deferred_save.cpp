/*
 * Keeps one pending save behind a flag and a count of running passes, arming the timer only while
 * that count is zero.
 */
#include "app/deferred_save.h"

DeferredSave::DeferredSave(Timer& timer, std::function<void(SaveScope)> save)
    : m_timer(timer), m_save(std::move(save)) {}

void DeferredSave::Restart() {
    m_pending = true;
    if (m_passes == 0)
        m_timer.StartOnce(kDelay, [this] { Fire(); });
}

void DeferredSave::PassStarted() {
    m_pending = true;
    ++m_passes;
    m_timer.Stop();
}

void DeferredSave::PassEnded() {
    if (m_passes > 0)
        --m_passes;
    if (m_pending)
        Restart();
}

void DeferredSave::Flush() {
    if (m_pending)
        Fire();
}

void DeferredSave::Fire() {
    m_timer.Stop();
    // Cleared before saving, so a Restart made during the save stays pending.
    m_pending = false;
    if (m_save)
        m_save(SaveScope::SettingsAndProfiles);
}
