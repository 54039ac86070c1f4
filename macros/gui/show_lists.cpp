/*
 * Implements two lists that draw their own rows: the macro library as a tree, and the steps of one
 * macro. The shared base does the geometry, turning rows into rects and points into rows from the
 * first visible row, the row height and the UI scale. The tree flattens the library into m_rows on
 * each Rebuild, whereas the action list reads the macro directly and recounts its rows when it
 * draws or selects. Left and right presses find the row, select it and only then notify the
 * dialog, so the global selections are current when a handler reads them.
 */
#include "macros/gui/show_lists.h"

#include "settings/key_names.h"
#include "ui/control_text.h"
#include "ui/ui_metrics.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// Holds a row and a location. Row numbers shift when a folder above opens or closes, so the
// location is what identifies the item.
MacroTreeSelection g_macroTreeSelection;
MacroActionSelection g_macroActionSelection;

namespace {

constexpr ColorRefValue kSelectedRowColor = 0x4A3A1E;
// The lists lie on light grey panels (148 grey): near-black rows read there, white on the selection.
constexpr ColorRefValue kRowTextColor = 0x1A1A1A;
constexpr int kIndentDesign = 14;
constexpr int kIconDesign = 16;

// The byte is two's complement: 0x05 is 5 and 0xFB is -5. Widening to int lets the caller negate
// -128 without overflow.
int SignedAmount(uint8_t byte) {
    return static_cast<int8_t>(byte);
}

} // namespace

// The first byte picks the kind: below 8 a delay, 0xE5 to 0xE7 a movement with its amount in b[3],
// otherwise a key code. The sign becomes a word, so 0xE5 with 0xFB in b[3] reads "Move Left 5",
// and an amount of 0 reads as right, down or wheel up. Press and release of a key give the same
// text; the icon tells them apart.
QString MacroActionText(const MacroAction& action) {
    const uint8_t code = action.b[0];
    if (code < 8)
        return QStringLiteral("%1ms").arg(action.DelayMs());
    const int amount = SignedAmount(action.b[3]);
    switch (code) {
    case 0xE5:
        return amount >= 0 ? QStringLiteral("Move Right %1").arg(amount)
                           : QStringLiteral("Move Left %1").arg(-amount);
    case 0xE6:
        return amount >= 0 ? QStringLiteral("Move Down %1").arg(amount)
                           : QStringLiteral("Move Up %1").arg(-amount);
    case 0xE7:
        return amount >= 0 ? QStringLiteral("Wheel Up %1").arg(amount)
                           : QStringLiteral("Wheel Down %1").arg(-amount);
    default:
        return KeyName(code);
    }
}

// --- row list ------------------------------------------------------------------------------------

CRowListControl::CRowListControl(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                                 bool shown, bool visible, bool disabled)
    : CControlBase(parent, id, rect, text, shown, visible, disabled) {}

// Rounds to the nearest row: a height of 9.6 rows counts as 10, one of 9.4 as 9. The bottom row
// may therefore be partly cut off.
int CRowListControl::VisibleRowCount() const {
    return static_cast<int>(std::lround(m_rect.Height() / (kRowDesignHeight * double(g_uiScale))));
}

// Restores the list's limits after a change of length: a selection past the end becomes -1 and the
// first row is clamped again. With 8 rows visible and first row 4, shrinking from 12 rows to 10
// moves the first row to 2.
void CRowListControl::SetRowCount(int count) {
    m_nRowCount = count;
    if (m_nSelected >= count)
        m_nSelected = -1;
    SetFirstVisibleRow(m_nFirstRow);
}

// Keeps the last page full, and holds the first row at 0 when all rows fit. Callers may pass
// negative or too large rows.
void CRowListControl::SetFirstVisibleRow(int row) {
    const int last = std::max(0, m_nRowCount - VisibleRowCount());
    m_nFirstRow = std::clamp(row, 0, last);
}

