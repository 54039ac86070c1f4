#pragma once

#include "tests/ui/test_dialog.h"
#include "ui/control_base.h"
#include "ui/section.h"

#include <memory>
#include <vector>

// Sections on a plain test dialog the size of the main window, without the window: the dialog creates
// each section's controls and the section maps its own messages on it. Open shows a section's layer
// placed under a header at (x, y) design pixels, as the window shows an open section.
class SectionDialog : public TestDialog {
public:
    static constexpr int kWidth = 1127;
    static constexpr int kHeight = 740;

    SectionDialog()
        : TestDialog([this](TestDialog& dialog) {
              for (const auto& section : m_sections)
                  section->CreateControls(dialog);
          }) {
        SetDesignSize(kWidth, kHeight);
    }

    // Takes a section, creates its controls, maps its messages and refreshes it.
    template <class T> T* Add(std::unique_ptr<T> section) {
        T* raw = section.get();
        m_sections.push_back(std::move(section));
        if (ControlsCreated())
            raw->CreateControls(*this);
        else
            EnsureControlsCreated();
        raw->MapMessages(*this);
        raw->Refresh();
        return raw;
    }
    // Refreshes every section, in the order they were added.
    void Refresh() {
        for (const auto& section : m_sections)
            section->Refresh();
        InvalidateAll();
    }
    void Open(Section& section, int x, int y) {
        section.Place(x, y);
        for (const auto& control : Layer(section.Layer()))
            control->SetShown(true);
        section.Refresh();
        InvalidateAll();
    }
    // A click of the left button at the centre of control id, as the window routes it.
    void ClickCentreOf(unsigned id) {
        const CRect r = FindControl(id)->GetRect();
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

private:
    std::vector<std::unique_ptr<Section>> m_sections;
};
