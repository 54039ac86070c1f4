#pragma once

#include "settings/macro_record.h"

#include <QString>
#include <QStringView>

#include <array>

// The action slots of a macro as the profile files and the macro library file write them ("AllAction="):
// the 250 slots as 2000 hex digits, bytes b0..b3 of each slot in order.
using MacroActionSlots = std::array<MacroAction, MacroRecord::kMaxActions>;
constexpr qsizetype kAllActionLength = 8 * MacroRecord::kMaxActions;
void AppendAllActions(QString& out, const MacroActionSlots& actions);
// Fails, changing nothing, unless the text is exactly 2000 characters long.
bool ReadAllActions(QStringView text, MacroActionSlots& actions);
