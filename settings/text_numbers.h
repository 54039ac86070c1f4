#pragma once

// The numbers of the language texts that many dialogs use (the text table, settings/text_table.h).
inline constexpr int kTextOk = 4;
inline constexpr int kTextCancel = 5;
inline constexpr int kTextNotice = 150;
