#pragma once

#include <array>
#include <cstdint>

class CDlgBase;

// Words shared between the controls of the main window. The main window owns their meaning and sets
// them from the profile before painting; the controls read and write them on clicks.
extern uint32_t g_radioWord;       // one bit per radio button, one set bit per group
extern uint32_t g_dpiLevelBarMask; // low byte: the DPI levels drawn selected
extern int g_pollingRateIndex;     // 0 = 125 Hz ... 6 = 8000 Hz, shared by the rate dials
extern int g_profileTabIndex;      // current profile tab 0..4
extern int g_pageTabIndex;         // current page tab

// The open sub-dialogs: ten slots, filled front to back, compacted on removal.
inline constexpr int kOpenDialogSlots = 10;
extern std::array<CDlgBase*, kOpenDialogSlots> g_openDialogs;

// Stores the dialog in the first empty slot; returns false when all ten are taken.
bool RegisterOpenDialog(CDlgBase* dialog);
// Removes the dialog, moving later entries down and clearing the last slot.
void UnregisterOpenDialog(CDlgBase* dialog);
// Asks every registered dialog to close (the main window does this before it quits).
void CloseOpenDialogs();
