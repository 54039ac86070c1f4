/*
 * Runs the report-rate controls of layer 4 and keeps them in step with the current profile. Clicks
 * on a dial or radio and choices from the combo popup are turned into a rate index, and StoreRate
 * writes that index with its name and schedules the write. Refresh goes the other way: it reads
 * the index from the profile, publishes it in g_pollingRateIndex and g_radioWord, and shows the
 * dial for the connection's capability. The click handlers read those two globals back, so they
 * depend on an earlier Refresh. Until CreateControls has set m_dialog, Refresh does nothing.
 */
#include "pages/polling_section.h"

#include "app/polling_rate_rules.h"
#include "app/section_layout.h"
#include "device/roles/section_host.h"
#include "device/roles/write_scheduler.h"
#include "settings/settings_store.h"
#include "ui/combo_button.h"
#include "ui/combo_popup_opening.h"
#include "ui/combo_popups.h"
#include "ui/dlg_base.h"
#include "ui/radio_buttons.h"
#include "ui/sector_controls.h"
#include "ui/static_controls.h"
#include "ui/ui_globals.h"

namespace {

// The rules name the dials by their control ids.
static_assert(kRateDial250 == CPollingRateButton::kId250 && kRateDial1000 == CPollingRateButton::kId1000 &&
              kRateDial2000 == CPollingRateButton::kId2000 && kRateDial4000 == CPollingRateButton::kId4000 &&
              kRateDial8000 == CPollingRateButton::kId8000);

// CreateControls fills m_dials by position from this list and Refresh dereferences every slot, so
// the list and the five-element array must keep the same length.
constexpr unsigned kDialIds[] = {CPollingRateButton::kId250, CPollingRateButton::kId1000,
                                 CPollingRateButton::kId2000, CPollingRateButton::kId4000,
                                 CPollingRateButton::kId8000};
constexpr unsigned kFirstPictureLabel = 3142; // 3142..3145
constexpr unsigned kFirstTextLabel = 3146;    // 3146..3152
// Indexed by rate index, from 0 for 125Hz to 6 for 8000Hz. The text radio loop reads one caption
// for each of kRateIndexCount indexes, so a new index needs its caption here.
constexpr const char* kTextRadioCaptions[] = {"125Hz",  "250Hz",  "500Hz", "1000Hz",
                                              "2000Hz", "4000Hz", "8000Hz"};

// The dial is centred in the panel that opens under the header (25 design pixels high).
constexpr int kPanelTop = 25;
constexpr int kDialLeft = 55, kDialTop = kPanelTop + 20, kDialSize = 150;

// Each rate has its own button class, so the id has to be turned into a type here. The default
// case serves kId1000 and would also catch an id added to kDialIds without a case.
CPollingRateButton* MakeDial(CDlgBase& dialog, unsigned id, const CRect& rect) {
    switch (id) {
    case CPollingRateButton::kId250:
        return dialog.Create<CPollingRate250Button>(PollingSection::kLayer, rect, true, false);
    case CPollingRateButton::kId2000:
        return dialog.Create<CPollingRate2000Button>(PollingSection::kLayer, rect, true, false);
    case CPollingRateButton::kId4000:
        return dialog.Create<CPollingRate4000Button>(PollingSection::kLayer, rect, true, false);
    case CPollingRateButton::kId8000:
        return dialog.Create<CPollingRate8000Button>(PollingSection::kLayer, rect, true, false);
    default:
        return dialog.Create<CPollingRate1000Button>(PollingSection::kLayer, rect, true, false);
    }
}

} // namespace

// Only references are kept, so the settings, scheduler and host must outlive the section.
PollingSection::PollingSection(SettingsModel& settings, WriteScheduler& scheduler, SectionHost& host)
    : m_settings(settings), m_scheduler(scheduler), m_host(host) {}

