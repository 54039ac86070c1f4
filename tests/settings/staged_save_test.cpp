// A save of several files replaces all of them or none, says for each file what happened and why,
// and leaves no temporary file behind.
#include "file_test_util.h"
#include "settings/language.h"
#include "settings/save_result_text.h"
#include "settings/staged_save.h"
#include "tests/support/case_name.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testfiles;

namespace {

// Three files give a first, a middle and a last one. The tests spoil file 1 or file 2 and then
// check that the files before and after it were left alone.
constexpr int kFiles = 3;

// Three files that exist with old bytes; a save gives each new bytes.
class StagedSaveTest : public TempFolder {
public:
    void SetUp() override {
        for (int i = 0; i < kFiles; ++i)
            WriteBytes(File(i), "old " + QByteArray::number(i));
    }
    // Every name begins with "f", which ExpectNoTemporaryFile relies on. A test that adds a file
    // under another name cannot use that check as it stands.
    QString File(int i) const { return Path(QStringLiteral("f%1.ini").arg(i)); }
    // File i gets size copies of the letter 'a' + i, so with the default size file 1 becomes
    // sixteen times "b". The letters differ from file to file and from the old bytes, so swapped
    // or stale contents show up. The last member stays empty, which means no backup is asked for.
    std::vector<StagedFile> NewBytes(qsizetype size = 16) const {
        std::vector<StagedFile> files;
        for (int i = 0; i < kFiles; ++i)
            files.push_back({File(i), QByteArray(size, char('a' + i)), {}});
        return files;
    }
    void ExpectAllOld() const {
        for (int i = 0; i < kFiles; ++i)
            EXPECT_EQ(ReadBytes(File(i)), "old " + QByteArray::number(i)) << i;
    }
    // Nothing but the files themselves (and their backups): no temporary file is left.
    void ExpectNoTemporaryFile() const {
        // Hidden entries must be listed too, because a temporary file's name starts with a dot. A
        // backup such as f1.ini.bak passes the check since it still begins with "f".
        const QStringList entries = QDir(Root()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : entries)
            EXPECT_TRUE(name.startsWith(u'f')) << name.toStdString();
    }
};

TEST_F(StagedSaveTest, WritesEveryFileAndSaysSo) {
    const SaveResult result = WriteStagedFiles(NewBytes());
    ASSERT_TRUE(result.Ok()) << result.Describe().toStdString();
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(ReadBytes(File(i)), QByteArray(16, char('a' + i)));
        EXPECT_TRUE(result.WasWritten(File(i)));
    }
    // The text names the files without their folder, in the order they were handed over.
    EXPECT_EQ(result.Describe(), "f0.ini, f1.ini, f2.ini written");
    ExpectNoTemporaryFile();
}

TEST_F(StagedSaveTest, AFileTooLargeForTheLimitLeavesEveryFileAsItWas) {
    // The files may not grow past 64 bytes; the second file's new bytes are longer.
    std::vector<StagedFile> files = NewBytes();
    // 100 bytes pass the limit of 64, while the 16 bytes of the other two files fit. The failure
    // therefore comes from the middle file, with one good file before it and one after it.
    files[1].bytes = QByteArray(100, 'x');
    SaveResult result;
    {
        // The inner block confines the limit to the save, so the checks below do not run under it.
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.Valid());
        result = WriteStagedFiles(files);
    }
    EXPECT_FALSE(result.Ok());
    ExpectAllOld();
    for (int i = 0; i < kFiles; ++i)
        EXPECT_FALSE(result.WasWritten(File(i))) << i;
    // The file that failed comes first with the system's reason, then the untouched ones in their
    // own order.
    EXPECT_EQ(result.Describe(), "f1.ini not written (File too large); f0.ini, f2.ini left as they were");
    ExpectNoTemporaryFile();
}

