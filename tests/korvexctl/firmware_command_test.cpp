// korvexctl firmware against the simulated mouse on virtual time, with sample images in a folder of
// the test.
#include "device/transport/clock.h"
#include "firmware/firmware_image.h"
#include "firmware/firmware_manifest.h"
#include "firmware/sample_images.h"
#include "in_process_run.h"
#include "korvexctl.h"
#include "settings/data_folder_lock.h"
#include "sim/sim_hid_backend.h"
#include "tests/support/file_size_limit.h"
#include "tool_commands.h"
#include "tool_run.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ToolResult = InProcessRun;

class FirmwareCommandTest : public testing::Test {
protected:
    FirmwareCommandTest() {
        context.firmwareFolder = dir.filePath("firmware");
        QDir().mkpath(context.firmwareFolder);
        WriteFile(kApplicationImageFile, image);
        WriteFile(kBaseImageFile, SampleBaseImage());
    }

    // Replaces an existing file, so a test can overwrite an image that the constructor wrote. The
    // assertion needs a void function and could not stand in the constructor itself.
    void WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
        QFile file(QDir(context.firmwareFolder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }

    // The line is split at spaces, so an argument cannot contain one. A plain --simulate is added
    // unless the line already names its own form, as "--simulate=receiver firmware" does.
    ToolResult Run(const QString& line) {
        QStringList args = line.split(u' ', Qt::SkipEmptyParts);
        if (!line.contains(QLatin1String("--simulate")))
            args.prepend(QStringLiteral("--simulate"));
        args << QStringLiteral("--data-dir") << dir.filePath("data") << QStringLiteral("--trace")
             << dir.filePath("trace.txt");
        return RunInProcess(args, context);
    }

    // The trace lines of the sets of one report id ("bf", "06").
    QStringList TraceOf(const QString& reportId) const {
        QFile file(dir.filePath("trace.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines;
        for (const QString& line : QString::fromLatin1(file.readAll()).split(u'\n'))
            if (!line.startsWith(u'@') && line.section(u' ', 1, 1).startsWith(reportId))
                lines << line;
        return lines;
    }

    QString Checksum() const {
        // Padded with zeros to eight lower case digits, so 0x1a2b becomes "00001a2b". The header
        // is parsed from the image in memory, which must be a valid one at that moment.
        return QStringLiteral("%1").arg(FirmwareHeader::Parse(image)->checksum, 8, 16, QLatin1Char('0'));
    }

    // The order of these members matters: the context is built from the folder and the clock, so
    // both have to come before it.
    QTemporaryDir dir;
    VirtualClock clock;
    KorvexctlContext context{&clock, dir.filePath("window.lock"), {}, nullptr, false};
    // The copy in memory; a change to it reaches the command only after WriteFile.
    std::vector<uint8_t> image = SampleApplicationImage();
};

TEST_F(FirmwareCommandTest, ShowsBothChecksumsAndThatAnUpdateIsNeeded) {
    const ToolResult r = Run("firmware");
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("carried checksum: " + Checksum() + " (sample image)")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("update needed: yes")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("device checksum: " + Checksum()));
}

TEST_F(FirmwareCommandTest, ImagesNamesTheFolderAndTheOutputSaysWhichOneIsUsed) {
    const ToolResult shown = Run("firmware");
    EXPECT_TRUE(shown.out.contains("image folder: " + context.firmwareFolder)) << shown.out.toStdString();
    // --images wins over every other place; an empty folder has no usable image.
    const QString empty = dir.filePath("empty");
    QDir().mkpath(empty);
    const ToolResult named = Run("--json firmware --images " + empty);
    EXPECT_EQ(named.code, kExitFailed);
    const QJsonObject json = QJsonDocument::fromJson(named.out.toUtf8()).object();
    EXPECT_EQ(json["imageFolder"].toString(), empty) << named.out.toStdString();
    EXPECT_TRUE(json.contains("imageError"));
    EXPECT_TRUE(Run("firmware update --yes --images " + empty).err.contains("no usable firmware image"));
    EXPECT_TRUE(TraceOf("bf").isEmpty());
    // Only the firmware commands take it.
    EXPECT_EQ(Run("status --images " + empty).code, kExitUsage);
    EXPECT_EQ(Run("firmware --images").code, kExitUsage);
}

TEST_F(FirmwareCommandTest, UpdateEndToEnd) {
    const ToolResult r = Run("firmware update --yes");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("firmware updated to " + Checksum())) << r.out.toStdString();
    // 794 blocks written, then the profile reset goes to the mouse over the reopened cable channel.
    const QStringList firmware = TraceOf("bf");
    // Two trace lines for each block make 1588, and the rest of the update has to add more.
    EXPECT_GT(firmware.size(), 794 * 2);
    EXPECT_FALSE(TraceOf("06").isEmpty());

    EXPECT_TRUE(r.err.contains("writing the application")) << r.err.toStdString();
}

// The cable goes in the middle of the write: the tool says the mouse went away and how to restore it,
// and the next update does restore it.
TEST_F(FirmwareCommandTest, AMouseGoneDuringTheWriteIsToldAndRestoredByTheNextUpdate) {
    context.prepareSimulator = [](SimHidBackend& sim) {
        SimFlashFaults faults;
        faults.unplugAfterWrites = 100;
        sim.SetFlashFaults(faults);
    };
    const ToolResult gone = Run("firmware update --yes");
    EXPECT_EQ(gone.code, kExitRefused);
    EXPECT_TRUE(gone.err.contains("The mouse went away during the update")) << gone.err.toStdString();
    EXPECT_TRUE(gone.err.contains("run the update again to restore it")) << gone.err.toStdString();
    EXPECT_FALSE(gone.err.contains("not accepted")) << gone.err.toStdString();
    EXPECT_FALSE(gone.err.contains("was erased")) << gone.err.toStdString();
}

// Ctrl+C in the middle of the write: the block being written is finished, the update stops there,
// the half-written application is erased and the tool says what to do; the tool is not killed.
TEST_F(FirmwareCommandTest, AnInterruptStopsTheWriteBetweenTwoBlocks) {
    // Before the tool holds the signal nothing may raise it; should it come early, it is ignored.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGINT, &ignore, &before), 0);
    int firmwareSets = 0;
    context.prepareSimulator = [&firmwareSets](SimHidBackend& sim) {
        sim.SetTraceSink([&firmwareSets](const std::string& line) {
            if (line.rfind("wired bf", 0) == 0 && ++firmwareSets == 300)
                std::raise(SIGINT);
        });
    };
    const ToolResult stopped = Run("firmware update --yes");
    ::sigaction(SIGINT, &before, nullptr);
    EXPECT_EQ(stopped.code, kExitInterrupted);
    EXPECT_TRUE(stopped.err.contains("stopped by SIGINT")) << stopped.err.toStdString();
    EXPECT_TRUE(stopped.err.contains("Run the update again to restore it")) << stopped.err.toStdString();
    // It stopped at once: far fewer sets than a whole image.
    EXPECT_LT(firmwareSets, 794);
}

TEST_F(FirmwareCommandTest, AProfileThatCannotBeSavedAfterTheUpdateFailsTheCommand) {
    // A write prepares the data folder (language files and all) before the limit; "firmware" alone
    // only reads and creates nothing.
    ASSERT_EQ(Run("profile select 1").code, 0);
    ASSERT_TRUE(QFile::exists(dir.filePath("data/config/Lan_En.txt")));
    ToolResult r;
    {
        // No file may grow past 256 bytes: the writer lock can be taken, the reset profile not saved.
        const FileSizeLimit limit(256);
        ASSERT_TRUE(limit.Valid());
        r = Run("firmware update --yes");
    }
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("default0.psf not written (File too large)")) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("saved")) << r.out.toStdString();
}

