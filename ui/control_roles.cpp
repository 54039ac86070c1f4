// What each control class tells the keyboard and a screen reader: its states, its value and where a
// click picks a value.
#include "ui/battery.h"
#include "ui/check_button.h"
#include "ui/combo_button.h"
#include "ui/radio_buttons.h"
#include "ui/sector_controls.h"
#include "ui/slider_controls.h"
#include "ui/tab_control.h"

namespace {

// The mean of a sector's corners, when a click there lands in that sector.
std::optional<QPoint> SectorPoint(const QPolygon& sector, const auto& sectorAt, int index) {
    if (sector.isEmpty())
        return std::nullopt;
    QPoint sum;
    for (const QPoint& p : sector)
        sum += p;
    const QPoint mean = sum / sector.size();
    // The mean of the corners can fall outside a bent sector, so the control's own hit test has to
    // confirm it. For the corners (0,0), (10,0), (10,10) and (0,10) the mean is (5,5).
    if (sectorAt(mean.x(), mean.y()) != index)
        return std::nullopt;
    return mean;
}

} // namespace

ControlStates CRadioButton::States() const {
    const bool on = IsOn();
    return {.checkable = true, .checked = on, .selected = on};
}

ControlStates CDPIRadioButton::States() const {
    // The bar is lit from the first level up to the current one: the current level is the highest lit.
    const uint32_t lit = g_dpiLevelBarMask & 0xFFu;
    // The shift drops this level's bit and those below it, so zero means that nothing higher is
    // lit. With lit = 0x07, the third button shifts by 3 and gets 0, while the second shifts by 2,
    // gets 1 and is not the current level.
    const bool on = IsSelected() && lit >> (m_nID - kFirstId + 1) == 0;
    return {.checkable = true, .checked = on, .selected = on};
}

QString CDPIRadioButton::Caption() const {
    // Without a text of its own the button is named by its value in steps of 50, so 16 reads
    // "800".
    return m_strText.isEmpty() ? QString::number(m_nValue * 50) : m_strText;
}

ControlStates CTabControl::States() const {
    return {.selected = IsSelected()};
}

ControlStates CComboButton::States() const {
    return {.expandable = true, .expanded = m_bOpen};
}

std::optional<ControlRange> CBattery::Range() const {
    // The mode picks the source: the charging level while charging, a fixed 100 when full, and the
    // plain level otherwise.
    return ControlRange{m_nMode == kCharging ? m_nChargingLevel : m_nMode == kFull ? 100 : m_nLevel, 0, 100};
}

std::optional<ControlRange> CSliderControl::Range() const {
    // Five stops give the range 0 to 4. The lower bound of 0 keeps the maximum from dropping to -1
    // when there are no stops.
    return ControlRange{m_nIndex, 0, std::max(0, StopCount() - 1)};
}

std::optional<QPoint> CSliderControl::PointOfValue(int value) const {
    if (value < 0 || value >= StopCount())
        return std::nullopt;
    return QPoint(m_stops[size_t(value)], (m_rect.top + m_rect.bottom) / 2);
}

QPoint CSliderControl::ClickPoint() const {
    // Clicking at the current stop leaves the value as it is; the middle of the control serves
    // only when the index has no stop.
    return PointOfValue(m_nIndex).value_or(CControlBase::ClickPoint());
}

std::optional<ControlRange> CLevelBarControl::Range() const {
    return ControlRange{m_nValue, 0, std::max(0, m_nSteps - 1)};
}

std::optional<QPoint> CVerticalSliderControl::PointOfValue(int value) const {
    // The middle of the rows that pick the value.
    int first = -1;
    int last = -1;
    // Inverts ValueFromY by trying every row, so this stays in step with that mapping without
    // repeating its arithmetic. If rows 40 to 49 pick the value, the result is y = 44. A value
    // that no row picks, as can happen when there are more values than rows, has no point.
    for (int y = m_rect.top; y < m_rect.bottom; ++y) {
        if (ValueFromY(y) != value)
            continue;
        if (first < 0)
            first = y;
        last = y;
    }
    if (first < 0)
        return std::nullopt;
    return QPoint((m_rect.left + m_rect.right) / 2, (first + last) / 2);
}

QPoint CVerticalSliderControl::ClickPoint() const {
    return PointOfValue(m_nValue).value_or(CControlBase::ClickPoint());
}

std::optional<ControlRange> CPowerManageButton::Range() const {
    return ControlRange{m_nSelected, 0, kSectors - 1};
}

std::optional<QPoint> CPowerManageButton::PointOfValue(int value) const {
    if (value < 0 || value >= kSectors)
        return std::nullopt;
    // The result can still be empty for a valid index, when the sector has no corners or its mean
    // fails the hit test; ClickPoint then falls back to the middle of the control.
    return SectorPoint(
        m_sectors[size_t(value)], [this](int x, int y) { return SectorAt(x, y); }, value);
}

QPoint CPowerManageButton::ClickPoint() const {
    return PointOfValue(m_nSelected).value_or(CControlBase::ClickPoint());
}

std::optional<ControlRange> CPollingRateButton::Range() const {
    // The value comes from the global rate index and not from a field, so this control reports a
    // change made elsewhere without being told.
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
    // The check also keeps a negative index away from the shift below, where it would be
    // undefined.
    if (g_pollingRateIndex < 0 || g_pollingRateIndex >= SectorCount())
        return {};
    // Each index step doubles the rate: 0 gives 125 Hz and 3 gives 1000 Hz.
    return QStringLiteral("%1 Hz").arg(125 << g_pollingRateIndex);
}
