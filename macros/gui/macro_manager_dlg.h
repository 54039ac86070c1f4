#pragma once

#include "macros/macro_editing.h"
#include "macros/macro_library.h"
#include "ui/dlg_base.h"

#include <QString>

#include <memory>

class CCheckButton;
class CComboButton;
class CEditBox;
class CEditShowList;
class CImageShowList;
class CRowScroller;
class CVScrollBar;
class CWndPopup;
class KeyCapture;
class MacroManagerPrompts;
class TextTable;
struct ProfileRecord;

// The macro manager: the library tree (2015), the selected macro's actions (2020), recording, action
// editing, loop mode, and import and export. It works on the library in place and saves it to the
// library file when recording stops and when it closes.
// The library tree, the action list and recording are defined in macro_manager_tree.cpp,
// macro_manager_actions.cpp and macro_manager_recording.cpp.
class CMacroManagerDlg : public CDlgBase {
public:
    static constexpr int kDesignWidth = 528;
    static constexpr int kDesignHeight = 365;
    enum ControlId : unsigned {
        kClose = 2004,
        kNewMacro = 2012,
        kDeleteItem = 2013,
        kTree = 2015,
        kRecordDelays = 2017,
        kRecord = 2018,
        kActions = 2020,
        kTreeScroll = 2021,
        kActionScroll = 2022,
        kEditAction = 2023,
        kDeleteAction = 2024,
        kFirstCaption = 2025,
        kLoopOnce = 2031,
        kLoopHeld = 2032,
        kLoopCountRadio = 2033,
        kLoopCountEdit = 2034,
        kInsert = 2035,
    };
    static constexpr unsigned kInsertComboMessage = 1166;

    // libraryPath: the library file saved on stop and close. prompts: null for the skinned dialogs.
    CMacroManagerDlg(MacroLibrary& library, const ProfileRecord& profile, const TextTable& texts,
                     QString libraryPath, QWidget* owner, MacroManagerPrompts* prompts = nullptr);
    ~CMacroManagerDlg() override;

    // --- the selection ------------------------------------------------------------------------
    const MacroLocation& CurrentLocation() const { return m_location; }
    // Selects the tree item at location (its folders opened); None() clears the selection.
    void SelectLocation(const MacroLocation& location);
    MacroRecord* SelectedMacro() const;
    int SelectedAction() const;
    void SelectAction(int row);
    CEditShowList* Tree() const { return m_tree; }
    CImageShowList* Actions() const { return m_actions; }
    CEditBox* LoopCountEdit() const { return m_loopEdit; }

    // --- operations (what the controls and menus run) ------------------------------------------
    void RunLibraryOperation(int operation); // library menu codes 0..7
    void RunActionMenu(int operation);       // 0 top, 1 up, 2 down, 3 bottom
    void RunInsert(int operation);           // insert menu codes 0..8
    void EditSelectedAction();
    void DeleteSelectedAction();
    void SetLoopType(uint8_t loopType);

    // --- recording ------------------------------------------------------------------------------
    bool IsRecording() const { return m_bRecording; }
    // What a click of the record button does with its new checked state.
    void SetRecording(bool on);
    // One recorded event: key code, time stamp (bit 31 for a release).
    void RecordEvent(uint8_t code, uint32_t stamp);
    // A mouse button event of one of the program's windows while recording; global: the screen point.
    void RecordMouseButton(Qt::MouseButton button, bool release, uint32_t stamp, QPoint global);

    // Close (2004): stops recording, clears the selection, saves the library and ends.
    void Close();

protected:
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class MouseRecorder;

    void MapControls();
    void Save();
    void StopRecording();
    void EnableForRecording(bool recording);
    // The tree changed its selection (a click): take the location and show the item.
    void OnTreeSelection();
    // Shows the selected macro's actions and loop settings.
    void ShowSelection();
    void RefreshTree();
    void AfterActionsChanged(int selection);
    void OpenPopupAt(int slot, CWndPopup* popup, QPoint clientPoint, unsigned message);
    // The library menu at a client point: on a row, or beside the rows with what needs no chosen item.
    void OpenLibraryMenu(QPoint point, bool onRow);
    // The menu key on the focused tree or action list; false when it opens nothing.
    bool OpenMenuByKey();

    void NewItem(bool folder);
    void RenameItem();
    void DeleteItem();
    void ExportItem(bool singleMacro);
    void ImportItem(bool singleMacro);
    void InsertDelay();
    void InsertKey();
    void InsertMoveAction(int kind);
    void InsertClickAction(uint8_t code);
    void OnLoopCountEdited(const QString& text);

    MacroLibrary& m_library;
    const ProfileRecord& m_profile;
    const TextTable& m_texts;
    QString m_libraryPath;
    std::unique_ptr<MacroManagerPrompts> m_ownPrompts;
    MacroManagerPrompts* m_prompts;
    MacroLocation m_location;

    CEditShowList* m_tree = nullptr;
    CImageShowList* m_actions = nullptr;
    CVScrollBar* m_treeBar = nullptr;
    CVScrollBar* m_actionBar = nullptr;
    CCheckButton* m_record = nullptr;
    CCheckButton* m_recordDelays = nullptr;
    CComboButton* m_insert = nullptr;
    CEditBox* m_loopEdit = nullptr;
    std::unique_ptr<CRowScroller> m_treeScroller, m_actionScroller;

    bool m_bRecording = false;
    bool m_bShowingLoopCount = false;
    MacroRecorder m_recorder;
    std::unique_ptr<KeyCapture> m_keyCapture;
    std::unique_ptr<MouseRecorder> m_mouseRecorder;
};
