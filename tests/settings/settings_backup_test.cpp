// A settings file is never replaced without the old one kept beside it as a numbered backup, and a
// settings file that cannot be read never resets the other, readable files.
#include "file_test_util.h"
#include "settings/data_folder.h"
#include "settings/file_backup.h"
#include "settings/profile_file.h"
#include "settings/settings_log.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"

using namespace testfiles;

namespace {

// Collects the settings-file notices for one scope.
class NoticeCapture {
public:
    NoticeCapture() {
        s_notices.clear();
        m_previous = qInstallMessageHandler(&Handler);
    }
    ~NoticeCapture() { qInstallMessageHandler(m_previous); }
    const QStringList& Notices() const { return s_notices; }

private:
    static void Handler(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (context.category && qstrcmp(context.category, lcSettingsFiles().categoryName()) == 0)
            s_notices << message;
    }
    static inline QStringList s_notices;
    QtMessageHandler m_previous = nullptr;
};

struct MalformedConfig {
    const char* name;
    void (*spoil)(QStringList& lines, QByteArray& bytes); // changes the lines or the bytes written
};

const MalformedConfig kMalformedConfigs[] = {
    // Old Macintosh line ends: the whole file is one line (Windows line ends read, see app_config_test).
    {"CarriageReturnsAlone", [](QStringList& lines, QByteArray&) { lines = QStringList{lines.join(u'\r')}; }},
    {"NineteenthLine", [](QStringList& lines, QByteArray&) { lines << "Extra=1"; }},
    {"EmptyValue", [](QStringList& lines, QByteArray&) { lines[3] = "PreST="; }},
    {"LargerThanAnySettingsFile",
     [](QStringList&, QByteArray& bytes) { bytes.resize(TextFileReader::kMaxFileBytes + 2, ' '); }},
};

class MalformedConfigTest : public TempFolder, public ::testing::WithParamInterface<MalformedConfig> {
protected:
    DataFolder folder = DataFolder::Below(m_dir.path());
    SettingsModel model;
    TextTable texts;
};

TEST_P(MalformedConfigTest, ReplacesOnlyItselfAndKeepsIt) {
    ASSERT_TRUE(folder.Create());
    texts.SetText(85, "Factory");
    // The user's own profiles, all of them intact.
    QByteArray profiles[5];
    for (int i = 0; i < 5; ++i) {
        ProfileRecord p;
        SetDefaults(p, i, texts, 0x3311);
        p.SetOptionText(kOptProfileName, QStringLiteral("Mine %1").arg(i));
        profiles[i] = Utf16(ProfileFileLines(p));
        WriteBytes(folder.DefaultProfilePath(i), profiles[i]);
    }
    const AppConfig defaults = AppConfig::Defaults(folder);
    QStringList lines{"[Setting]"};
    for (int i = 0; i < AppConfig::kEntries; ++i)
        lines << defaults.Name(i) + "=" + defaults.Value(i);
    QByteArray bytes;
    GetParam().spoil(lines, bytes);
    bytes = Utf16(lines) + bytes;
    const QString config = folder.ConfigFile("config.ini");
    WriteBytes(config, bytes);

    NoticeCapture capture;
    SettingsStore store(folder, model, texts);
    EXPECT_FALSE(store.LoadAppConfig());

    // Loading changes no file, keeps every readable profile and says once which file failed and why.
    EXPECT_EQ(ReadBytes(config), bytes);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(model.profiles[size_t(i)].ProfileName(), QStringLiteral("Mine %1").arg(i));
        EXPECT_EQ(ReadBytes(folder.DefaultProfilePath(i)), profiles[i]) << "profile " << i;
    }
    EXPECT_FALSE(QFile::exists(BackupPath(config)));
    EXPECT_EQ(capture.Notices().filter("config.ini could not be read").size(), 1)
        << capture.Notices().join('\n').toStdString();
    EXPECT_EQ(model.config, defaults);

    // The save that follows writes the defaults into config.ini after keeping the old one; the profile
    // files stay as they were.
    ASSERT_TRUE(store.SaveRepairs());
    AppConfig written;
    ASSERT_TRUE(written.Read(config));
    EXPECT_EQ(written, defaults);
    EXPECT_EQ(ReadBytes(BackupPath(config)), bytes);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ReadBytes(folder.DefaultProfilePath(i)), profiles[i]) << "profile " << i;
        EXPECT_FALSE(QFile::exists(BackupPath(folder.DefaultProfilePath(i))));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedConfigTest, ::testing::ValuesIn(kMalformedConfigs),
                         [](const ::testing::TestParamInfo<MalformedConfig>& info) {
                             return info.param.name;
                         });

TEST(FileBackup, NumberedUpToTenAndNothingToKeep) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    EXPECT_TRUE(KeepBeforeReplacing(path, "missing")) << "no file: nothing to keep";
    EXPECT_FALSE(QFile::exists(BackupPath(path)));
    // Twelve backups of one file: the first ten fill .bak, .bak.1 .. .bak.9 in turn, oldest first; each
    // later one drops only the oldest and moves the rest down one number.
    for (int n = 0; n < 12; ++n) {
        WriteBytes(path, QByteArray::number(n));
        EXPECT_TRUE(KeepBeforeReplacing(path, "broken"));
        EXPECT_FALSE(QFile::exists(path));
        const int oldest = n < kMaxBackups ? 0 : n - kMaxBackups + 1;
        for (int k = 0; k < kMaxBackups; ++k) {
            const int expected = oldest + k;
            if (expected > n) {
                EXPECT_FALSE(QFile::exists(BackupPath(path, k))) << "after " << n << ", backup " << k;
            } else {
                EXPECT_EQ(ReadBytes(BackupPath(path, k)), QByteArray::number(expected))
                    << "after " << n << ", backup " << k;
            }
        }
        EXPECT_FALSE(QFile::exists(path + ".bak.10"));
    }
    EXPECT_FALSE(KeepBeforeReplacing(dir.path(), "a folder")) << "only files are moved aside";
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

// A gap the user made (a backup deleted by hand) is not filled: the new backup is the newest.
TEST(FileBackup, NewestAfterAGap) {
    QTemporaryDir dir;
    const QString path = dir.filePath("default0.psf");
    WriteBytes(BackupPath(path, 0), "old");
    WriteBytes(BackupPath(path, 3), "older edit");
    WriteBytes(path, "now");
    EXPECT_TRUE(KeepBeforeReplacing(path, "broken"));
    EXPECT_EQ(ReadBytes(BackupPath(path, 0)), "old");
    EXPECT_EQ(ReadBytes(BackupPath(path, 3)), "older edit");
    EXPECT_EQ(ReadBytes(BackupPath(path, 4)), "now");
}

} // namespace
