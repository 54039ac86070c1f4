#include "pages/lighting_effect_menu.h"

#include "settings/text_table.h"
#include "ui/combo_popups.h"

#include <vector>

namespace {

constexpr int kMenuWidth = 188;
// The popup kind whose deactivation message reports the list losing activation.
constexpr int kMenuKind = 9;
// Effect value -> device code.
constexpr uint8_t kLightingCodes[] = {3, 1, 2, 3, 4, 5, 6, 8, 9, 7, 0};
// Effect value 1..10 -> language text naming it.
constexpr int kLightingTexts[] = {100, 101, 102, 103, 110, 105, 106, 111, 108, 109};
// The values offered by the list.
constexpr int kLightingValues[] = {2, 3, 10};

} // namespace

uint8_t LightingCodeOfValue(int value) {
    return value >= 0 && value <= 10 ? kLightingCodes[value] : 0;
}

int LightingTextNumberOfValue(int value) {
    return value >= 1 && value <= 10 ? kLightingTexts[value - 1] : -1;
}

CMenuListPopup* NewLightingEffectPopup(CDlgBase* owner, const TextTable& texts) {
    std::vector<CMenuListPopup::Entry> entries;
    for (int value : kLightingValues)
        entries.push_back({texts.Text(LightingTextNumberOfValue(value)), value, LightingCodeOfValue(value)});
    return new CMenuListPopup(owner, kMenuWidth, kMenuKind, std::move(entries));
}
