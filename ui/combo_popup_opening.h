#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class CDlgBase;
class CItemListPopup;
class CWndPopup;

// Popup slot used by the combo buttons.
inline constexpr int kComboPopupSlot = 0;

// Opens a combo's popup: finds the combo by id (nothing happens when there is none), marks it open,
// builds the popup with make, loads its background and creates it under the combo in popup slot 0
// (closing the previous one), seeded with a seedSize x seedSize rectangle. Returns the popup or null.
CWndPopup* OpenComboPopup(CDlgBase& dialog, uintptr_t comboId, unsigned ownerMessage,
                          const std::function<CWndPopup*(CDlgBase*)>& make, int seedSize = 300);

// The owner's side of a choice: the combo closes, the popup closes and the combo shows the text.
void FinishComboChoice(CDlgBase& dialog, uintptr_t comboId, const QString& text);
// The owner's side of a deactivation: the combo closes and the popup closes.
void CancelComboPopup(CDlgBase& dialog, uintptr_t comboId);

// Opens submenu as a child popup of menu, beside the menu's entry itemIndex, in popup slot `slot` of
// dialog (closing what the slot held); the menu stays open. The submenu notifies the dialog with
// ownerMessage and ownerParam. Returns the submenu.
CWndPopup* OpenSubmenuPopup(CDlgBase& dialog, int slot, CItemListPopup& menu, int itemIndex,
                            CWndPopup* submenu, unsigned ownerMessage, uintptr_t ownerParam);
