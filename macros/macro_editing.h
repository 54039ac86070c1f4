#pragma once

#include "settings/macro_record.h"

#include <QString>

#include <cstdint>
#include <optional>

// Editing rules of one macro's action list as the macro manager applies them: recording, inserting
// groups of actions, deleting, moving and the two value edits. They change only the macro given.

// --- recording ---------------------------------------------------------------------------------

// Key codes of the mouse buttons and the wheel as recorded.
inline constexpr uint8_t kRecordLeftButton = 0xE0;
inline constexpr uint8_t kRecordRightButton = 0xE1;
inline constexpr uint8_t kRecordMiddleButton = 0xE2;
inline constexpr uint8_t kRecordWheel = 0xE7;
// The amount byte of a recorded wheel event.
inline constexpr uint8_t kRecordedWheelAmount = 0xE0;
// The longest delay recorded between two events, in milliseconds.
inline constexpr uint32_t kMaxRecordedDelay = 4095;
// A release carries bit 31 of its time stamp.
inline constexpr uint32_t kReleaseStampBit = 0x80000000u;

// Turns a stream of key and mouse-button events into actions of one macro.
class MacroRecorder {
public:
    enum class Outcome {
        Ignored,  // a code below 8 or a repeated event
        Recorded, // appended (with the delay before it when delays are recorded)
        Full,     // the macro holds its 125 device actions: recording must stop, nothing was added
    };

    // Empties the macro and forgets the previous event.
    void Start(MacroRecord& macro);
    // One event: key code and time stamp in milliseconds (low 31 bits), bit 31 set for a release.
    Outcome Feed(MacroRecord& macro, uint8_t code, uint32_t stamp, bool recordDelays);

private:
    uint8_t m_lastCode = 0;
    uint32_t m_lastStamp = 0;
};

// --- action editing ----------------------------------------------------------------------------

// Where inserted actions go: after the selected row, or at the end when none is selected (-1).
uint32_t InsertionIndex(const MacroRecord& macro, int selectedRow);

// Press of the button code, a 50 ms delay, release. Refused when the macro has more than 123 device
// actions or no room for three stored actions. On success returns the release's row.
std::optional<int> InsertClick(MacroRecord& macro, int selectedRow, uint8_t buttonCode);

// Press 'A', a 50 ms delay, release 'A', for a key dialog to fill in; the device actions are counted
// only when the key is confirmed (ConfirmKeyGroup). Returns the press's row; refused like a click.
std::optional<int> InsertKeyGroup(MacroRecord& macro, int selectedRow);
// The key dialog's OK: the key replaces the code of the press and the release; two device actions more.
void ConfirmKeyGroup(MacroRecord& macro, int pressRow, uint8_t key);
// The key dialog's Cancel: the three actions go again.
void RemoveGroup(MacroRecord& macro, int firstRow, int count);

// The four move kinds of the insert menu (5 left, 6 right, 7 up, 8 down) and the wheel (9 up, 10 down).
enum MoveKind : int {
    kMoveLeft = 5,
    kMoveRight = 6,
    kMoveUp = 7,
    kMoveDown = 8,
    kWheelUp = 9,
    kWheelDown = 10
};
// A move of one step in the kind's direction, for the amount dialog to fill in; refused when the macro
// has more than 124 device actions or 250 stored actions. Returns its row. The device action is counted
// when the amount is confirmed (++deviceActionCount by the caller).
std::optional<int> InsertMove(MacroRecord& macro, int selectedRow, int kind);

// Insert delay: the row of the delay the dialog is to edit and whether it is new (the dialog's Cancel
// then removes it). After a key or mouse action a new 100 ms delay is inserted; when the action before
// the insertion point already is a delay, that delay is edited; an empty macro gets a new delay at 0.
struct DelayTarget {
    int row = -1;
    bool inserted = false;
};
std::optional<DelayTarget> PrepareDelay(MacroRecord& macro, int selectedRow);

// Removes a row; a non-delay action lowers the device action count. Returns the new selection: the
// same row, the previous one when the last row went, -1 when the list is empty.
int DeleteAction(MacroRecord& macro, int row);

enum class MoveTo { Top = 0, Up = 1, Down = 2, Bottom = 3 };
// Moves a row; returns its new row (the selection follows it). Nothing changes at the ends.
int MoveAction(MacroRecord& macro, int row, MoveTo where);

// Whether the edit of an action opens the delay dialog, the key dialog, or nothing (mouse actions).
enum class ActionEditor { None, Delay, Key };
ActionEditor EditorOf(const MacroAction& action);

// --- value dialogs -----------------------------------------------------------------------------

// The delay dialog's OK: decimal milliseconds, at most 15300000, as a 24-bit big-endian delay.
MacroAction DelayFromText(const QString& digits);
// The amount dialog's OK: 1..7 for the wheel kinds, 1..127 for the moves, negated for left, up and
// wheel down.
MacroAction MoveFromText(int kind, const QString& digits);
// The amount shown when the amount dialog opens on an action (its magnitude).
int AmountOf(const MacroAction& action);

// --- loop count --------------------------------------------------------------------------------

// The loop count edit: text holding digits. 0 becomes 1, 256 and more 255. Returns the count and the
// text the edit must show (unchanged when it needed no repair); an empty text gives no count.
struct LoopCountEdit {
    std::optional<uint8_t> count;
    QString text;
};
LoopCountEdit ReadLoopCount(const QString& text);