TEST_F(StagedSaveTest, ATargetThatIsNoRegularFileStopsTheSave) {
    ASSERT_TRUE(QFile::remove(File(2)));
    // A FIFO has a name in the folder but is no regular file. As the last of the three, it must
    // still stop the two ordinary files before it from being replaced.
    ASSERT_EQ(::mkfifo(qPrintable(File(2)), 0600), 0);
    const SaveResult result = WriteStagedFiles(NewBytes());
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(ReadBytes(File(0)), "old 0");
    EXPECT_EQ(ReadBytes(File(1)), "old 1");
    EXPECT_TRUE(QFileInfo(File(2)).exists() && !QFileInfo(File(2)).isFile()) << "the FIFO stays";
    // Only the start and the end of the text are fixed here; the wording of the reason between the
    // brackets is left open.
    EXPECT_TRUE(result.Describe().startsWith("f2.ini not written (")) << result.Describe().toStdString();
    EXPECT_TRUE(result.Describe().endsWith("f0.ini, f1.ini left as they were"))
        << result.Describe().toStdString();
}

TEST_F(StagedSaveTest, AFolderThatIsAFileGivesTheSystemsReason) {
    WriteBytes(Path("notafolder"), "x");
    const SaveResult result = WriteStagedFiles({{Path("notafolder/f.ini"), "new", {}}});
    EXPECT_EQ(result.Describe(), "f.ini not written (Not a directory)");
}

TEST_F(StagedSaveTest, AFileKeepsItsModeAndANewFileTakesTheUmask) {
    // 0640 differs from the 0644 that a new file gets under the umask below, so a replacement that
    // lost the old mode would be noticed.
    ASSERT_EQ(::chmod(qPrintable(File(0)), 0640), 0);
    // The umask belongs to the whole process. It is set here so that the result does not depend on
    // the caller's environment, and put back before the first ASSERT, which could leave the test
    // early. A new file then gets 0666 without the bits of 022, which is 0644.
    const mode_t old = ::umask(022);
    const SaveResult result = WriteStagedFiles({{File(0), "new", {}}, {Path("new.ini"), "new", {}}});
    ::umask(old);
    ASSERT_TRUE(result.Ok()) << result.Describe().toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(qPrintable(File(0)), &st), 0);
    // st_mode also holds the file type; the mask keeps only the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_EQ(::stat(qPrintable(Path("new.ini")), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(StagedSaveTest, ALinkIsWrittenAtItsTargetAndStaysALink) {
    ASSERT_TRUE(QFile::link(File(1), Path("f-link.ini")));
    const SaveResult result = WriteStagedFiles({{Path("f-link.ini"), "through", {}}});
    ASSERT_TRUE(result.Ok()) << result.Describe().toStdString();
    EXPECT_TRUE(QFileInfo(Path("f-link.ini")).isSymLink());
    // Read through the target's own name, so a link replaced by a regular file with the new bytes
    // would not pass.
    EXPECT_EQ(ReadBytes(File(1)), "through");
}

TEST_F(StagedSaveTest, AFileToKeepIsKeptBeforeItIsReplaced) {
    std::vector<StagedFile> files = NewBytes();
    // A reason that is not empty asks for a backup of this one file.
    files[1].keepReason = QStringLiteral("f1.ini could not be read");
    const SaveResult result = WriteStagedFiles(files);
    ASSERT_TRUE(result.Ok()) << result.Describe().toStdString();
    // The old bytes in the backup prove the order: a copy taken after the replacement would hold
    // the letter "b" sixteen times.
    EXPECT_EQ(ReadBytes(File(1) + ".bak"), "old 1");
    EXPECT_EQ(ReadBytes(File(1)), QByteArray(16, 'b'));
}

