// The options that choose the mouse are read by one parser in both programs, and the packet trace
// works without the simulated mouse.
#include "app/window_options.h"
#include "cli_options.h"
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/private_home.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each row pairs an argument list with the backend options it must produce. The parameterised test
// gives that list to ParseWindowOptions and ParseCliOptions and holds both results against the
// same row, so a change to one parser alone fails here. The last test starts the korvexctl binary
// as a child process and reads the trace file it leaves in a temporary folder.
struct SharedCase {
    const char* name;
    QStringList args;
    bool simulate;
    std::vector<ConnectionKind> simKinds;
    QString traceFile;
    QString dataDir;
};

class SharedOptions : public ::testing::TestWithParam<SharedCase> {};

TEST_P(SharedOptions, MeanTheSameToBothPrograms) {
    const SharedCase& c = GetParam();
    WindowOptions window;
    ASSERT_TRUE(ParseWindowOptions(c.args, window).isEmpty());
    CliOptions tool;
    // The rows hold options only, so the tool's list gets a command word at its end. An empty
    // return means the parser had no complaint.
    ASSERT_TRUE(ParseCliOptions(c.args + QStringList{"status"}, tool).isEmpty());
    // The casts give the braced list one element type; two different pointer types would not
    // deduce.
    for (const BackendOptions* options :
         {static_cast<const BackendOptions*>(&window), static_cast<const BackendOptions*>(&tool)}) {
        EXPECT_EQ(options->simulate, c.simulate);
        EXPECT_EQ(options->simKinds, c.simKinds);
        EXPECT_EQ(options->traceFile, c.traceFile);
        EXPECT_EQ(options->dataDir, c.dataDir);
    }
}

// --simulate=receiver,ble,receiver must give Receiver, Ble: the repeat is dropped and the order of
// first mention kept. --trace takes its value after "=" or as the next argument.
INSTANTIATE_TEST_SUITE_P(
    Args, SharedOptions,
    ::testing::Values(SharedCase{"nothing: the real mouse", {}, false, {}, {}, {}},
                      SharedCase{"trace of the real mouse", {"--trace=t.txt"}, false, {}, "t.txt", {}},
                      SharedCase{"simulated cable by default",
                                 {"--simulate", "--data-dir", "d"},
                                 true,
                                 {ConnectionKind::Wired},
                                 {},
                                 "d"},
                      SharedCase{"simulated kinds in their order with a trace",
                                 {"--simulate=receiver,ble,receiver", "--trace", "t"},
                                 true,
                                 {ConnectionKind::Receiver, ConnectionKind::Ble},
                                 "t",
                                 {}}),
    CaseName());

// The shipped tool over hidraw: the trace of an earlier run is gone, this run's begins with its time
// line (and shows whatever mouse this machine has).
TEST(HidrawTrace, TheToolEmptiesTheFileAndWritesItsTimeLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath("trace.txt");
    {
        // Closing the block destroys the QFile, so the old text is on disk before the tool starts.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("wired 00 from an earlier run\n");
    }
    ChildProcess tool;
    tool.setProcessEnvironment(PrivateHomeEnvironment(dir.path()));
    tool.start(KORVEXCTL_BINARY, {"--data-dir", dir.filePath("data"), "--trace", path, "devices"});
    ASSERT_TRUE(tool.waitForFinished(20000));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_FALSE(text.contains("earlier run")) << text.toStdString();
    const QString first = text.section(u'\n', 0, 0);
    // The pattern covers the whole first line. Its clock must still read 0 seconds, as in
    // "@0.004", so the time line has to come within the first second.
    EXPECT_TRUE(QRegularExpression(R"(^@0\.\d{3} time \d{4}-\d\d-\d\dT[0-9:.]+Z korvexctl hidraw$)")
                    .match(first)
                    .hasMatch())
        << first.toStdString();
}

} // namespace
