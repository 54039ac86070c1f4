#pragma once

#include <QString>

// Before a settings file is replaced by factory values (it could not be read), the old file is kept
// beside it as "<name>.bak", one generation: an older .bak of the same file is replaced. The log says
// why (the reason, e.g. "config.ini could not be read"), which file was kept and where.
//
// True when the file may now be replaced: there was no file, or it was kept. False (also logged) when
// it exists but could not be kept; the caller then leaves it as it is.
bool KeepBeforeReplacing(const QString& path, const QString& reason);

// "<path>.bak".
QString BackupPath(const QString& path);
