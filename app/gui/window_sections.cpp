/*
 * Creates the section object for an id: the DPI section with its editors and event subscription,
 * or an empty section for the others.
 */
#include "app/gui/window_sections.h"

#include "app/app_state.h"
#include "pages/color_palette_dlg.h"
#include "pages/dpi_section.h"
#include "pages/empty_section.h"
#include "pages/main_window.h"

std::unique_ptr<Section> MakeSection(SectionId id, SectionContext& context) {
    switch (id) {
    case SectionId::Dpi: {
        auto dpi = std::make_unique<DpiSection>(
            context.state, context.scheduler,
            std::make_unique<ModalDpiValueEditor>(context.state, context.window),
            std::make_unique<PaletteColorEditor>(context.state.texts, &context.window));
        // The handler keeps a plain pointer, which stays valid when ownership moves to the caller.
        // The section must therefore outlive the last sensorTableChanged call.
        context.events.sensorTableChanged.push_back(
            [section = dpi.get()](const SensorDpiTable& table) { section->SensorTableChanged(table); });
        return dpi;
    }
    // Listed one by one without a default, so a compiler can warn when a new id is not handled.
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
