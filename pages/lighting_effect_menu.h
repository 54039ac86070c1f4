#pragma once

#include <cstdint>

class CDlgBase;
class CMenuListPopup;
class TextTable;

// The lighting effect list of the lighting section: three of the ten effects, coded for the device by
// a fixed table.

// The device code of an effect value 0..10 (0 for anything else).
uint8_t LightingCodeOfValue(int value);
// The language text number naming effect value 1..10 (-1 for anything else).
int LightingTextNumberOfValue(int value);

// The popup listing the offered effects; a choice reports the effect's name and device code.
CMenuListPopup* NewLightingEffectPopup(CDlgBase* owner, const TextTable& texts);
