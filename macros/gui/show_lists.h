#pragma once

#include "macros/macro_library.h"
#include "settings/macro_record.h"
#include "ui/row_list_control.h"
#include "ui/skin_image.h"

#include <vector>

// The row a tree or action list last selected, kept for the handlers of the macro dialogs.
struct MacroTreeSelection {
    int row = -1;
    MacroLocation location;
};
struct MacroActionSelection {
    int row = -1;
};
extern MacroTreeSelection g_macroTreeSelection;
extern MacroActionSelection g_macroActionSelection;

// The list text of one macro action.
QString MacroActionText(const MacroAction& action);

// The macro library tree (id 2015): folders and macros, folders open and close.
class CEditShowList : public CRowListControl {
public:
    static constexpr unsigned kId = 2015;

    struct Row {
        MacroLocation location;
        QString text;
        int depth = 0;
        bool folder = false;
        bool open = false;
    };

    CEditShowList(CDlgBase* parent, const CRect& rect, const QString& text = {}, bool shown = true,
                  bool visible = true, bool disabled = false);

    void LoadDefaultImages();
    void FreeImages() override;
    // Shows a library (null: nothing); the rows follow its folders' open flags.
    void SetLibrary(MacroLibrary* library);
    void Rebuild();
    const std::vector<Row>& Rows() const { return m_rows; }
    // Rebuilds the rows and selects the row of location (none when it is not shown).
    void SelectLocation(const MacroLocation& location);

protected:
    ListRow ShownRow(int row) const override;
    void SelectRowAt(int row) override;
    // A press left of a folder's name (on its icon) opens or closes it.
    void OnRowPressed(int row, int x) override;
    int OnRowDoubleClicked(int row) override;

private:
    bool ToggleFolder(int row);
    int FolderToggleRight(const Row& row) const;

    MacroLibrary* m_library = nullptr;
    std::vector<Row> m_rows;
    SkinImage m_folderOpen;
    SkinImage m_folderClosed;
};

// The action list of one macro (id 2020), with an icon per action kind.
class CImageShowList : public CRowListControl {
public:
    static constexpr unsigned kId = 2020;

    CImageShowList(CDlgBase* parent, const CRect& rect, const QString& text = {}, bool shown = true,
                   bool visible = true, bool disabled = false);

    void LoadDefaultImages();
    void FreeImages() override;
    // Shows a macro's actions (null: nothing). The list reads the macro at every paint.
    void SetMacro(const MacroRecord* macro);
    QString RowText(int row) const;
    void SelectRow(int row);

protected:
    ListRow ShownRow(int row) const override;
    // The macro is read afresh: nothing is drawn without one.
    bool UpdateRows() override;
    void SelectRowAt(int row) override { SelectRow(row); }

private:
    // The row icon: delay, key press or release, pointer move, wheel.
    const SkinImage& IconFor(const MacroAction& action) const;

    const MacroRecord* m_macro = nullptr;
    SkinImage m_delay;
    SkinImage m_press;
    SkinImage m_release;
    SkinImage m_move;
    SkinImage m_wheel;
};
