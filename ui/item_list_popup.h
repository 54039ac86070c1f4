#pragma once

#include "ui/wnd_popup.h"

#include <QString>

#include <cstdint>
#include <vector>

// One entry of a list popup.
struct PopupItem {
    bool separator = false;
    int value = 0;
    const SkinImage* icon = nullptr;
    int iconWidth = 0;
    int iconHeight = 0;
    QString text;
    CRect rect;
    bool submenu = false;
};

// What a list popup hands its owner when an item is chosen (lParam = its address).
struct PopupSelection {
    QString text;
    uint8_t code = 0;
};

// A popup holding a column of items and separators, W design pixels wide: items are 22 design pixels
// high, separators 4, with a one-pixel margin all round. Hovering highlights the first item under the
// pointer; releasing on the highlighted item chooses it.
class CItemListPopup : public CWndPopup {
public:
    static constexpr int kItemHeight = 22;
    static constexpr int kSeparatorHeight = 4;
    static constexpr int kIconColumn = 25;

    CItemListPopup(CDlgBase* owner, int designWidth);

    // Appends an item and lays the list out again; returns the item count.
    int AddItem(const QString& text, bool separator, int value, bool submenu = false);
    // Gives item index an icon (null: none), drawn at the picture's size times the UI scale in a
    // column of 25 design pixels at the item's left. The picture must outlive the popup's drawing.
    void SetItemIcon(int index, const SkinImage* icon);
    // The item's rectangle in screen coordinates (empty for an index out of range).
    QRect ItemScreenRect(int index) const;
    const std::vector<PopupItem>& Items() const { return m_items; }
    int HoveredIndex() const { return m_nHovered; }
    const PopupSelection& Selection() const { return m_selection; }

    // Up and Down move the highlight over the items, Enter and Space choose the highlighted one,
    // Right goes into the highlighted entry's submenu (an entry without one takes no action), Left
    // leaves a submenu for its menu.
    bool OnItemKey(int key) override;
    // A submenu the keyboard went into, or whose item is highlighted, takes the keys; until then they
    // go to its menu.
    bool TakesKeys() const override;
    // Highlights the first item and takes the keys from now on.
    void EnterByKeyboard();
    // Chooses item index as a click on it does.
    void ChooseByKeyboard(int index);

    bool OnItemMouseMove(int x, int y) override;
    bool OnItemLButtonDown(int x, int y) override;
    bool OnItemLButtonUp(int x, int y) override;
    void DrawIcons(QPainter& dc, const CRect& client) override;

protected:
    // The hovered item changed (index -1: none).
    virtual void OnHoverChanged(int) {}
    // Fills m_selection for the item and notifies the owner.
    virtual void ChooseItem(const PopupItem& item) = 0;
    // Draws the items with the menu pictures (separators in the accent line colour).
    void DrawWithImages(QPainter& dc, const SkinImage& normal, const SkinImage& hover,
                        const SkinImage& subNormal, const SkinImage& subHover) const;

    std::vector<PopupItem> m_items;
    int m_nHovered = -1;
    PopupSelection m_selection;

private:
    void Layout();
    void HighlightByKeyboard(int index);
    bool m_bKeyEntered = false;
    int m_designWidth;
};

inline constexpr uint32_t kPopupSeparatorColor = 0x00DEA035;