void PollingSection::CreateControls(CDlgBase& dialog) {
    m_dialog = &dialog;
    // A placeholder: the real rectangles are handed to m_placement, and the Place call at the end
    // moves the controls there.
    const CRect start = ScaledRect(0, 0, 1, 1);
    for (size_t i = 0; i < std::size(kDialIds); ++i) {
        m_dials[i] = m_placement.Add(MakeDial(dialog, kDialIds[i], start), kDialLeft, kDialTop,
                                     kDialLeft + kDialSize, kDialTop + kDialSize);
        m_dials[i]->LoadDefaultImages();
    }

    // The radio variants and the combo follow the profile but are never shown: the dial sets the rate.
    for (int i = 0; i < 4; ++i) {
        // Gives 125, 250, 500 and 1000 for i = 0 to 3. The number also selects the picture files,
        // such as 250hz_nr.png.
        const int rate = 125 << i;
        const int left = 10 + 50 * i;
        auto* radio = m_placement.Add(dialog.Create<CRadioButton>(kLayer, kFirstPictureRadio + unsigned(i),
                                                                  start, QString(), true, false),
                                      left, kPanelTop + 5, left + 46, kPanelTop + 25);
        radio->LoadImageFile(kSlotNormal, QStringLiteral("skins\\%1hz_nr.png").arg(rate));
        radio->LoadImageFile(kSlotHover, QStringLiteral("skins\\%1hz_nr.png").arg(rate));
        radio->LoadImageFile(kSlotPressed, QStringLiteral("skins\\%1hz_dn.png").arg(rate));
        auto* label = m_placement.Add(dialog.Create<CStaticText>(kLayer, kFirstPictureLabel + unsigned(i),
                                                                 start, QString(), kTextGrey,
                                                                 DT_CENTER | DT_SINGLELINE, true, false),
                                      left, kPanelTop + 27, left + 46, kPanelTop + 45);
        label->SetDisplayText(QStringLiteral("%1Hz").arg(rate));
        // Radio and label go into the same list so that Refresh hides them together.
        m_radios.push_back(radio);
        m_radios.push_back(label);
    }
    for (int i = 0; i < kRateIndexCount; ++i) {
        // Rows are 22 design pixels apart: the first starts at 30, the seventh at 25 + 5 + 132 =
        // 162.
        const int top = kPanelTop + 5 + 22 * i;
        auto* radio = m_placement.Add(
            dialog.Create<CRadioButton>(kLayer, kFirstTextRadio + unsigned(i), start, QString(), true, false),
            10, top, 25, top + 15);
        radio->LoadImageFile(kSlotNormal, QStringLiteral("skins\\radio_nr.png"));
        radio->LoadImageFile(kSlotHover, QStringLiteral("skins\\radio_ov.png"));
        radio->LoadImageFile(kSlotPressed, QStringLiteral("skins\\radio_dn.png"));
        auto* label = m_placement.Add(
            dialog.Create<CStaticText>(kLayer, kFirstTextLabel + unsigned(i), start, QString(), kTextGrey,
                                       DT_LEFT | DT_SINGLELINE | DT_VCENTER, true, false),
            30, top - 2, 100, top + 16);
        label->SetDisplayText(QString::fromLatin1(kTextRadioCaptions[i]));
        m_radios.push_back(radio);
        m_radios.push_back(label);
    }

    m_combo = m_placement.Add(dialog.Create<CComboButton>(kLayer, kComboId, start, QString(), kComboMessage,
                                                          DT_CENTER, true, false),
                              50, kPanelTop + 10, 212, kPanelTop + 31);
    m_combo->LoadImageFile(kSlotNormal, QStringLiteral("skins\\combo2_nr.png"));
    m_combo->LoadImageFile(kSlotHover, QStringLiteral("skins\\combo2_ov.png"));
    m_placement.Place(kHeaderX, kHeaderTop);
}

