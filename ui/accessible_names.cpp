/*
 * Works out the text a screen reader speaks for a control. The control's own name wins; failing
 * that, the layout decides: first a caption on the control's row, then a caption or header above
 * it. Both searches scan every layer for the smallest distance and keep nothing between calls, so
 * the answer follows the current rectangles.
 */
#include "ui/accessible_names.h"

#include "ui/dlg_base.h"
#include "ui/ui_metrics.h"

#include <climits>

namespace {

bool IsCaption(const CControlBase& c) {
    return c.IsDrawn() && (c.Role() == ControlRole::StaticText || c.Role() == ControlRole::Header) &&
           !c.AccessibleName().isEmpty();
}

// The caption on the control's row: the nearest to its right, else to its left.
const CControlBase* CaptionBeside(const CDlgBase& dialog, const CControlBase& control) {
    const CRect r = control.GetRect();
    const int middle = (r.top + r.bottom) / 2;
    const CControlBase* best = nullptr;
    int bestDistance = INT_MAX;
    for (int layer = 0; layer < CDlgBase::kLayerCount; ++layer) {
        for (const auto& c : dialog.Layer(layer)) {
            if (c.get() == &control || !IsCaption(*c) || c->Role() == ControlRole::Header)
                continue;
            const CRect t = c->GetRect();
            // The control's middle must fall within the caption's height, bottom excluded: a
            // control from 100 to 120 has its middle at 110 and matches a caption from 104 to 118,
            // but not one from 90 to 110.
            if (middle < t.top || middle >= t.bottom)
                continue;
            // Right of the control counts before left: a box's label follows it.
            int distance = INT_MAX;
            if (t.left >= r.right - 1)
                distance = t.left - r.right;
            else if (t.right <= r.left + 1)
                distance = (r.left - t.right) + Scaled(1000);
            // A caption on neither side still has INT_MAX here and cannot win; on a tie the first
            // one found stays.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = c.get();
            }
        }
    }
    return best;
}

// The nearest caption or header above the control that overlaps it horizontally.
const CControlBase* CaptionAbove(const CDlgBase& dialog, const CControlBase& control) {
    const CRect r = control.GetRect();
    const CControlBase* best = nullptr;
    int bestDistance = INT_MAX;
    for (int layer = 0; layer < CDlgBase::kLayerCount; ++layer) {
        for (const auto& c : dialog.Layer(layer)) {
            if (c.get() == &control || !IsCaption(*c))
                continue;
            const CRect t = c->GetRect();
            // One pixel of vertical overlap is tolerated, so the distance can be -1; sides that
            // merely touch do not count as overlapping.
            if (t.bottom > r.top + 1 || t.right <= r.left || t.left >= r.right)
                continue;
            const int distance = r.top - t.bottom;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = c.get();
            }
        }
    }
    return best;
}

} // namespace

QString AccessibleNameOf(const CDlgBase& dialog, const CControlBase& control) {
    QString name = control.AccessibleName();
    // A static text without a name stays nameless, or it would borrow its neighbour's caption.
    if (!name.isEmpty() || control.Role() == ControlRole::StaticText)
        return name;
    if (const CControlBase* beside = CaptionBeside(dialog, control))
        return beside->AccessibleName();
    if (const CControlBase* above = CaptionAbove(dialog, control))
        return above->AccessibleName();
    return {};
}
