#pragma once

#include <QString>

// Before a settings file is replaced (it could not be read, or was read with errors), the old file is
// kept beside it. A new backup never replaces an older one: they are numbered "<name>.bak" (the oldest),
// "<name>.bak.1", ... "<name>.bak.9" (the newest); when all ten exist, the oldest is dropped and the rest
// move down one number. The log says why (the reason, e.g. "config.ini could not be read"), which file was
// kept and where.
//
// True when the file may now be replaced: there was no file, or it was kept. False (also logged) when
// it exists but could not be kept; the caller then leaves it as it is.
bool KeepBeforeReplacing(const QString& path, const QString& reason);

// Before a file edited by hand (UTF-8, or UTF-16 without its byte order mark) is first written in the
// program's own format, a copy of it is kept beside it as the next numbered backup, so the user's text in
// its own encoding is never lost; the file itself stays until the new one replaces it. True when the file
// may now be written: it is missing, empty, already in the written format, or was kept.
bool KeepHandEditedOriginal(const QString& path);

// Backups kept of one file.
inline constexpr int kMaxBackups = 10;

// The name of backup number n of path: "<path>.bak" for 0, "<path>.bak.<n>" after.
QString BackupPath(const QString& path, int number = 0);
