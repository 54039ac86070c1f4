#pragma once

#include "macros/function_codes.h"

#include <QString>

class MacroLibrary;
class MacroRecord;
class TextTable;

// A button function named on the command line, resolved to what the window's menus and dialogs
// would store: label, code, program path and the library macro to copy.
struct ButtonFunctionArg {
    FunctionCode code{};
    QString label;
    QString url;
    const MacroRecord* macro = nullptr;
    QString error; // non-empty when the name is not a valid function
};

// Accepts the catalogue's short names (left, right, middle, back, forward, dpi-cycle, dpi-up,
// dpi-down, dpi-lock:DPI, copy, mute, ...), fire:P1,P2, key:Ctrl+Shift+A, launch:PATH, macro:NAME
// and disabled.
ButtonFunctionArg ParseButtonFunction(const QString& text, const TextTable& texts,
                                      const MacroLibrary& library);

// The virtual key named name (case-insensitive, as the key name table writes it), or -1.
int VirtualKeyOfName(const QString& name);
