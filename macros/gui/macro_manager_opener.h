#pragma once

#include "ui/section.h"

#include <functional>

class DataFolder;
class MacroLibrary;
class TextTable;
class WriteScheduler;
struct ProfileRecord;

// What the macro manager button works on: the model's library, folder, texts and current profile, the
// write pass's macros-changed flag and the window's refresh.
struct MacroManagerOpenerParts {
    MacroLibrary& library;
    const DataFolder& folder;
    const TextTable& texts;
    std::function<ProfileRecord&()> currentProfile;
    WriteScheduler& scheduler;
    bool& macrosChanged;
    std::function<void()> refreshAll;
    // Returns once the library is loaded (it may still be read at start-up); none: it always is.
    std::function<void()> awaitLibrary;
};

// The window's macro manager button (2062): sets the macros-changed flag, runs the manager, then reads
// the library file again; when a button of the current profile holds a macro the button group is
// written (the write pass copies the edited macros into the buttons), and the pages are refreshed.
class MacroManagerOpener final : public Section {
public:
    static constexpr unsigned kButtonId = 2062;
    // Runs the manager modally over the window.
    using RunManager = std::function<void(CDlgBase& window)>;

    explicit MacroManagerOpener(MacroManagerOpenerParts parts, RunManager runManager = {});

    int Layer() const override { return 0; }
    void CreateControls(CDlgBase&) override {}
    void MapMessages(CDlgBase& dialog) override;
    void Refresh() override {}

    // What a click of the button does.
    void Open(CDlgBase& window);

private:
    MacroManagerOpenerParts m_parts;
    RunManager m_runManager;
};