// The window names each file and why in the words of its language: no English word of the program's own
// is left in a Russian or Chinese notice.
TEST_F(StagedSaveTest, TheResultIsSaidInTheWindowsLanguage) {
    const struct {
        const char* name;
        QLocale::Language language;
        void (*fault)(const StagedSaveTest&);
        const char* said;
    } cases[] = {
        {"read-only file", QLocale::Russian,
         [](const StagedSaveTest& t) { ASSERT_EQ(::chmod(qPrintable(t.File(1)), 0444), 0); },
         "f1.ini не записан (только для чтения, так задумано); f0.ini, f2.ini оставлены как были"},
        {"FIFO in the file's place", QLocale::Chinese,
         [](const StagedSaveTest& t) {
             // An ASSERT inside this lambda leaves only the lambda, not the test. If the removal
             // fails, no FIFO is made, but the save and its comparison still run and the failure
             // is reported.
             ASSERT_TRUE(QFile::remove(t.File(2)));
             ASSERT_EQ(::mkfifo(qPrintable(t.File(2)), 0600), 0);
         },
         "f2.ini 未写入（不是普通文件（文件夹、FIFO 或设备））; f0.ini, f1.ini 保持原样"},
        {"all written", QLocale::Russian, [](const StagedSaveTest&) {}, "f0.ini, f1.ini, f2.ini записаны"},
        {"all written in English", QLocale::English, [](const StagedSaveTest&) {},
         "f0.ini, f1.ini, f2.ini written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from three regular, writable files.
        for (int i = 0; i < kFiles; ++i) {
            // The case before may have left a read-only file or a FIFO here. Removing it first
            // matters, since opening a FIFO for writing can wait for a reader that never comes.
            QFile::remove(File(i));
            WriteBytes(File(i), "old " + QByteArray::number(i));
        }
        c.fault(*this);
        // A fresh table for each case, so no words of the previous language can remain in it.
        TextTable texts;
        UiFont font;
        ASSERT_TRUE(ShippedLanguage(QStringLiteral(":/lang/"), 1.0, texts, font, QLocale(c.language)));
        EXPECT_EQ(DescribeSaveResult(WriteStagedFiles(NewBytes()), texts), QString::fromUtf8(c.said));
    }
}

} // namespace

namespace {

// The id of a process that has just ended.
qint64 DeadPid() {
    // The child leaves through _exit, so it runs none of the exit handlers and flushes none of the
    // buffers it inherited from the test program. The parent must wait for it: until then the
    // ended child still holds its process id and would count as existing.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A save that crashed between writing a temporary file and renaming it leaves ".NAME.new-PID-N": the
// next save takes away those of dead processes, and nothing else.
TEST_F(StagedSaveTest, TemporaryFilesLeftByACrashedSaveAreRemovedByTheNextSave) {
    const QString dead = QString::number(DeadPid());
    // The test's own process is certain to be running during the save.
    const QString live = QString::number(::getpid());
    WriteBytes(Path(".outside"), "a file a link leads to");
    const struct {
        const char* name;
        QString entry;
        void (*make)(const QString& path);
        bool removed;
    } cases[] = {
        {"a dead process's temporary file", ".f0.ini.new-" + dead + "-3",
         [](const QString& path) { WriteBytes(path, "half"); }, true},
        {"a new file's temporary file", ".new.psf.new-" + dead + "-0",
         [](const QString& path) { WriteBytes(path, "half"); }, true},
        {"a live process's temporary file", ".f0.ini.new-" + live + "-7",
         [](const QString& path) { WriteBytes(path, "being written"); }, false},
        {"no leading dot", "f0.ini.new-" + dead + "-1", [](const QString& path) { WriteBytes(path, "x"); },
         false},
        {"no counter", ".f0.ini.new-" + dead, [](const QString& path) { WriteBytes(path, "x"); }, false},
        {"a process id that is no number", ".f0.ini.new-x1-1",
         [](const QString& path) { WriteBytes(path, "x"); }, false},
        {"a link by that name", ".f1.ini.new-" + dead + "-2",
         [](const QString& path) {
             // The link's name fits the pattern and its process is dead, yet it must stay. Its
             // target is given as an absolute path in the same folder.
             ASSERT_TRUE(QFile::link(QFileInfo(path).absolutePath() + "/.outside", path));
         },
         false},
        {"a folder by that name", ".f2.ini.new-" + dead + "-4",
         [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }, false},
    };
    for (const auto& c : cases)
        c.make(Path(c.entry));
    // One save has to deal with all the entries at once. It writes only f0.ini to f2.ini, yet the
    // leftover of new.psf must go as well, so the clean-up covers the folder and not just the
    // names being saved.
    ASSERT_TRUE(WriteStagedFiles(NewBytes()).Ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // exists() follows a link and answers false when the target is gone, so isSymLink() is
        // asked as well to see the link itself.
        EXPECT_EQ(QFileInfo(Path(c.entry)).exists() || QFileInfo(Path(c.entry)).isSymLink(), !c.removed);
    }
    EXPECT_EQ(ReadBytes(Path(".outside")), "a file a link leads to");
}

} // namespace
