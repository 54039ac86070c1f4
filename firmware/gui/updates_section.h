#pragma once

#include "ui/section.h"
#include "ui/section_placement.h"

#include <functional>

class CImageButton;
class TextTable;

// The updates section of the right column (layer 9): the firmware button and the software update
// button. The firmware button is disabled while nothing is given to open the firmware dialog.
class UpdatesSection final : public Section {
public:
    static constexpr int kLayer = 9;
    static constexpr unsigned kFirmwareButtonId = 2055;
    static constexpr unsigned kSoftwareUpdateButtonId = 2056;

    struct Actions {
        std::function<void()> openFirmware;  // 2055; empty: the button is disabled
        std::function<void()> checkSoftware; // 2056
    };

    UpdatesSection(const TextTable& texts, Actions actions);

    int Layer() const override { return kLayer; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase& dialog) override;
    void Refresh() override;
    void Place(int x, int y) override { m_placement.Place(x, y); }

    // Gives (or takes) what the firmware button opens; the button follows.
    void SetFirmwareAction(std::function<void()> openFirmware);

private:
    const TextTable& m_texts;
    Actions m_actions;
    SectionPlacement m_placement;
    CImageButton* m_firmware = nullptr;
};
