#include "firmware/gui/pairing_section.h"

#include "app/section_layout.h"
#include "settings/text_table.h"
#include "ui/dlg_base.h"
#include "ui/image_button.h"

namespace {

constexpr int kTextPairReceiver = 275;

} // namespace

PairingSection::PairingSection(const TextTable& texts, std::function<void()> openPairing)
    : m_texts(texts), m_openPairing(std::move(openPairing)) {}

void PairingSection::CreateControls(CDlgBase& dialog) {
    // The button starts with an empty rectangle; its bounds, 230 wide and 25 high, are registered
    // with m_placement and take the section's origin from the Place call below.
    auto* button = m_placement.Add(dialog.Create<CImageButton>(kLayer, kPairingButtonId, CRect{},
                                                               m_texts.Text(kTextPairReceiver), DT_CENTER),
                                   16, kHeaderHeight + 17, 246, kHeaderHeight + 42);
    button->LoadImageFile(kSlotNormal, QStringLiteral("skins\\button1_nr.png"));
    button->LoadImageFile(kSlotHover, QStringLiteral("skins\\button1_ov.png"));
    m_placement.Place(kHeaderX, kHeaderTop);
}

void PairingSection::MapMessages(CDlgBase& dialog) {
    dialog.MapClick(kPairingButtonId, [this] {
        if (m_openPairing)
            m_openPairing();
    });
}
