#include "autoprofile/auto_profile_rules.h"

namespace {

constexpr int kProfiles = 5;

} // namespace

std::optional<AutoSwitch> AutoProfileRules::Update(const std::vector<ProgramSighting>& running,
                                                   int currentProfile) {
    if (!m_started || currentProfile != m_known) {
        // The first look, or a selection made by the user since the last one.
        m_started = true;
        m_manual = currentProfile;
        m_known = currentProfile;
    }
    const ProgramSighting* winner = nullptr;
    for (const ProgramSighting& sighting : running) {
        if (sighting.profile < 0 || sighting.profile >= kProfiles)
            continue;
        if (!winner ||
            std::tie(sighting.startTicks, sighting.pid) > std::tie(winner->startTicks, winner->pid))
            winner = &sighting;
    }
    std::optional<Key> key;
    if (winner)
        key = Key{winner->startTicks, winner->pid, winner->profile};
    // Only a program that starts, ends or changes profile moves the selection; a choice the user made
    // meanwhile stays.
    if (key == m_winner)
        return std::nullopt;
    m_winner = key;
    const AutoSwitch wanted =
        winner ? AutoSwitch{winner->profile, winner->program} : AutoSwitch{m_manual, {}};
    if (wanted.profile == currentProfile || wanted.profile < 0)
        return std::nullopt;
    m_known = wanted.profile;
    return wanted;
}
