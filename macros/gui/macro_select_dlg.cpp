#include "macros/gui/macro_select_dlg.h"

#include "macros/gui/function_menus.h"
#include "macros/gui/show_lists.h"
#include "macros/macro_library.h"
#include "settings/gui/text_notice.h"
#include "settings/macro_record.h"
#include "settings/text_numbers.h"
#include "settings/text_table.h"
#include "ui/control_text.h"
#include "ui/dialog_frame.h"
#include "ui/image_button.h"
#include "ui/radio_buttons.h"
#include "ui/static_controls.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"
#include "ui/vscroll_bar.h"

#include <QPainter>

namespace {

constexpr int kTextMacroLibrary = 191;
constexpr int kTextLoop = 195;
constexpr int kTextSelectMacro = 234;

constexpr int kDesignWidth = 528;
constexpr int kDesignHeight = 365;
// The tree's panel and the list inside it, design pixels.
constexpr CRect kPanel{24, 53, 169, 324};
// Tree and scroll bar keep 2 design pixels from the panel's edge: the tree starts at 26 against
// 24, the bar ends at 167 against 169.
constexpr CRect kTreeRect{26, 55, 153, 322};
constexpr CRect kScrollRect{154, 55, 167, 322};

struct LoopRadio {
    unsigned id;
    uint8_t loopType;
    int text;
};
// Loop type 1 plays once, 4 repeats while the button is held, 2 repeats loopCount times.
constexpr LoopRadio kLoopRadios[] = {
    {CMacroSelectDlg::kOnceRadio, kLoopType1, 196},
    {CMacroSelectDlg::kHeldRadio, kLoopType4, 197},
    {CMacroSelectDlg::kCountRadio, kLoopCount, 198},
};
// A radio's top is kRadioTop + kRadioStep * index, which gives 80, 110 and 140 design pixels.
constexpr int kRadioLeft = 200;
constexpr int kRadioTop = 80;
constexpr int kRadioStep = 30;

CRect Design(const CRect& r) {
    return ScaledRect(r.left, r.top, r.right, r.bottom);
}

} // namespace

CMacroSelectDlg::CMacroSelectDlg(CDlgBase* target, MacroLibrary& library, const TextTable& texts)
    : CDlgBase(target, true), m_target(target), m_library(library), m_texts(texts) {
    SetDesignSize(kDesignWidth, kDesignHeight);
    MapClick(kOk, [this] {
        if (Accept())
            EndDialog(IDOK);
    });
    for (unsigned id : {unsigned(kCancel), unsigned(kClose)}) {
        MapClick(id, [this] { EndDialog(IDCANCEL); });
    }
    MapMessage(kTree, [this](uintptr_t, intptr_t event) -> intptr_t {
        if (event == CtrlEvent_Clicked || event == CtrlEvent_DoubleClicked)
            SelectionChanged();
        return 0;
    });
    MapMessage(kScrollBar, [this](uintptr_t part, intptr_t) -> intptr_t {
        Scroll(part);
        return 0;
    });
    // The selection starts empty: a row number of an earlier tree may name another item now.
    g_macroTreeSelection = {};
}

void CMacroSelectDlg::CreateControls(const CRect&) {
    CreateCloseButton(*this, kClose, 504);
    CreateDialogTitle(*this, 0, {20, 3, 300, 27}, m_texts.Text(kTextMacroLibrary));

    m_tree = Create<CEditShowList>(0, Design(kTreeRect));
    m_tree->LoadDefaultImages();
    m_tree->SetLibrary(&m_library);
    m_scrollBar = Create<CVScrollBar>(0, kScrollBar, Design(kScrollRect));
    m_scrollBar->LoadDefaultImages();
    // Must follow the creation of both controls; UpdateScrollBar returns at once while either is
    // missing.
    UpdateScrollBar();

    Create<CStaticText>(0, 0, ScaledRect(kRadioLeft, 53, 500, 73), QString(), kTextGrey,
                        DT_LEFT | DT_SINGLELINE | DT_VCENTER)
        ->SetDisplayText(m_texts.Text(kTextLoop));
    for (size_t i = 0; i < std::size(kLoopRadios); ++i) {
        const int top = kRadioTop + kRadioStep * int(i);
        auto* radio = Create<CRadioButton>(0, kLoopRadios[i].id,
                                           ScaledRect(kRadioLeft, top, kRadioLeft + 15, top + 15));
        radio->LoadImageFile(kSlotNormal, QStringLiteral("skins\\radio_nr.png"));
        radio->LoadImageFile(kSlotHover, QStringLiteral("skins\\radio_ov.png"));
        radio->LoadImageFile(kSlotPressed, QStringLiteral("skins\\radio_dn.png"));
        // The radios only show the loop type; the macro manager changes it.
        radio->SetDisabled(true);
        Create<CStaticText>(0, 0, ScaledRect(kRadioLeft + 22, top - 2, 500, top + 17), QString(), kTextGrey,
                            DT_LEFT | DT_SINGLELINE | DT_VCENTER)
            ->SetDisplayText(m_texts.Text(kLoopRadios[i].text));
    }

    const auto button = [&](unsigned id, int left, int textNumber) {
        CreateCaptionButton(*this, id, {left, 330, left + 69, 350}, m_texts.Text(textNumber));
    };
    button(kOk, 440, kTextOk);
    button(kCancel, 360, kTextCancel);
    // Run once by hand, as no press has happened yet: it clears radio bits that may be left in the
    // global g_radioWord.
    SelectionChanged();
}

