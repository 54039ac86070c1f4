#pragma once

#include "app/section_layout.h"
#include "app/section_scheduler.h"
#include "device/roles/change_hub.h"

#include <functional>
#include <memory>
#include <vector>

struct AppState;
class AppStateWriteModel;
class CKorvexDlg;
class DeviceStack;
class DialogProfilePrompts;
class PowerArea;
class ProfilePanel;
class Section;
class SectionHost;
class Saving;
class SectionScheduler;
class SettingsStore;
class Timer;
class WriteScheduler;

// What a section of the main window may use.
struct SectionContext {
    AppState& state;
    // Sends the section's writes and announces what it edits (SectionEdits).
    WriteScheduler& scheduler;
    CKorvexDlg& window;
    // What sections ask of the window: notices, their changes, closing their section.
    SectionHost& host;
    // Where sections that react to more than a refresh follow the model's changes, and the
    // subscriptions they make (ended before the sections go).
    ChangeHub& changes;
    std::vector<ChangeHub::Subscription>& subscriptions;
    // The firmware button's dialog; empty: the button is disabled.
    std::function<void()> openFirmware;
};

// The right column's section object for header id.
std::unique_ptr<Section> MakeSection(SectionId id, SectionContext& context);
// The model groups the right column's section of header id shows (none: it shows no model).
ModelGroups SectionGroups(SectionId id);
// The model groups an edit in the right column's section of header id changes (none: it edits no
// model); its scheduler announces them with every write it schedules.
ModelGroups SectionEdits(SectionId id);

// What the window's areas and sections are built from: the shell's parts they use.
struct WindowSectionParts {
    AppState& state;
    SettingsStore& store;
    AppStateWriteModel& writeModel;
    CKorvexDlg& window;
    SectionHost& sectionHost;
    ChangeHub& changes;
    std::vector<ChangeHub::Subscription>& subscriptions;
    Timer& profileTimer;
    DialogProfilePrompts& profilePrompts;
    // Made before the sections.
    const std::unique_ptr<DeviceStack>& device;
    std::function<void()> openFirmware;
    // The saves of profile management go through it (off the window's thread).
    Saving& saving;
    // The schedulers handed to the areas and sections, one per area or section.
    std::vector<std::unique_ptr<SectionScheduler>> schedulers = {};
};

// The areas the shell keeps talking to after start-up.
struct WindowSectionAreas {
    ProfilePanel* profilePanel = nullptr;
    PowerArea* powerArea = nullptr;
};

// Adds the left column's areas, then the right column's sections in column order, each following
// the model groups it shows and announcing the groups it edits.
WindowSectionAreas AddWindowSections(WindowSectionParts& p);
