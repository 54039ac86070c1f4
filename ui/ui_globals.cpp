/*
 * Holds the selection values shared by the main window's controls and a fixed table of open
 * dialogs. Comparing two snapshots of the values yields a bit mask of what differs. The table
 * stores plain pointers and deletes no dialog.
 */
#include "ui/ui_globals.h"

#include "ui/dlg_base.h"

#include <algorithm>
#include <vector>

uint32_t g_radioWord = 0;
uint32_t g_dpiLevelBarMask = 0;
int g_pollingRateIndex = 0;
int g_profileTabIndex = 0;
int g_pageTabIndex = 0;
std::array<CDlgBase*, kOpenDialogSlots> g_openDialogs{};

unsigned SharedWords::ChangedFrom(const SharedWords& before) const {
    unsigned changed = 0;
    if (radio != before.radio)
        changed |= kWordRadio;
    if (dpiLevelBar != before.dpiLevelBar)
        changed |= kWordDpiLevelBar;
    if (pollingRate != before.pollingRate)
        changed |= kWordPollingRate;
    if (profileTab != before.profileTab)
        changed |= kWordProfileTab;
    if (pageTab != before.pageTab)
        changed |= kWordPageTab;
    return changed;
}

bool RegisterOpenDialog(CDlgBase* dialog) {
    // A second registration succeeds without taking another slot, so one removal is enough.
    if (std::find(g_openDialogs.begin(), g_openDialogs.end(), dialog) != g_openDialogs.end())
        return true;
    for (auto& slot : g_openDialogs) {
        if (!slot) {
            slot = dialog;
            return true;
        }
    }
    // A dialog refused here stays out of the table, so CloseOpenDialogs does not reach it.
    return false;
}

void UnregisterOpenDialog(CDlgBase* dialog) {
    auto it = std::find(g_openDialogs.begin(), g_openDialogs.end(), dialog);
    if (it == g_openDialogs.end())
        return;
    // Removing A from A, B, C leaves B, C. Clearing the last slot matters when the table was full,
    // since the move leaves a duplicate there.
    std::move(it + 1, g_openDialogs.end(), it);
    g_openDialogs.back() = nullptr;
}

void CloseOpenDialogs() {
    // A closing dialog may unregister itself at once, so work on a copy.
    std::vector<CDlgBase*> open;
    for (CDlgBase* dialog : g_openDialogs) {
        if (dialog)
            open.push_back(dialog);
    }
    for (CDlgBase* dialog : open)
        dialog->close();
}
