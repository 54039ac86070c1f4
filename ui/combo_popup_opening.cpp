/*
 * Ties a popup's life to the control that opened it: a combo is looked up again by id on opening,
 * choice and cancel, so no pointer to it is kept between calls. Combo popups share one slot of the
 * dialog, while a submenu goes into the slot its caller names, which must differ from the menu's
 * own slot if the menu is to stay open.
 */
#include "ui/combo_popup_opening.h"

#include "ui/combo_button.h"
#include "ui/dlg_base.h"
#include "ui/item_list_popup.h"
#include "ui/wnd_popup.h"

CWndPopup* OpenComboPopup(CDlgBase& dialog, uintptr_t comboId, unsigned ownerMessage,
                          const std::function<CWndPopup*(CDlgBase*)>& make, int seedSize) {
    auto* combo = dialog.FindControlAs<CComboButton>(static_cast<unsigned>(comboId));
    if (!combo)
        return nullptr;
    // Set before the popup appears, so that moving from the button to the list does not send a
    // hover-leave.
    combo->SetOpen(true);
    CWndPopup* popup = make(&dialog);
    if (!popup)
        return nullptr;
    popup->LoadBackground();
    const CRect rect = combo->GetRect();
    // The popup is placed in screen coordinates. With the combo's bottom left corner at (100, 200)
    // on screen and a seed of 300, the starting rectangle runs to (400, 500).
    const QPoint topLeft = dialog.mapToGlobal(QPoint(rect.left, rect.bottom));
    dialog.SetPopup(kComboPopupSlot, popup);
    popup->Create(&dialog, topLeft.x(), topLeft.y(), topLeft.x() + seedSize, topLeft.y() + seedSize,
                  ownerMessage, comboId);
    return popup;
}

void FinishComboChoice(CDlgBase& dialog, uintptr_t comboId, const QString& text) {
    auto* combo = dialog.FindControlAs<CComboButton>(static_cast<unsigned>(comboId));
    if (!combo)
        return;
    combo->SetOpen(false);
    dialog.ClosePopup(kComboPopupSlot);
    // This comes last because it also invalidates the button, which is then drawn with the open
    // flag already cleared.
    combo->SetSelectedText(text);
}

void CancelComboPopup(CDlgBase& dialog, uintptr_t comboId) {
    if (auto* combo = dialog.FindControlAs<CComboButton>(static_cast<unsigned>(comboId)))
        combo->SetOpen(false);
    dialog.ClosePopup(kComboPopupSlot);
}

CWndPopup* OpenSubmenuPopup(CDlgBase& dialog, int slot, CItemListPopup& menu, int itemIndex,
                            CWndPopup* submenu, unsigned ownerMessage, uintptr_t ownerParam) {
    if (!submenu)
        return nullptr;
    submenu->LoadBackground();
    dialog.SetPopup(slot, submenu);
    submenu->SetParentPopup(&menu);
    // Beside the whole menu, level with the entry.
    const QRect entry = menu.ItemScreenRect(itemIndex);
    const QPoint menuLeft = menu.mapToGlobal(QPoint(0, 0));
    // An entry without a valid rectangle falls back to the menu's top edge and a height of 1.
    const QRect anchor(menuLeft.x(), entry.isValid() ? entry.top() : menuLeft.y(), menu.width(),
                       entry.isValid() ? entry.height() : 1);
    submenu->CreateBeside(&dialog, anchor, ownerMessage, ownerParam);
    return submenu;
}
