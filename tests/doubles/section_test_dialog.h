#pragma once

#include "app/section_layout.h"
#include "ui/check_button.h"
#include "ui/dlg_base.h"
#include "ui/section.h"
#include "ui/ui_metrics.h"

#include <QPainter>

#include <memory>
#include <optional>
#include <vector>

// A plain dialog that hosts sections for their tests, as the main window hosts them but without the
// window: each section with a header gets that header (a check button with the header's id, at the top
// of the right column) that opens and closes it; a section without one is always shown. Nothing else
// of the main window (its controls, the room rule between sections, its links) is there.
class SectionTestDialog : public CDlgBase {
public:
    SectionTestDialog() : CDlgBase(nullptr, false) { SetDesignSize(1127, 740); }

    void AddSection(std::unique_ptr<Section> section, std::optional<SectionId> header) {
        m_slots.push_back({std::move(section), header, nullptr});
    }
    void RefreshAll() {
        for (Slot& slot : m_slots)
            slot.section->Refresh();
        InvalidateAll();
    }
    // A click on the section's header: opens a closed section, closes an open one.
    void ClickHeader(SectionId id) {
        for (Slot& slot : m_slots) {
            if (slot.header == id && slot.button) {
                slot.button->SetChecked(!slot.button->IsChecked());
                Apply();
                RefreshAll();
            }
        }
    }
    SectionStates Sections() const {
        SectionStates states;
        for (const Slot& slot : m_slots) {
            if (slot.header && slot.button) {
                states.SetVisible(*slot.header, true);
                states.SetOpen(*slot.header, slot.button->IsChecked());
            }
        }
        return states;
    }

protected:
    void CreateControls(const CRect&) override {
        for (Slot& slot : m_slots) {
            if (slot.header) {
                slot.button = Create<CCheckButton>(
                    0, unsigned(*slot.header),
                    ScaledRect(kHeaderX, kHeaderTop, kHeaderX + kHeaderWidth, kHeaderTop + kHeaderHeight),
                    QString(), DT_LEFT);
                MapClick(unsigned(*slot.header), [this] {
                    Apply();
                    RefreshAll();
                });
            }
            slot.section->CreateControls(*this);
            slot.section->MapMessages(*this);
            slot.section->Place(kHeaderX, kHeaderTop);
        }
        Apply();
    }
    void OnDraw(QPainter& dc, const CRect& client) override {
        dc.fillRect(client.ToQRect(), Qt::black);
        DrawControls(dc, client);
    }

private:
    struct Slot {
        std::unique_ptr<Section> section;
        std::optional<SectionId> header;
        CCheckButton* button;
    };

    // Shows the controls of each section whose header is checked (and of each without a header).
    void Apply() {
        for (const Slot& slot : m_slots) {
            const int layer = slot.section->Layer();
            if (layer == 0)
                continue;
            const bool open = !slot.button || slot.button->IsChecked();
            for (const auto& control : Layer(layer))
                control->SetShown(open);
        }
        InvalidateAll();
    }

    std::vector<Slot> m_slots;
};