// The bottom edge uses the next row's product, so neighbouring rows meet without gap or overlap
// even when the height is fractional: at 22.5 pixels the edges fall at 0, 22, 45 and 67. The range
// is not checked; a row scrolled out of view gets a rect outside the list.
CRect CRowListControl::RowRect(int row) const {
    const double height = kRowDesignHeight * double(g_uiScale);
    const int top = m_rect.top + static_cast<int>((row - m_nFirstRow) * height);
    return {m_rect.left, top, m_rect.right, m_rect.top + static_cast<int>((row - m_nFirstRow + 1) * height)};
}

// Unlike RowRect, gives an empty rect for a row that is not in view or does not exist.
CRect CRowListControl::ItemRect(int row) const {
    if (row < m_nFirstRow || row >= m_nFirstRow + VisibleRowCount() || row >= m_nRowCount)
        return {};
    return RowRect(row);
}

QString CEditShowList::ItemText(int row) const {
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].text : QString();
}

// Gives -1 outside the list and also in the blank space below the last row; the mouse handlers
// ignore the press then.
int CRowListControl::RowAt(int x, int y) const {
    if (!m_rect.Contains(x, y))
        return -1;
    const int row = m_nFirstRow + static_cast<int>((y - m_rect.top) / (kRowDesignHeight * double(g_uiScale)));
    return row < m_nRowCount ? row : -1;
}

void CRowListControl::DrawRowBackground(QPainter& dc, int row) const {
    if (row == m_nSelected) {
        const CRect rect = RowRect(row);
        // Cut to the list's own rect, since the bottom row may reach past it.
        dc.fillRect(QRect(rect.left, std::max(rect.top, m_rect.top), rect.Width(),
                          std::min(rect.bottom, m_rect.bottom) - std::max(rect.top, m_rect.top)),
                    FromColorRef(kSelectedRowColor));
    }
}

// --- library tree --------------------------------------------------------------------------------

CEditShowList::CEditShowList(CDlgBase* parent, const CRect& rect, const QString& text, bool shown,
                             bool visible, bool disabled)
    : CRowListControl(parent, kId, rect, text, shown, visible, disabled) {}

void CEditShowList::LoadDefaultImages() {
    m_folderOpen.Load(QStringLiteral("skins\\foldr_open.png"));
    m_folderClosed.Load(QStringLiteral("skins\\foldr_close.png"));
}

void CEditShowList::FreeImages() {
    m_folderOpen.Free();
    m_folderClosed.Free();
}

void CEditShowList::SetLibrary(MacroLibrary* library) {
    m_library = library;
    // A row number from the previous library means nothing in the new one, and SetRowCount would
    // drop it only if it were out of range.
    m_nSelected = -1;
    Rebuild();
}

// Walks the library depth first, so a folder's content comes directly below it, and skips the
// content of closed folders. The selection survives only as a bare row number, so code that
// changes which rows are shown must select again by location, as ToggleFolder and SelectLocation
// do.
void CEditShowList::Rebuild() {
    m_rows.clear();
    if (m_library) {
        // A named std::function, because the lambda has to call itself.
        std::function<void(const MacroLocation&, int)> addChildren = [&](const MacroLocation& parent,
                                                                         int depth) {
            m_library->ForEachChild(parent, [&](const MacroLocation& location, const MacroLibraryItem& item) {
                Row row;
                row.location = location;
                row.text = item.name;
                row.depth = depth;
                row.folder = item.isFolder != 0;
                row.open = item.isOpen != 0;
                m_rows.push_back(row);
                // Rows have depth 0, 1 or 2; a folder at depth 2 is listed but not entered, even
                // when open.
                if (row.folder && row.open && depth < 2)
                    addChildren(location, depth + 1);
            });
        };
        addChildren(MacroLocation::None(), 0);
    }
    SetRowCount(static_cast<int>(m_rows.size()));
}

// Finds only rows that are shown: an item inside a closed folder, or an invalid location, clears
// the selection.
void CEditShowList::SelectLocation(const MacroLocation& location) {
    Rebuild();
    int found = -1;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (location.IsValid() && m_rows[i].location == location)
            found = int(i);
    Select(found);
}