void CMacroSelectDlg::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, QStringLiteral("skins\\Frame_Macro_Manager.bmp"));
    dc.fillRect(Design(kPanel).ToQRect(), QColor(148, 148, 148));
    DrawControls(dc, client);
}

// Goes through the tree's own press handler, so selection, notification and radios take the same
// path as with the mouse. Scrolling comes first because that handler finds the row from the point
// and ignores a point outside the list.
void CMacroSelectDlg::SelectRow(int row) {
    if (!m_tree || row < 0 || row >= m_tree->RowCount())
        return;
    m_tree->SetFirstVisibleRow(row);
    // Taken after the scroll, since the rect depends on the first visible row. At scale 1 the
    // press lands at x 151, while the toggle of a row at depth 2 ends at 26 + 28 + 16 + 4 = 74.
    const CRect rect = m_tree->RowRect(row);
    // Right of the folder toggle, so that a folder is selected without opening or closing it.
    m_tree->OnLButtonDown(0, rect.right - 2, (rect.top + rect.bottom) / 2);
}

// Reads the answer back from the radios rather than from the macro, so a loop type without a radio
// gives 0.
unsigned CMacroSelectDlg::LoopRadio() const {
    for (const auto& radio : kLoopRadios) {
        const auto* control = FindControlAs<CRadioButton>(radio.id);
        if (control && control->IsOn())
            return radio.id;
    }
    return 0;
}

// Clears the bits of all three radios before setting one, so at most one stays on and the other
// bits of g_radioWord are kept. No selection, a folder or a loop type outside kLoopRadios leaves
// all three off.
void CMacroSelectDlg::SelectionChanged() {
    const MacroLibraryItem* item = m_library.Locate(g_macroTreeSelection.location);
    const MacroRecord* macro = item && !item->isFolder ? item->macro.get() : nullptr;
    uint32_t mask = 0;
    for (const auto& radio : kLoopRadios)
        if (const auto bit = FindRadioBit(radio.id))
            mask |= bit->bit;
    g_radioWord &= ~mask;
    for (const auto& radio : kLoopRadios)
        if (macro && macro->loopType == radio.loopType)
            if (const auto bit = FindRadioBit(radio.id))
                g_radioWord |= bit->bit;
    // A press on a folder's toggle may have added or removed rows.
    UpdateScrollBar();
    InvalidateAll(false);
}

void CMacroSelectDlg::UpdateScrollBar() {
    if (!m_tree || !m_scrollBar)
        return;
    m_scrollBar->SetScrollInfo(m_tree->FirstVisibleRow(), m_tree->VisibleRowCount(), m_tree->RowCount());
}

// Works out the wanted first row without checking its range, because SetFirstVisibleRow clamps it:
// with 20 rows and 8 visible, a page down from row 10 asks for 18 and gets 12. UpdateScrollBar
// then gives the clamped row back to the bar.
void CMacroSelectDlg::Scroll(uintptr_t part) {
    if (!m_tree || !m_scrollBar)
        return;
    const int page = m_tree->VisibleRowCount();
    int first = m_tree->FirstVisibleRow();
    switch (part) {
    case CVScrollBar::kPartUp:
        --first;
        break;
    case CVScrollBar::kPartDown:
        ++first;
        break;
    case CVScrollBar::kPartPageUp:
        first -= page;
        break;
    case CVScrollBar::kPartPageDown:
        first += page;
        break;
    default:
        // Other parts have no step of their own; the bar's current position is the wanted row.
        first = m_scrollBar->Position();
        break;
    }
    m_tree->SetFirstVisibleRow(first);
    UpdateScrollBar();
    InvalidateAll(false);
}

// Looks the location up again at this moment, so an item that Locate no longer finds is treated
// like no selection.
bool CMacroSelectDlg::Accept() {
    const MacroLibraryItem* item = m_library.Locate(g_macroTreeSelection.location);
    if (!item || item->isFolder || !item->macro) {
        Notice(m_texts.Text(kTextSelectMacro));
        return false;
    }
    // The target gets the message while this dialog is still open, as the OK handler calls
    // EndDialog only after Accept returns.
    if (m_target)
        m_target->SendMessage(ButtonMessages::kMacroResult);
    return true;
}

// A function given to SetNotice replaces the notice window entirely.
void CMacroSelectDlg::Notice(const QString& message) {
    if (m_notice) {
        m_notice(message);
        return;
    }
    ShowTextNotice(this, m_texts, message);
}
