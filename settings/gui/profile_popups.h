#pragma once

#include "ui/combo_popups.h"

#include <array>

class TextTable;

// One profile row of the profile list: the name shown and the profile it stands for (-1: empty).
struct ProfileRow {
    QString name;
    int profile = -1;
};

// The profile list: a title row (code 1), up to five profile rows (codes 2..6, empty rows left out)
// and the add row (code 7). A row chosen with the left button, or a profile row released with the
// right one, is reported to the owner with the owner message, wParam = the event (kChosen or
// kRightClicked) and lParam = the row's code. The current profile's row is marked.
class CComboProfilePopup : public CItemListPopup {
public:
    static constexpr int kWidth = 162;
    static constexpr int kTitleCode = 1;
    static constexpr int kFirstProfileCode = 2;
    static constexpr int kAddCode = 7;
    static constexpr intptr_t kChosen = 2;
    static constexpr intptr_t kRightClicked = 11;

    CComboProfilePopup(CDlgBase* owner, const TextTable& texts, std::array<ProfileRow, 5> rows,
                       int currentProfile, const MenuImageNames& images = {});
    void CreateItems() override;
    void DrawItems(QPainter& dc, const CRect& client) override;
    bool OnItemRButtonUp(int x, int y) override;

    // The profile of row code (codes 2..6); -1 for any other code or an empty row.
    int ProfileOfCode(int code) const;
    // The index in Items() of the row with code; -1 when there is none.
    int IndexOfCode(int code) const;

protected:
    void ChooseItem(const PopupItem& item) override;

private:
    const TextTable& m_texts;
    std::array<ProfileRow, 5> m_rows;
    int m_currentProfile;
    SkinImage m_normal, m_hover, m_subNormal, m_subHover;
};

// The profile menu of one profile: import, export, rename, remove, programs. It is opened with owner param
// = the profile's slot id (2049 + profile index); a choice is reported with the owner message,
// wParam = that slot id and lParam = the row's action (kImport .. kPrograms).
class CProfileRKeyPopup : public CItemListPopup {
public:
    static constexpr int kWidth = 130;
    enum Action : int { kImport = 0, kExport = 1, kRename = 2, kRemove = 3, kPrograms = 4 };

    CProfileRKeyPopup(CDlgBase* owner, const TextTable& texts, const MenuImageNames& images = {});
    void CreateItems() override;
    void DrawItems(QPainter& dc, const CRect& client) override;

protected:
    void ChooseItem(const PopupItem& item) override;

private:
    const TextTable& m_texts;
    SkinImage m_normal, m_hover, m_subNormal, m_subHover;
};
