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

// The shared words as bits, so that a control can say which of them its look reads.
enum SharedWord : unsigned {
    kWordRadio = 0x1,
    kWordDpiLevelBar = 0x2,
    kWordPollingRate = 0x4,
    kWordProfileTab = 0x8,
    kWordPageTab = 0x10,
};

// The values of the shared words at one moment; the dialog compares two to find what changed.
struct SharedWords {
    uint32_t radio = g_radioWord;
    uint32_t dpiLevelBar = g_dpiLevelBarMask;
    int pollingRate = g_pollingRateIndex;
    int profileTab = g_profileTabIndex;
    int pageTab = g_pageTabIndex;

    // The SharedWord bits of the words that differ from before.
    unsigned ChangedFrom(const SharedWords& before) const;
};

// The open sub-dialogs: ten slots, filled front to back, compacted on removal.
inline constexpr int kOpenDialogSlots = 10;
extern std::array<CDlgBase*, kOpenDialogSlots> g_openDialogs;

// Stores the dialog in the first empty slot (once); returns false when all ten are taken.
bool RegisterOpenDialog(CDlgBase* dialog);
// Removes the dialog, moving later entries down and clearing the last slot.
void UnregisterOpenDialog(CDlgBase* dialog);
// Asks every registered dialog to close (the main window does this before it quits).
void CloseOpenDialogs();
