/*
 * Holds the table of functions a mouse button can have and the rules for storing one in a profile.
 * Callers find an entry by short name or by code, take the button's text from FunctionLabel or
 * KeyboardLabel, and hand text and code to AssignButtonFunction. EnsureLeftButton belongs after
 * such an assignment: it counts the buttons that still have left click, then either has its
 * listener schedule the write or puts left click back on the given control. The table is constant;
 * what changes is the caller's profile.
 */
#include "macros/function_codes.h"

#include "macros/key_usage.h"
#include "settings/key_names.h"
#include "settings/macro_record.h"
#include "settings/profile_record.h"
#include "settings/text_table.h"

namespace {

using S = FunctionSource;

// Short names must stay unique, because FindFunction returns the first match and would hide a
// later one. The lookups hand out pointers into this table, which stay valid for the whole run.
constexpr FunctionEntry kCatalogue[] = {
    {S::MainMenu, 1, 20, {0x10, 0x01, 0x00}, "left"},
    {S::MainMenu, 2, 21, {0x10, 0x02, 0x00}, "right"},
    {S::MainMenu, 3, 22, {0x10, 0x04, 0x00}, "middle"},
    {S::MainMenu, 4, 23, {0x10, 0x10, 0x00}, "forward"},
    {S::MainMenu, 5, 24, {0x10, 0x08, 0x00}, "back"},
    {S::DpiSubmenu, 1, 40, {0x40, 0x02, 0x00}, "dpi-up"},
    {S::DpiSubmenu, 2, 41, {0x40, 0x03, 0x00}, "dpi-down"},
    {S::DpiSubmenu, 3, 42, {0x40, 0x01, 0x00}, "dpi-cycle"},
    {S::FireDialog, 0, 26, {0x30, 50, 0}, "fire"},
    {S::MainMenu, 8, 27, {0x30, 0x32, 0x03}, "fire-preset"},
    {S::MacroDialog, 0, 190, {0x90, 0x00, 0x00}, "macro"},
    {S::KeyboardDialog, 0, 0, {0x70, 0x00, 0x00}, "key"},
    {S::MultimediaSubmenu, 1, 45, {0x80, 0x83, 0x01}, "media-player"},
    {S::MultimediaSubmenu, 2, 46, {0x80, 0xB6, 0x00}, "previous-track"},
    {S::MultimediaSubmenu, 3, 47, {0x80, 0xB5, 0x00}, "next-track"},
    {S::MultimediaSubmenu, 4, 48, {0x80, 0xB7, 0x00}, "stop"},
    {S::MultimediaSubmenu, 5, 49, {0x80, 0xCD, 0x00}, "play-pause"},
    {S::MultimediaSubmenu, 6, 50, {0x80, 0xE2, 0x00}, "mute"},
    {S::MultimediaSubmenu, 7, 51, {0x80, 0xE9, 0x00}, "volume-up"},
    {S::MultimediaSubmenu, 8, 52, {0x80, 0xEA, 0x00}, "volume-down"},
    {S::MultimediaSubmenu, 9, 53, {0x80, 0x8A, 0x01}, "mail"},
    {S::MultimediaSubmenu, 10, 54, {0x80, 0x92, 0x01}, "calculator"},
    {S::OfficeSubmenu, 1, 60, {0x70, 0x01, 0x06}, "copy"},
    {S::OfficeSubmenu, 2, 61, {0x70, 0x01, 0x19}, "paste"},
    {S::OfficeSubmenu, 3, 62, {0x70, 0x01, 0x1B}, "cut"},
    {S::OfficeSubmenu, 4, 63, {0x70, 0x01, 0x04}, "select-all"},
    {S::OfficeSubmenu, 5, 64, {0x70, 0x01, 0x11}, "new"},
    {S::OfficeSubmenu, 6, 65, {0x70, 0x01, 0x16}, "save"},
    {S::OfficeSubmenu, 7, 66, {0x70, 0x01, 0x13}, "print"},
    {S::OfficeSubmenu, 8, 67, {0x70, 0x08, 0x08}, "file-manager"},
    {S::OfficeSubmenu, 9, 68, {0x70, 0x01, 0x1D}, "undo"},
    {S::WindowsSubmenu, 1, 75, {0x80, 0x94, 0x01}, "computer"},
    {S::WindowsSubmenu, 2, 76, {0x70, 0x04, 0x3D}, "close-window"},
    {S::WindowsSubmenu, 3, 77, {0x70, 0x08, 0x07}, "show-desktop"},
    {S::WindowsSubmenu, 4, 78, {0x70, 0x08, 0x15}, "run"},
    {S::WindowsSubmenu, 5, 79, {0x70, 0x08, 0x51}, "minimize"},
    {S::WindowsSubmenu, 6, 80, {0x70, 0x08, 0x52}, "maximize"},
    {S::MainMenu, 14, 33, {0x60, 0x04, 0x00}, "launch-function"},
    {S::DpiLockSubmenu, 1, 36, {0x50, 0x01, 0x00}, "dpi-lock:200"},
    {S::DpiLockSubmenu, 2, 36, {0x50, 0x02, 0x00}, "dpi-lock:300"},
    {S::DpiLockSubmenu, 3, 36, {0x50, 0x03, 0x00}, "dpi-lock:400"},
    {S::DpiLockSubmenu, 4, 36, {0x50, 0x04, 0x00}, "dpi-lock:500"},
    {S::DpiLockSubmenu, 5, 36, {0x50, 0x05, 0x00}, "dpi-lock:600"},
    {S::DpiLockSubmenu, 6, 36, {0x50, 0x06, 0x00}, "dpi-lock:700"},
    {S::DpiLockSubmenu, 7, 36, {0x50, 0x07, 0x00}, "dpi-lock:800"},
    {S::DpiLockSubmenu, 8, 36, {0x50, 0x08, 0x00}, "dpi-lock:900"},
    {S::DpiLockSubmenu, 9, 36, {0x50, 0x09, 0x00}, "dpi-lock:1000"},
    {S::DpiLockSubmenu, 10, 36, {0x50, 0x0A, 0x00}, "dpi-lock:1100"},
    {S::DpiLockSubmenu, 11, 36, {0x50, 0x0B, 0x00}, "dpi-lock:1200"},
    {S::LaunchDialog, 0, 0, {0x60, 0x05, 0x00}, "launch"},
    {S::MainMenu, 17, 34, {0x00, 0x00, 0x00}, "disabled"},
};

// Catalogue entries whose code and label are complete without a dialog.
bool IsFixed(const FunctionEntry& e) {
    // A dialog entry's code is only a starting point and its label needs the dialog's answer. The
    // macro entry's 90 00 00, for instance, says nothing about the macro's name, so a lookup by
    // code must not return it.
    return e.source != S::FireDialog && e.source != S::MacroDialog && e.source != S::KeyboardDialog &&
           e.source != S::LaunchDialog;
}

struct Modifier {
    uint8_t bit;
    const char* prefix;
};

// The order here is the order of the prefixes in a label: modifiers 0x05 give "Ctrl+Alt+" before
// the key name.
constexpr Modifier kModifiers[] = {{0x01, "Ctrl+"}, {0x02, "Shift+"}, {0x04, "Alt+"}, {0x08, "Win+"}};

} // namespace

