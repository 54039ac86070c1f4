#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets an environment variable (or unsets it for a null value) for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name)) {
        m_had = qEnvironmentVariableIsSet(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had = false;
};

TEST(SingleInstanceLockPath, RuntimeFolderWhenSet) {
    QTemporaryDir runtime;
    ASSERT_TRUE(
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EQ(SingleInstanceLockPath(), runtime.filePath(QStringLiteral("20241115 Mouse Q4ZZ.lock")));
}

// Without a runtime folder the lock goes into a folder of the user's own that only the user may enter,
// never into the shared temporary folder. A folder of the user's with wider permissions is narrowed; a
// path that is not a folder gives no lock place at all.
TEST(SingleInstanceLockPath, PrivateFolderWithoutRuntimeFolder) {
    QTemporaryDir cache;
    const ScopedEnv runtime("XDG_RUNTIME_DIR", QByteArray());
    const ScopedEnv env("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    const QString folder = cache.filePath("korvex");
    EXPECT_EQ(SingleInstanceLockPath(false), QDir(folder).filePath("20241115 Mouse Q4ZZ.lock"))
        << "only looking creates nothing";
    EXPECT_FALSE(QFileInfo::exists(folder));

    const QString path = SingleInstanceLockPath();
    EXPECT_EQ(path, QDir(folder).filePath("20241115 Mouse Q4ZZ.lock"));
    struct stat info {};
    ASSERT_EQ(::lstat(qPrintable(folder), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());

    ASSERT_EQ(::chmod(qPrintable(folder), 0777), 0);
    EXPECT_EQ(SingleInstanceLockPath(), path);
    ASSERT_EQ(::lstat(qPrintable(folder), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A runtime folder others may enter is not used either.
    QTemporaryDir shared;
    ASSERT_TRUE(QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7777)));
    {
        const ScopedEnv sharedRuntime("XDG_RUNTIME_DIR", shared.path().toLocal8Bit());
        EXPECT_EQ(SingleInstanceLockPath(), path);
    }

    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile file(folder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(SingleInstanceLockPath(), QString());
}

// A relative XDG_CACHE_HOME is ignored (XDG base-directory rules): the lock never follows the working
// folder; the folder tried is the one messages name.
TEST(SingleInstanceLockPath, RelativeCacheHomeIsIgnored) {
    QTemporaryDir home;
    const ScopedEnv runtime("XDG_RUNTIME_DIR", QByteArray());
    const ScopedEnv homeEnv("HOME", home.path().toLocal8Bit());
    const ScopedEnv env("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(SingleInstanceCacheFolder(), home.filePath(".cache/korvex"));
    EXPECT_EQ(SingleInstanceLockPath(false), home.filePath(".cache/korvex/20241115 Mouse Q4ZZ.lock"));
    const ScopedEnv absolute("XDG_CACHE_HOME", home.filePath("elsewhere").toLocal8Bit());
    EXPECT_EQ(SingleInstanceCacheFolder(), home.filePath("elsewhere/korvex"));
}

// A lock is stale when its holder is gone or is another program (a reused process id); the window and
// the command-line tool judge it alike, and the window takes a stale lock over.
TEST(SingleInstanceLock, StaleWhenTheHolderIsAnotherProgram) {
    QTemporaryDir dir;
    const QString lockPath = dir.filePath("window.lock");
    QProcess other;
    other.start("sleep", {"30"});
    ASSERT_TRUE(other.waitForStarted());
    const qint64 otherPid = other.processId();
    const auto writeLock = [&](qint64 pid, const QString& program) {
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' +
                   QSysInfo::machineHostName().toUtf8() + '\n');
    };
    // A live process of another program under the window's name.
    writeLock(otherPid, "korvex");
    EXPECT_FALSE(WindowProgramRunning(lockPath));
    {
        SingleInstanceLock window(lockPath);
        EXPECT_TRUE(window.TryAcquire());
    }
    // A live process of the program named in the lock: this test itself.
    const QString self = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).fileName();
    writeLock(QCoreApplication::applicationPid(), self);
    EXPECT_TRUE(WindowProgramRunning(lockPath));
    other.kill();
    other.waitForFinished();
    // A holder that is gone.
    writeLock(otherPid, "korvex");
    EXPECT_FALSE(WindowProgramRunning(lockPath));
}

} // namespace
