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

bool RegisterOpenDialog(CDlgBase* dialog) {
    for (auto& slot : g_openDialogs) {
        if (!slot) {
            slot = dialog;
            return true;
        }
    }
    return false;
}

void UnregisterOpenDialog(CDlgBase* dialog) {
    auto it = std::find(g_openDialogs.begin(), g_openDialogs.end(), dialog);
    if (it == g_openDialogs.end())
        return;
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
