/*
 * Draws the gauge by stacking pictures in one rectangle: the body, then the lower part of a fill
 * picture cut to the level, then the lightning mark where the mode has one. Draw() and Range()
 * each pick the level by mode, so a new mode has to be handled in both.
 */
#include "ui/battery.h"

#include "ui/slider_controls.h"

#include <QPainter>

#include <algorithm>

CBattery::CBattery(CDlgBase* parent, const CRect& rect, const QString& text, bool shown, bool visible)
    : CSkinnedButton(parent, kId, rect, text, DT_LEFT, shown, visible, true) {}

void CBattery::LoadDefaultImages() {
    // The order must follow the Slot enum, since the loop index is the slot: index 2 fills
    // kImageCharging.
    static const char* const kNames[] = {"skins\\battery_full.png", "skins\\battery_empty.png",
                                         "skins\\battery_charging.png", "skins\\battery_lighting.png"};
    for (int i = 0; i < 4; ++i)
        LoadImageFile(i, QString::fromLatin1(kNames[i]));
}

void CBattery::DrawBottomPart(QPainter& dc, const SkinImage& image, int percent) const {
    if (image.IsNull())
        return;
    const int level = std::clamp(percent, 0, 100);
    const int height = EvenFillHeight(m_rect.Height() * level / 100);
    if (height <= 0)
        return;
    // Takes the same share of the picture, from its bottom, so the fill is cut rather than
    // squeezed: 22 of 40 rows in the rectangle use the lowest 44 rows of a picture 80 high. The
    // inner maximum prevents a division by zero, the outer keeps at least one row.
    const int sourceHeight = std::max(1, image.Height() * height / std::max(1, m_rect.Height()));
    image.Draw(dc, {m_rect.left, m_rect.bottom - height, m_rect.right, m_rect.bottom},
               QRect(0, image.Height() - sourceHeight, image.Width(), sourceHeight));
}

void CBattery::Draw(QPainter& dc, const CRect&) {
    switch (m_nMode) {
    case kCharging:
        // The empty body gives the charging fill its outline.
        m_images[kImageEmpty].Draw(dc, m_rect);
        DrawBottomPart(dc, m_images[kImageCharging], m_nChargingLevel);
        m_images[kImageLightning].Draw(dc, m_rect);
        break;
    case kFull:
        m_images[kImageFull].Draw(dc, m_rect);
        m_images[kImageLightning].Draw(dc, m_rect);
        break;
    // Any other mode value is drawn as the normal gauge, and Range() treats it the same way.
    default:
        m_images[kImageEmpty].Draw(dc, m_rect);
        DrawBottomPart(dc, m_images[kImageFull], m_nLevel);
        break;
    }
}

// --- what the control tells the keyboard and a screen reader ---------------------------------

std::optional<ControlRange> CBattery::Range() const {
    return ControlRange{m_nMode == kCharging ? m_nChargingLevel : m_nMode == kFull ? 100 : m_nLevel, 0, 100};
}
