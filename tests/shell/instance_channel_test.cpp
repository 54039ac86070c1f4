// The single-instance channel between real processes: each start is the instance probe, a small
// program that takes the channel and says what it became.
#include "shell/instance_channel.h"

#include "tests/support/case_name.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Generous: process starts on a busy machine. Nothing waits for it to pass.
constexpr int kWaitMs = 15000;

// One start of the program, with its lock and socket in the test's own folder.
class Probe {
public:
    Probe(const QString& lockPath, const QString& serverName) {
        m_process.setProgram(QStringLiteral(KORVEX_INSTANCE_PROBE));
        m_process.setArguments({lockPath, serverName});
        m_process.start();
    }
    ~Probe() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kWaitMs);
        }
    }

    // The next line the probe printed; empty when it printed none in time.
    QString NextLine() {
        while (!m_process.canReadLine()) {
            if (m_process.state() == QProcess::NotRunning || !m_process.waitForReadyRead(kWaitMs))
                break;
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // Asks a first start to end, waits for it and returns its exit code (-1 when it did not end).
    int Quit() {
        m_process.write("quit\n");
        return Finish();
    }
    int Finish() {
        if (!m_process.waitForFinished(kWaitMs) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }
    // Whatever is left of its output, one entry per line.
    QStringList RestOfOutput() {
        return QString::fromUtf8(m_process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    QString ErrorOutput() { return QString::fromUtf8(m_process.readAllStandardError()); }
    void Kill() {
        m_process.kill();
        m_process.waitForFinished(kWaitMs);
    }

private:
    QProcess m_process;
};

class InstanceChannelTest : public testing::Test {
protected:
    std::unique_ptr<Probe> Run() { return std::make_unique<Probe>(lockPath, serverName); }
    // Starts and expects the first line to be what the start became.
    std::unique_ptr<Probe> RunAs(const char* role) {
        auto probe = Run();
        EXPECT_EQ(probe->NextLine(), QLatin1String(role)) << probe->ErrorOutput().toStdString();
        return probe;
    }

    QTemporaryDir folder;
    QString lockPath = folder.filePath(QStringLiteral("instance.lock"));
    QString serverName = InstanceChannel::DefaultServerName(lockPath);
};

TEST_F(InstanceChannelTest, LaterStartsAskTheFirstToComeForwardAndEnd) {
    auto first = RunAs("first");
    for (int start = 0; start < 2; ++start) {
        auto second = RunAs("second");
        EXPECT_EQ(second->Finish(), 0);
        EXPECT_TRUE(second->ErrorOutput().isEmpty()) << second->ErrorOutput().toStdString();
        EXPECT_EQ(first->NextLine(), QStringLiteral("restore")) << "start " << start;
    }
    EXPECT_EQ(first->Quit(), 0);
    EXPECT_TRUE(first->RestOfOutput().isEmpty()) << "one restore per later start";
    EXPECT_FALSE(QFileInfo::exists(lockPath)) << "an orderly end frees the lock";
    EXPECT_FALSE(QFileInfo::exists(serverName)) << "and removes its socket";

    auto next = RunAs("first");
    EXPECT_EQ(next->Quit(), 0);
}

TEST_F(InstanceChannelTest, AKilledFirstBlocksNoLaterStart) {
    auto crashed = RunAs("first");
    crashed->Kill();
    ASSERT_TRUE(QFileInfo::exists(lockPath)) << "the killed start left its lock";
    ASSERT_TRUE(QFileInfo::exists(serverName)) << "and its socket";

    auto first = RunAs("first");
    auto second = RunAs("second");
    EXPECT_EQ(second->Finish(), 0);
    EXPECT_TRUE(second->ErrorOutput().isEmpty()) << second->ErrorOutput().toStdString();
    EXPECT_EQ(first->NextLine(), QStringLiteral("restore"));
    EXPECT_EQ(first->Quit(), 0);
}

// A live process holds the lock but nobody listens (a first start that has not begun to listen, or
// could not): a later start gives up after its bounded wait, says why, and still ends normally.
TEST_F(InstanceChannelTest, UnreachableFirstStillEndsTheLaterStart) {
    SingleInstanceLock held(lockPath);
    ASSERT_TRUE(held.TryAcquire());
    auto second = RunAs("second");
    EXPECT_EQ(second->Finish(), 0);
    EXPECT_TRUE(second->ErrorOutput().contains(QStringLiteral("could not be reached")))
        << second->ErrorOutput().toStdString();
}

TEST_F(InstanceChannelTest, ALockThatCannotBeCreatedFails) {
    lockPath = folder.filePath(QStringLiteral("missing/instance.lock"));
    auto start = RunAs("failed");
    EXPECT_EQ(start->Finish(), 1);
    EXPECT_TRUE(start->ErrorOutput().contains(lockPath)) << start->ErrorOutput().toStdString();
}

// What a client sends on the socket; only the exact request brings the window forward.
struct MessageCase {
    const char* name;
    std::vector<QByteArray> chunks; // written one after the other
    bool restores;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class InstanceChannelMessageTest : public InstanceChannelTest,
                                   public testing::WithParamInterface<MessageCase> {};

TEST_P(InstanceChannelMessageTest, OnlyTheExactRequestRestores) {
    auto first = RunAs("first");
    QLocalSocket client;
    client.connectToServer(serverName);
    ASSERT_TRUE(client.waitForConnected(kWaitMs)) << client.errorString().toStdString();
    for (const QByteArray& chunk : GetParam().chunks) {
        client.write(chunk);
        ASSERT_TRUE(client.waitForBytesWritten(kWaitMs));
    }
    // The first closes every connection once it has judged it (an idle one after its time limit).
    ASSERT_TRUE(client.state() == QLocalSocket::UnconnectedState || client.waitForDisconnected(kWaitMs));

    EXPECT_EQ(first->Quit(), 0);
    const QStringList expected = GetParam().restores ? QStringList{QStringLiteral("restore")} : QStringList{};
    EXPECT_EQ(first->RestOfOutput(), expected);
}

INSTANTIATE_TEST_SUITE_P(Messages, InstanceChannelMessageTest,
                         testing::Values(MessageCase{"request", {"restore\n"}, true},
                                         MessageCase{"request in two pieces", {"rest", "ore\n"}, true},
                                         MessageCase{"another word", {"hello\n"}, false},
                                         MessageCase{"upper case", {"RESTORE\n"}, false},
                                         MessageCase{"without its line end", {"restore"}, false},
                                         MessageCase{
                                             "request with more behind it", {"restore\nrestore\n"}, false},
                                         MessageCase{"nothing", {}, false}),
                         CaseName());

} // namespace
