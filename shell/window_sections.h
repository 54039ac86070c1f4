#pragma once

#include "app/section_layout.h"
#include "device/roles/change_hub.h"

#include <functional>
#include <memory>
#include <vector>

struct AppState;
class CKorvexDlg;
class Section;
class SectionHost;
class WriteScheduler;

// What a section of the main window may use.
struct SectionContext {
    AppState& state;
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
