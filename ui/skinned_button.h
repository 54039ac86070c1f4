#pragma once

#include "ui/control_base.h"
#include "ui/control_text.h"
#include "ui/skin_image.h"

#include <array>

// Image slots of the button family: a strip whose cells lie side by side, or separate pictures.
enum ButtonImageSlot : int {
    kSlotStrip = 0,
    kSlotNormal = 1,
    kSlotHover = 2,
    kSlotPressed = 3, // pressed, checked or selected
    kSlotPressedHover = 4,
    kButtonSlotCount = 5,
};

// The common base of the button family: a state word (0 normal, 1 hover, 2 pressed), image slots,
// a caption with margins and a format word, and the family's mouse rule: hover follows the pointer,
// a press inside sends CtrlEvent_Pressed, a release inside runs the class's action and sends
// CtrlEvent_Clicked, a release outside only resets the state.
class CSkinnedButton : public CControlBase {
public:
    ControlRole DefaultRole() const override { return ControlRole::PushButton; }
    CSkinnedButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text, uint32_t format,
                   bool shown, bool visible, bool disabled);

    // Loads a skin picture into a slot; false when the file cannot be read (the slot then draws nothing).
    bool LoadImageFile(int slot, const QString& relativeName);
    void FreeImages() override;
    void SetTextMargins(int left, int right = 0) {
        m_nTextMarginLeft = left;
        m_nTextMarginRight = right;
    }

    int State() const { return m_nState; }
    bool ShowsDisabledLook() const override { return true; }

    int OnMouseMove(unsigned flags, int x, int y) override;
    int OnLButtonDown(unsigned flags, int x, int y) override;
    int OnLButtonUp(unsigned flags, int x, int y) override;

protected:
    // The class's own action on a release inside, before CtrlEvent_Clicked; true when it changed the look.
    virtual bool ClickAction() { return false; }
    // Sends the click notification.
    virtual void SendClicked() { Notify(0, CtrlEvent_Clicked); }
    // Draws the strip cell or the slot picture for a look (0 normal, 1 hover, 2 pressed, 3 pressed hover).
    // cellCount: cells of a strip.
    void DrawLook(QPainter& dc, int look, int cellCount) const;
    void DrawCaption(QPainter& dc, const QString& text, ColorRefValue color) const;
    CRect TextRect() const;
    static ColorRefValue StateColor(int look);

    std::array<SkinImage, kButtonSlotCount> m_images;
    uint32_t m_nFormat;
    int m_nTextMarginLeft = 0;
    int m_nTextMarginRight = 0;
    int m_nState = kStateNormal;
};
