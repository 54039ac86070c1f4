/*
 * Defines the logging category for settings notices, with debug messages off by default.
 */
#include "settings/settings_log.h"

Q_LOGGING_CATEGORY(lcSettingsFiles, "korvex.settings", QtInfoMsg)
