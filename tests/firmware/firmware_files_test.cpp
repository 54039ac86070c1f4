// The carried images as files in a folder: loaded, checked against their manifest and handed to the
// real updater against the simulated mouse's flash. Bad images and odd files are refused, with their
// reason, before anything is erased.
#include "firmware/firmware_manifest.h"
#include "tests/firmware/firmware_fixture.h"
#include "tests/support/case_name.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace {

// A linear congruential generator with a fixed seed, so each run gets the same bytes and a failure
// can be repeated. The product wraps at 32 bits by design. The top byte is taken because the low
// bits of such a generator repeat after short periods.
std::vector<uint8_t> Random(size_t size) {
    std::vector<uint8_t> bytes(size);
    uint32_t x = 0x12345678;
    for (uint8_t& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return bytes;
}

// A firmware folder holding the sample pair and its manifest, and the rig the update runs on.
class FirmwareFolder : public FirmwareRig {
public:
    // Leaves a valid pair with a matching manifest, so a test has to change only what it is about.
    FirmwareFolder() {
        folder = dir.filePath("firmware");
        QDir().mkpath(folder);
        Put(kApplicationImageFile, SampleApplicationImage());
        Put(kBaseImageFile, SampleBaseImage());
        PutManifest(SampleApplicationImage(), SampleBaseImage(), true);
    }

    QString PathOf(const char* name) const { return QDir(folder).filePath(QString::fromLatin1(name)); }
    // Removing the old entry first makes the bytes land in a new file, not behind a link that
    // Replace may have put there. A failed ASSERT_TRUE returns from this helper only: the test is
    // marked as failed but runs on.
    void Put(const char* name, const std::vector<uint8_t>& bytes) {
        QFile::remove(PathOf(name));
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    void PutText(const char* name, const QByteArray& text) {
        Put(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    void PutManifest(const std::vector<uint8_t>& application, const std::vector<uint8_t>& base, bool sample) {
        PutText(kFirmwareManifestFile, FirmwareManifest::Format(application, base, sample));
    }
    // The name must be free before make runs, since mkfifo, mkdir and link all fail on a path that
    // exists. make gets the path in the file system's encoding and returns whether it succeeded.
    void Replace(const char* name, const std::function<bool(const QByteArray&)>& make) {
        QFile::remove(PathOf(name));
        ASSERT_TRUE(make(QFile::encodeName(PathOf(name))));
    }

    // Loads the folder and runs the update on the simulated mouse, whose base region differs from
    // the sample's, so that a verified base image is written.
    FirmwareOutcome LoadAndRun() {
        // The filler also serves as a marker: a first byte that is still 0x5A afterwards shows
        // that the start of the flash was not rewritten. The folder is read here, so a test must
        // finish its changes to the files before this call.
        sim.ProgramFlash(0, std::vector<uint8_t>(kBaseRegionSize, 0x5A));
        images = LoadFirmwareImages(folder);
        return RunUpdate();
    }
    // The detail of the last status line.
    std::string LastDetail() const {
        // Searches from the end, passing over events of other kinds and status lines without a
        // detail. With no such line the result is empty, and a search for a reason in it fails as
        // it should.
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (e->kind == FirmwareEvent::Kind::Status && !e->detail.empty())
                return e->detail;
        return {};
    }

    // Deletes the folder and its files along with the fixture, so nothing carries over from one
    // case to the next.
    QTemporaryDir dir;
    QString folder;
};

// setup runs on the finished fixture, before the images are loaded. It may change the files as
// well as the update's input.
struct BadFileCase {
    const char* name;
    std::function<void(FirmwareFolder&)> setup;
    const char* reason; // part of the detail the update shows
};

// Opening a FIFO for reading normally blocks until a writer comes, and here none does. A loader
// that opened it that way before checking its type would hang the test.
bool MakeFifo(const QByteArray& path) {
    return ::mkfifo(path.constData(), 0600) == 0;
}
// The device never reports an end, so reading it whole would not finish. QFile::link takes the
// target first and the link's name second.
bool LinkToDevZero(const QByteArray& path) {
    return QFile::link(QStringLiteral("/dev/zero"), QFile::decodeName(path));
}
bool MakeFolder(const QByteArray& path) {
    return QDir().mkdir(QFile::decodeName(path));
}

// Each case starts from the valid pair of the constructor. The oversize images are one byte past
// their limit, to test the bound itself, and their reasons spell out the limits as numbers, so
// changing a constant means changing the text here too.
const BadFileCase kBadFileCases[] = {
    {"random application",
     [](FirmwareFolder& f) { f.Put(kApplicationImageFile, Random(kSampleApplicationSize)); }, "checksum"},
    {"random base", [](FirmwareFolder& f) { f.Put(kBaseImageFile, Random(kBaseRegionSize)); },
     "is not the base image"},
    {"sample pair on a real mouse", [](FirmwareFolder& f) { f.input.simulatedDevice = false; },
     "samples made for the simulated mouse"},
    {"sample images named real in the manifest",
     [](FirmwareFolder& f) { f.PutManifest(SampleApplicationImage(), SampleBaseImage(), false); },
     "marks it a sample"},
    {"mismatched pair: the application of another release",
     [](FirmwareFolder& f) { f.Put(kApplicationImageFile, SampleApplicationImage(0x0103)); },
     "do not belong together"},
    {"mismatched pair: the base of another pair",
     [](FirmwareFolder& f) {
         std::vector<uint8_t> base = SampleBaseImage();
         // Flips a single bit and keeps the length, while the manifest still names the hash of the
         // unchanged image.
         base[0x1234] ^= 0x01;
         f.Put(kBaseImageFile, base);
     },
     "is not the base image"},
    {"manifest mixing a sample and a real image",
     [](FirmwareFolder& f) {
         QByteArray text = FirmwareManifest::Format(SampleApplicationImage(), SampleBaseImage(), true);
         // The hash in the search text limits the change to the base image's entry; replacing the
         // word "sample" alone would change the application's as well.
         text.replace("sample " + Sha256(SampleBaseImage()).toHex(),
                      "real " + Sha256(SampleBaseImage()).toHex());
         f.PutText(kFirmwareManifestFile, text);
     },
     "one image a sample and the other real"},
    {"manifest that is not one", [](FirmwareFolder& f) { f.PutText(kFirmwareManifestFile, "hello\n"); },
     "line 1 of the manifest"},
    {"truncated application",
     [](FirmwareFolder& f) {
         std::vector<uint8_t> image = SampleApplicationImage();
         image.resize(50000);
         f.Put(kApplicationImageFile, image);
     },
     "checksum"},
    {"truncated base named by its manifest",
     [](FirmwareFolder& f) {
         std::vector<uint8_t> base = SampleBaseImage();
         // Cuts the base to 131072 bytes. The manifest is then made from the shortened image, so
         // its hash matches and the length is what remains to be refused.
         base.resize(0x20000);
         f.Put(kBaseImageFile, base);
         f.PutManifest(SampleApplicationImage(), base, true);
     },
     "fewer than the base region"},
    {"oversize application",
     [](FirmwareFolder& f) { f.Put(kApplicationImageFile, std::vector<uint8_t>(kAppImageMaxSize + 1)); },
     "longer than 159616 bytes"},
    {"oversize base",
     [](FirmwareFolder& f) { f.Put(kBaseImageFile, std::vector<uint8_t>(kBaseImageMaxSize + 1)); },
     "longer than 335872 bytes"},
    {"application linked to /dev/zero",
     [](FirmwareFolder& f) { f.Replace(kApplicationImageFile, LinkToDevZero); }, "not a regular file"},
    {"base linked to /dev/zero", [](FirmwareFolder& f) { f.Replace(kBaseImageFile, LinkToDevZero); },
     "not a regular file"},
    {"application is a FIFO", [](FirmwareFolder& f) { f.Replace(kApplicationImageFile, MakeFifo); },
     "not a regular file"},
    {"base is a FIFO", [](FirmwareFolder& f) { f.Replace(kBaseImageFile, MakeFifo); }, "not a regular file"},
    {"manifest is a FIFO", [](FirmwareFolder& f) { f.Replace(kFirmwareManifestFile, MakeFifo); },
     "not a regular file"},
    {"application is a folder", [](FirmwareFolder& f) { f.Replace(kApplicationImageFile, MakeFolder); },
     "is a folder"},
    {"base is a folder", [](FirmwareFolder& f) { f.Replace(kBaseImageFile, MakeFolder); }, "is a folder"},
};

// The fixture is a second base class, so a test can hand itself to setup as a FirmwareFolder.
class FirmwareBadFileTest : public ::testing::TestWithParam<BadFileCase>, public FirmwareFolder {};

TEST_P(FirmwareBadFileTest, RefusedBeforeTheFirstEraseWithItsReason) {
    GetParam().setup(*this);
    EXPECT_EQ(LoadAndRun(), FirmwareOutcome::Refused);
    EXPECT_NE(LastDetail().find(GetParam().reason), std::string::npos) << LastDetail();
    // The outcome alone would not show that the flash was spared, so the simulator's counters are
    // checked too: no erase, no write, and not even an unlock request.
    EXPECT_EQ(sim.Flash().SectorErases(), 0);
    EXPECT_EQ(sim.Flash().AppErases(), 0);
    EXPECT_EQ(sim.Flash().Writes(), 0);
    EXPECT_EQ(CountOp(FW_OP_UNLOCK), 0);
    EXPECT_EQ(sim.Flash().Bytes()[0], 0x5A);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirmwareBadFileTest, ::testing::ValuesIn(kBadFileCases), CaseName());

class FirmwareFilesTest : public ::testing::Test, public FirmwareFolder {};

TEST_F(FirmwareFilesTest, PairMatchingItsManifestRewritesTheBaseRegion) {
    ASSERT_EQ(LoadAndRun(), FirmwareOutcome::Updated) << LastDetail();
    EXPECT_TRUE(images.baseVerified);
    EXPECT_EQ(sim.Flash().SectorErases(), FirmwareUpdater::kBaseSectors);
    const std::vector<uint8_t> base = SampleBaseImage();
    const SimFlash flash = sim.Flash(); // a copy: the span below must not outlive it
    const auto written = flash.Bytes().first(kBaseRegionSize);
    // This form of std::equal takes its length from the first range only, so the sample base must
    // be at least kBaseRegionSize bytes long.
    EXPECT_TRUE(std::equal(written.begin(), written.end(), base.begin()));
}

// A missing manifest is no error, unlike a malformed one: the update succeeds but leaves the base
// region alone, as the zero sector erases and the surviving filler byte show.
TEST_F(FirmwareFilesTest, WithoutAManifestOnlyTheApplicationIsWritten) {
    ASSERT_TRUE(QFile::remove(PathOf(kFirmwareManifestFile)));
    ASSERT_EQ(LoadAndRun(), FirmwareOutcome::Updated) << LastDetail();
    EXPECT_FALSE(images.baseVerified);
    EXPECT_TRUE(images.baseNote.contains("left untouched")) << images.baseNote.toStdString();
    EXPECT_EQ(sim.Flash().SectorErases(), 0);
    EXPECT_EQ(CountOp(FW_OP_UNLOCK), 0);
    EXPECT_EQ(sim.Flash().Bytes()[0], 0x5A);
}

TEST(FirmwareManifest, FormatParsesBack) {
    const std::vector<uint8_t> app = SampleApplicationImage();
    const std::vector<uint8_t> base = SampleBaseImage();
    QString error;
    const auto manifest = FirmwareManifest::Parse(FirmwareManifest::Format(app, base, false), error);
    ASSERT_TRUE(manifest) << error.toStdString();
    EXPECT_EQ(manifest->application.sha256, Sha256(app));
    EXPECT_EQ(manifest->base.sha256, Sha256(base));
    EXPECT_FALSE(manifest->application.sample);
    // Keeps the first two lines, which end before the base image's entry. Parse must then fail and
    // say which file is missing, not return a manifest that is half filled.
    const QByteArray once = FirmwareManifest::Format(app, base, true).split('\n').mid(0, 2).join('\n');
    EXPECT_FALSE(FirmwareManifest::Parse(once, error));
    EXPECT_TRUE(error.contains("does not name base.bin")) << error.toStdString();
}

// A manifest saved by an editor that marks UTF-8 (and ends its lines the Windows way) reads the same.
TEST(FirmwareManifest, ByteOrderMarkAndWindowsLineEndsAreAccepted) {
    const std::vector<uint8_t> app = SampleApplicationImage();
    const std::vector<uint8_t> base = SampleBaseImage();
    // replace works on the formatted text before the mark is put in front, so the three bytes of
    // the mark come first and each line after them ends in CR LF.
    const QByteArray text = "\xEF\xBB\xBF" + FirmwareManifest::Format(app, base, true).replace("\n", "\r\n");
    QString error;
    const auto manifest = FirmwareManifest::Parse(text, error);
    ASSERT_TRUE(manifest) << error.toStdString();
    EXPECT_EQ(manifest->application.sha256, Sha256(app));
    EXPECT_TRUE(manifest->base.sample);
}

} // namespace
