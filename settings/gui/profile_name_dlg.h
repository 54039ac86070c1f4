#pragma once

#include "ui/dlg_base.h"

#include <functional>

class CEditBox;
class TextTable;

// The small dialog that asks for a profile name: a title, one centred edit box, OK, cancel and close.
// Enter acts as OK and Escape does nothing. OK with an empty box warns and keeps the dialog open;
// otherwise the dialog ends with IDOK and Name() holds the text. Cancel and close change nothing.
class CProfileNameDlg : public CDlgBase {
public:
    static constexpr int kDesignWidth = 429;
    static constexpr int kDesignHeight = 140;
    enum ControlId : unsigned { kClose = 2004, kOk = 2010, kCancel = 2011, kTitle = 2012, kEdit = 2017 };
    // Shows the empty-name warning (title, message); a modal message box unless replaced.
    using Warn = std::function<void(const QString& title, const QString& message)>;

    QString Name() const { return m_name; }
    CEditBox* Edit() const { return m_edit; }
    void SetWarn(Warn warn) { m_warn = std::move(warn); }
    // What OK does: takes the name or warns. Returns whether the dialog ended.
    bool Accept();

protected:
    CProfileNameDlg(int titleText, QString initialName, const TextTable& texts, QWidget* owner);
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;

private:
    int m_titleText;
    QString m_name;
    const TextTable& m_texts;
    CEditBox* m_edit = nullptr;
    Warn m_warn;
};

// Names a profile being added: the box starts empty.
class CAddProfileDlg : public CProfileNameDlg {
public:
    CAddProfileDlg(const TextTable& texts, QWidget* owner);
};

// Renames a profile: the box starts with its name.
class CEditProfileDlg : public CProfileNameDlg {
public:
    CEditProfileDlg(const QString& name, const TextTable& texts, QWidget* owner);
};