void PollingSection::MapMessages(CDlgBase& dialog) {
    for (unsigned id : kDialIds) {
        // The new index depends on the dial's id and on the current index, which is read when the
        // click arrives, not when it is mapped.
        dialog.MapClick(id, [this, id] { StoreRate(DialRateIndex(id, g_pollingRateIndex)); });
    }
    for (unsigned i = 0; i < 4; ++i) {
        // The handler does not look at which radio was clicked. It decodes g_radioWord, so the
        // clicked radio's bit must already be in the word when this runs.
        dialog.MapClick(kFirstPictureRadio + i, [this] { StoreRate(IndexOfPictureRadios(g_radioWord)); });
    }
    for (unsigned i = 0; i < unsigned(kRateIndexCount); ++i) {
        dialog.MapClick(kFirstTextRadio + i, [this] { StoreRate(IndexOfTextRadios(g_radioWord)); });
    }
    dialog.MapMessage(kComboMessage, [this, &dialog](uintptr_t comboId, intptr_t event) -> intptr_t {
        if (event == CtrlEvent_Clicked)
            OpenComboPopup(dialog, comboId, kChoiceMessage,
                           [](CDlgBase* owner) { return new CComboPollingRatePopup(owner); });
        return 0;
    });
    // The popup's choice arrives as the address of a PopupSelection in lParam; a null address
    // stores nothing.
    dialog.MapMessage(kChoiceMessage, [this, &dialog](uintptr_t comboId, intptr_t lParam) -> intptr_t {
        const auto* selection = reinterpret_cast<const PopupSelection*>(lParam);
        if (!selection)
            return 0;
        // Copied before FinishComboChoice, so that storing the rate does not rely on the selection
        // outliving the popup.
        const int index = selection->code;
        FinishComboChoice(dialog, comboId, selection->text);
        StoreRate(index);
        return 0;
    });
    // Losing activation cancels the popup and leaves the stored rate as it is.
    dialog.MapMessage(kDeactivatedMessage, [&dialog](uintptr_t comboId, intptr_t) -> intptr_t {
        CancelComboPopup(dialog, comboId);
        return 0;
    });
}

void PollingSection::StoreRate(int index) {
    PollingRateSetting& rate = m_settings.Current().m_pollingRate;
    // The first byte carries the index and is the one Refresh reads; the other two are written as
    // zero. The index must fit in a byte.
    rate.value = {uint8_t(index), 0, 0};
    // The profile keeps the canonical name of the index, whichever control chose it.
    rate.name = RateName(index);
    // The scheduler announces the change, so the other rate views refresh.
    m_scheduler.ScheduleWrite(WriteGroup::Performance);
}

void PollingSection::SetRateCapability(int capability) {
    // An unchanged capability skips the refresh and the repaint of the whole dialog. Before the
    // controls exist a new value is only remembered, and a later Refresh applies it.
    if (capability == m_rateCapability)
        return;
    m_rateCapability = capability;
    Refresh();
    if (m_dialog)
        m_dialog->InvalidateAll();
}

void PollingSection::Refresh() {
    if (!m_dialog)
        return;
    const int index = m_settings.Current().m_pollingRate.value[0];
    g_pollingRateIndex = index;
    // Bits 16 to 19 for the four picture radios and bits 0 to 6 for the seven text radios.
    constexpr uint32_t kRateRadioMask = 0xF0000 | 0x7F;
    // The word is shared with radios of other sections, so only the rate bits are replaced. With
    // 0x100003 in the word, the mask leaves 0x100000 before the new bits are added.
    g_radioWord = (g_radioWord & ~kRateRadioMask) | RateRadioBits(m_rateCapability, index);

    // Visibility follows the capability, not the stored rate, so changing the rate keeps the same
    // dial on screen.
    const unsigned shown = DialOfCapability(m_rateCapability);
    for (CPollingRateButton* dial : m_dials)
        dial->SetVisible(dial->ID() == shown);
    for (CControlBase* control : m_radios)
        control->SetVisible(false);
    // The replacement works on a copy: a name written as 1000HZ would show as 1000Hz while the
    // profile keeps its own spelling.
    if (m_combo)
        m_combo->SetSelectedText(QString(RateName(index)).replace(QLatin1String("HZ"), QLatin1String("Hz")));
    ApplyCapability();
}

// Relies on Refresh having checked m_dialog. The header is not created by this section, so it is
// looked up by id and may be absent.
void PollingSection::ApplyCapability() {
    CControlBase* header = m_dialog->FindControl(unsigned(SectionId::PollingRate));
    const bool fixed = m_rateCapability == kRateCapabilityFixed;
    if (fixed)
        m_host.CloseSection(unsigned(SectionId::PollingRate)); // lays the column out and repaints
    // A connection whose rate can be set again opens the header again.
    if (header && header->IsDisabled() != fixed)
        header->SetDisabled(fixed);
}

// Closes a popup left open without storing a rate; with no popup open there is nothing to cancel.
void PollingSection::ClearTransientState() {
    if (m_dialog && m_combo && m_combo->IsOpen())
        CancelComboPopup(*m_dialog, kComboId);
}
