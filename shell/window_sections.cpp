/*
 * Builds the main window's areas and sections and wires them to the shared state, the change hub
 * and, where they write, a scheduler of their own. AddWindowSections is the entry: it adds the
 * areas first, then walks kSections, fills a SectionContext for each header and passes it to
 * MakeSection, which picks the builder by id. What a section shows (SectionGroups) and what its
 * edits announce (SectionEdits) are kept as two separate mappings. Callbacks made here hold
 * references into the parts and raw pointers to sections, so the order in which these objects end
 * matters.
 */
#include "shell/window_sections.h"

#include "app/app_state.h"
#include "app/app_state_write_model.h"
#include "app/device_stack.h"
#include "app/polling_rate_rules.h"
#include "app/section_scheduler.h"
#include "device/roles/section_host.h"
#include "firmware/gui/pairing_section.h"
#include "firmware/gui/paring_dlg.h"
#include "firmware/gui/software_update_check.h"
#include "firmware/gui/updates_section.h"
#include "macros/gui/button_assignment.h"
#include "macros/gui/macro_manager_opener.h"
#include "pages/button_list_area.h"
#include "pages/color_palette_dlg.h"
#include "pages/dpi_section.h"
#include "pages/empty_section.h"
#include "pages/lighting_section.h"
#include "pages/main_window.h"
#include "pages/performance_sections.h"
#include "pages/polling_section.h"
#include "pages/power_area.h"
#include "pages/status_area.h"
#include "platform/desktop_services.h"
#include "settings/gui/pointer_section.h"
#include "settings/gui/profile_area.h"
#include "settings/gui/profile_panel.h"
#include "settings/sensor_dpi_table.h"
#include "timing/qt_timer.h"
#include "ui/attention_dlg.h"

namespace {

std::unique_ptr<Section> MakeDpiSection(SectionContext& context) {
    // Its refresh takes the step count of the sensor table.
    return std::make_unique<DpiSection>(
        context.state.settings, context.state.dpiTable, context.state.texts, context.scheduler,
        std::make_unique<ModalDpiValueEditor>(context.state.texts, context.window),
        std::make_unique<PaletteColorEditor>(context.state.texts, &context.window));
}

std::unique_ptr<Section> MakePollingSection(SectionContext& context) {
    auto section = std::make_unique<PollingSection>(context.state.settings, context.scheduler, context.host);
    const AppState& state = context.state;
    // The refresh groups of this section hold only Performance, so a changed rate capability
    // reaches it through this subscription instead. The handler keeps a raw pointer because
    // ownership of the section leaves with the return value; the subscription has to end before
    // the section does.
    context.subscriptions.push_back(context.changes.Subscribe(
        ModelGroup::Capabilities, [raw = section.get(), &state](const ModelChange&) {
            raw->SetRateCapability(state.capabilities.rateCapability);
        }));
    return section;
}

std::unique_ptr<Section> MakeLiftOffSection(SectionContext& context) {
    auto section =
        std::make_unique<LiftOffSection>(context.state.settings, context.state.texts, context.scheduler);
    // A sensor table built from the mouse's report decides the third choice and whether the header
    // is offered.
    const AppState& state = context.state;
    // References are taken out of the context before a lambda captures them: the context is a
    // local of one loop pass in AddWindowSections, while the lambda lives on with the section or
    // the subscription. Capturing the context itself by reference would leave it dangling.
    CKorvexDlg& window = context.window;
    // The handler starts with the table known at build time as its last seen one and keeps that
    // copy between calls, which is why the lambda is mutable.
    context.subscriptions.push_back(context.changes.Subscribe(
        ModelGroup::Capabilities, [raw = section.get(), &state, &window,
                                   seen = state.capabilities.sensorTable](const ModelChange&) mutable {
            // Capabilities is announced for other changes too, such as the rate capability; with
            // the table unchanged, the header and the third choice are left as they are.
            if (state.capabilities.sensorTable == seen)
                return;
            seen = state.capabilities.sensorTable;
            window.SetLiftOffCapable(state.dpiTable.liftOffFlag != 0);
            raw->SetThirdChoice(state.dpiTable.thirdLiftFlag != 0);
        }));
    return section;
}

std::unique_ptr<Section> MakePointerSection(SectionContext& context) {
    // Shared ownership keeps the lambda copyable, as a std::function requires, and keeps the
    // launcher alive for as long as the callback exists.
    auto launcher = std::make_shared<DesktopMouseSettingsLauncher>();
    SectionHost& host = context.host;
    return std::make_unique<PointerSection>(context.state.settings, context.state.texts, context.scheduler,
                                            [launcher, &host] {
                                                const QString problem = launcher->Open();
                                                if (!problem.isEmpty())
                                                    host.Tell(problem);
                                            });
}

std::unique_ptr<Section> MakeLightingSection(SectionContext& context) {
    AppState& state = context.state;
    CKorvexDlg& window = context.window;
    // The timer factory ignores the id it is asked for, so each request yields a new QtTimer.
    return std::make_unique<LightingSection>(
        state.settings, state.texts, context.scheduler,
        std::make_unique<PaletteColorEditor>(state.texts, &window),
        [](WindowTimerId) { return std::make_unique<QtTimer>(); }, context.host);
}

std::unique_ptr<Section> MakePairingSection(SectionContext& context) {
    AppState& state = context.state;
    CKorvexDlg& window = context.window;
    // The dialog is built anew each time the callback runs and ends with it. Its link query reads
    // state.linked at the moment of the call, so a link gained while the dialog is open is seen.
    return std::make_unique<PairingSection>(state.texts, [&state, &window] {
        // The window sends the pairing request to the receiver when the dialog asks for it.
        CParingDlg dialog(state.texts,
                          {std::make_unique<QtTimer>(), [&state] { return state.linked; },
                           [&window] { window.SendMessage(CParingDlg::kPairRequestMessage); }},
                          &window);
        dialog.DoModal();
    });
}

std::unique_ptr<Section> MakeUpdatesSection(SectionContext& context) {
    AppState& state = context.state;
    CKorvexDlg& window = context.window;
    // One check object serves every run started from the section and lives as long as the callback
    // that shares it. Its own callback closes the program's window by sending the message a click
    // on the close control would send.
    auto check = std::make_shared<SoftwareUpdateCheck>(state.texts, state.folder, &window, [&window] {
        window.SendMessage(CKorvexDlg::kCloseId, 0, CtrlEvent_Clicked);
    });
    return std::make_unique<UpdatesSection>(
        state.texts, UpdatesSection::Actions{context.openFirmware, [check](std::function<void()> finished) {
                                                 check->Run(std::move(finished));
                                             }});
}

} // namespace

