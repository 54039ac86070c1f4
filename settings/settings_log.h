#pragma once

#include <QLoggingCategory>

// Notices about the settings files the user should learn of (a file kept as .bak before it was replaced,
// a file refused as too large). The window's log shows them; the command-line tool prints them.
Q_DECLARE_LOGGING_CATEGORY(lcSettingsFiles)
