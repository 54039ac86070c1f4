/*
 * Runs the macro manager from a button click and brings the surrounding program up to date
 * afterwards. MapMessages ties the button to Open, which runs the manager through m_runManager,
 * reloads the shared library from disk, and then schedules the button write and refreshes, so both
 * see the reloaded macros.
 */
#include "macros/gui/macro_manager_opener.h"

#include "device/roles/write_scheduler.h"
#include "macros/function_codes.h"
#include "macros/gui/macro_manager_dlg.h"
#include "macros/macro_library_file.h"
#include "settings/profile_record.h"

#include <algorithm>

MacroManagerOpener::MacroManagerOpener(MacroManagerOpenerParts parts, RunManager runManager)
    : m_parts(std::move(parts)), m_runManager(std::move(runManager)) {
    // The default runner captures this, so an opener built without its own runner must stay at the
    // same address for as long as it can be clicked.
    if (!m_runManager)
        m_runManager = [this](CDlgBase& window) {
            CMacroManagerDlg manager(m_parts.library, m_parts.currentProfile(), m_parts.texts,
                                     MacroLibraryPath(m_parts.folder), &window);
            manager.DoModal();
        };
}

void MacroManagerOpener::MapMessages(CDlgBase& dialog) {
    dialog.MapClick(kButtonId, [this, &dialog] { Open(dialog); });
}

void MacroManagerOpener::Open(CDlgBase& window) {
    if (m_parts.awaitLibrary)
        m_parts.awaitLibrary();
    m_parts.macrosChanged = true;
    m_runManager(window);
    // The library as the manager left it on disk; a problem reading it is logged by the reader.
    static_cast<void>(LoadMacroLibrary(m_parts.folder, m_parts.library));
    const auto& buttons = m_parts.currentProfile().m_buttons;
    if (std::any_of(buttons.begin(), buttons.end(),
                    [](const ButtonAssignment& button) { return button.functionCode[0] == FN_MACRO; }))
        m_parts.scheduler.ScheduleWrite(WriteGroup::Buttons);
    if (m_parts.refreshAll)
        m_parts.refreshAll();
}