ModelGroups SectionGroups(SectionId id) {
    switch (id) {
    case SectionId::Dpi:
        // Capabilities is included because a new sensor table can change the step count without
        // any DPI edit.
        return ModelGroups(ModelGroup::Dpi) | ModelGroup::Capabilities;
    case SectionId::PollingRate:
    case SectionId::LiftOff:
    case SectionId::Debounce:
    case SectionId::SensorOptions:
    // The pointer options are profile options like the lift-off distance and the debounce time.
    case SectionId::Pointer:
        return ModelGroup::Performance;
    case SectionId::Lighting:
        return ModelGroup::Lighting;
    case SectionId::Pairing:
    case SectionId::Updates:
        return {};
    }
    // Reached only for a value outside the cases. The switch has no default, so a compiler that
    // warns about unhandled enumerators can point here when a SectionId is added.
    return {};
}

// Differs from SectionGroups for Dpi alone: that section follows Capabilities but does not change
// them. Announcing them with each DPI write would also run the capability handlers of the polling
// and lift-off sections.
ModelGroups SectionEdits(SectionId id) {
    switch (id) {
    case SectionId::Dpi:
        return ModelGroup::Dpi;
    case SectionId::PollingRate:
    case SectionId::LiftOff:
    case SectionId::Debounce:
    case SectionId::SensorOptions:
    case SectionId::Pointer:
        return ModelGroup::Performance;
    case SectionId::Lighting:
        return ModelGroup::Lighting;
    case SectionId::Pairing:
    case SectionId::Updates:
        return {};
    }
    return {};
}

std::unique_ptr<Section> MakeSection(SectionId id, SectionContext& context) {
    switch (id) {
    case SectionId::Dpi:
        return MakeDpiSection(context);
    case SectionId::PollingRate:
        return MakePollingSection(context);
    case SectionId::LiftOff:
        return MakeLiftOffSection(context);
    case SectionId::Debounce:
        return std::make_unique<DebounceSection>(context.state.settings, context.scheduler);
    case SectionId::SensorOptions:
        return std::make_unique<SensorOptionsSection>(context.state.settings, context.state.texts,
                                                      context.scheduler);
    case SectionId::Pointer:
        return MakePointerSection(context);
    case SectionId::Lighting:
        return MakeLightingSection(context);
    case SectionId::Pairing:
        return MakePairingSection(context);
    case SectionId::Updates:
        return MakeUpdatesSection(context);
    }
    // A section whose controls are not built yet: its header and panel only.
    return std::make_unique<EmptySection>(SectionInfoOf(id).layer);
}

