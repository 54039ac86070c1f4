#pragma once

#include "macros/macro_library.h"
#include "settings/macro_record.h"
#include "ui/control_base.h"
#include "ui/skin_image.h"

#include <QPoint>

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

// The base of the row lists: rows 20 design pixels high, a first visible row, a selected row.
class CRowListControl : public CControlBase {
public:
    static constexpr int kRowDesignHeight = 20;

    CRowListControl(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text, bool shown,
                    bool visible, bool disabled);

    ControlRole DefaultRole() const override { return ControlRole::List; }
    int ItemCount() const override { return m_nRowCount; }
    CRect ItemRect(int row) const override;
    int SelectedItem() const override { return m_nSelected; }

    int RowCount() const { return m_nRowCount; }
    // Rows that fit: height / row height, rounded to the nearest integer.
    int VisibleRowCount() const;
    int FirstVisibleRow() const { return m_nFirstRow; }
    void SetFirstVisibleRow(int row);
    int SelectedRow() const { return m_nSelected; }
    // The row under a client point, -1 when none.
    int RowAt(int x, int y) const;
    CRect RowRect(int row) const;

protected:
    void SetRowCount(int count);
    void DrawRowBackground(QPainter& dc, int row) const;

    int m_nRowCount = 0;
    int m_nFirstRow = 0;
    int m_nSelected = -1;
    QPoint m_clickPoint;
};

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
    QString ItemText(int row) const override;
    // Rebuilds the rows and selects the row of location (none when it is not shown).
    void SelectLocation(const MacroLocation& location);

    void Draw(QPainter& dc, const CRect& clip) override;
    int OnLButtonDown(unsigned flags, int x, int y) override;
    int OnLButtonDblClk(unsigned flags, int x, int y) override;
    int OnRButtonUp(unsigned flags, int x, int y) override;

private:
    void Select(int row);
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
    QString ItemText(int row) const override { return RowText(row); }
    void SelectRow(int row);

    void Draw(QPainter& dc, const CRect& clip) override;
    int OnLButtonDown(unsigned flags, int x, int y) override;
    int OnLButtonDblClk(unsigned flags, int x, int y) override;
    int OnRButtonUp(unsigned flags, int x, int y) override;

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
