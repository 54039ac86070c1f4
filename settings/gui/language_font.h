#pragma once

#include "settings/language.h"
#include "ui/ui_metrics.h"

// Makes the font the language chose the UI font of every control and popup created afterwards.
inline void ApplyLanguageFont(const UiFont& font) {
    ApplyUiFont(font.face, font.height, font.charset);
}
