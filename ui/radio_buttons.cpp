/*
 * Turns clicks on two kinds of radio button into bits of shared words, and draws the buttons from
 * those words rather than from a state of their own. A picture radio finds its bit and group by id
 * in a table, so several groups can share g_radioWord. A DPI level button fills the low byte of
 * g_dpiLevelBarMask up to its own level. Because the words are the one record of the choice, the
 * buttons of a group need no messages between them to agree.
 */
#include "ui/radio_buttons.h"

#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"

#include <algorithm>
#include <iterator>

namespace {

// The masks of different groups share no bit, and each bit lies within its own mask. An overlap
// would let a click in one group clear the choice of another.
constexpr RadioGroupBit kRadioBits[] = {
    {2009, 0x80, 0x180},        {2010, 0x100, 0x180},       {2031, 0x2000, 0xE000},
    {2032, 0x4000, 0xE000},     {2033, 0x8000, 0xE000},     {3030, 0x10000, 0xF0000},
    {3031, 0x20000, 0xF0000},   {3032, 0x40000, 0xF0000},   {3033, 0x80000, 0xF0000},
    {3034, 0x1, 0x7F},          {3035, 0x2, 0x7F},          {3036, 0x4, 0x7F},
    {3037, 0x8, 0x7F},          {3038, 0x10, 0x7F},         {3039, 0x20, 0x7F},
    {3040, 0x40, 0x7F},         {3240, 0x800, 0x1800},      {3250, 0x1000, 0x1800},
    {3501, 0x200, 0x600},       {3502, 0x400, 0x600},       {3509, 0x400000, 0x700000},
    {3510, 0x100000, 0x700000}, {3511, 0x200000, 0x700000},
};

} // namespace

std::optional<RadioGroupBit> FindRadioBit(unsigned id) {
    auto it = std::find_if(std::begin(kRadioBits), std::end(kRadioBits),
                           [id](const RadioGroupBit& entry) { return entry.id == id; });
    if (it == std::end(kRadioBits))
        return std::nullopt;
    return *it;
}

CRadioButton::CRadioButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text, bool shown,
                           bool visible, bool disabled)
    : CSkinnedButton(parent, id, rect, text, DT_LEFT, shown, visible, disabled) {}

bool CRadioButton::IsOn() const {
    const auto bit = FindRadioBit(m_nID);
    return bit && (g_radioWord & bit->bit) != 0;
}

unsigned CRadioButton::ReadsSharedWords() const {
    return FindRadioBit(m_nID) ? unsigned{kWordRadio} : 0u;
}

bool CRadioButton::ClickAction() {
    const auto bit = FindRadioBit(m_nID);
    if (!bit)
        return false;
    const uint32_t before = g_radioWord;
    // For id 2010 and a word of 0x81, clearing 0x180 leaves 0x01 and adding 0x100 gives 0x101: the
    // choice in the 0x7F group survives.
    g_radioWord = (g_radioWord & ~bit->groupMask) | bit->bit;
    return g_radioWord != before;
}

void CRadioButton::Draw(QPainter& dc, const CRect&) {
    // Being on overrides m_nState, so hovering does not change the look of a chosen radio.
    DrawLook(dc, IsOn() ? 2 : m_nState, 3);
}

CDPIRadioButton::CDPIRadioButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                                 bool shown, bool visible, bool disabled)
    : CSkinnedButton(parent, id, rect, text, DT_CENTER, shown, visible, disabled) {}

bool CDPIRadioButton::IsSelected() const {
    if (m_nID < kFirstId || m_nID > kLastId)
        return false;
    return (g_dpiLevelBarMask >> (m_nID - kFirstId)) & 1;
}

bool CDPIRadioButton::ClickAction() {
    if (m_nID < kFirstId || m_nID > kLastId)
        return false;
    const unsigned level = m_nID - kFirstId;
    // Id 3292 is level 2, so bar is (1 << 3) - 1 = 0x07. Only the low byte of the mask is
    // replaced.
    const uint32_t bar = (1u << (level + 1)) - 1;
    g_dpiLevelBarMask = (g_dpiLevelBarMask & ~0xFFu) | bar;
    if (m_nID == kLastId)
        g_dpiLevelBarMask |= 0xFF;
    return true;
}

void CDPIRadioButton::Draw(QPainter& dc, const CRect&) {
    DrawLook(dc, IsSelected() ? 2 : m_nState, 3);
    const CRect band{m_rect.left, m_rect.top, m_rect.right, m_rect.top + Scaled(11)};
    // A narrow cut of the font lets five digits fit the column.
    QFont narrow = m_font;
    narrow.setStretch(QFont::Condensed);
    DrawControlText(dc, narrow, band, QString::number(m_nValue * 50), m_textColor,
                    DT_CENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
}

// --- what the control tells the keyboard and a screen reader ---------------------------------

ControlStates CRadioButton::States() const {
    const bool on = IsOn();
    return {.checkable = true, .checked = on, .selected = on};
}

ControlStates CDPIRadioButton::States() const {
    // The bar is lit from the first level up to the current one: the current level is the highest lit.
    const uint32_t lit = g_dpiLevelBarMask & 0xFFu;
    // IsSelected comes first because it also rejects ids that would make the shift invalid. With
    // lit at 0x07, id 3292 gives 0x07 >> 3 = 0 and is checked, while id 3291 gives 0x07 >> 2 = 1
    // and is not, although it is drawn lit.
    const bool on = IsSelected() && lit >> (m_nID - kFirstId + 1) == 0;
    return {.checkable = true, .checked = on, .selected = on};
}

QString CDPIRadioButton::Caption() const {
    return m_strText.isEmpty() ? QString::number(m_nValue * 50) : m_strText;
}
