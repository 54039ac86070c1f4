/*
 * Wires a dialog's numbered messages to a function menu in the combo popup slot and a four-entry
 * submenu in slot 1. A combo click opens the menu, hover messages from it open or replace the
 * submenu, and a choice from either goes through FinishChoice to the combo. The combo id travels
 * as the first argument of the click, choice and hover messages, so the handlers need no record of
 * which combo is open.
 */
#include "gallery_popups.h"

#include "macros/gui/function_menus.h"
#include "settings/text_table.h"
#include "ui/combo_popup_opening.h"
#include "ui/combo_popups.h"
#include "ui/dlg_base.h"

#include <QPointer>

namespace {

constexpr unsigned kComboMessage = 1028;
constexpr unsigned kMenuChoice = 1027;
constexpr unsigned kMenuLost = 1029;
constexpr unsigned kSubmenuChoice = 1501;
constexpr unsigned kSubmenuLost = 1042; // kind 2
constexpr int kSubmenuSlot = 1;
constexpr unsigned kSubmenuHoverMessages[] = {1040, 1043, 1160, 1157, 1154};

// A sample submenu: four entries named after the menu entry that opened it.
class CGallerySubmenu : public CItemListPopup {
public:
    CGallerySubmenu(CDlgBase* owner, const QString& caption, int entry)
        : CItemListPopup(owner, 161), m_caption(caption), m_entry(entry) {
        m_nKind = 2;
        m_normal.Load(QStringLiteral("skins\\menu_nr.png"));
        m_hover.Load(QStringLiteral("skins\\menu_ov.png"));
    }
    int Entry() const { return m_entry; }
    void CreateItems() override {
        // With the caption Media the entries read Media 1 to Media 4; their values 1 to 4 fit the
        // one-byte code that ChooseItem fills in.
        for (int i = 1; i <= 4; ++i)
            AddItem(QStringLiteral("%1 %2").arg(m_caption).arg(i), false, i);
    }
    void DrawItems(QPainter& dc, const CRect&) override {
        DrawWithImages(dc, m_normal, m_hover, m_normal, m_hover);
    }

protected:
    void ChooseItem(const PopupItem& item) override {
        m_selection.text = item.text;
        m_selection.code = static_cast<uint8_t>(item.value);
        NotifyOwner(m_nOwnerMsg, reinterpret_cast<intptr_t>(&m_selection));
    }

private:
    QString m_caption;
    int m_entry;
    SkinImage m_normal, m_hover;
};

void FinishChoice(CDlgBase& dialog, uintptr_t comboId, intptr_t record) {
    dialog.ClosePopup(kSubmenuSlot);
    const auto* selection = reinterpret_cast<const PopupSelection*>(record);
    // A null record passes an empty text on to the combo.
    FinishComboChoice(dialog, comboId, selection ? selection->text : QString());
}

} // namespace

// The handlers capture both arguments by reference, so texts must stay alive for as long as the
// dialog can deliver these messages.
void ConnectGalleryPopups(CDlgBase& dialog, const TextTable& texts) {
    dialog.MapMessage(kComboMessage, [&dialog, &texts](uintptr_t comboId, intptr_t event) {
        if (event == CtrlEvent_Clicked) {
            dialog.ClosePopup(kSubmenuSlot);
            OpenComboPopup(dialog, comboId, kMenuChoice, [&texts](CDlgBase* owner) -> CWndPopup* {
                return new CFunctionMenuPopup(owner, texts);
            });
        }
        return 0;
    });
    dialog.MapMessage(kMenuChoice, [&dialog](uintptr_t comboId, intptr_t record) {
        FinishChoice(dialog, comboId, record);
        return 0;
    });
    dialog.MapMessage(kSubmenuChoice, [&dialog](uintptr_t comboId, intptr_t record) {
        FinishChoice(dialog, comboId, record);
        return 0;
    });
    // Losing the menu takes its submenu along and cancels the combo, whereas kSubmenuLost closes
    // the submenu alone and leaves the menu open.
    dialog.MapMessage(kMenuLost, [&dialog](uintptr_t comboId, intptr_t) {
        dialog.ClosePopup(kSubmenuSlot);
        CancelComboPopup(dialog, comboId);
        return 0;
    });
    dialog.MapMessage(kSubmenuLost, [&dialog](uintptr_t, intptr_t) {
        dialog.ClosePopup(kSubmenuSlot);
        return 0;
    });
    dialog.MapMessage(ButtonMessages::kCloseSubmenu, [&dialog](uintptr_t, intptr_t) {
        dialog.ClosePopup(kSubmenuSlot);
        return 0;
    });
    for (unsigned message : kSubmenuHoverMessages) {
        dialog.MapMessage(message, [&dialog](uintptr_t comboId, intptr_t entry) {
            auto* menu = dynamic_cast<CFunctionMenuPopup*>(dialog.Popup(kComboPopupSlot));
            // The slot may be empty or hold another kind of popup; the cast then gives null and
            // the hover is ignored.
            if (!menu)
                return 0;
            // Repeated hovers over the same entry keep the open submenu instead of building a new
            // one.
            if (auto* open = dynamic_cast<CGallerySubmenu*>(dialog.Popup(kSubmenuSlot));
                open && open->Entry() == entry)
                return 0;
            // Entries count from 1 and Items() from 0, so entry 3 takes its caption from
            // Items()[2]; an entry past the end gets an empty caption.
            const int index = static_cast<int>(entry) - 1;
            const QString caption =
                index < static_cast<int>(menu->Items().size()) ? menu->Items()[index].text : QString();
            OpenSubmenuPopup(dialog, kSubmenuSlot, *menu, index,
                             new CGallerySubmenu(&dialog, caption, static_cast<int>(entry)), kSubmenuChoice,
                             comboId);
            return 0;
        });
    }
}