// Must agree with the layout in Draw: at scale 1 and depth 1 the icon spans 16 to 32 from the left
// edge, the toggle area ends at 34 and the text starts at 36.
int CEditShowList::FolderToggleRight(const Row& row) const {
    return m_rect.left + Scaled(kIndentDesign * row.depth + kIconDesign + 4);
}

// Keeps the list's selection and the global in step. The row must be -1 or a valid index into
// m_rows.
void CEditShowList::Select(int row) {
    m_nSelected = row;
    g_macroTreeSelection.row = row;
    g_macroTreeSelection.location = row >= 0 ? m_rows[row].location : MacroLocation::None();
}

bool CEditShowList::ToggleFolder(int row) {
    if (row < 0 || !m_library || !m_rows[row].folder)
        return false;
    MacroLibraryItem* item = m_library->Locate(m_rows[row].location);
    if (!item)
        return false;
    item->isOpen = item->isOpen ? 0 : 1;
    // Copied before Rebuild clears m_rows, then used to find the folder in the new rows.
    const MacroLocation keep = m_rows[row].location;
    Rebuild();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].location == keep)
            Select(static_cast<int>(i));
    }
    return true;
}

int CEditShowList::OnLButtonDown(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    const int row = RowAt(x, y);
    if (row < 0)
        return 0;
    // The order matters: the notification goes out last, so its handler sees the new selection and
    // a row count that already reflects the toggle.
    Select(row);
    if (m_rows[row].folder && x < FolderToggleRight(m_rows[row]))
        ToggleFolder(row);
    // A list reports a press as its only click.
    Notify(0, CtrlEvent_Clicked);
    return 1;
}

// The whole row toggles a folder here, not just its icon. For a macro ToggleFolder changes nothing
// and only the notification follows.
int CEditShowList::OnLButtonDblClk(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    const int row = RowAt(x, y);
    if (row < 0)
        return 0;
    Select(row);
    ToggleFolder(row);
    Notify(0, CtrlEvent_DoubleClicked);
    return 1;
}

int CEditShowList::OnRButtonUp(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    const int row = RowAt(x, y);
    if (row < 0)
        return 0;
    Select(row);
    // Stored in a member because Notify passes its address; a local would be gone once this
    // handler returns.
    m_clickPoint = QPoint(x, y);
    Notify(reinterpret_cast<uintptr_t>(&m_clickPoint), CtrlEvent_RightClicked);
    return 1;
}

