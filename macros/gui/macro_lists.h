#pragma once

#include "ui/combo_popups.h"

#include <vector>

class TextTable;

// The menus of the macro manager: a column of entries whose value is the entry's operation code. A
// choice is sent to the owner with the owner message, lParam = the operation code.
class CMacroMenuPopup : public CItemListPopup {
public:
    // values: the operation code of each entry; empty: its position.
    CMacroMenuPopup(CDlgBase* owner, const TextTable& texts, std::vector<int> captionTexts, int designWidth,
                    std::vector<int> values = {});
    void CreateItems() override;
    void DrawItems(QPainter& dc, const CRect& client) override;

protected:
    void ChooseItem(const PopupItem& item) override;

private:
    const TextTable& m_texts;
    std::vector<int> m_captionTexts;
    std::vector<int> m_values;
    SkinImage m_normal, m_hover, m_subNormal, m_subHover;
};

// The library menu of the tree (message 1169): on a row, new macro, new folder, export macro, import
// macro, rename, delete, import folder or library, export folder or library; beside the rows (an empty
// library), the four that need no chosen item: new macro, new folder, import macro, import folder or
// library.
class CMacroListPopup : public CMacroMenuPopup {
public:
    static constexpr unsigned kMessage = 1169;
    enum Operation : int {
        kNewMacro = 0,
        kNewFolder = 1,
        kExportMacro = 2,
        kImportMacro = 3,
        kRename = 4,
        kDelete = 5,
        kImportFolder = 6,
        kExportFolder = 7
    };
    CMacroListPopup(CDlgBase* owner, const TextTable& texts, bool onRow = true);
};

// The action menu of the action list (message 1171): move to top, up, down, to bottom.
class CActionListPopup : public CMacroMenuPopup {
public:
    static constexpr unsigned kMessage = 1171;
    CActionListPopup(CDlgBase* owner, const TextTable& texts);
};

// The insert menu of combo 2035 (message 1167): left, right, middle click, delay, key, and the four
// moves (left, right, up, down).
class CComboActionInsertPopup : public CMacroMenuPopup {
public:
    static constexpr unsigned kMessage = 1167;
    enum Operation : int {
        kLeftClick = 0,
        kRightClick = 1,
        kMiddleClick = 2,
        kDelay = 3,
        kKey = 4,
        kMoveLeft = 5,
        kMoveRight = 6,
        kMoveUp = 7,
        kMoveDown = 8
    };
    CComboActionInsertPopup(CDlgBase* owner, const TextTable& texts);
};
