/*
 * Checks how settings text is decoded from bytes into lines, encoded again, and read from or
 * committed to disk. The reading cases feed raw bytes to a reader and collect lines until it
 * stops, while the format cases ask what the bytes looked like. The disk tests work in a temporary
 * folder and look at both the answer and the file left behind, because a refused commit must not
 * change its target. Files are prepared with the test helpers or an earlier commit, and then
 * spoiled by mode, size or type.
 */
#include "settings/text_file.h"

#include "file_test_util.h"
#include "tests/support/case_name.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using namespace testfiles;

namespace {

// Encodes as UTF-16 with the low byte first, whatever the byte order of the machine: U+4E2D
// becomes 2D 4E. No byte order mark is added, so a case that wants one starts its text with
// U+FEFF, which gives FF FE.
QByteArray Le(std::u16string_view text) {
    QByteArray bytes;
    for (char16_t c : text) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    return bytes;
}

// Stops at the first ReadLine that returns false. An empty line has the same effect as the end of
// the data, so "a", an empty line and "b" give only "a".
QStringList AllLines(const QByteArray& bytes) {
    TextFileReader reader(bytes);
    QStringList lines;
    QString line;
    while (reader.ReadLine(line))
        lines << line;
    return lines;
}

struct ReadCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

class TextFileReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextFileReadTest, SplitsLinesByTheFileConventions) {
    EXPECT_EQ(AllLines(GetParam().bytes), GetParam().lines) << GetParam().name;
}

// A carriage return is dropped only before a line feed or at the very end of the data: "b\r" at
// the end reads as "b", but "a\rb" keeps it. A line holding nothing but a Windows line end counts
// as empty and ends the reading. In the odd-byte case the mark, "a" and "b" take six bytes, and
// the seventh is half a character and is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFileReadTest,
    ::testing::Values(ReadCase{"plain", Le(u"\uFEFFa=1\nb=2\n"), {"a=1", "b=2"}},
                      ReadCase{"last line without feed", Le(u"\uFEFFa\nb"), {"a", "b"}},
                      // Files edited by hand: Windows line ends, UTF-8, no byte order mark.
                      ReadCase{"windows line ends", Le(u"\uFEFFa\r\nb\r\n"), {"a", "b"}},
                      ReadCase{"windows line end at the end", Le(u"\uFEFFa\r\nb\r"), {"a", "b"}},
                      ReadCase{"carriage return inside a line stays", Le(u"\uFEFFa\rb\n"), {"a\rb"}},
                      ReadCase{"utf16 without byte order mark", Le(u"xa\r\nb\n"), {"xa", "b"}},
                      ReadCase{"utf8", QByteArray("[S]\r\n0=\xe4\xb8\xad\n"), {"[S]", "0=中"}},
                      ReadCase{"utf8 with byte order mark", QByteArray("\xef\xbb\xbf[S]\nb"), {"[S]", "b"}},
                      ReadCase{"empty line ends the file", Le(u"\uFEFFa\n\nb\n"), {"a"}},
                      ReadCase{"windows empty line ends the file", QByteArray("a\r\n\r\nb\r\n"), {"a"}},
                      ReadCase{"odd trailing byte dropped", Le(u"\uFEFFab") + QByteArray("c"), {"ab"}},
                      ReadCase{"only a byte order mark", Le(u"\uFEFF"), {}},
                      ReadCase{"one byte", QByteArray("\xFF"), {}}, ReadCase{"empty", QByteArray(), {}},
                      ReadCase{"non-ASCII", Le(u"\uFEFF0=中文\n"), {"0=中文"}}),
    CaseName());

// What the reader tells of a file's format, so a file edited by hand is kept before it is rewritten.
TEST(TextFileReader, TellsAFileEditedByHand) {
    const struct {
        QByteArray bytes;
        TextFileReader::Encoding encoding;
        // False only for the form TextFileWriter produces: UTF-16 with a mark and plain line
        // feeds. A carriage return, a missing mark or UTF-8 is enough to make it true.
        bool handEdited;
    } cases[] = {
        {Le(u"\uFEFF[Setting]\n"), TextFileReader::Encoding::Utf16WithMark, false},
        {Le(u"\uFEFF[Setting]\r\n"), TextFileReader::Encoding::Utf16WithMark, true},
        {Le(u"[Setting]\n"), TextFileReader::Encoding::Utf16, true},
        {QByteArray("\xef\xbb\xbf[Setting]\n"), TextFileReader::Encoding::Utf8WithMark, true},
        {QByteArray("[Setting]\n"), TextFileReader::Encoding::Utf8, true},
    };
    for (const auto& c : cases) {
        // No line is read before the questions, so the format, line ends included, must be known
        // without a call to ReadLine.
        const TextFileReader reader(c.bytes);
        EXPECT_EQ(reader.TextEncoding(), c.encoding) << reader.FormatText().toStdString();
        EXPECT_EQ(reader.HandEdited(), c.handEdited) << reader.FormatText().toStdString();
    }
}

TEST(TextFileWriter, WritesByteOrderMarkOnceAndLineFeeds) {
    TextFileWriter writer;
    writer.AddLine("[Setting]");
    writer.AddLine("0=中文");
    EXPECT_EQ(writer.Bytes(), Le(u"\uFEFF[Setting]\n0=中文\n"));
}

TEST(TextFileReader, LongLinesAndLinesWrittenAreReadBack) {
    // Far longer than a settings line needs to be. The short lines on both sides show that it is
    // neither split nor runs into its neighbours.
    const QString huge(100000, u'7');
    EXPECT_EQ(AllLines(Utf16({"a", huge, "b"})), QStringList({"a", huge, "b"}));
}

class TextFileOnDiskTest : public TempFolder {};

