#include "platform/single_instance.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

// The shared temporary folder holds one lock per user.
TEST(SingleInstanceLockPath, TemporaryFolderNamesTheUser) {
    const ScopedEnv env("XDG_RUNTIME_DIR", QByteArray());
    const QString path = SingleInstanceLockPath();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("20241115 Mouse Q4ZZ uid%1.lock").arg(::getuid()));
}

} // namespace
