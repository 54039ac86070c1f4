#pragma once

#include "ui/dlg_base.h"

#include <functional>

class CEditShowList;
class CVScrollBar;
class MacroLibrary;
class TextTable;

// The macro dialog: the macro library as a tree (2015, with its scroll bar 2021); selecting an item
// makes it the current location and shows a macro's loop type on three read-only radios (2031 once,
// 2032 while held, 2033 a count of times). OK sends message 1066 to the target window when a macro is
// selected; with nothing or a folder selected it says so and stays open.
class CMacroSelectDlg final : public CDlgBase {
public:
    enum ControlId : unsigned {
        kClose = 2004,
        kOk = 2010,
        kCancel = 2011,
        kTree = 2015,
        kScrollBar = 2021,
        kOnceRadio = 2031,
        kHeldRadio = 2032,
        kCountRadio = 2033,
    };
    using NoticeFunction = std::function<void(const QString& message)>;

    CMacroSelectDlg(CDlgBase* target, MacroLibrary& library, const TextTable& texts);

    void SetNotice(NoticeFunction notice) { m_notice = std::move(notice); }
    CEditShowList* Tree() const { return m_tree; }
    // Selects the tree's row as a click would.
    void SelectRow(int row);
    // The radio showing the selected macro's loop type, 0 when none.
    unsigned LoopRadio() const;
    void ClickOk() { SendMessage(kOk, kOk, CtrlEvent_Clicked); }

protected:
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;

private:
    void SelectionChanged();
    void UpdateScrollBar();
    void Scroll(uintptr_t part);
    bool Accept();
    void Notice(const QString& message);

    CDlgBase* m_target;
    MacroLibrary& m_library;
    const TextTable& m_texts;
    NoticeFunction m_notice;
    CEditShowList* m_tree = nullptr;
    CVScrollBar* m_scrollBar = nullptr;
};
