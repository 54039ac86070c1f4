#include "settings/staged_save.h"

#include "settings/file_backup.h"
#include "settings/folder_links.h"
#include "settings/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <set>

#include <signal.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Where the bytes of path go: the file a symbolic link leads to, else the path itself.
QString RealTarget(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return path;
}

// A temporary file beside one target, holding its new bytes.
struct Temp {
    QString target;
    QByteArray path; // empty: none was made
};

std::atomic<unsigned> g_tempCounter{0};

const QString kLeftOutLink = QStringLiteral("a link leading out of the data folder, never written through");

// What kind of refusal TextFileWriter::TargetProblem gave for path.
SaveResult::Why TargetWhy(const QString& path) {
    if (!RefusedWriteProblem(path).isEmpty())
        return SaveResult::Why::Other;
    if (!FolderLinkProblem(path).isEmpty())
        return SaveResult::Why::LinkLeftOut;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return SaveResult::Why::NotRegular;
    if (info.isFile() && !(info.permissions() & QFileDevice::WriteOwner))
        return SaveResult::Why::ReadOnly;
    return SaveResult::Why::Other;
}

// Creates the temporary file beside target with the target's mode (a new file gets the mode the umask
// leaves of 0666), writes bytes and syncs them. Returns the system's reason on failure, with no
// temporary file left behind.
QString WriteTemp(Temp& temp, const QByteArray& bytes) {
    const QFileInfo info(temp.target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp.path = folder + "/." + name + ".new-" + QByteArray::number(qint64(::getpid())) + '-' +
                    QByteArray::number(g_tempCounter.fetch_add(1));
        fd = ::open(temp.path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        temp.path.clear();
        return SystemReason(error);
    }
    int error = 0;
    struct stat old {};
    if (::stat(QFile::encodeName(temp.target).constData(), &old) == 0 &&
        ::fchmod(fd, old.st_mode & 07777) != 0)
        error = errno;
    // A write beyond the file-size limit fails with EFBIG (SIGXFSZ is ignored by the programs).
    for (qsizetype done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += n;
    }
    if (error == 0 && ::fdatasync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.path.constData());
        temp.path.clear();
        return SystemReason(error);
    }
    return {};
}

void RemoveTemps(std::vector<Temp>& temps) {
    for (Temp& temp : temps)
        if (!temp.path.isEmpty()) {
            ::unlink(temp.path.constData());
            temp.path.clear();
        }
}

// The renames reach the disk too: each folder that took one is synced once.
void SyncFolders(const std::set<QString>& folders) {
    for (const QString& folder : folders) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

// A process with this id runs (one of another user counts as running too).
bool ProcessLives(qint64 pid) {
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QStringList RemoveStaleSaveTemporaries(const QString& folder) {
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.new-([0-9]{1,10})-[0-9]{1,10}$"));
    QStringList removed;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch() || ProcessLives(match.captured(1).toLongLong()))
            continue;
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        struct stat info {};
        // Only a regular file of its own (never through a link) is taken away.
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (::unlink(path.constData()) == 0)
            removed << name;
    }
    return removed;
}

SaveResult WriteStagedFiles(const std::vector<StagedFile>& files) {
    SaveResult result;
    std::vector<Temp> temps(files.size());
    // A link of the data folder that leads out of it is never written through: it is left out of the
    // save (its notice names it once) and the other files still save.
    std::vector<bool> leftOut(files.size(), false);
    // The first file that cannot be written stops the save before any file is replaced.
    // What a crashed save left in these folders goes first.
    std::set<QString> targetFolders;
    for (const StagedFile& file : files)
        targetFolders.insert(QFileInfo(file.path).absolutePath());
    for (const QString& folder : targetFolders)
        RemoveStaleSaveTemporaries(folder);
    qsizetype failed = -1;
    QString problem;
    SaveResult::Why why = SaveResult::Why::System;
    for (size_t i = 0; i < files.size() && failed < 0; ++i) {
        if (!FolderLinkProblem(files[i].path).isEmpty()) {
            leftOut[i] = true;
            continue;
        }
        temps[i].target = RealTarget(files[i].path);
        problem = TextFileWriter::TargetProblem(files[i].path);
        if (!problem.isEmpty())
            why = TargetWhy(files[i].path);
        if (problem.isEmpty()) {
            problem = RefusedWriteProblem(files[i].path);
            why = SaveResult::Why::Other;
        }
        // A file edited by hand is copied aside before it is first replaced (one that could not be read
        // is moved aside below instead).
        if (problem.isEmpty() && files[i].keepReason.isEmpty() && !KeepHandEditedOriginal(files[i].path)) {
            problem = QStringLiteral("the file edited by hand could not be kept as a backup");
            why = SaveResult::Why::BackupFailed;
        }
        if (problem.isEmpty()) {
            problem = WriteTemp(temps[i], files[i].bytes);
            why = SaveResult::Why::System;
        }
        if (!problem.isEmpty())
            failed = qsizetype(i);
    }
    // Files that could not be read are kept before they are replaced. A backup moves the file aside,
    // so a file kept must also get its new one: a backup that fails stops the files after it.
    size_t replace = files.size();
    for (size_t i = 0; failed < 0 && i < files.size(); ++i) {
        if (leftOut[i] || files[i].keepReason.isEmpty() ||
            KeepBeforeReplacing(files[i].path, files[i].keepReason))
            continue;
        failed = qsizetype(i);
        problem = QStringLiteral("the file there could not be kept as a backup");
        why = SaveResult::Why::BackupFailed;
        replace = i;
    }
    if (failed >= 0 && replace == files.size()) {
        RemoveTemps(temps);
        for (size_t i = 0; i < files.size(); ++i) {
            if (leftOut[i])
                result.NotWritten(files[i].path, kLeftOutLink, SaveResult::Why::LinkLeftOut);
            else if (qsizetype(i) == failed)
                result.NotWritten(files[i].path, problem, why);
            else
                result.HeldBack(files[i].path);
        }
        return result;
    }

    std::set<QString> folders;
    for (size_t i = 0; i < files.size(); ++i) {
        Temp& temp = temps[i];
        if (leftOut[i]) {
            result.NotWritten(files[i].path, kLeftOutLink, SaveResult::Why::LinkLeftOut);
            continue;
        }
        if (i >= replace) {
            if (qsizetype(i) == failed)
                result.NotWritten(files[i].path, problem, why);
            else
                result.HeldBack(files[i].path);
            continue;
        }
        if (::rename(temp.path.constData(), QFile::encodeName(temp.target).constData()) != 0) {
            const int error = errno;
            result.NotWritten(files[i].path, SystemReason(error));
            continue;
        }
        temp.path.clear();
        folders.insert(QFileInfo(temp.target).absolutePath());
        result.Written(files[i].path);
    }
    RemoveTemps(temps);
    SyncFolders(folders);
    return result;
}
