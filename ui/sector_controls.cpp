/*
 * Draws and hit-tests two kinds of picture control cut into sectors: a fan-shaped gauge and round
 * report-rate dials. Both stretch design points over their rectangle to get polygons, and rebuild
 * them whenever the rectangle changes, so that clicks, hovering and the points offered to the
 * keyboard and screen readers follow the picture. The gauge keeps its choice in its own members,
 * while the dials read and write the shared g_pollingRateIndex, where index i stands for 125 << i
 * Hz. A dial's pictures are counted by its sectors, so the sectors have to exist before the images
 * are loaded.
 */
#include "ui/sector_controls.h"

#include "ui/control_text.h"
#include "ui/dial_geometry.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>

namespace {

// A design point of a picture designWidth x designHeight as the picture lands stretched over rect. For a
// rectangle of the design size times the UI scale this is int(d x scale) from the corner.
QPoint ToClient(const CRect& rect, DesignPoint p, int designWidth, int designHeight) {
    // Multiplying before dividing keeps the precision of the integer arithmetic: 75 of 150 across
    // a width of 225 is 75 * 225 / 150 = 112, whereas dividing first would give 0.
    return QPoint(rect.left + p.x * rect.Width() / designWidth,
                  rect.top + p.y * rect.Height() / designHeight);
}

// The hovered sector of a dial: a light wash with an accent edge, so that it reads apart from the
// selected sector's full picture. The hub keeps the selected rate readable.
void DrawHoverSector(QPainter& dc, const QPolygon& sector, const CRect& dial) {
    QPainterPath path;
    path.addPolygon(sector);
    path.closeSubpath();
    QPainterPath hub;
    const QPoint centre = ToClient(dial, kDialCentre, kDialDesignSize, kDialDesignSize);
    // Each radius scales with its own side, so the cut-out stays over the hub when the dial is
    // stretched unevenly.
    hub.addEllipse(QPointF(centre), (kDialHubRadius + 1.0) * dial.Width() / kDialDesignSize,
                   (kDialHubRadius + 1.0) * dial.Height() / kDialDesignSize);
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, true);
    dc.setPen(QPen(FromColorRef(kAccentColor), std::max(1.0, 1.5 * g_uiScale)));
    dc.setBrush(QColor(0xFF, 0xFF, 0xFF, 0x30));
    // The hub is taken out of the path itself, so neither the wash nor the edge line is painted
    // across the middle.
    dc.drawPath(path.subtracted(hub));
    dc.restore();
}