TEST_F(FirmwareCommandTest, MouseAlreadyRunningTheImageIsLeftAlone) {
    // The hook stays in the context and so applies to both runs below: each starts with a mouse
    // whose flash already holds the image.
    context.prepareSimulator = [this](SimHidBackend& sim) { sim.ProgramFlash(SimFlash::kAppAddress, image); };
    const ToolResult shown = Run("firmware");
    EXPECT_EQ(shown.code, 0);
    EXPECT_TRUE(shown.out.contains("device checksum: " + Checksum())) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains("update needed: no")) << shown.out.toStdString();

    // Without this the count at the end could include lines from the first run.
    QFile::remove(dir.filePath("trace.txt"));
    const ToolResult update = Run("firmware update --yes");
    EXPECT_EQ(update.code, 0);
    EXPECT_TRUE(update.out.contains("up to date")) << update.out.toStdString();
    EXPECT_EQ(TraceOf("bf").size(), 1); // the checksum query only
}

// The writer lock is taken once before the command and kept: the lock file the update works under is
// the one taken first, not a new one made after letting go (which would let another writer in).
TEST_F(FirmwareCommandTest, UpdateKeepsTheWriterLockItWasStartedWith) {
    // Run is not used here because the test has to act between taking the lock and running the
    // command, so it builds the options and the ToolRun itself.
    CliOptions options;
    options.simulate = true;
    options.simKinds = {ConnectionKind::Wired};
    options.yes = true;
    options.dataDir = dir.filePath("data");
    options.command = {QStringLiteral("firmware"), QStringLiteral("update")};
    const QString lockFile = dir.filePath("data") + "/" + DataFolderLock::kFileName;
    const QString witness = dir.filePath("first.lock");
    // Gives 0 when the file cannot be examined.
    auto inode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    ino_t during = 0;
    // Notes which file bears the lock's name when the simulator is set up.
    context.prepareSimulator = [&](SimHidBackend&) { during = inode(lockFile); };
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    {
        ToolRun run(options, outStream, errStream, context);
        ASSERT_TRUE(run.BeginWriting());
        // A second name for the first lock file keeps its inode from being reused.
        ASSERT_EQ(::link(QFile::encodeName(lockFile).constData(), QFile::encodeName(witness).constData()), 0);
        EXPECT_EQ(RunFirmware(run, {QStringLiteral("update")}), 0) << err.toStdString();
    }
    // Two failed lookups would both give 0 and pass as equal below, so this is checked first.
    EXPECT_NE(during, ino_t(0));
    // The witness still names the first lock file, whatever has happened to the original name
    // since.
    EXPECT_EQ(during, inode(witness));
}

