#include "platform/folder_owner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString UserName(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name)
                                   : QStringLiteral("uid %1").arg(uid);
}

} // namespace

QString ForeignFolderProblem(const QString& root) {
    QString folder = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    struct stat info {};
    // The folder's real place decides (stat follows a link of it); a folder still to be created is judged
    // by the one it will be created in.
    while (::stat(QFile::encodeName(folder).constData(), &info) != 0) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            return {};
        folder = up;
    }
    const uid_t me = ::geteuid();
    if (info.st_uid == me)
        return {};
    // A folder still to be created in a shared one (/tmp) becomes this user's own.
    if (folder != QDir::cleanPath(QFileInfo(root).absoluteFilePath()) && (info.st_mode & (S_ISVTX | S_IWOTH)))
        return {};
    return QStringLiteral("the data folder %1 belongs to %2, not to this user (%3); files saved by another "
                          "user would stay that user's and the folder's owner could no longer save them, so "
                          "nothing is changed (reading still works)")
        .arg(folder, UserName(info.st_uid), UserName(me));
}
