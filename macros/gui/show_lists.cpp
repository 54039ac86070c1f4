#include "macros/gui/show_lists.h"

#include "settings/key_names.h"
#include "ui/ui_metrics.h"

#include <functional>

MacroTreeSelection g_macroTreeSelection;
MacroActionSelection g_macroActionSelection;

namespace {

constexpr int kIndentDesign = 14;

int SignedAmount(uint8_t byte) {
    return static_cast<int8_t>(byte);
}

} // namespace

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
    m_nSelected = -1;
    Rebuild();
}

void CEditShowList::Rebuild() {
    m_rows.clear();
    if (m_library) {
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
                if (row.folder && row.open && depth < 2)
                    addChildren(location, depth + 1);
            });
        };
        addChildren(MacroLocation::None(), 0);
    }
    SetRowCount(static_cast<int>(m_rows.size()));
}

void CEditShowList::SelectLocation(const MacroLocation& location) {
    Rebuild();
    int found = -1;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (location.IsValid() && m_rows[i].location == location)
            found = int(i);
    SelectRowAt(found);
}

int CEditShowList::FolderToggleRight(const Row& row) const {
    return m_rect.left + Scaled(kIndentDesign * row.depth + kIconDesign + 4);
}

void CEditShowList::SelectRowAt(int row) {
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
    const MacroLocation keep = m_rows[row].location;
    Rebuild();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].location == keep)
            SelectRowAt(static_cast<int>(i));
    }
    return true;
}

void CEditShowList::OnRowPressed(int row, int x) {
    if (m_rows[row].folder && x < FolderToggleRight(m_rows[row]))
        ToggleFolder(row);
}

int CEditShowList::OnRowDoubleClicked(int row) {
    SelectRowAt(row);
    ToggleFolder(row);
    return 1;
}

ListRow CEditShowList::ShownRow(int index) const {
    const Row& row = m_rows[index];
    const SkinImage* icon = row.folder ? (row.open ? &m_folderOpen : &m_folderClosed) : nullptr;
    return {row.text, icon, kIndentDesign * row.depth + 2, 4};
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

void CImageShowList::SetMacro(const MacroRecord* macro) {
    m_macro = macro;
    m_nSelected = -1;
    SetRowCount(macro ? static_cast<int>(macro->ValidCount()) : 0);
}

QString CImageShowList::RowText(int row) const {
    if (!m_macro || row < 0 || row >= static_cast<int>(m_macro->ValidCount()))
        return {};
    return MacroActionText(m_macro->actions[row]);
}

void CImageShowList::SelectRow(int row) {
    SetRowCount(m_macro ? static_cast<int>(m_macro->ValidCount()) : 0);
    m_nSelected = row >= 0 && row < m_nRowCount ? row : -1;
    g_macroActionSelection.row = m_nSelected;
}

bool CImageShowList::UpdateRows() {
    if (!m_macro)
        return false;
    SetRowCount(static_cast<int>(m_macro->ValidCount()));
    return true;
}

ListRow CImageShowList::ShownRow(int row) const {
    const MacroAction& action = m_macro->actions[row];
    return {MacroActionText(action), &IconFor(action), 4, 6};
}
