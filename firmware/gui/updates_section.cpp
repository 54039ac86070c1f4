#include "firmware/gui/updates_section.h"

#include "app/section_layout.h"
#include "settings/text_table.h"
#include "ui/dlg_base.h"
#include "ui/image_button.h"

namespace {

constexpr int kTextFirmwareUpdate = 274;
constexpr int kTextCheckForUpdates = 276;

} // namespace

UpdatesSection::UpdatesSection(const TextTable& texts, Actions actions)
    : m_texts(texts), m_actions(std::move(actions)) {}

void UpdatesSection::CreateControls(CDlgBase& dialog) {
    // Two full-width buttons, one above the other, in the 60-pixel panel.
    const auto button = [&](unsigned id, int top, int textNumber) {
        // With a height of 22, the first button covers 6 to 28 below the header and the second 33
        // to 55, which leaves 5 pixels between them.
        auto* b = m_placement.Add(
            dialog.Create<CImageButton>(kLayer, id, CRect{}, m_texts.Text(textNumber), DT_CENTER), 16,
            kHeaderHeight + top, 246, kHeaderHeight + top + 22);
        b->LoadImageFile(kSlotNormal, QStringLiteral("skins\\button1_nr.png"));
        b->LoadImageFile(kSlotHover, QStringLiteral("skins\\button1_ov.png"));
        return b;
    };
    m_firmware = button(kFirmwareButtonId, 6, kTextFirmwareUpdate);
    m_software = button(kSoftwareUpdateButtonId, 33, kTextCheckForUpdates);
    m_placement.Place(kHeaderX, kHeaderTop);
    Refresh();
}

void UpdatesSection::MapMessages(CDlgBase& dialog) {
    dialog.MapClick(kFirmwareButtonId, [this] {
        if (m_actions.openFirmware)
            m_actions.openFirmware();
    });
    dialog.MapMessage(kSoftwareUpdateButtonId, [this](uintptr_t, intptr_t event) -> intptr_t {
        if (event != CtrlEvent_Clicked || !m_actions.checkSoftware || m_checking)
            return 0;
        m_checking = true;
        Refresh();
        m_actions.checkSoftware([this, alive = m_alive.Watch()] {
            if (alive.expired())
                return;
            m_checking = false;
            Refresh();
        });
        return 0;
    });
}

void UpdatesSection::Refresh() {
    // Both pointers are null until CreateControls has run, so an action may be set earlier.
    if (m_firmware)
        m_firmware->SetDisabled(!m_actions.openFirmware);
    if (m_software) {
        m_software->SetText(m_texts.Text(m_checking ? kTextChecking : kTextCheckForUpdates));
        m_software->SetDisabled(m_checking);
    }
}

void UpdatesSection::SetFirmwareAction(std::function<void()> openFirmware) {
    m_actions.openFirmware = std::move(openFirmware);
    Refresh();
}
