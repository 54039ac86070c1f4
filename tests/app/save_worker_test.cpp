// The window's saves, written on the worker: in the order handed over, one at a time, each told back
// to the owner; waiting returns only when everything handed over is on the disk.
#include "app/save_worker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SaveWorker, WritesSavesInOrderAndTellsTheOwnerOfEach) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    const QString other = dir.filePath("default0.psf");
    OwnerCallQueue owner;
    std::vector<std::pair<int, bool>> told;
    {
        SaveWorker worker(owner.Poster());
        for (int i = 0; i < 50; ++i) {
            std::vector<StagedFile> files{{path, QByteArray::number(i), {}}};
            if (i % 10 == 0)
                files.push_back({other, QByteArray::number(i), {}});
            worker.Submit(std::move(files),
                          [&told, i](const SaveResult& result) { told.emplace_back(i, result.Ok()); });
        }
        worker.Wait();
        EXPECT_EQ(worker.Queued(), 0);
        // Everything handed over is on the disk once Wait returns, the last save last.
        EXPECT_EQ(Bytes(path), "49");
        EXPECT_EQ(Bytes(other), "40");
        EXPECT_TRUE(told.empty()) << "what a save did is told on the owner's thread only";
        owner.Drain();
    }
    ASSERT_EQ(told.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(told[size_t(i)].first, i);
        EXPECT_TRUE(told[size_t(i)].second);
    }
}

TEST(SaveWorker, AFailedSaveIsToldWithItsReason) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    OwnerCallQueue owner;
    QString told;
    SaveWorker worker(owner.Poster());
    worker.Submit({{dir.filePath("config/config.ini"), "x", {}}},
                  [&told](const SaveResult& result) { told = result.Describe(); });
    worker.Wait();
    owner.Drain();
    EXPECT_EQ(told, "config.ini not written (Not a directory)");
}

TEST(SaveWorker, EndingWritesWhatWasHandedOver) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    {
        SaveWorker worker(OwnerPost{});
        for (int i = 0; i < 20; ++i)
            worker.Submit({{path, QByteArray::number(i), {}}}, {});
    }
    EXPECT_EQ(Bytes(path), "19");
}

} // namespace
