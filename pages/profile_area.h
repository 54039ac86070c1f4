#pragma once

#include "ui/section.h"

#include <array>
#include <cstddef>

struct AppState;
class CTabControl;

// The left column's profile area: the five profile slots (those of the show list are shown), the
// profile buttons and the profile popup button. The refresh shows the listed slots with their
// profiles' names; selecting, adding and editing profiles are handled by profile management.
class ProfileArea final : public Section {
public:
    static constexpr unsigned kFirstSlotId = 2049;
    static constexpr int kSlots = 5;
    static constexpr unsigned kPopupButtonId = 3502;

    explicit ProfileArea(const AppState& state);

    int Layer() const override { return 0; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase&) override {}
    void Refresh() override;

    CTabControl* Slot(int index) const { return m_slots.at(size_t(index)); }
    // Whether profile index is in the show list.
    bool Listed(int index) const { return m_listed.at(size_t(index)); }

private:
    const AppState& m_state;
    std::array<CTabControl*, kSlots> m_slots{};
    std::array<bool, kSlots> m_listed{};
};
