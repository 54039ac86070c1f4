#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <span>

class TextTable;
class MacroRecord;
struct ProfileRecord;

// Byte 0 of a button's three-byte function code.
enum FunctionType : uint8_t {
    FN_DISABLED = 0x00,
    FN_MOUSE_BUTTON = 0x10,
    FN_FIRE = 0x30,
    FN_DPI = 0x40,
    FN_DPI_LOCK = 0x50,
    FN_LAUNCH = 0x60,
    FN_KEY = 0x70,
    FN_CONSUMER = 0x80,
    FN_MACRO = 0x90,
};

using FunctionCode = std::array<uint8_t, 3>;

// Text numbers the button rules use.
inline constexpr int kTextLeftClick = 20;
inline constexpr int kTextDisabled = 34;
inline constexpr int kTextDpiLock = 36;
inline constexpr int kTextLeftRequiredTitle = 150;
inline constexpr int kTextLeftRequired = 151;
inline constexpr int kTextMacroPrefix = 190;

inline constexpr FunctionCode kLeftClickCode = {FN_MOUSE_BUTTON, 0x01, 0x00};

// Where a catalogue entry is offered to the user.
enum class FunctionSource : uint8_t {
    MainMenu,
    DpiSubmenu,
    FireDialog,
    MacroDialog,
    KeyboardDialog,
    MultimediaSubmenu,
    OfficeSubmenu,
    WindowsSubmenu,
    DpiLockSubmenu,
    LaunchDialog,
};

// One function the program can store in a button. The label is text #textNumber, except for the
// DPI-lock items (text #36, "-", the DPI value), the macro dialog (text #190 + the macro's name), the
// keyboard dialog (modifier prefixes + key name) and the launch dialog (the chosen file's name).
// Dialog entries carry the code they start from; the dialog fills in the parameters.
struct FunctionEntry {
    FunctionSource source;
    int item; // 1-based position in its menu or submenu; 0 for dialogs
    int textNumber;
    FunctionCode code;
    const char* shortName; // the name the command-line tool accepts
};

std::span<const FunctionEntry> FunctionCatalogue();

// The catalogue entry whose short name is name, or nullptr.
const FunctionEntry* FindFunction(const QString& shortName);
// The first catalogue entry with exactly this code among the fixed entries, or nullptr.
const FunctionEntry* FindFunctionByCode(const FunctionCode& code);

// The label stored as a button's name for a fixed catalogue entry.
QString FunctionLabel(const FunctionEntry& entry, const TextTable& texts);

// Keyboard dialog: modifier bits 0x01 Ctrl, 0x02 Shift, 0x04 Alt, 0x08 Win, and a virtual key or -1
// when none was captured.
QString KeyboardLabel(uint8_t modifiers, int virtualKey);
FunctionCode KeyboardCode(uint8_t modifiers, int virtualKey);

// Button index of a button combo control (2013..2018 -> 0..5); -1 for any other id.
int ButtonIndexOfControl(int controlId);
inline constexpr int kFirstButtonControl = 2013;

// Stores a function into the current profile's button of the control. With a macro, its contents are
// copied into the button's own macro and macroKeyIndex taken from it; without one, the button's macro
// copy and index stay. Ids 2019..2026 and unknown ids change nothing. Returns the button index or -1.
int AssignButtonFunction(ProfileRecord& profile, int controlId, const QString& label,
                         const FunctionCode& code, const MacroRecord* macro, const QString& url);

// What EnsureLeftButton asks of its caller.
class LeftButtonRuleListener {
public:
    virtual ~LeftButtonRuleListener() = default;
    // The buttons changed: schedule the device write pass with the button group marked.
    virtual void ScheduleButtonWrite() = 0;
    // The assignment was undone: the control shows label again, and the user is told (message text,
    // title) shortly after.
    virtual void LeftButtonRestored(int controlId, const QString& label, const QString& message,
                                    const QString& title) = 0;
};

// After an assignment through the user interface: when no button keeps left click, the button of
// controlId goes back to left click (text #20, 10 01 00) and the listener shows why; no write is
// scheduled then. Otherwise the write is scheduled. Returns whether the assignment stood.
bool EnsureLeftButton(ProfileRecord& profile, int controlId, const TextTable& texts,
                      LeftButtonRuleListener& listener);

// Number of buttons whose code starts with 10 01.
int CountLeftButtons(const ProfileRecord& profile);
