#pragma once

#include "timing/lifetime_token.h"
#include "ui/section.h"
#include "ui/section_placement.h"

#include <functional>
#include <memory>

class CImageButton;
class TextTable;

// The updates section of the right column (layer 9): the firmware button and the software update
// button. The firmware button is disabled while nothing is given to open the firmware dialog. While
// an update check runs, the software update button says so and is disabled; it comes back when the
// check calls the finished function it was given.
class UpdatesSection final : public Section {
public:
    ~UpdatesSection() override { m_alive.Revoke(); }

    static constexpr int kLayer = 9;
    static constexpr unsigned kFirmwareButtonId = 2055;
    static constexpr unsigned kSoftwareUpdateButtonId = 2056;

    struct Actions {
        std::function<void()> openFirmware; // 2055; empty: the button is disabled
        // 2056: starts the check, which calls finished once when it has ended
        std::function<void(std::function<void()> finished)> checkSoftware;
    };
    // The text of the software update button's caption while a check runs.
    static constexpr int kTextChecking = 394;

    UpdatesSection(const TextTable& texts, Actions actions);

    int Layer() const override { return kLayer; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase& dialog) override;
    void Refresh() override;
    void Place(int x, int y) override { m_placement.Place(x, y); }

    // Gives (or takes) what the firmware button opens; the button follows.
    void SetFirmwareAction(std::function<void()> openFirmware);
    bool Checking() const { return m_checking; }

private:
    const TextTable& m_texts;
    Actions m_actions;
    SectionPlacement m_placement;
    CImageButton* m_firmware = nullptr;
    CImageButton* m_software = nullptr;
    bool m_checking = false;
    // Set to false when the section goes, so that a check ending later touches nothing.
    LifetimeToken m_alive;
};