std::span<const FunctionEntry> FunctionCatalogue() {
    return kCatalogue;
}

// The match is exact and case-sensitive: "left" is found, "Left" is not.
const FunctionEntry* FindFunction(const QString& shortName) {
    for (const FunctionEntry& e : kCatalogue)
        if (shortName == QLatin1String(e.shortName))
            return &e;
    return nullptr;
}

const FunctionEntry* FindFunctionByCode(const FunctionCode& code) {
    for (const FunctionEntry& e : kCatalogue)
        if (IsFixed(e) && e.code == code)
            return &e;
    return nullptr;
}

QString FunctionLabel(const FunctionEntry& entry, const TextTable& texts) {
    // The lock items share one text, so the value comes from the position: item 1 gives 200 and
    // item 11 gives 1200.
    if (entry.source == S::DpiLockSubmenu)
        return texts.Text(kTextDpiLock) + QLatin1Char('-') + QString::number(100 + 100 * entry.item);
    return texts.Text(entry.textNumber);
}

QString KeyboardLabel(uint8_t modifiers, int virtualKey) {
    QString label;
    for (const Modifier& m : kModifiers)
        if (modifiers & m.bit)
            label += QLatin1String(m.prefix);
    // Without a key the last plus sign goes: modifiers 0x03 with -1 give "Ctrl+Shift". No
    // modifiers and no key give an empty label.
    if (virtualKey >= 0 && virtualKey <= 255)
        label += KeyName(static_cast<uint8_t>(virtualKey));
    else if (label.endsWith(QLatin1Char('+')))
        label.chop(1);
    return label;
}

// A key outside 0..255 gives usage 0, leaving a code with modifiers only. Ctrl with C, whose HID
// usage is 0x06, gives 70 01 06, the same bytes as the "copy" entry.
FunctionCode KeyboardCode(uint8_t modifiers, int virtualKey) {
    const uint8_t usage =
        virtualKey >= 0 && virtualKey <= 255 ? VkToHidUsage()[static_cast<size_t>(virtualKey)] : uint8_t{0};
    return {FN_KEY, static_cast<uint8_t>(modifiers & 0x0F), usage};
}

int ButtonIndexOfControl(int controlId) {
    const int index = controlId - kFirstButtonControl;
    return index >= 0 && index < ProfileRecord::kButtons ? index : -1;
}

int AssignButtonFunction(ProfileRecord& profile, int controlId, const QString& label,
                         const FunctionCode& code, const MacroRecord* macro, const QString& url) {
    const int index = ButtonIndexOfControl(controlId);
    // An unknown control arrives here as index -1. Nothing in the profile is written until an
    // assignment has been found.
    ButtonAssignment* button = profile.Button(index);
    if (!button)
        return -1;
    button->name = label;
    button->url = url;
    button->functionCode = code;
    if (macro) {
        button->macro.CopyIntoButton(macro);
        button->macroKeyIndex = macro->macroKeyIndex;
    }
    return index;
}

int CountLeftButtons(const ProfileRecord& profile) {
    int count = 0;
    // The third byte is not compared, so it has no say in whether a button counts as left click.
    for (const ButtonAssignment& b : profile.m_buttons)
        if (b.functionCode[0] == kLeftClickCode[0] && b.functionCode[1] == kLeftClickCode[1])
            ++count;
    return count;
}

bool EnsureLeftButton(ProfileRecord& profile, int controlId, const TextTable& texts,
                      LeftButtonRuleListener& listener) {
    if (CountLeftButtons(profile) > 0) {
        listener.ScheduleButtonWrite();
        return true;
    }
    // This overwrites the name, code and url just stored for the control. Passing no macro leaves
    // the button's macro copy alone. The listener is called afterwards, so it finds the profile
    // already corrected.
    const QString label = texts.Text(kTextLeftClick);
    AssignButtonFunction(profile, controlId, label, kLeftClickCode, nullptr, QString());
    listener.LeftButtonRestored(controlId, label, texts.Text(kTextLeftRequired),
                                texts.Text(kTextLeftRequiredTitle));
    return false;
}
