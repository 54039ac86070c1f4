// A save of one scope writes exactly that scope's files, and no other.
#include "file_test_util.h"
#include "settings/data_folder.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"

#include <QDir>
#include <QFile>

using namespace testfiles;

namespace {

struct ScopeCase {
    const char* name;
    SaveScope scope;
    bool config;                 // config.ini written
    // Indexed by profile slot, 0 to 4, the same index that ProfileSlotPath takes in the test.
    std::array<bool, 5> profile; // the profile files written
};

// The current profile is 2 in every case.
const ScopeCase kScopeCases[] = {
    {"SettingsFile", SaveScope::SettingsFile, true, {false, false, false, false, false}},
    {"AllProfiles", SaveScope::AllProfiles, false, {true, true, true, true, true}},
    {"CurrentProfile", SaveScope::CurrentProfile, false, {false, false, true, false, false}},
};

class SaveScopeTest : public TempFolder, public ::testing::WithParamInterface<ScopeCase> {
protected:
    DataFolder folder = DataFolder::Below(m_dir.path());
    SettingsModel model;
    TextTable texts;
};

TEST_P(SaveScopeTest, WritesItsFilesAndNoOther) {
    ASSERT_TRUE(folder.Create());
    SettingsStore store(folder, model, texts);
    // False is the expected answer on a new folder, and the save below must still work after it.
    EXPECT_FALSE(store.LoadAppConfig()) << "a new data folder has no settings file";
    // Set after the load, so that whatever index the load leaves behind cannot decide the case. It
    // matches the third flag in the CurrentProfile row.
    model.currentProfile = 2;

    ASSERT_TRUE(store.Save(GetParam().scope));
    // Existence is compared with the flag instead of just being required, so a file written
    // outside the scope fails the test just as a missing one does.
    EXPECT_EQ(QFile::exists(store.ConfigPath()), GetParam().config);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(QFile::exists(model.config.ProfileSlotPath(i)), GetParam().profile[size_t(i)])
            << "profile " << i;
}

INSTANTIATE_TEST_SUITE_P(Scopes, SaveScopeTest, ::testing::ValuesIn(kScopeCases),
                         [](const ::testing::TestParamInfo<ScopeCase>& info) { return info.param.name; });

TEST(SaveScopeFailure, AFolderThatCannotBeWrittenIsNoSave) {
    // The config folder is a file: nothing can be written below it.
    QTemporaryDir dir;
    const DataFolder folder = DataFolder::Below(dir.path());
    // Only the root is made here, which leaves the name "config" free for the plain file written
    // next.
    ASSERT_TRUE(QDir().mkpath(folder.Root()));
    WriteBytes(folder.Root() + QStringLiteral("/config"), "not a folder");
    SettingsModel model;
    TextTable texts;
    SettingsStore store(folder, model, texts);
    EXPECT_FALSE(store.LoadAppConfig());
    // One store tries the three scopes in turn, so an earlier failure must not let a later save
    // report success.
    for (const SaveScope scope : {SaveScope::SettingsFile, SaveScope::AllProfiles, SaveScope::CurrentProfile})
        EXPECT_FALSE(store.Save(scope)) << int(scope);
}

} // namespace
