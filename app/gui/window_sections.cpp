#include "app/gui/window_sections.h"

#include "pages/empty_section.h"

std::unique_ptr<Section> MakeSection(SectionId id, SectionContext&) {
    switch (id) {
    case SectionId::Dpi:
    case SectionId::Lighting:
    case SectionId::Pointer:
    case SectionId::PollingRate:
    case SectionId::LiftOff:
    case SectionId::Debounce:
    case SectionId::Pairing:
    case SectionId::SensorOptions:
    case SectionId::Updates:
        break;
    }
    // A section whose controls are not built yet: its header and panel only.
    return std::make_unique<EmptySection>(SectionInfoOf(id).layer);
}
