#pragma once

#include "settings/macro_record.h"
#include "ui/dlg_base.h"

#include <memory>

class CEditBox;
class CStaticText;
class KeyCapture;
class TextTable;

// The small dialogs of the macro manager: 319 x 102 design pixels, a title, one edit control, OK
// (2010, also Enter) and close (2004, cancel). Escape does nothing. Value dialogs take digits only;
// another typed character is refused with the invalid-input message.
class CMacroValueDlg : public CDlgBase {
public:
    static constexpr int kDesignWidth = 319;
    static constexpr int kDesignHeight = 102;
    enum ControlId : unsigned { kClose = 2004, kOk = 2010, kTitle = 2012, kEdit = 2017 };

    CEditBox* Edit() const { return m_edit; }
    // OK: the subclass takes the text; returns whether the dialog ended.
    bool Accept();

protected:
    CMacroValueDlg(const TextTable& texts, int titleText, QString initialText, bool digitsOnly,
                   QWidget* owner);
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;
    // Takes the edit's text; false keeps the dialog open.
    virtual bool TakeText(const QString& text) = 0;

    const TextTable& m_texts;

private:
    int m_titleText;
    QString m_initialText;
    bool m_bDigitsOnly;
    CEditBox* m_edit = nullptr;
};

// Edits one delay action in place: decimal milliseconds up to 15300000.
class CActionTimeModifyDlg : public CMacroValueDlg {
public:
    CActionTimeModifyDlg(const TextTable& texts, MacroAction& action, QWidget* owner);

protected:
    bool TakeText(const QString& text) override;

private:
    MacroAction& m_action;
};

// Edits the amount of one move or wheel action in place; kind 5..8 moves, 9 and 10 the wheel.
class CActionXYModifyDlg : public CMacroValueDlg {
public:
    CActionXYModifyDlg(const TextTable& texts, int kind, MacroAction& action, QWidget* owner);

protected:
    bool TakeText(const QString& text) override;

private:
    int m_kind;
    MacroAction& m_action;
};

// Asks for the name of a new macro or folder (the edit starts empty) and hands back the text.
class CMacroKeyOrFolderNameDlg : public CMacroValueDlg {
public:
    CMacroKeyOrFolderNameDlg(const TextTable& texts, int titleText, QWidget* owner);
    const QString& Name() const { return m_name; }

protected:
    CMacroKeyOrFolderNameDlg(const TextTable& texts, int titleText, QString initial, QWidget* owner);
    bool TakeText(const QString& text) override;

private:
    QString m_name;
};

// Asks for a new name, starting with the current one. OK with the name unchanged ends as cancelled.
class CMacroKeyRenameDlg : public CMacroKeyOrFolderNameDlg {
public:
    CMacroKeyRenameDlg(const TextTable& texts, const QString& current, QWidget* owner);

protected:
    bool TakeText(const QString& text) override;

private:
    QString m_current;
};

// Captures one key for a key action: while open, every key pressed in the dialog becomes the chosen key
// (shown by name); OK takes it. Opening without a key pressed keeps the current one.
class CActionKeyModifyDlg : public CDlgBase {
public:
    enum ControlId : unsigned { kClose = 2004, kOk = 2010, kTitle = 2012, kKeyName = 2013 };

    CActionKeyModifyDlg(const TextTable& texts, uint8_t currentKey, QWidget* owner);
    ~CActionKeyModifyDlg() override;
    uint8_t Key() const { return m_key; }
    // A key reached the dialog (the capture calls this; a release changes nothing).
    void TakeKey(uint8_t virtualKey);

protected:
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const TextTable& m_texts;
    uint8_t m_key;
    CStaticText* m_keyName = nullptr;
    std::unique_ptr<KeyCapture> m_capture;
};
