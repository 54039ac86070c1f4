/*
 * Edits one macro's action list in place and keeps deviceActionCount, which leaves out delays, in
 * step by hand. Insertions test for room before they change anything and return a row, or nothing
 * when refused. InsertKeyGroup and InsertMove leave the count alone: the caller then confirms,
 * which raises it, or takes the rows out again. Only the recorder carries state between calls, the
 * last recorded code and stamp, so Start must come before the first Feed of a macro.
 */
#include "macros/macro_editing.h"

#include <algorithm>

namespace {

constexpr uint8_t kKeyA = 0x41;
constexpr uint32_t kGroupDelayMs = 50;
constexpr uint32_t kNewDelayMs = 100;
constexpr uint32_t kMaxDelayMs = 15300000;
constexpr uint8_t kHorizontalMove = 0xE5;
constexpr uint8_t kVerticalMove = 0xE6;
// A press-delay-release group adds two device actions; a move one.
constexpr int kMaxDeviceActionsBeforeGroup = MacroRecord::kMaxDeviceActions - 2;
constexpr int kMaxDeviceActionsBeforeMove = MacroRecord::kMaxDeviceActions - 1;
constexpr uint32_t kStampMask = 0x7FFFFFFFu;

bool HasRoom(const MacroRecord& macro, uint32_t stored) {
    return macro.ValidCount() + stored <= uint32_t(MacroRecord::kMaxActions);
}

// Decimal digits as a number, saturating instead of overflowing; 0 for no digits.
uint64_t DecimalOf(const QString& digits, uint64_t ceiling) {
    uint64_t value = 0;
    for (const QChar c : digits) {
        if (!c.isDigit())
            break;
        value = value * 10 + uint64_t(c.digitValue());
        // Testing after each digit keeps the value small, so a long text cannot overflow; ceiling
        // + 1 tells the caller that the number was too large.
        if (value > ceiling)
            return ceiling + 1;
    }
    return value;
}

bool IsWheelKind(int kind) {
    return kind == kWheelUp || kind == kWheelDown;
}

} // namespace

// --- recording ---------------------------------------------------------------------------------

void MacroRecorder::Start(MacroRecord& macro) {
    // Code 0 is below the smallest code Feed accepts, so the first event cannot pass for a repeat.
    m_lastCode = 0;
    m_lastStamp = 0;
    macro.actionCount = 0;
    macro.deviceActionCount = 0;
}

MacroRecorder::Outcome MacroRecorder::Feed(MacroRecord& macro, uint8_t code, uint32_t stamp,
                                           bool recordDelays) {
    // A first byte below 8 marks a delay in the stored actions, so such a key could not be told
    // from one.
    if (code < 8)
        return Outcome::Ignored;
    const bool release = (stamp & kReleaseStampBit) != 0;
    const bool lastRelease = (m_lastStamp & kReleaseStampBit) != 0;
    // A held key repeats its press; the wheel repeats by nature and is kept.
    if (code == m_lastCode && release == lastRelease && code != kRecordWheel)
        return Outcome::Ignored;
    const bool withDelay = recordDelays && macro.ValidCount() > 0;
    // Delay and event must both fit before either is stored, so no delay is left without its
    // event.
    if (macro.deviceActionCount >= MacroRecord::kMaxDeviceActions || !HasRoom(macro, withDelay ? 2 : 1))
        return Outcome::Full;
    ++macro.deviceActionCount;
    if (withDelay) {
        // Modulo 2^31, so a wrap of the clock does no harm: 0x7FFFFFF0 to 0x10 gives 32 ms.
        const uint32_t elapsed = ((stamp & kStampMask) - (m_lastStamp & kStampMask)) & kStampMask;
        macro.Insert(macro.ValidCount(), MacroAction::Delay(std::min(elapsed, kMaxRecordedDelay)));
    }
    macro.Insert(macro.ValidCount(),
                 MacroAction::Key(code, release, code == kRecordWheel ? kRecordedWheelAmount : 0));
    // Ignored events return before this, so a delay runs from the last recorded event: press at
    // 1000, repeat at 1500, release at 1600 gives 600 ms.
    m_lastCode = code;
    m_lastStamp = stamp;
    return Outcome::Recorded;
}

// --- action editing ----------------------------------------------------------------------------

uint32_t InsertionIndex(const MacroRecord& macro, int selectedRow) {
    const uint32_t count = macro.ValidCount();
    // A row past the end appends too: with 5 actions, row 2 gives 3, rows -1 and 7 give 5.
    if (selectedRow < 0 || uint32_t(selectedRow) >= count)
        return count;
    return uint32_t(selectedRow) + 1;
}

namespace {

// The press, 50 ms, release group at the insertion point; returns the press's row.
std::optional<int> InsertGroup(MacroRecord& macro, int selectedRow, uint8_t code) {
    if (macro.deviceActionCount > kMaxDeviceActionsBeforeGroup || !HasRoom(macro, 3))
        return std::nullopt;
    const uint32_t at = InsertionIndex(macro, selectedRow);
    macro.Insert(at, MacroAction::Key(code, false));
    macro.Insert(at + 1, MacroAction::Delay(kGroupDelayMs));
    macro.Insert(at + 2, MacroAction::Key(code, true));
    return int(at);
}

} // namespace

std::optional<int> InsertClick(MacroRecord& macro, int selectedRow, uint8_t buttonCode) {
    const std::optional<int> press = InsertGroup(macro, selectedRow, buttonCode);
    if (!press)
        return std::nullopt;
    macro.deviceActionCount = uint8_t(macro.deviceActionCount + 2);
    return *press + 2;
}

std::optional<int> InsertKeyGroup(MacroRecord& macro, int selectedRow) {
    return InsertGroup(macro, selectedRow, kKeyA);
}

