#pragma once

#include "macros/gui/function_menus.h"
#include "macros/gui/key_capture.h"
#include "ui/dlg_base.h"

#include <functional>
#include <memory>

class CCheckButton;
class CEditBox;
class CStaticText;
class TextTable;

// Tells the user something in a message box (the dialogs' title text #150 above it).
using NoticeFunction = std::function<void(const QString& message)>;

// The frame of the small assignment dialogs: title, close button (2004), OK (2010) and Cancel (2011).
// The result goes to the target window (the main window) as a message; close and Cancel end the
// dialog without one.
class CAssignDlgBase : public CDlgBase {
public:
    enum ControlId : unsigned { kClose = 2004, kOk = 2010, kCancel = 2011 };

    // The message box the dialog uses; by default a CAttentionDlg over the dialog.
    void SetNotice(NoticeFunction notice) { m_notice = std::move(notice); }
    // The same as a click on OK.
    void ClickOk() { SendMessage(kOk, kOk, CtrlEvent_Clicked); }

protected:
    CAssignDlgBase(CDlgBase* target, const TextTable& texts, QString frameFile, int titleText);

    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;
    virtual void CreateDialogControls() = 0;
    // What OK does; the dialog ends unless it returns false.
    virtual bool Accept() = 0;
    void Notice(const QString& message);

    CDlgBase* m_target;
    const TextTable& m_texts;

private:
    QString m_frameFile;
    int m_titleText;
    NoticeFunction m_notice;
};

// The keyboard dialog: the last key pressed or released while it is open, with the modifiers of its
// check boxes (Ctrl 2006, Shift 2008, Alt 2007, Win 2009; 2005 ignores them). Every key is captured,
// Escape and Enter included; the modifier keys themselves are not keys of their own here. OK sends the
// label and code with message 1036 unless the label is empty.
class CShortcutDlg final : public CAssignDlgBase {
public:
    enum BoxId : unsigned {
        kIgnoreBox = 2005,
        kCtrlBox = 2006,
        kAltBox = 2007,
        kShiftBox = 2008,
        kWinBox = 2009
    };
    static constexpr unsigned kKeyName = 2012;

    CShortcutDlg(CDlgBase* target, const TextTable& texts);

    // A captured key (a press or a release).
    void KeyCaptured(std::uint8_t virtualKey);
    // The key shown, -1 when none.
    int VirtualKey() const { return m_virtualKey; }
    // The label and code OK would send now.
    FunctionResult Result() const;
    bool IsCapturing() const { return m_capture.IsCapturing(); }

protected:
    void CreateDialogControls() override;
    bool Accept() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void IgnoreClicked();

    KeyCapture m_capture;
    int m_virtualKey = -1;
    CStaticText* m_keyName = nullptr;
    CCheckButton* m_ignore = nullptr;
};

// The fire dialog: two numbers, the first 5..255 (preset 50), the second 0..255 (preset 0). Only digits
// may be typed; every 100 ms a value above 255 becomes 255 with a message. OK refuses a first value of
// 4 or less; otherwise it sends text #26 and 30 first second with message 1063.
class CFireKeyDlg final : public CAssignDlgBase {
public:
    static constexpr unsigned kFirstEdit = 2013;
    static constexpr unsigned kSecondEdit = 2014;
    static constexpr unsigned kCheckTimer = 1;
    static constexpr int kCheckPeriodMs = 100;

    CFireKeyDlg(CDlgBase* target, const TextTable& texts);

    CEditBox* First() const { return m_first; }
    CEditBox* Second() const { return m_second; }
    // The timer's check: caps both values at 255, telling the user.
    void CheckValues();

protected:
    void CreateDialogControls() override;
    bool Accept() override;

private:
    CEditBox* m_first = nullptr;
    CEditBox* m_second = nullptr;
};

// The launch dialog: Browse (2012) picks an executable file, whose name is the label (shown in 2013)
// and whose path is stored exactly as chosen. OK ends the dialog, then sends 60 05 00 with the path
// (wParam) and the label (an empty one when nothing was chosen) with message 1039.
class CQuickLaunchDlg final : public CAssignDlgBase {
public:
    static constexpr unsigned kBrowse = 2012;
    static constexpr unsigned kFileName = 2013;
    // Asks the user for a file; an empty text when nothing was chosen.
    using FileChooser = std::function<QString(QWidget* parent)>;

    CQuickLaunchDlg(CDlgBase* target, const TextTable& texts);

    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    // What Browse does.
    void Browse();
    const QString& Path() const { return m_path; }
    const QString& Label() const { return m_label; }

protected:
    void CreateDialogControls() override;
    bool Accept() override;

private:
    FileChooser m_chooser;
    QString m_path;
    QString m_label;
    CStaticText* m_fileName = nullptr;
};

// The native file dialog for a program: existing files, starting in the current working directory.
QString ChooseProgramFile(QWidget* parent, const QString& title, const TextTable& texts);
// Why path cannot be started as a program, in the window's language; empty when it can.
QString ProgramFileProblem(const QString& path, const TextTable& texts);
