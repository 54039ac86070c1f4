#include "settings/file_backup.h"

#include "settings/folder_links.h"
#include "settings/settings_log.h"
#include "settings/text_file.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

bool Exists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The number the next backup of path gets. When all ten numbers are taken (or the newest is the last),
// the kept backups move down so that the oldest beyond ten goes and the last number is free; false when
// a backup cannot be moved or dropped.
bool FreeBackupNumber(const QString& path, int& number) {
    std::vector<int> taken;
    for (int n = 0; n < kMaxBackups; ++n)
        if (Exists(BackupPath(path, n)))
            taken.push_back(n);
    if (taken.empty() || taken.back() + 1 < kMaxBackups) {
        number = taken.empty() ? 0 : taken.back() + 1;
        return true;
    }
    // Keep the newest nine, oldest first, at 0..8.
    const size_t drop = taken.size() > size_t(kMaxBackups - 1) ? taken.size() - (kMaxBackups - 1) : 0;
    for (size_t k = 0; k < drop; ++k)
        if (!QFile::remove(BackupPath(path, taken[k])))
            return false;
    int next = 0;
    for (size_t k = drop; k < taken.size(); ++k, ++next)
        if (taken[k] != next && !QFile::rename(BackupPath(path, taken[k]), BackupPath(path, next)))
            return false;
    number = next;
    return true;
}

} // namespace

QString BackupPath(const QString& path, int number) {
    return number == 0 ? path + QStringLiteral(".bak") : path + QStringLiteral(".bak.%1").arg(number);
}

bool KeepBeforeReplacing(const QString& path, const QString& reason) {
    // A link out of the folder is not replaced by a file of ours: it stays, and is not written.
    if (!FolderLinkProblem(path).isEmpty() || !RefusedWriteProblem(path).isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isSymLink() && !info.isFile()) {
        qCWarning(lcSettingsFiles).noquote()
            << QStringLiteral("%1: %2 is not a regular file, so it is left as it is").arg(reason, path);
        return false;
    }
    int number = 0;
    const bool numbered = FreeBackupNumber(path, number);
    const QString backup = BackupPath(path, number);
    // A rename keeps the file whatever its size and leaves a symbolic link's target untouched.
    if (!numbered || !QFile::rename(path, backup)) {
        qCWarning(lcSettingsFiles).noquote()
            << QStringLiteral("%1: %2 cannot be kept as %3, so it is left as it is")
                   .arg(reason, path, backup);
        return false;
    }
    qCWarning(lcSettingsFiles).noquote()
        << QStringLiteral("%1: %2 is kept as %3 before it is written anew").arg(reason, path, backup);
    return true;
}

bool KeepHandEditedOriginal(const QString& path) {
    if (!RefusedWriteProblem(path).isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the write that follows reports why the file cannot be used
    const QByteArray head = file.read(3);
    file.close();
    const TextFileReader::Encoding encoding = TextFileReader::EncodingOf(head);
    if (encoding == TextFileReader::Encoding::Utf16WithMark)
        return true;
    const QString format = TextFileReader(head).FormatText();
    int number = 0;
    const bool numbered = FreeBackupNumber(path, number);
    const QString backup = BackupPath(path, number);
    if (!numbered || !QFile::copy(path, backup)) {
        qCWarning(lcSettingsFiles).noquote()
            << QStringLiteral("%1 is %2 (edited by hand?) and cannot be kept as %3 before it is written as "
                              "UTF-16, so it is left as it is")
                   .arg(path, format, backup);
        return false;
    }
    qCWarning(lcSettingsFiles).noquote()
        << QStringLiteral("%1 is %2 (edited by hand?): the original is kept as %3 before it is written as "
                          "UTF-16")
               .arg(path, format, backup);
    return true;
}