int FirstSectorAt(const auto& sectors, int x, int y) {
    // Where more than one polygon claims a point, the lowest index wins.
    for (size_t i = 0; i < sectors.size(); ++i) {
        if (sectors[i].containsPoint(QPoint(x, y), Qt::OddEvenFill))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

// --- power gauge ---------------------------------------------------------------------------------

CPowerManageButton::CPowerManageButton(CDlgBase* parent, const CRect& rect, const QString& text, bool shown,
                                       bool visible, bool disabled)
    : CSkinnedButton(parent, kId, rect, text, DT_LEFT, shown, visible, disabled) {
    // A virtual call made in the base constructor would not reach this class's SetRect, so the
    // first polygons are built here.
    BuildSectors();
}

void CPowerManageButton::BuildSectors() {
    for (int k = 0; k < kSectors; ++k) {
        auto point = [this](DesignPoint p) {
            return ToClient(m_rect, p, kPowerGaugeDesignWidth, kPowerGaugeDesignHeight);
        };
        // Sector k lies between rim points k and k + 1, so eight sectors need nine rim points.
        // Neighbours share a rim point and leave no gap.
        m_sectors[k] =
            QPolygon({point(kPowerGaugeCentre), point(kPowerGaugeRim[k]), point(kPowerGaugeRim[k + 1])});
    }
}

void CPowerManageButton::SetRect(int left, int top, int right, int bottom) {
    CSkinnedButton::SetRect(left, top, right, bottom);
    BuildSectors();
}

void CPowerManageButton::LoadDefaultImages() {
    // Three numberings meet here: sector 2 shows the 5 minute picture, and its value is 3.
    for (int k = 0; k < kSectors; ++k)
        LoadSectorImage(k, QStringLiteral("skins\\power_manage_%1min.png").arg(k + 3));
}

bool CPowerManageButton::LoadSectorImage(int sector, const QString& relativeName) {
    if (sector < 0 || sector >= kSectors)
        return false;
    return m_sectorImages[sector].Load(relativeName);
}

void CPowerManageButton::FreeImages() {
    CSkinnedButton::FreeImages();
    for (SkinImage& image : m_sectorImages)
        image.Free();
}

int CPowerManageButton::SectorAt(int x, int y) const {
    return FirstSectorAt(m_sectors, x, y);
}

void CPowerManageButton::SetValue(int value) {
    // Other values leave both members as they are, which keeps m_nSelected a valid index for Draw.
    if (value >= 1 && value <= kSectors) {
        m_nValue = value;
        m_nSelected = value - 1;
    }
}

int CPowerManageButton::OnLButtonUp(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    const int before = m_nState;
    if (!m_rect.Contains(x, y)) {
        m_nState = kStateNormal;
        return m_nState != before;
    }
    m_nState = kStateHover;
    const int sector = SectorAt(x, y);
    // A release inside the rectangle but in no sector can change the look, but it selects nothing
    // and notifies nobody.
    if (sector < 0)
        return m_nState != before;
    const bool changed = sector != m_nSelected;
    m_nSelected = sector;
    m_nValue = sector + 1;
    // The members are already set, so a handler reads the new value. Choosing the same sector
    // again notifies too.
    Notify(0, CtrlEvent_Clicked);
    return changed || m_nState != before;
}

void CPowerManageButton::Draw(QPainter& dc, const CRect&) {
    m_sectorImages[m_nSelected].Draw(dc, m_rect);
}

// --- report-rate dials ---------------------------------------------------------------------------

CPollingRateButton::CPollingRateButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text,
                                       bool shown, bool visible, bool disabled)
    : CSkinnedButton(parent, id, rect, text, DT_LEFT, shown, visible, disabled) {
    BuildSectors();
}

int CPollingRateButton::TopRate() const {
    const DialGeometry* dial = FindDialGeometry(m_nID);
    return dial ? DialTopRate(*dial) : 0;
}

void CPollingRateButton::BuildSectors() {
    // Cleared before the lookup, so a dial whose id has no geometry ends up with no sectors
    // instead of stale ones.
    m_sectors.clear();
    const DialGeometry* dial = FindDialGeometry(m_nID);
    if (!dial)
        return;
    for (int i = 0; i < dial->sectorCount; ++i) {
        const DialSector& sector = dial->sectors[i];
        QPolygon polygon;
        for (int p = 0; p < sector.count; ++p)
            polygon << ToClient(m_rect, sector.points[p], kDialDesignSize, kDialDesignSize);
        m_sectors.push_back(polygon);
    }
}

void CPollingRateButton::SetRect(int left, int top, int right, int bottom) {
    CSkinnedButton::SetRect(left, top, right, bottom);
    BuildSectors();
}

QStringList CPollingRateButton::ImageNames() const {
    const int top = TopRate();
    QStringList names{QStringLiteral("skins\\pollingRate\\%1Hz.png").arg(top)};
    for (int i = 0; i < SectorCount(); ++i)
        names << QStringLiteral("skins\\pollingRate\\%1Hz_%2.png").arg(top).arg(kPollingRates[i]);
    return names;
}

void CPollingRateButton::LoadDefaultImages() {
    const QStringList names = ImageNames();
    m_dial.Load(names.front());
    // Draw checks the index against the size of this list, so before loading it draws no rate
    // picture.
    m_rateImages.assign(SectorCount(), SkinImage());
    // The background comes first in names, so the picture of sector i is at i + 1.
    for (int i = 0; i < SectorCount(); ++i)
        m_rateImages[i].Load(names[i + 1]);
}

void CPollingRateButton::FreeImages() {
    CSkinnedButton::FreeImages();
    m_dial.Free();
    for (SkinImage& image : m_rateImages)
        image.Free();
}

int CPollingRateButton::SectorAt(int x, int y) const {
    return FirstSectorAt(m_sectors, x, y);
}

int CPollingRateButton::OnMouseMove(unsigned, int x, int y) {
    // Moves are ignored while pressed, so m_nHovered keeps the sector that was hovered before the
    // press, and OnLButtonUp chooses that one.
    if (m_bDisabled || m_nState == kStatePressed)
        return 0;
    const int stateBefore = m_nState;
    const int hoveredBefore = m_nHovered;
    m_bHover = m_rect.Contains(x, y);
    m_nState = m_bHover ? kStateHover : kStateNormal;
    m_nHovered = m_bHover ? SectorAt(x, y) : -1;
    // Passing from one sector to the next leaves the state at hover, so the hovered sector has to
    // be compared as well.
    return m_nState != stateBefore || m_nHovered != hoveredBefore;
}

int CPollingRateButton::OnLButtonUp(unsigned, int x, int y) {
    if (m_bDisabled)
        return 0;
    const int before = m_nState;
    if (!m_rect.Contains(x, y)) {
        m_nState = kStateNormal;
        return m_nState != before;
    }
    m_nState = kStateHover;
    bool changed = false;
    // The choice comes from the last hover, not from x and y. With no sector hovered the index
    // stays, yet the click is still notified.
    if (m_nHovered >= 0) {
        changed = g_pollingRateIndex != m_nHovered;
        g_pollingRateIndex = m_nHovered;
    }
    Notify(0, CtrlEvent_Clicked);
    return changed || m_nState != before;
}

void CPollingRateButton::Draw(QPainter& dc, const CRect&) {
    // The dial's design square is stretched over the rectangle, as are its sectors.
    m_dial.Draw(dc, m_rect);
    const int count = static_cast<int>(m_rateImages.size());
    // The index is shared, so it may lie beyond the rates of this dial, which then shows its
    // background alone.
    if (g_pollingRateIndex >= 0 && g_pollingRateIndex < count)
        m_rateImages[g_pollingRateIndex].Draw(dc, m_rect);
    if (m_nHovered >= 0 && m_nHovered < SectorCount() && m_nHovered != g_pollingRateIndex)
        DrawHoverSector(dc, m_sectors[m_nHovered], m_rect);
}

// --- what the dial tells the keyboard and a screen reader ------------------------------------

namespace {

// The mean of a sector's corners, when a click there lands in that sector.
std::optional<QPoint> SectorPoint(const QPolygon& sector, const auto& sectorAt, int index) {
    // An empty polygon has no mean, and its size would be a zero divisor below.
    if (sector.isEmpty())
        return std::nullopt;
    QPoint sum;
    for (const QPoint& p : sector)
        sum += p;
    const QPoint mean = sum / sector.size();
    // The mean of an irregular sector's corners can fall outside it. Giving no point is better
    // than giving one that would choose another value. For corners (0,0), (30,0) and (30,30) the
    // mean is (20,10), which lies inside.
    if (sectorAt(mean.x(), mean.y()) != index)
        return std::nullopt;
    return mean;
}

} // namespace

std::optional<ControlRange> CPowerManageButton::Range() const {
    // The range counts sectors from 0 to 7, not the 1 to 8 of Value(); PointOfValue takes the same
    // zero-based number.
    return ControlRange{m_nSelected, 0, kSectors - 1};
}

std::optional<QPoint> CPowerManageButton::PointOfValue(int value) const {
    if (value < 0 || value >= kSectors)
        return std::nullopt;
    return SectorPoint(
        m_sectors[size_t(value)], [this](int x, int y) { return SectorAt(x, y); }, value);
}

QPoint CPowerManageButton::ClickPoint() const {
    // When the selected sector offers no point of its own, the base control's click point serves.
    return PointOfValue(m_nSelected).value_or(CControlBase::ClickPoint());
}

std::optional<ControlRange> CPollingRateButton::Range() const {
    // A dial without sectors reports 0 as its upper bound instead of -1.
    return ControlRange{g_pollingRateIndex, 0, std::max(0, SectorCount() - 1)};
}

std::optional<QPoint> CPollingRateButton::PointOfValue(int value) const {
    if (value < 0 || value >= SectorCount())
        return std::nullopt;
    return SectorPoint(
        m_sectors[size_t(value)], [this](int x, int y) { return SectorAt(x, y); }, value);
}

QPoint CPollingRateButton::ClickPoint() const {
    return PointOfValue(g_pollingRateIndex).value_or(CControlBase::ClickPoint());
}

QString CPollingRateButton::ValueText() const {
    // Checked before the shift, since a negative shift count is undefined. Index 3 gives 125 << 3
    // = 1000 Hz.
    if (g_pollingRateIndex < 0 || g_pollingRateIndex >= SectorCount())
        return {};
    return QStringLiteral("%1 Hz").arg(125 << g_pollingRateIndex);
}
