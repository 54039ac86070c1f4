#include "settings/file_backup.h"

#include "settings/settings_log.h"

#include <QFile>
#include <QFileInfo>

QString BackupPath(const QString& path) {
    return path + QStringLiteral(".bak");
}

bool KeepBeforeReplacing(const QString& path, const QString& reason) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    const QString backup = BackupPath(path);
    if (!info.isSymLink() && !info.isFile()) {
        qCWarning(lcSettingsFiles).noquote()
            << QStringLiteral("%1: %2 is not a regular file, so it is left as it is").arg(reason, path);
        return false;
    }
    // A rename keeps the file whatever its size and leaves a symbolic link's target untouched.
    QFile::remove(backup);
    if (!QFile::rename(path, backup)) {
        qCWarning(lcSettingsFiles).noquote()
            << QStringLiteral("%1: %2 cannot be kept as %3, so it is left as it is")
                   .arg(reason, path, backup);
        return false;
    }
    qCWarning(lcSettingsFiles).noquote()
        << QStringLiteral("%1: %2 is kept as %3 and replaced by factory settings").arg(reason, path, backup);
    return true;
}
