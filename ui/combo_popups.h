#pragma once

#include "ui/item_list_popup.h"

#include <vector>

// The four menu pictures of a list popup, in loading order.
struct MenuImageNames {
    QString normal = QStringLiteral("skins\\menu_nr.png");
    QString hover = QStringLiteral("skins\\menu_ov.png");
    QString subNormal = QStringLiteral("skins\\menusub_nr.png");
    QString subHover = QStringLiteral("skins\\menusub_ov.png");
};

// The report-rate list: 125, 250, 500 and 1000 Hz; the code byte is the rate index 0..3.
class CComboPollingRatePopup : public CItemListPopup {
public:
    static constexpr int kWidth = 188;
    static constexpr uint32_t kHoverFill = 0x00004B53;
    static constexpr uint32_t kArrowColor = 0x000E9C90;

    explicit CComboPollingRatePopup(CDlgBase* owner);
    void CreateItems() override;
    void DrawItems(QPainter& dc, const CRect& client) override;

protected:
    void ChooseItem(const PopupItem& item) override;
};

// A list of captioned entries drawn with the menu pictures. When the pointer comes onto an entry with
// a hover message the owner gets that message (wParam = owner param, lParam = entry value). A choice
// sends the selection record (the entry's caption and code byte) with the owner message.
class CMenuListPopup : public CItemListPopup {
public:
    struct Entry {
        QString text;
        int value = 0;
        uint8_t code = 0;
        bool submenu = false;
        unsigned hoverMessage = 0; // 0: hovering says nothing
    };

    // kind: the popup kind whose deactivation message reports the popup losing activation.
    CMenuListPopup(CDlgBase* owner, int designWidth, int kind, std::vector<Entry> entries,
                   const MenuImageNames& images = {});
    void CreateItems() override;
    void DrawItems(QPainter& dc, const CRect& client) override;

    // The entry of value, null when none.
    const Entry* EntryOf(int value) const;

protected:
    void ChooseItem(const PopupItem& item) override;
    void OnHoverChanged(int index) override;

private:
    std::vector<Entry> m_entries;
    SkinImage m_normal, m_hover, m_subNormal, m_subHover;
};
