#pragma once

#include "ui/skinned_button.h"
#include "ui/ui_globals.h"

#include <QPolygon>

#include <array>
#include <vector>

// The power-down gauge (id 3500): eight triangular sectors fanned over a half disc, 3 to 10 minutes.
// A release inside a sector selects it; its value is the sector number 1..8.
class CPowerManageButton : public CSkinnedButton {
public:
    ControlRole DefaultRole() const override { return ControlRole::Dial; }
    std::optional<ControlRange> Range() const override;
    std::optional<QPoint> PointOfValue(int value) const override;
    QPoint ClickPoint() const override;
    static constexpr unsigned kId = 3500;
    static constexpr int kSectors = 8;

    CPowerManageButton(CDlgBase* parent, const CRect& rect, const QString& text = {}, bool shown = true,
                       bool visible = true, bool disabled = false);

    // Loads "skins\power_manage_3min.png" ... "skins\power_manage_10min.png".
    void LoadDefaultImages();
    bool LoadSectorImage(int sector, const QString& relativeName);
    void FreeImages() override;
    void Draw(QPainter& dc, const CRect& clip) override;
    int OnLButtonUp(unsigned flags, int x, int y) override;
    void SetRect(int left, int top, int right, int bottom) override;

    int Value() const { return m_nValue; }
    int SelectedSector() const { return m_nSelected; }
    // Selects the sector whose value is value; no change when none matches.
    void SetValue(int value);
    // The first sector containing the point, -1 when none.
    int SectorAt(int x, int y) const;

private:
    void BuildSectors();

    std::array<SkinImage, kSectors> m_sectorImages;
    std::array<QPolygon, kSectors> m_sectors;
    int m_nValue = 6;
    int m_nSelected = 0;
};

// A report-rate dial: a 150 x 150 design-pixel circle cut into one sector per offered rate, from
// 125 Hz up to the dial's top rate. Hovering highlights a sector; a release on it sets the shared
// polling-rate index.
class CPollingRateButton : public CSkinnedButton {
public:
    ControlRole DefaultRole() const override { return ControlRole::Dial; }
    std::optional<ControlRange> Range() const override;
    std::optional<QPoint> PointOfValue(int value) const override;
    QPoint ClickPoint() const override;
    // The chosen rate, "1000 Hz".
    QString ValueText() const override;
    // Fixed ids of the five dials, by top rate 250, 1000, 2000, 4000, 8000 Hz.
    static constexpr unsigned kId250 = 3041, kId1000 = 3042, kId2000 = 3043, kId4000 = 3044, kId8000 = 3045;

    CPollingRateButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text = {},
                       bool shown = true, bool visible = true, bool disabled = false);

    int TopRate() const;
    int SectorCount() const { return static_cast<int>(m_sectors.size()); }
    // Loads the dial's background and rate pictures from "skins\pollingRate\".
    void LoadDefaultImages();
    // Names of the dial's pictures: the background, then one per rate from 125 Hz up.
    QStringList ImageNames() const;
    void FreeImages() override;
    void Draw(QPainter& dc, const CRect& clip) override;
    int OnMouseMove(unsigned flags, int x, int y) override;
    int OnLButtonUp(unsigned flags, int x, int y) override;
    void SetRect(int left, int top, int right, int bottom) override;
    unsigned ReadsSharedWords() const override { return kWordPollingRate; }
    int HoveredSector() const { return m_nHovered; }
    int SectorAt(int x, int y) const;

private:
    void BuildSectors();

    std::vector<QPolygon> m_sectors;
    SkinImage m_dial;
    std::vector<SkinImage> m_rateImages;
    int m_nHovered = -1;
    bool m_bHover = false;
};

// The five dial classes differ only by id.
class CPollingRate250Button : public CPollingRateButton {
public:
    explicit CPollingRate250Button(CDlgBase* parent, const CRect& rect, bool shown = true,
                                   bool visible = true)
        : CPollingRateButton(parent, kId250, rect, {}, shown, visible) {}
};
class CPollingRate1000Button : public CPollingRateButton {
public:
    explicit CPollingRate1000Button(CDlgBase* parent, const CRect& rect, bool shown = true,
                                    bool visible = true)
        : CPollingRateButton(parent, kId1000, rect, {}, shown, visible) {}
};
class CPollingRate2000Button : public CPollingRateButton {
public:
    explicit CPollingRate2000Button(CDlgBase* parent, const CRect& rect, bool shown = true,
                                    bool visible = true)
        : CPollingRateButton(parent, kId2000, rect, {}, shown, visible) {}
};
class CPollingRate4000Button : public CPollingRateButton {
public:
    explicit CPollingRate4000Button(CDlgBase* parent, const CRect& rect, bool shown = true,
                                    bool visible = true)
        : CPollingRateButton(parent, kId4000, rect, {}, shown, visible) {}
};
class CPollingRate8000Button : public CPollingRateButton {
public:
    explicit CPollingRate8000Button(CDlgBase* parent, const CRect& rect, bool shown = true,
                                    bool visible = true)
        : CPollingRateButton(parent, kId8000, rect, {}, shown, visible) {}
};