namespace {

// A scheduler for one area or section that announces edits of these groups.
WriteScheduler& SchedulerFor(WindowSectionParts& p, ModelGroups edits) {
    // The schedulers are held by pointer, so the reference returned stays valid when the vector
    // grows. The device stack must exist by now, since its writer is taken here.
    p.schedulers.push_back(std::make_unique<SectionScheduler>(p.device->Writer(), p.changes, edits));
    return *p.schedulers.back();
}

} // namespace

// Many callbacks below capture p by reference, so the parts must outlive this call and last as
// long as the window's sections. The window takes ownership of what is added; the returned struct
// only points into it.
WindowSectionAreas AddWindowSections(WindowSectionParts& p) {
    p.window.FollowChanges(p.changes);
    auto status = std::make_unique<StatusArea>(p.state.settings, p.state.status, p.state.texts);
    WindowSectionAreas areas;
    p.window.AddSection(std::make_unique<ButtonListArea>(p.state.settings, p.state.texts), std::nullopt,
                        ModelGroup::Buttons);
    // The wait for the macro loader is handed over as a callback and not run here, so building the
    // window does not wait for the macros to load.
    p.window.AddSection(
        std::make_unique<ButtonAssignmentHandler>(
            ButtonAssignmentModel{p.state.settings, p.state.texts, p.state.macros,
                                  p.writeModel.MacrosChanged(), [&p] { p.state.macroLoader.Wait(); }},
            SchedulerFor(p, ModelGroup::Buttons),
            ButtonAssignmentHooks{[&p](int button) { p.window.SetHighlightedButton(button); }, {}, {}}),
        std::nullopt, ModelGroup::Buttons);
    // The profile is fetched through a callback at each use; a reference bound once would go on
    // naming the old profile after a switch.
    p.window.AddSection(
        std::make_unique<MacroManagerOpener>(MacroManagerOpenerParts{
            p.state.macros, p.state.folder, p.state.texts,
            [&p]() -> ProfileRecord& { return CurrentProfileOf(p.state); },
            SchedulerFor(p, ModelGroup::Buttons), p.writeModel.MacrosChanged(),
            [&p] { p.changes.Announce(ModelGroup::Buttons); }, [&p] { p.state.macroLoader.Wait(); }}),
        std::nullopt, ModelGroup::Buttons);
    p.window.AddSection(std::move(status), std::nullopt, ModelGroup::Status);
    // The prompts get their owner window before the profile panel that uses them is built.
    p.profilePrompts.SetOwner(&p.window);
    auto profilePanel = std::make_unique<ProfilePanel>(ProfilePanelParts{
        // A profile switch, import or edit of the profiles: everything shown may have changed.
        // Its own announcement names every group; its scheduler adds none.
        p.state.settings, p.state.texts, p.state.folder, p.store, SchedulerFor(p, {}), p.profileTimer,
        p.profilePrompts, [&p] { p.changes.Announce(ModelGroups::All()); },
        [&p] { p.device->Monitor().SkipReports(); }, [&p](SaveScope scope) { p.saving.SaveNow(scope); }});
    // The pointer has to be taken before the panel is moved into its area, as the unique_ptr is
    // null afterwards.
    areas.profilePanel = profilePanel.get();
    p.window.AddSection(
        std::make_unique<ProfileArea>(p.state.settings, p.state.texts, std::move(profilePanel)), std::nullopt,
        ModelGroup::Profiles);
    auto powerArea = std::make_unique<PowerArea>(p.state.settings, p.state.texts,
                                                 SchedulerFor(p, ModelGroup::Power), p.sectionHost);
    areas.powerArea = powerArea.get();
    p.window.AddSection(std::move(powerArea), std::nullopt, ModelGroup::Power);
    for (const SectionInfo& info : kSections) {
        // Pairing and Updates have no edit groups but still get a scheduler, because the context
        // holds a reference that must be bound. For Dpi the scheduler announces Dpi, while the
        // section is refreshed on Dpi and Capabilities.
        SectionContext context{p.state,       SchedulerFor(p, SectionEdits(info.id)),
                               p.window,      p.sectionHost,
                               p.changes,     p.subscriptions,
                               p.openFirmware};
        p.window.AddSection(MakeSection(info.id, context), info.id, SectionGroups(info.id));
    }
    return areas;
}