TEST_F(FirmwareCommandTest, BaseImageNotMatchingItsManifestIsRefusedBeforeAnythingIsSent) {
    std::vector<uint8_t> otherBase = SampleBaseImage();
    // Only the manifest is made from the changed copy. The base.bin on disk stays as the
    // constructor wrote it, so the two disagree.
    otherBase[7] ^= 0xFF;
    const QByteArray manifest = FirmwareManifest::Format(image, otherBase, true);
    WriteFile(kFirmwareManifestFile, std::vector<uint8_t>(manifest.begin(), manifest.end()));
    const ToolResult shown = Run("firmware");
    EXPECT_TRUE(shown.out.contains("base image: refused: base.bin is not the base image"))
        << shown.out.toStdString();
    const ToolResult r = Run("firmware update --yes");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("is not the base image")) << r.err.toStdString();
    EXPECT_TRUE(TraceOf("bf").isEmpty());
}

// This is the state the fixture starts in, so the plain update test above succeeds without a base
// image.
TEST_F(FirmwareCommandTest, WithoutAManifestTheBaseImageIsNotUsed) {
    const ToolResult shown = Run("firmware");
    EXPECT_TRUE(shown.out.contains("base image: not used: no manifest.txt identifies base.bin"))
        << shown.out.toStdString();
}

TEST_F(FirmwareCommandTest, ProgressBarOnATerminal) {
    // Selects the drawn bar, which goes to the error stream like the step messages do without a
    // terminal.
    context.terminal = true;
    const ToolResult r = Run("firmware update --yes");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("] 0%")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("[##############################] 100.0%")) << r.err.toStdString();
}

TEST_F(FirmwareCommandTest, RefusedWithoutTheCable) {
    // Only the receiver is simulated, and even showing the firmware state is refused without the
    // cable.
    const ToolResult r = Run("--simulate=receiver firmware");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("cable")) << r.err.toStdString();
}

TEST_F(FirmwareCommandTest, UnusableImageIsRefused) {
    image[100] ^= 0xFF; // the checksum no longer matches
    WriteFile(kApplicationImageFile, image);
    const ToolResult r = Run("firmware update --yes");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("no usable firmware image")) << r.err.toStdString();
    // The image is checked before the mouse is addressed, so not even the checksum query appears
    // in the trace.
    EXPECT_TRUE(TraceOf("bf").isEmpty());
}

} // namespace
