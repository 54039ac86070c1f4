#pragma once

#include "autoprofile/process_scan.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

// A profile change the running programs call for.
struct AutoSwitch {
    int profile = -1;
    // The program that brought its profile; empty when the user's own choice comes back.
    QString program;
};

// When the mouse follows the programs: while a named program runs its profile is current; of several,
// the one started last wins; when none runs any more, the profile the user chose last comes back. A
// profile the user selects while a program runs stays until that program ends or another named
// program starts. Every change of the current profile that this class did not ask for counts as the
// user's choice.
class AutoProfileRules {
public:
    // One look at the running programs, with the profile current now. Returns the switch to make, if
    // any; the caller makes it (and the current profile is then the switch's profile).
    std::optional<AutoSwitch> Update(const std::vector<ProgramSighting>& running, int currentProfile);
    // Forgets everything (the automatic switch was turned off); the next Update starts afresh.
    void Reset() {
        m_started = false;
        m_manual = -1;
        m_known = -1;
        m_winner.reset();
    }

    // The profile the user chose last (-1 before the first Update).
    int ManualProfile() const { return m_manual; }

private:
    using Key = std::tuple<uint64_t, int, int>; // start time, pid, profile of the winning program

    bool m_started = false;
    int m_manual = -1;
    int m_known = -1;
    std::optional<Key> m_winner;
};
