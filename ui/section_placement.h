#pragma once

#include "ui/control_base.h"
#include "ui/ui_metrics.h"

#include <vector>

// The controls of a right-column section with their design rectangles relative to the header's
// top-left corner; placing the section moves each control there.
class SectionPlacement {
public:
    template <class T> T* Add(T* control, int left, int top, int right, int bottom) {
        m_items.push_back({control, CRect{left, top, right, bottom}});
        return control;
    }
    void Place(int x, int y) const {
        for (const Item& item : m_items) {
            const CRect r = ScaledRect(x + item.offset.left, y + item.offset.top, x + item.offset.right,
                                       y + item.offset.bottom);
            item.control->SetRect(r.left, r.top, r.right, r.bottom);
        }
    }

private:
    struct Item {
        CControlBase* control;
        CRect offset;
    };
    std::vector<Item> m_items;
};
