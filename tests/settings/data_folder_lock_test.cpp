#include "settings/data_folder_lock.h"

#include "file_test_util.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

using namespace testfiles;

namespace {

// A lock left by a writer that is gone, in a folder that takes no byte more (a full disk; here a file
// size limit of 0, which fails writes the same way): the lock is not taken, and the reason says so and
// names the folder, instead of blaming another writer.
TEST(DataFolderLock, AStaleLockOnAFullFolderNamesTheRealCause) {
    QTemporaryDir dir;
    const DataFolder folder = DataFolder::At(dir.path());
    ASSERT_TRUE(folder.Create());
    // A process id no live process has (the kernel's limit is below it).
    WriteBytes(folder.Root() + DataFolderLock::kFileName,
               "2147483646\nkorvexctl\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    DataFolderLock lock(folder);
    DataFolderLock::Result result = DataFolderLock::Result::Locked;
    {
        const FileSizeLimit limit(0);
        ASSERT_TRUE(limit.Valid());
        result = lock.Acquire(std::chrono::milliseconds(200), {});
    }
    EXPECT_EQ(result, DataFolderLock::Result::Failed);
    EXPECT_TRUE(lock.ErrorText().contains("File too large")) << lock.ErrorText().toStdString();
    EXPECT_TRUE(lock.ErrorText().contains(QDir::cleanPath(folder.Root()))) << lock.ErrorText().toStdString();
    EXPECT_FALSE(lock.ErrorText().contains("another program")) << lock.ErrorText().toStdString();
    // With room again, the stale lock is taken over.
    EXPECT_EQ(lock.Acquire(std::chrono::milliseconds(200), {}), DataFolderLock::Result::Locked);
}

// A live holder is another writer: waiting ends in TimedOut, and the folder itself is fine.
TEST(DataFolderLock, ALiveHolderIsAnotherWriter) {
    QTemporaryDir dir;
    const DataFolder folder = DataFolder::At(dir.path());
    DataFolderLock first(folder);
    ASSERT_EQ(first.Acquire(std::chrono::milliseconds(0), {}), DataFolderLock::Result::Locked);
    DataFolderLock second(folder);
    int waited = 0;
    EXPECT_EQ(second.Acquire(std::chrono::milliseconds(50), [&] { ++waited; }),
              DataFolderLock::Result::TimedOut);
    EXPECT_EQ(waited, 1);
    EXPECT_TRUE(DataFolderLock::WriteProblem(folder).isEmpty());
    EXPECT_EQ(QDir(folder.Root()).entryList(QDir::Files | QDir::Hidden), QStringList({"writer.lock"}))
        << "the write probe leaves nothing behind";
}

} // namespace
