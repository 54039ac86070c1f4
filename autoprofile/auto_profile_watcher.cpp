/*
 * Drives the rules from a repeating timer: each look passes the scanned programs and the current
 * profile to the rules and hands any resulting switch to the select hook. The timer runs only
 * while watching is enabled and some profile names a program.
 */
#include "autoprofile/auto_profile_watcher.h"

#include "timing/timer.h"

Q_LOGGING_CATEGORY(lcAutoProfiles, "korvex.profiles", QtInfoMsg)

AutoProfileWatcher::AutoProfileWatcher(Timer& timer, Hooks hooks)
    : m_timer(timer), m_hooks(std::move(hooks)) {}

void AutoProfileWatcher::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_rules.Reset();
    if (!enabled) {
        m_timer.Stop();
        return;
    }
    // The timer starts before the first look because that look may stop it again when no program
    // is named.
    StartLooking();
    ScanNow();
}

void AutoProfileWatcher::StartLooking() {
    m_timer.StartRepeating(kInterval, [this] { ScanNow(); });
}

void AutoProfileWatcher::ProgramsChanged() {
    if (m_enabled && !m_timer.IsActive() && NamesPrograms())
        StartLooking();
}

void AutoProfileWatcher::ScanNow() {
    if (!m_enabled)
        return;
    const std::optional<AutoSwitch> change = m_rules.Update(m_hooks.scan(), m_hooks.currentProfile());
    // This look saw that nothing is named any more (and switched back if it had to): rest.
    if (!NamesPrograms())
        m_timer.Stop();
    if (!change)
        return;
    // Profiles count from 0 inside and from 1 in the log.
    if (change->program.isEmpty())
        qCInfo(lcAutoProfiles).noquote()
            << QStringLiteral("profile %1 selected again: no named program runs").arg(change->profile + 1);
    else
        qCInfo(lcAutoProfiles).noquote()
            << QStringLiteral("profile %1 selected for %2").arg(change->profile + 1).arg(change->program);
    m_hooks.select(*change);
}