void CEditShowList::Draw(QPainter& dc, const CRect&) {
    dc.save();
    dc.setClipRect(m_rect.ToQRect(), Qt::IntersectClip);
    // One row more than the visible count, so that a partial row at the bottom is painted too; the
    // clip rect cuts off the rest.
    const int last = std::min(m_nRowCount, m_nFirstRow + VisibleRowCount() + 1);
    for (int i = m_nFirstRow; i < last; ++i) {
        const Row& row = m_rows[i];
        DrawRowBackground(dc, i);
        const CRect rect = RowRect(i);
        int x = m_rect.left + Scaled(kIndentDesign * row.depth + 2);
        if (row.folder) {
            const int icon = Scaled(kIconDesign);
            const int top = rect.top + (rect.Height() - icon) / 2;
            (row.open ? m_folderOpen : m_folderClosed).Draw(dc, {x, top, x + icon, top + icon});
            x += icon + Scaled(4);
        }
        DrawControlText(dc, m_font, {x, rect.top, m_rect.right, rect.bottom}, row.text,
                        i == m_nSelected ? kTextWhite : kRowTextColor,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
    }
    dc.restore();
}

// --- action list ---------------------------------------------------------------------------------

CImageShowList::CImageShowList(CDlgBase* parent, const CRect& rect, const QString& text, bool shown,
                               bool visible, bool disabled)
    : CRowListControl(parent, kId, rect, text, shown, visible, disabled) {}

void CImageShowList::LoadDefaultImages() {
    m_delay.Load(QStringLiteral("skins\\macro_time.png"));
    m_press.Load(QStringLiteral("skins\\macro_down.png"));
    m_release.Load(QStringLiteral("skins\\macro_up.png"));
    m_move.Load(QStringLiteral("skins\\macro_move.png"));
    m_wheel.Load(QStringLiteral("skins\\macro_wheel.png"));
}

void CImageShowList::FreeImages() {
    m_delay.Free();
    m_press.Free();
    m_release.Free();
    m_move.Free();
    m_wheel.Free();
}

// Delays are recognised before IsRelease is asked, so a code below 8 never gets a key icon.
const SkinImage& CImageShowList::IconFor(const MacroAction& action) const {
    switch (action.b[0]) {
    case 0xE5:
    case 0xE6:
        return m_move;
    case 0xE7:
        return m_wheel;
    default:
        return action.b[0] < 8 ? m_delay : action.IsRelease() ? m_release : m_press;
    }
}

// Keeps the pointer, not a copy, so the record must stay alive while it is shown. Null empties the
// list.
void CImageShowList::SetMacro(const MacroRecord* macro) {
    m_macro = macro;
    m_nSelected = -1;
    SetRowCount(macro ? static_cast<int>(macro->ValidCount()) : 0);
}

// Asks the macro for its count again instead of using m_nRowCount, which may be older than the
// last edit.
QString CImageShowList::RowText(int row) const {
    if (!m_macro || row < 0 || row >= static_cast<int>(m_macro->ValidCount()))
        return {};
    return MacroActionText(m_macro->actions[row]);
}

// Recounts first, as actions may have been added or removed since the last paint. A row out of
// range becomes -1, in the list and in the global.
void CImageShowList::SelectRow(int row) {
    SetRowCount(m_macro ? static_cast<int>(m_macro->ValidCount()) : 0);
    m_nSelected = row >= 0 && row < m_nRowCount ? row : -1;
    g_macroActionSelection.row = m_nSelected;
}

int CImageShowList::OnLButtonDown(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    const int row = RowAt(x, y);
    if (row < 0)
        return 0;
    SelectRow(row);
    // A list reports a press as its only click.
    Notify(0, CtrlEvent_Clicked);
    return 1;
}

// Does not select anything itself; the selection stays as the preceding press left it.
int CImageShowList::OnLButtonDblClk(unsigned, int x, int y) {
    if (m_bDisabled || RowAt(x, y) < 0)
        return 0;
    Notify(0, CtrlEvent_DoubleClicked);
    return 0;
}

int CImageShowList::OnRButtonUp(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    const int row = RowAt(x, y);
    if (row < 0)
        return 0;
    SelectRow(row);
    m_clickPoint = QPoint(x, y);
    Notify(reinterpret_cast<uintptr_t>(&m_clickPoint), CtrlEvent_RightClicked);
    return 1;
}

void CImageShowList::Draw(QPainter& dc, const CRect&) {
    if (!m_macro)
        return;
    // The macro can change between paints without the list being told. The recount keeps the loop
    // within the valid actions and pulls the first row back if the macro became shorter.
    SetRowCount(static_cast<int>(m_macro->ValidCount()));
    dc.save();
    dc.setClipRect(m_rect.ToQRect(), Qt::IntersectClip);
    const int last = std::min(m_nRowCount, m_nFirstRow + VisibleRowCount() + 1);
    for (int i = m_nFirstRow; i < last; ++i) {
        const MacroAction& action = m_macro->actions[i];
        DrawRowBackground(dc, i);
        const CRect rect = RowRect(i);
        const SkinImage& icon = IconFor(action);
        const int size = Scaled(kIconDesign);
        // At scale 1 the icon spans 4 to 20 from the left edge and the text starts at 26.
        const int x = m_rect.left + Scaled(4);
        const int top = rect.top + (rect.Height() - size) / 2;
        icon.Draw(dc, {x, top, x + size, top + size});
        DrawControlText(dc, m_font, {x + size + Scaled(6), rect.top, m_rect.right, rect.bottom},
                        MacroActionText(action), i == m_nSelected ? kTextWhite : kRowTextColor,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
    }
    dc.restore();
}
