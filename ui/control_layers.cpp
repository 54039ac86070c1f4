#include "ui/control_layers.h"

CControlBase* ControlLayers::Add(int layer, std::unique_ptr<CControlBase> control) {
    if (layer < 0 || layer >= kCount || !control)
        return nullptr;
    Layer& list = m_layers[size_t(layer)];
    list.push_back(std::move(control));
    return list.back().get();
}

CControlBase* ControlLayers::Find(unsigned id) const {
    for (const Layer& layer : m_layers) {
        for (const auto& control : layer) {
            if (control->ID() == id)
                return control.get();
        }
    }
    return nullptr;
}

bool ControlLayers::Owns(const CControlBase* control) const {
    if (!control)
        return false;
    for (const Layer& layer : m_layers) {
        for (const auto& c : layer) {
            if (c.get() == control)
                return true;
        }
    }
    return false;
}

void ControlLayers::FreeAllImages() {
    for (Layer& layer : m_layers) {
        for (auto& control : layer)
            control->FreeImages();
    }
}

void ControlLayers::Clear() {
    for (Layer& layer : m_layers)
        layer.clear();
}