// pressRow must be the row InsertKeyGroup returned, with its three rows still in place: the code
// is written to that row and to the second one after it.
void ConfirmKeyGroup(MacroRecord& macro, int pressRow, uint8_t key) {
    macro.actions[size_t(pressRow)].b[0] = key;
    macro.actions[size_t(pressRow) + 2].b[0] = key;
    macro.deviceActionCount = uint8_t(macro.deviceActionCount + 2);
}

void RemoveGroup(MacroRecord& macro, int firstRow, int count) {
    // The rows below move up after each removal, so the same index serves: firstRow 4 and count 3
    // take the former rows 4, 5 and 6. The device action count stays, which suits a group not yet
    // confirmed.
    for (int i = 0; i < count; ++i)
        macro.Remove(uint32_t(firstRow));
}

std::optional<int> InsertMove(MacroRecord& macro, int selectedRow, int kind) {
    if (kind < kMoveLeft || kind > kMoveDown)
        return std::nullopt;
    if (macro.deviceActionCount > kMaxDeviceActionsBeforeMove || !HasRoom(macro, 1))
        return std::nullopt;
    const uint32_t at = InsertionIndex(macro, selectedRow);
    macro.Insert(at, MoveFromText(kind, QStringLiteral("1")));
    return int(at);
}

std::optional<DelayTarget> PrepareDelay(MacroRecord& macro, int selectedRow) {
    const uint32_t at = InsertionIndex(macro, selectedRow);
    // The row before the insertion point is the selected row itself, or the last row when none is
    // selected. Reusing its delay needs no room, so this works on a full macro as well.
    if (at > 0 && macro.actions[at - 1].b[0] < 8)
        return DelayTarget{int(at - 1), false};
    if (!HasRoom(macro, 1))
        return std::nullopt;
    macro.Insert(at, MacroAction::Delay(kNewDelayMs));
    return DelayTarget{int(at), true};
}

int DeleteAction(MacroRecord& macro, int row) {
    const uint32_t count = macro.ValidCount();
    if (row < 0 || uint32_t(row) >= count)
        return -1;
    // Read before the removal, after which this row holds the next action.
    const bool deviceAction = macro.actions[size_t(row)].b[0] != MacroAction::kDelay;
    macro.Remove(uint32_t(row));
    if (deviceAction && macro.deviceActionCount > 0)
        --macro.deviceActionCount;
    const int left = int(macro.ValidCount());
    if (left == 0)
        return -1;
    return row < left ? row : left - 1;
}

int MoveAction(MacroRecord& macro, int row, MoveTo where) {
    const int count = int(macro.ValidCount());
    if (row < 0 || row >= count)
        return row;
    int target = row;
    switch (where) {
    case MoveTo::Top:
        target = 0;
        break;
    case MoveTo::Up:
        target = std::max(0, row - 1);
        break;
    case MoveTo::Down:
        target = std::min(count - 1, row + 1);
        break;
    case MoveTo::Bottom:
        target = count - 1;
        break;
    }
    if (target == row)
        return row;
    const MacroAction moving = macro.actions[size_t(row)];
    macro.Remove(uint32_t(row));
    // The target is the final row, counted without the moved action, so it needs no correction:
    // row 1 of 5 sent to the bottom is inserted at 4, the end of the remaining four.
    macro.Insert(uint32_t(target), moving);
    return target;
}

ActionEditor EditorOf(const MacroAction& action) {
    const uint8_t code = action.b[0];
    if (code < 8)
        return ActionEditor::Delay;
    // The range also takes in the horizontal and vertical moves, 0xE5 and 0xE6.
    if (code >= kRecordLeftButton && code <= kRecordWheel)
        return ActionEditor::None;
    return ActionEditor::Key;
}

// --- value dialogs -----------------------------------------------------------------------------

MacroAction DelayFromText(const QString& digits) {
    return MacroAction::Delay(uint32_t(std::min<uint64_t>(DecimalOf(digits, kMaxDelayMs), kMaxDelayMs)));
}

MacroAction MoveFromText(int kind, const QString& digits) {
    const uint64_t ceiling = IsWheelKind(kind) ? 7 : 127;
    // An empty text or 0 becomes 1; for a move, "200" comes back from DecimalOf as 128 and is cut
    // to 127.
    const int amount = int(std::clamp<uint64_t>(DecimalOf(digits, ceiling), 1, ceiling));
    const bool negative = kind == kMoveLeft || kind == kMoveUp || kind == kWheelDown;
    const uint8_t code = IsWheelKind(kind)                           ? kRecordWheel
                         : (kind == kMoveLeft || kind == kMoveRight) ? kHorizontalMove
                                                                     : kVerticalMove;
    // The sign is kept in the amount byte as two's complement: left by 3 stores 0xFD, which
    // AmountOf reads back as 3.
    return MacroAction::Key(code, false, uint8_t(int8_t(negative ? -amount : amount)));
}

int AmountOf(const MacroAction& action) {
    const int amount = int8_t(action.b[3]);
    return amount < 0 ? -amount : amount;
}

// --- loop count --------------------------------------------------------------------------------

LoopCountEdit ReadLoopCount(const QString& text) {
    if (text.isEmpty())
        return {std::nullopt, text};
    const uint64_t value = DecimalOf(text, 255);
    // A text that does not begin with a digit also ends here, since DecimalOf gives 0 for it.
    if (value == 0)
        return {uint8_t(1), QStringLiteral("1")};
    if (value > 255)
        return {uint8_t(255), QStringLiteral("255")};
    // The text is handed back as typed, so "007" gives the count 7 and stays "007".
    return {uint8_t(value), text};
}
