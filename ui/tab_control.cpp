/*
 * Makes a button act as one tab of a group whose selection lives in a shared global rather than in
 * the control. The control id decides which global applies and which index the tab stands for.
 * ClickAction writes that index, and IsSelected compares against it, so selecting one tab
 * deselects its siblings without any call between them. Draw and States both derive from
 * IsSelected.
 */
#include "ui/tab_control.h"

#include "ui/ui_globals.h"

#include <algorithm>
#include <iterator>

namespace {

struct TabIndex {
    unsigned id;
    int index;
};

// The index is not the id minus a base: 3004 gives 3 but 3007 gives 7, and 3005 and 3006 have no
// entry.
constexpr TabIndex kPageTabs[] = {{3001, 0}, {3002, 1}, {3003, 2}, {3004, 3},
                                  {3007, 7}, {3008, 8}, {3009, 9}};
constexpr unsigned kFirstProfileTab = 2049;
constexpr unsigned kLastProfileTab = 2053;

int PageTabIndex(unsigned id) {
    auto it = std::find_if(std::begin(kPageTabs), std::end(kPageTabs),
                           [id](const TabIndex& t) { return t.id == id; });
    return it == std::end(kPageTabs) ? -1 : it->index;
}

} // namespace

CTabControl::CTabControl(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                         uint32_t format, bool shown, bool visible, bool disabled)
    : CSkinnedButton(parent, id, rect, text, format, shown, visible, disabled) {}

bool CTabControl::IsProfileTab() const {
    return m_nID >= kFirstProfileTab && m_nID <= kLastProfileTab;
}

bool CTabControl::IsSelected() const {
    // Profile indexes are the distance from the first id, so 2051 is selected while the global
    // holds 2.
    if (IsProfileTab())
        return g_profileTabIndex == int(m_nID - kFirstProfileTab);
    const int page = PageTabIndex(m_nID);
    // The check on page keeps an unlisted id, which maps to -1, from matching a global that holds
    // -1.
    return page >= 0 && g_pageTabIndex == page;
}

unsigned CTabControl::ReadsSharedWords() const {
    return PageTabIndex(m_nID) >= 0 ? unsigned{kWordPageTab} : unsigned{kWordProfileTab};
}

int CTabControl::LookIndex() const {
    // Looks 2 and 3 are the selected ones. Only a profile tab changes its look while selected and
    // not in the normal state; a page tab stays at 2.
    if (IsSelected())
        return (IsProfileTab() && m_nState != kStateNormal) ? 3 : 2;
    return m_nState;
}

bool CTabControl::ClickAction() {
    // Taken before the write, so the result is true only when this click changed the selection;
    // clicking the current tab returns false.
    const bool before = IsSelected();
    if (IsProfileTab()) {
        g_profileTabIndex = int(m_nID - kFirstProfileTab);
    } else if (const int page = PageTabIndex(m_nID); page >= 0) {
        g_pageTabIndex = page;
    }
    return IsSelected() != before;
}

int CTabControl::OnRButtonUp(unsigned, int x, int y) {
    if (!m_bDisabled && m_rect.Contains(x, y))
        Notify(m_nID, CtrlEvent_RightClicked);
    return 0;
}

void CTabControl::Draw(QPainter& dc, const CRect&) {
    DrawLook(dc, LookIndex(), 4);
    DrawCaption(dc, m_strText, kTextGrey);
}

// --- what the control tells the keyboard and a screen reader ---------------------------------

ControlStates CTabControl::States() const {
    return {.selected = IsSelected()};
}
