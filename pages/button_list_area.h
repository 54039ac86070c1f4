#pragma once

#include "ui/section.h"

#include <array>
#include <cstddef>

struct SettingsModel;
class TextTable;
class CComboButton;

// The left column's button list: the number badges and the function combo of each mouse button (six
// offered; the combos of buttons 7 to 9 exist hidden) and the macro manager button. The refresh shows
// each button's function label from the current profile; the menus behind the combos are their own.
class ButtonListArea final : public Section {
public:
    static constexpr unsigned kFirstComboId = 2013;
    static constexpr int kCombos = 9;
    static constexpr unsigned kComboMessage = 1028;
    static constexpr unsigned kMacroManagerId = 2062;

    ButtonListArea(const SettingsModel& settings, const TextTable& texts);

    int Layer() const override { return 0; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase&) override {}
    void Refresh() override;

    CComboButton* Combo(int button) const { return m_combos.at(size_t(button)); }

private:
    const SettingsModel& m_settings;
    const TextTable& m_texts;
    std::array<CComboButton*, kCombos> m_combos{};
};
