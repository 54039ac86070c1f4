// A settings file is never replaced by factory values without the old one kept beside it as .bak.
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
    {"CarriageReturnsOfAReSave",
     [](QStringList& lines, QByteArray&) {
         for (QString& line : lines)
             line += u'\r';
     }},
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

TEST_P(MalformedConfigTest, KeepsEveryFileItReplaces) {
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

    // What the factory start does stays: defaults in config.ini and in every profile.
    EXPECT_EQ(model.profiles[0].ProfileName(), "Factory");
    AppConfig written;
    ASSERT_TRUE(written.Read(config));
    EXPECT_EQ(written, defaults);
    // But every replaced file is kept, byte for byte, and the log names each one.
    EXPECT_EQ(ReadBytes(BackupPath(config)), bytes);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ReadBytes(BackupPath(folder.DefaultProfilePath(i))), profiles[i]) << "profile " << i;
    EXPECT_EQ(capture.Notices().filter(".bak").size(), 6) << capture.Notices().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedConfigTest, ::testing::ValuesIn(kMalformedConfigs),
                         [](const ::testing::TestParamInfo<MalformedConfig>& info) {
                             return info.param.name;
                         });

TEST(FileBackup, OneGenerationAndNothingToKeep) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    EXPECT_TRUE(KeepBeforeReplacing(path, "missing")) << "no file: nothing to keep";
    EXPECT_FALSE(QFile::exists(BackupPath(path)));
    for (const QByteArray& contents : {QByteArray("first"), QByteArray("second")}) {
        WriteBytes(path, contents);
        EXPECT_TRUE(KeepBeforeReplacing(path, "broken"));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(ReadBytes(BackupPath(path)), contents);
    }
    EXPECT_FALSE(KeepBeforeReplacing(dir.path(), "a folder")) << "only files are moved aside";
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

} // namespace
