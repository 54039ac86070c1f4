// Where the firmware images are looked for: the user's folder, then the data folders of the system,
// then the package's and the build tree's, the first folder holding a manifest winning.
#include "firmware/firmware_folders.h"
#include "firmware/firmware_image.h"
#include "firmware/firmware_manifest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FirmwareFolders : public testing::Test {
protected:
    // Puts all the places under the temporary root, so that firmware installed on the machine
    // running the test can't affect the result.
    FirmwarePlaces Places() const {
        return {root.filePath("home/.local/share"),
                {root.filePath("usr/local/share"), root.filePath("usr/share")},
                root.filePath("opt/korvex/bin")};
    }
    // Paths are compared as strings, so they are brought to one spelling first, without doubled
    // separators or ".." parts.
    QString Folder(const char* place) const { return QDir::cleanPath(root.filePath(QLatin1String(place))); }
    // Creates an empty file: these tests choose a folder by the names of the files in it, not by
    // their content.
    void Put(const char* place, const char* file) const {
        QDir().mkpath(Folder(place));
        QFile f(QDir(Folder(place)).filePath(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir root;
};

constexpr const char* kUser = "home/.local/share/korvex/firmware";
constexpr const char* kLocal = "usr/local/share/korvex/firmware";
constexpr const char* kSystem = "usr/share/korvex/firmware";
// Both this folder and the build tree's follow from executableDir: this one is in the share folder
// next to bin, the other inside bin itself.
constexpr const char* kPackage = "opt/korvex/share/korvex/firmware";
constexpr const char* kBuildTree = "opt/korvex/bin/firmware";

TEST_F(FirmwareFolders, UserThenSystemThenPackageThenBuildTree) {
    const QStringList expected{Folder(kUser), Folder(kLocal), Folder(kSystem), Folder(kPackage),
                               Folder(kBuildTree)};
    EXPECT_EQ(FirmwareFolderCandidates(Places()), expected);
    // The package's folder is named once when it is also a data folder (a program in /usr/bin).
    FirmwarePlaces installed = Places();
    // From usr/bin the package's folder works out as the one under usr/share, which the data
    // folders already gave. Five candidates become four: the user's, the local, the system's and
    // the one inside usr/bin.
    installed.executableDir = root.filePath("usr/bin");
    const QStringList once = FirmwareFolderCandidates(installed);
    EXPECT_EQ(once.count(Folder(kSystem)), 1);
    EXPECT_EQ(once.size(), 4);
}

TEST_F(FirmwareFolders, TheFirstFolderWithAManifestWinsAndTheOthersAreNamed) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        const char* chosen;
        std::vector<const char*> others;
    };
    // The others are compared in order. An earlier folder that loses is listed too: with only an
    // image in the user's folder and a manifest in the system's, the system's is chosen and the
    // user's is named.
    const Case cases[] = {
        {"nothing anywhere: the user's folder, empty", {}, kUser, {}},
        {"the package's images",
         {{kPackage, kFirmwareManifestFile}, {kPackage, kApplicationImageFile}},
         kPackage,
         {}},
        {"the user's images before the package's",
         {{kUser, kFirmwareManifestFile}, {kPackage, kFirmwareManifestFile}},
         kUser,
         {kPackage}},
        {"an image without a manifest loses to a later manifest",
         {{kUser, kApplicationImageFile}, {kSystem, kFirmwareManifestFile}},
         kSystem,
         {kUser}},
        {"no manifest anywhere: the first application image",
         {{kLocal, kApplicationImageFile}, {kBuildTree, kApplicationImageFile}},
         kLocal,
         {kBuildTree}},
        {"the administrator's before the package's and the build tree's",
         {{kLocal, kFirmwareManifestFile},
          {kPackage, kFirmwareManifestFile},
          {kBuildTree, kFirmwareManifestFile}},
         kLocal,
         {kPackage, kBuildTree}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left from the previous case would change the choice. This removes the root itself
        // as well, so it has to be made again.
        QDir(root.path()).removeRecursively();
        QDir().mkpath(root.path());
        for (const auto& [place, file] : c.files)
            Put(place, file);
        const FirmwareFolderChoice choice = ChooseFirmwareFolder(FirmwareFolderCandidates(Places()));
        EXPECT_EQ(choice.folder, Folder(c.chosen));
        QStringList others;
        for (const char* place : c.others)
            others << Folder(place);
        EXPECT_EQ(choice.others, others);
    }
}

// The XDG base directory rules: an unset, empty or relative variable counts as unset.
TEST(FirmwarePlaces, FollowTheBaseDirectoryRules) {
    struct Case {
        const char* name;
        const char* dataHome; // nullptr: unset
        const char* dataDirs;
        QString expectedHome;
        QStringList expectedDirs;
    };
    const QString home = QDir::homePath() + QStringLiteral("/.local/share");
    const QStringList system{"/usr/local/share", "/usr/share"};
    // Relative entries are dropped one at a time: "/opt/share:relative:/usr/share" keeps its first
    // and last. In "share:also" none is left, so the defaults apply.
    const Case cases[] = {
        {"unset", nullptr, nullptr, home, system},
        {"empty", "", "", home, system},
        {"relative", "data", "share:also", home, system},
        {"set", "/srv/me", "/opt/share:relative:/usr/share", "/srv/me", {"/opt/share", "/usr/share"}},
    };
    // The environment belongs to the whole process, so the old values are kept for the end. The
    // flags tell a variable that was unset from one that was set but empty.
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
    const bool hadHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const bool hadDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // nullptr removes the variable while "" sets it to nothing: two different states that must
        // give the same defaults.
        c.dataHome ? qputenv("XDG_DATA_HOME", c.dataHome) : qunsetenv("XDG_DATA_HOME");
        c.dataDirs ? qputenv("XDG_DATA_DIRS", c.dataDirs) : qunsetenv("XDG_DATA_DIRS");
        const FirmwarePlaces places = FirmwarePlacesFromEnvironment(QStringLiteral("/usr/bin"));
        EXPECT_EQ(places.dataHome, c.expectedHome);
        EXPECT_EQ(places.dataDirs, c.expectedDirs);
        EXPECT_EQ(places.executableDir, "/usr/bin");
    }
    // The checks in the loop are EXPECTs, which don't leave the test on failure, so this restoring
    // is still reached.
    hadHome ? qputenv("XDG_DATA_HOME", oldHome) : qunsetenv("XDG_DATA_HOME");
    hadDirs ? qputenv("XDG_DATA_DIRS", oldDirs) : qunsetenv("XDG_DATA_DIRS");
}

} // namespace
