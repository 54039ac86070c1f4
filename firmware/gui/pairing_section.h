#pragma once

#include "ui/section.h"
#include "ui/section_placement.h"

#include <functional>

class CImageButton;
class TextTable;

// The pairing section of the right column (layer 7): one button that opens the pairing dialog.
class PairingSection final : public Section {
public:
    static constexpr int kLayer = 7;
    static constexpr unsigned kPairingButtonId = 2054;

    PairingSection(const TextTable& texts, std::function<void()> openPairing);

    int Layer() const override { return kLayer; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase& dialog) override;
    void Refresh() override {}
    void Place(int x, int y) override { m_placement.Place(x, y); }

private:
    const TextTable& m_texts;
    std::function<void()> m_openPairing;
    SectionPlacement m_placement;
};
