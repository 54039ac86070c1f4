#pragma once

#include "ui/section.h"

#include <array>
#include <cstddef>
#include <memory>

class CComboButton;
class CImageButton;
class CTabControl;
class ProfilePanel;
class TextTable;
struct SettingsModel;

// The left column's profile area: the five profile slots (those of the show list are shown), the
// profile buttons and the profile popup button, captioned with the current profile's name. The refresh shows
// the listed slots with their profiles' names; selecting, adding and editing profiles are the profile panel's
// (when given).
class ProfileArea final : public Section {
public:
    static constexpr unsigned kFirstSlotId = 2049;
    static constexpr int kSlots = 5;
    static constexpr unsigned kPopupButtonId = 3502;

    ProfileArea(const SettingsModel& settings, const TextTable& texts,
                std::unique_ptr<ProfilePanel> panel = nullptr);
    ~ProfileArea() override;

    int Layer() const override { return 0; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase& dialog) override;
    void Refresh() override;

    CTabControl* Slot(int index) const { return m_slots.at(size_t(index)); }
    // Whether profile index is in the show list.
    bool Listed(int index) const { return m_listed.at(size_t(index)); }
    ProfilePanel* Panel() const { return m_panel.get(); }
    // The button that opens the profile list, captioned with the current profile's name.
    CImageButton* ListButton() const { return m_listButton; }

private:
    const SettingsModel& m_settings;
    const TextTable& m_texts;
    std::unique_ptr<ProfilePanel> m_panel;
    CComboButton* m_combo = nullptr;
    CImageButton* m_listButton = nullptr;
    std::array<CTabControl*, kSlots> m_slots{};
    std::array<bool, kSlots> m_listed{};
};
