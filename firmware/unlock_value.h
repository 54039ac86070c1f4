#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The base region's unlock value as the settings file holds it: exactly 8 hexadecimal digits, most
// significant first. Empty or malformed text gives none: the base region is then never opened.
std::optional<uint32_t> ParseUnlockValue(const QString& text);
