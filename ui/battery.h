#pragma once

#include "ui/skinned_button.h"

// The battery gauge (id 3406): empty body with a proportional full part, a charging fill with the
// lightning mark, or full with the lightning mark. Created disabled.
class CBattery : public CSkinnedButton {
public:
    ControlRole DefaultRole() const override { return ControlRole::ProgressBar; }
    std::optional<ControlRange> Range() const override;
    static constexpr unsigned kId = 3406;
    enum Mode : int { kNormal = 0, kCharging = 1, kFull = 2 };
    enum Slot : int { kImageFull = 0, kImageEmpty = 1, kImageCharging = 2, kImageLightning = 3 };

    CBattery(CDlgBase* parent, const CRect& rect, const QString& text = {}, bool shown = true,
             bool visible = true);

    // Loads "skins\battery_full.png", "battery_empty.png", "battery_charging.png", "battery_lighting.png".
    void LoadDefaultImages();
    void Draw(QPainter& dc, const CRect& clip) override;
    bool ShowsDisabledLook() const override { return false; }

    void SetMode(int mode) { m_nMode = mode; }
    int Mode() const { return m_nMode; }
    // Levels are percentages 0..100.
    void SetLevel(int level) { m_nLevel = level; }
    void SetChargingLevel(int level) { m_nChargingLevel = level; }

private:
    void DrawBottomPart(QPainter& dc, const SkinImage& image, int percent) const;

    int m_nMode = kNormal;
    int m_nLevel = 0;
    int m_nChargingLevel = 0;
};
