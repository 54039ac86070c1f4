#pragma once

#include "autoprofile/auto_profile_rules.h"

#include <QLoggingCategory>

#include <chrono>
#include <functional>
#include <vector>

class Timer;

// Each automatic switch is logged (the window's log; stderr when started from a terminal).
Q_DECLARE_LOGGING_CATEGORY(lcAutoProfiles)

// Looks at the running programs every two seconds (and at once when asked, as when the window opens)
// and makes the switches the rules call for. With no profile naming a program there is nothing to look
// for: after one last look (which may switch back) the watcher rests until the names change.
class AutoProfileWatcher {
public:
    static constexpr std::chrono::milliseconds kInterval{2000};

    struct Hooks {
        // The named programs running now.
        std::function<std::vector<ProgramSighting>()> scan;
        // The current profile.
        std::function<int()> currentProfile;
        // Makes the switch: the window's profile selection and what it shows of it.
        std::function<void(const AutoSwitch&)> select;
        // Whether some profile names a program; none given: always.
        std::function<bool()> namesPrograms = {};
    };

    AutoProfileWatcher(Timer& timer, Hooks hooks);

    // Starts (with a look at once) or stops watching; a stopped watcher forgets the programs it saw.
    void SetEnabled(bool enabled);
    bool Enabled() const { return m_enabled; }
    // One look now, when enabled.
    void ScanNow();
    // The programs the profiles name may have changed: a resting watcher looks again from now on.
    void ProgramsChanged();

private:
    bool NamesPrograms() const { return !m_hooks.namesPrograms || m_hooks.namesPrograms(); }
    void StartLooking();

    Timer& m_timer;
    Hooks m_hooks;
    AutoProfileRules m_rules;
    bool m_enabled = false;
};
