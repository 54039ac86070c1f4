// A process killed in the middle of saving leaves every settings file whole: each file parses and
// holds either the content before the save or after it, never a mix or a cut-off file.

#include "settings/app_config.h"
#include "settings/profile_file.h"
#include "settings/profile_record.h"
#include "tests/support/child_process.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(CrashDuringSaveTest, AProcessKilledWhileSavingLeavesOnlyWholeFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("config"));
    QRandomGenerator random(20261214);
    for (int round = 0; round < 30; ++round) {
        ChildProcess saver;
        saver.start(QStringLiteral(SAVE_LOOP_BINARY), {folder});
        ASSERT_TRUE(saver.waitForReadyRead(10000));
        // It saves without pause: a random moment falls inside some file's write.
        QThread::msleep(random.bounded(1, 40));
        ::kill(saver.processId(), SIGKILL);
        ASSERT_TRUE(saver.waitForFinished(10000));

        for (int i = 0; i < 5; ++i) {
            const QString path = folder + QStringLiteral("/default%1.psf").arg(i);
            if (!QFile::exists(path))
                continue; // killed before its first save
            ProfileRecord saved;
            ASSERT_TRUE(ReadProfileFile(path, saved)) << "round " << round << " profile " << i;
            const uint8_t rate = saved.m_pollingRate.value[0];
            EXPECT_TRUE(rate == 2 || rate == 3) << "round " << round << " rate index " << int(rate);
        }
        const QString configPath = folder + QStringLiteral("/config.ini");
        if (QFile::exists(configPath)) {
            AppConfig config;
            ASSERT_TRUE(config.Read(configPath)) << "round " << round;
            const int count = config.ProfileShowCount();
            EXPECT_TRUE(count == 3 || count == 4) << "round " << round << " count " << count;
        }
    }
}

} // namespace

namespace {

// Runs the saver once; returns its exit code.
int SaveOnce(const QString& folder, int rate, qint64 limit) {
    ChildProcess saver;
    saver.start(QStringLiteral(SAVE_LOOP_BINARY),
                {folder, QStringLiteral("once"), QString::number(rate), QString::number(limit)});
    EXPECT_TRUE(saver.waitForFinished(10000));
    return saver.exitCode();
}

TEST(FullDiskTest, ASaveThatDoesNotFitFailsAndKeepsThePreviousFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("config"));
    ASSERT_EQ(SaveOnce(folder, 2, 1 << 20), 0);
    // A profile file is several kilobytes: 100 bytes fit nothing.
    EXPECT_EQ(SaveOnce(folder, 3, 100), 1);
    for (int i = 0; i < 5; ++i) {
        ProfileRecord saved;
        ASSERT_TRUE(ReadProfileFile(folder + QStringLiteral("/default%1.psf").arg(i), saved)) << i;
        EXPECT_EQ(saved.m_pollingRate.value[0], 2) << i;
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5) << "no temporary file is left behind";
}

} // namespace
