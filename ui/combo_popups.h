#pragma once

#include "ui/item_list_popup.h"

#include <array>

class TextTable;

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

// The lighting effect list: three of the ten effects, coded for the device by a fixed table.
class CComboLightingPopup : public CItemListPopup {
public:
    static constexpr int kWidth = 188;

    CComboLightingPopup(CDlgBase* owner, const TextTable& texts, const MenuImageNames& images = {});
    void CreateItems() override;
    void DrawItems(QPainter& dc, const CRect& client) override;

    // The device code of an effect value 0..10 (0 for anything else).
    static uint8_t CodeOfValue(int value);
    // The language text number naming effect value 1..10 (-1 for anything else).
    static int TextNumberOfValue(int value);

protected:
    void ChooseItem(const PopupItem& item) override;

private:
    const TextTable& m_texts;
    SkinImage m_normal, m_hover, m_subNormal, m_subHover;
};

// The button function menu frame: seventeen entries, five of which open submenus. When the pointer
// comes onto an entry the owner is told with that entry's hover message (wParam = owner param,
// lParam = entry value): an entry with a submenu asks for its submenu, any other entry asks to close
// whatever submenu is open. By default a choice sends the selection record (code byte = entry value)
// with the owner message.
class CComboPopup : public CItemListPopup {
public:
    static constexpr int kWidth = 161;
    static constexpr int kEntryCount = 17;
    // Hover message of the entries without a submenu: close any open submenu.
    static constexpr unsigned kCloseSubmenuMessage = 1033;

    CComboPopup(CDlgBase* owner, const TextTable& texts, const MenuImageNames& images = {});
    void CreateItems() override;
    void DrawItems(QPainter& dc, const CRect& client) override;

    // Language text numbers of the seventeen captions, entry value 1 first.
    static const std::array<int, kEntryCount>& CaptionTexts();
    static bool EntryHasSubmenu(int value);
    // The message sent when the pointer comes onto entry value.
    static unsigned HoverMessageOf(int value);

protected:
    void ChooseItem(const PopupItem& item) override;
    void OnHoverChanged(int index) override;

    const TextTable& m_texts;
    SkinImage m_normal, m_hover, m_subNormal, m_subHover;
};
