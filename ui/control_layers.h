#pragma once

#include "ui/control_base.h"

#include <array>
#include <memory>
#include <vector>

// The controls of a dialog in its ten layers, which own them. Layer 0 holds the controls of no page;
// the main window puts each section's controls in a layer of its own. Searches and drawing go layer 0
// to 9, each in list order.
class ControlLayers {
public:
    static constexpr int kCount = 10;
    using Layer = std::vector<std::unique_ptr<CControlBase>>;

    // Appends control to layer; null (and nothing kept) for a layer out of range.
    CControlBase* Add(int layer, std::unique_ptr<CControlBase> control);
    // The first control with this id; null when none.
    CControlBase* Find(unsigned id) const;
    bool Owns(const CControlBase* control) const;
    void FreeAllImages();
    void Clear();

    const Layer& at(int layer) const { return m_layers.at(size_t(layer)); }
    const Layer& operator[](int layer) const { return m_layers[size_t(layer)]; }
    auto begin() const { return m_layers.begin(); }
    auto end() const { return m_layers.end(); }

private:
    std::array<Layer, kCount> m_layers;
};