// A read-only file reads like any other; a missing file, a folder and a FIFO cannot be read, and the
// reason names the file.
TEST_F(TextFileOnDiskTest, ReadOnlyIsReadableMissingFolderAndFifoAreNot) {
    const QString path = Path("ro.ini");
    WriteBytes(path, Utf16({"x"}));
    ASSERT_TRUE(TextFileReader::Open(path).has_value());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_TRUE(TextFileReader::Open(path).has_value());
    QString why;
    EXPECT_FALSE(TextFileReader::Open(Path("missing.ini"), &why).has_value());
    EXPECT_TRUE(why.contains("missing.ini does not exist")) << why.toStdString();
    EXPECT_FALSE(TextFileReader::Open(Root(), &why).has_value());
    EXPECT_TRUE(why.contains("is a folder")) << why.toStdString();
    // A plain open of a FIFO for reading waits until someone writes to it, so the type has to be
    // found out before the file is opened.
    ASSERT_EQ(::mkfifo(qPrintable(Path("pipe")), 0600), 0);
    EXPECT_FALSE(TextFileReader::Open(Path("pipe"), &why).has_value());
    EXPECT_TRUE(why.contains("not a regular file")) << why.toStdString();
    // Nor is a FIFO written: it stays a FIFO.
    TextFileWriter writer;
    writer.AddLine("x");
    EXPECT_FALSE(writer.Commit(Path("pipe")));
    // A commit that renamed a new file over the FIFO would leave a regular file here.
    EXPECT_FALSE(QFileInfo(Path("pipe")).isFile());
}

// A file its owner made read-only (0444) is read-only on purpose: it is read, but never replaced, also
// when the program runs as root (which the mode alone would not stop). A writable file keeps its mode.
TEST_F(TextFileOnDiskTest, AReadOnlyFileIsNotReplacedAndModesStay) {
    const QString locked = Path("locked.psf");
    const QString open = Path("open.psf");
    for (const QString& path : {locked, open})
        WriteBytes(path, Utf16({"[Setting]", "old"}));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    TextFileWriter writer;
    writer.AddLines({"[Setting]", "new"});
    QString why;
    EXPECT_FALSE(writer.Commit(locked, &why));
    EXPECT_TRUE(why.contains("locked.psf is read-only (mode 0444)")) << why.toStdString();
    EXPECT_EQ(ReadLines(locked), QStringList({"[Setting]", "old"}));
    EXPECT_TRUE(writer.Commit(open, &why)) << why.toStdString();
    EXPECT_EQ(ReadLines(open), QStringList({"[Setting]", "new"}));
    // Qt reports the owner's bits (0x7000) apart from those of the current user (0x0700). The mask
    // leaves the user's out, so what remains must be exactly read and write for the owner, with
    // nothing for group or others.
    EXPECT_EQ(QFileInfo(open).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A file larger than any settings file, or a device node, is refused before it is read.
TEST_F(TextFileOnDiskTest, HugeFilesAndDeviceNodesAreRefused) {
    const QString path = Path("huge.psf");
    WriteBytes(path, Utf16({"[Setting]"}));
    QFile file(path);
    // Resizing reaches the exact limit without writing out 16 MiB of text. One byte more, below,
    // must tip the answer.
    ASSERT_TRUE(file.resize(TextFileReader::kMaxFileBytes));
    EXPECT_TRUE(TextFileReader::SizeProblem(path).isEmpty());
    EXPECT_TRUE(TextFileReader::Open(path).has_value()) << "the limit itself is still read";
    ASSERT_TRUE(file.resize(TextFileReader::kMaxFileBytes + 1));
    EXPECT_TRUE(TextFileReader::SizeProblem(path).contains("larger than 16 MiB"));
    EXPECT_FALSE(TextFileReader::Open(path).has_value());

    // A device node reports no useful size, so a check of the size alone would let it through.
    EXPECT_TRUE(TextFileReader::SizeProblem("/dev/null").contains("not a regular file"));
    EXPECT_FALSE(TextFileReader::Open("/dev/null").has_value());
    // A missing file has no size to complain about; Open gives its own reason for that.
    EXPECT_TRUE(TextFileReader::SizeProblem(Path("missing.psf")).isEmpty());
}

TEST_F(TextFileOnDiskTest, CommitFailsWhenTheFolderIsMissing) {
    TextFileWriter writer;
    writer.AddLine("x");
    EXPECT_FALSE(writer.Commit(Path("no/such/folder/file.ini")));
}

// A save that fails half-way (here: the file size limit, as on a full disk) must leave the previous file
// complete, never a truncated one.
TEST_F(TextFileOnDiskTest, FailedWriteKeepsThePreviousFile) {
    const QString path = Path("config.ini");
    TextFileWriter small;
    small.AddLine("[Setting]");
    small.AddLine("Sensor=0x3311");
    ASSERT_TRUE(small.Commit(path));
    // The bytes are taken from the file as committed, so the comparison after the failed save
    // covers the mark and line ends too.
    const QByteArray before = ReadBytes(path);

    TextFileWriter big;
    // The shortest line has 47 characters with its feed, or 94 bytes, so 2000 lines come to at
    // least 188,000 bytes. That is far past the limit of 4096, yet the beginning would fit, so the
    // write can fail part of the way through.
    for (int i = 0; i < 2000; ++i)
        big.AddLine(QStringLiteral("Line%1=%2").arg(i).arg(QString(40, u'x')));

    // Starts as true, so only a Commit that really returns false can satisfy the check below.
    bool committed = true;
    {
        const FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Valid());
        committed = big.Commit(path);
    }

    EXPECT_FALSE(committed);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(QDir(Root()).entryList(QDir::Files), QStringList({"config.ini"})) << "no temporary file left";
}

} // namespace
