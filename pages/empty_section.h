#pragma once

#include "ui/section.h"

// A section of the right column whose controls have not been built yet: its header opens and closes
// it and its panel is drawn, but it holds no controls.
class EmptySection final : public Section {
public:
    explicit EmptySection(int layer) : m_layer(layer) {}

    int Layer() const override { return m_layer; }
    void CreateControls(CDlgBase&) override {}
    void MapMessages(CDlgBase&) override {}
    void Refresh() override {}

private:
    int m_layer;
};
