/*
 * Scrolls, hit-tests and paints a list of fixed-height rows, leaving the rows' contents and the
 * act of selecting to a subclass. RowRect and RowAt convert between rows and client pixels, both
 * counting from m_nFirstRow with the same fractional row height. A press selects the row first,
 * then runs the subclass hook, then notifies, so the owner hears of it last. Draw lets the
 * subclass update its rows before it reads the row count.
 */
#include "ui/row_list_control.h"

#include "ui/control_text.h"
#include "ui/skin_image.h"
#include "ui/ui_metrics.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr ColorRefValue kSelectedRowColor = 0x4A3A1E;
// The lists lie on light grey panels (148 grey): near-black rows read there, white on the selection.
constexpr ColorRefValue kRowTextColor = 0x1A1A1A;

} // namespace

CRowListControl::CRowListControl(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                                 bool shown, bool visible, bool disabled)
    : CControlBase(parent, id, rect, text, shown, visible, disabled) {}

int CRowListControl::VisibleRowCount() const {
    // At scale 1 a height of 210 gives 10.5, which rounds up to 11, so the last row counted may be
    // partly cut off.
    return static_cast<int>(std::lround(m_rect.Height() / (kRowDesignHeight * double(g_uiScale))));
}

void CRowListControl::SetRowCount(int count) {
    m_nRowCount = count;
    if (m_nSelected >= count)
        m_nSelected = -1;
    // Fewer rows may leave the top row past the new end, so it is clamped again.
    SetFirstVisibleRow(m_nFirstRow);
}

void CRowListControl::SetFirstVisibleRow(int row) {
    // With 30 rows of which 10 fit, the highest top row is 20. When all rows fit it is 0, which
    // also keeps the bounds of clamp in order.
    const int last = std::max(0, m_nRowCount - VisibleRowCount());
    m_nFirstRow = std::clamp(row, 0, last);
}

CRect CRowListControl::RowRect(int row) const {
    const double height = kRowDesignHeight * double(g_uiScale);
    const int top = m_rect.top + static_cast<int>((row - m_nFirstRow) * height);
    // The bottom is computed as the next row's top, not as top plus a rounded height, so rows meet
    // without gaps. At a scaled height of 26.6 the edges fall at 0, 26, 53 and 79.
    return {m_rect.left, top, m_rect.right, m_rect.top + static_cast<int>((row - m_nFirstRow + 1) * height)};
}

int CRowListControl::RowAt(int x, int y) const {
    if (!m_rect.Contains(x, y))
        return -1;
    const int row = m_nFirstRow + static_cast<int>((y - m_rect.top) / (kRowDesignHeight * double(g_uiScale)));
    return row < m_nRowCount ? row : -1;
}

int CRowListControl::OnLButtonDown(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    const int row = RowAt(x, y);
    if (row < 0)
        return 0;
    SelectRowAt(row);
    OnRowPressed(row, x);
    // A list reports a press as its only click.
    Notify(0, CtrlEvent_Clicked);
    return 1;
}

int CRowListControl::OnLButtonDblClk(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    const int row = RowAt(x, y);
    if (row < 0)
        return 0;
    const int changed = OnRowDoubleClicked(row);
    Notify(0, CtrlEvent_DoubleClicked);
    return changed;
}

int CRowListControl::OnRButtonUp(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    const int row = RowAt(x, y);
    // Without a row, the release counts only if the menu beside rows is on and the point is inside
    // the list.
    if (row < 0 && !(m_bMenuBesideRows && m_rect.Contains(x, y)))
        return 0;
    if (row >= 0)
        SelectRowAt(row);
    // The notification carries this point's address, so it is kept in a member that outlives the
    // handler.
    m_clickPoint = QPoint(x, y);
    Notify(reinterpret_cast<uintptr_t>(&m_clickPoint), CtrlEvent_RightClicked);
    return 1;
}

void CRowListControl::DrawRowBackground(QPainter& dc, int row) const {
    if (row == m_nSelected) {
        const CRect rect = RowRect(row);
        // The band is cut to the list's own top and bottom, since a row at the edge can reach
        // beyond them.
        dc.fillRect(QRect(rect.left, std::max(rect.top, m_rect.top), rect.Width(),
                          std::min(rect.bottom, m_rect.bottom) - std::max(rect.top, m_rect.top)),
                    FromColorRef(kSelectedRowColor));
    }
}

void CRowListControl::Draw(QPainter& dc, const CRect&) {
    if (!UpdateRows())
        return;
    dc.save();
    dc.setClipRect(m_rect.ToQRect(), Qt::IntersectClip);
    // One row more than fits is drawn, to fill a partial row at the bottom; the clip cuts off the
    // excess.
    const int last = std::min(m_nRowCount, m_nFirstRow + VisibleRowCount() + 1);
    for (int i = m_nFirstRow; i < last; ++i) {
        const ListRow row = ShownRow(i);
        DrawRowBackground(dc, i);
        const CRect rect = RowRect(i);
        int x = m_rect.left + Scaled(row.indent);
        if (row.icon) {
            const int size = Scaled(kIconDesign);
            const int top = rect.top + (rect.Height() - size) / 2;
            row.icon->Draw(dc, {x, top, x + size, top + size});
            x += size + Scaled(row.iconGap);
        }
        DrawControlText(dc, m_font, {x, rect.top, m_rect.right, rect.bottom}, row.text,
                        i == m_nSelected ? kTextWhite : kRowTextColor,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
    }
    dc.restore();
}

QString CRowListControl::ItemText(int row) const {
    return row >= 0 && row < m_nRowCount ? ShownRow(row).text : QString();
}

CRect CRowListControl::ItemRect(int row) const {
    // Rows scrolled out of view get an empty rectangle.
    if (row < m_nFirstRow || row >= m_nFirstRow + VisibleRowCount() || row >= m_nRowCount)
        return {};
    return RowRect(row);
}
