#pragma once

#include "ui/dlg_base.h"

#include <array>
#include <functional>

class CEditBox;
class TextTable;

// The programs of one profile: three entries (a full path or a program name), each with a browse
// button (the platform's file dialog) and a clear button; a name can also be typed. OK ends with IDOK
// and Programs() holds the entries, trimmed; cancel and close change nothing.
class CProfileProgramsDlg : public CDlgBase {
public:
    static constexpr int kEntries = 3;
    static constexpr int kDesignWidth = 480;
    static constexpr int kDesignHeight = 226;
    enum ControlId : unsigned {
        kClose = 2004,
        kOk = 2010,
        kCancel = 2011,
        kTitle = 2012,
        kHint = 2013,
        kFirstEdit = 2017,
        kFirstBrowse = 2020,
        kFirstClear = 2023,
    };
    using Programs = std::array<QString, kEntries>;
    // Asks for a program file (dialog title, the entry's text now); an empty text when cancelled.
    using Browse = std::function<QString(const QString& title, const QString& current)>;

    CProfileProgramsDlg(const QString& profileName, Programs programs, const TextTable& texts,
                        QWidget* owner);

    Programs Entries() const;
    CEditBox* Edit(int entry) const { return m_edits[size_t(entry)]; }
    void SetBrowse(Browse browse) { m_browse = std::move(browse); }

protected:
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;

private:
    void BrowseFor(int entry);

    QString m_profileName;
    Programs m_programs;
    const TextTable& m_texts;
    std::array<CEditBox*, kEntries> m_edits{};
    Browse m_browse;
};
