/*
 * Supplies a display name for each of the 256 possible key codes from a table built once.
 * BuildTable first gives every code a fallback name, then sets the irregular names from a list and
 * computes the digits, letters and function keys from their code ranges. Later lookups only index
 * the finished table.
 */
#include "settings/key_names.h"

namespace {

struct NamedKey {
    // One byte, so the code cannot index past the 256 entries.
    uint8_t code;
    const char* name;
};

constexpr NamedKey kNames[] = {
    {1, "LBUTTON"},    {2, "RBUTTON"},       {3, "CANCEL"},      {4, "MBUTTON"},     {5, "XBUTTON1"},
    {6, "XBUTTON2"},   {8, "Backspace"},     {9, "Tab"},         {12, "Clear"},      {13, "Enter"},
    {16, "Shift"},     {17, "Ctrl"},         {18, "Alt"},        {19, "Pause"},      {20, "CapsLock"},
    {21, "Kana"},      {23, "junja"},        {24, "Final"},      {25, "Hanja"},      {27, "Esc"},
    {28, "Convert"},   {29, "Nonconvert"},   {30, "Accept"},     {31, "ModeChange"}, {32, "Space"},
    {33, "Page Up"},   {34, "Page Down"},    {35, "End"},        {36, "Home"},       {37, "Left Arrow"},
    {38, "Up Arrow"},  {39, "Right Arrow"},  {40, "Down Arrow"}, {41, "Select"},     {42, "Print"},
    {43, "Execute"},   {44, "Print Screen"}, {45, "Ins"},        {46, "Del"},        {47, "Help"},
    {91, "Win_L"},     {92, "Win_R"},        {93, "App"},        {95, "Sleep"},      {106, "Multiply"},
    {107, "Add"},      {108, "Separator"},   {109, "Subtract"},  {110, "Decimal"},   {111, "Divide"},
    {144, "Num Lock"}, {145, "Scroll Lock"}, {160, "Shift_L"},   {161, "Shift_R"},   {162, "Ctrl_L"},
    {163, "Ctrl_R"},   {164, "Alt_L"},       {165, "Alt_R"},     {186, ";"},         {187, "="},
    {188, ","},        {189, "-"},           {190, "."},         {191, "/"},         {192, "~"},
    {219, "["},        {220, "\\"},          {221, "]"},         {222, "'"},         {224, "L Key"},
    {225, "R Key"},    {226, "M Key"},       {227, "K4"},        {228, "K5"},        {229, "Mouse X"},
    {230, "Mouse Y"},  {231, "Mouse Wheel"},
};

std::array<QString, 256> BuildTable() {
    std::array<QString, 256> table;
    // Has to come first, since the later steps overwrite it for the codes that have a name.
    table.fill(QStringLiteral("Undefined"));
    for (const NamedKey& key : kNames)
        table[key.code] = QString::fromLatin1(key.name);
    // Two ranges share the digit: i = 5 sets code 53 to "5" and code 101 to "Num5". The computed
    // ranges 48 to 57, 65 to 90, 96 to 105 and 112 to 135 hold no code from kNames, so neither
    // step undoes the other.
    for (int i = 0; i <= 9; ++i) {
        table[static_cast<size_t>(48 + i)] = QString::number(i);
        table[static_cast<size_t>(96 + i)] = QStringLiteral("Num%1").arg(i);
    }
    for (int i = 0; i < 26; ++i)
        table[static_cast<size_t>(65 + i)] = QString(QChar(u'A' + i));
    // Codes 112 to 135 become F1 to F24; i = 11 sets code 123 to "F12".
    for (int i = 0; i < 24; ++i)
        table[static_cast<size_t>(112 + i)] = QStringLiteral("F%1").arg(i + 1);
    return table;
}

} // namespace

const std::array<QString, 256>& KeyNameTable() {
    // Built on the first call, and thread-safe as a local static; the returned reference stays
    // valid for later calls.
    static const std::array<QString, 256> table = BuildTable();
    return table;
}
