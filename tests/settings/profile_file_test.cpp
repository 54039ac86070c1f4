#include "settings/profile_file.h"

#include "file_test_util.h"
#include "settings/file_backup.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "tests/support/case_name.h"

#include <random>

using namespace testfiles;

namespace {

// A profile with a different value in every field the file carries.
ProfileRecord VariedProfile(unsigned seed) {
    std::mt19937 rng(seed);
    auto byte = [&] { return static_cast<uint8_t>(rng()); };
    ProfileRecord p;
    for (int i = 0; i < kOptionCount; ++i)
        p.m_options[size_t(i)] = {QStringLiteral("Key%1_%2").arg(i).arg(rng() % 100),
                                  QStringLiteral("v=%1 é").arg(rng())};
    p.dpiOffOnFlag = byte();
    for (int d = 0; d < ProfileRecord::kDpiLevels; ++d) {
        p.xySettingX[size_t(d)] = static_cast<uint16_t>(rng());
        p.xySettingY[size_t(d)] = static_cast<uint16_t>(rng());
        p.dpiLevelIndication[size_t(d)] = RgbColor(byte(), byte(), byte());
    }
    p.currentDPILevel = byte();
    p.angleSnapValue = byte();
    p.liftDetectionValue = byte();
    p.m_pollingRate = {"2000HZ", {byte(), byte(), byte()}};
    LightingSetting& l = p.m_lighting;
    l.lighting1Name = "Wave";
    l.lighting1ModeValue = {byte(), byte(), byte()};
    l.lighting1OffOn = byte();
    for (int e = 0; e < LightingSetting::kEffects; ++e) {
        l.lighting1Speed[size_t(e)] = byte();
        l.lighting1Brightness[size_t(e)] = byte();
        l.lighting1Direction[size_t(e)] = byte();
        for (int s = 0; s < LightingSetting::kColorSlots; ++s) {
            l.lighting1ColorSelected[size_t(e)][size_t(s)] = byte();
            l.lighting1FixedColor[size_t(e)][size_t(s)] = RgbColor(byte(), byte(), byte());
        }
    }
    l.lighting2Name = "Zone2";
    l.lighting2ModeValue = {byte(), byte(), byte()};
    l.lighting2OffOn = byte();
    l.lighting2Speed = byte();
    l.lighting2Brightness = byte();
    l.lighting2FixedColor = RgbColor(byte(), byte(), byte());
    for (int u = 0; u < ProfileRecord::kButtons; ++u) {
        ButtonAssignment& b = p.m_buttons[size_t(u)];
        b.name = QStringLiteral("Button %1").arg(u);
        b.url = u == 2 ? QStringLiteral("/usr/bin/x=y") : QString();
        b.functionCode = {byte(), byte(), byte()};
        b.macroKeyIndex = static_cast<int32_t>(rng() % 100000);
        b.macro.name = QStringLiteral("Macro %1").arg(u);
        b.macro.actionCount = rng() % 251;
        for (MacroAction& a : b.macro.actions)
            a = MacroAction::FromValue(rng());
    }
    return p;
}

class ProfileFileTest : public TempFolder {
protected:
    // The lines of a file written from a varied profile.
    QStringList Lines() const { return ProfileFileLines(VariedProfile(7)); }

    bool ReadLines(const QStringList& lines, ProfileRecord& into) {
        TextFileReader reader(Utf16(lines));
        return ReadProfileFile(reader, into);
    }
};

TEST_F(ProfileFileTest, RoundTripKeepsEveryField) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const ProfileRecord original = VariedProfile(seed);
        const QString path = Path("p.psf");
        ASSERT_TRUE(WriteProfileFile(original, path));
        ProfileRecord back;
        back.m_buttons[0].macro.loopCount = 9; // not in the file: must stay
        ASSERT_TRUE(ReadProfileFile(path, back));
        EXPECT_EQ(ProfileFileLines(back), ProfileFileLines(original));
        // Spot checks that do not rely on the writer.
        EXPECT_EQ(back.m_options[4].key, original.m_options[4].key);
        EXPECT_EQ(back.xySettingY[7], original.xySettingY[7]);
        EXPECT_EQ(back.m_lighting.lighting1FixedColor[9][9], original.m_lighting.lighting1FixedColor[9][9]);
        EXPECT_EQ(back.m_lighting.lighting1ColorSelected[4][5],
                  original.m_lighting.lighting1ColorSelected[4][5]);
        EXPECT_EQ(back.m_buttons[5].macro.actions, original.m_buttons[5].macro.actions);
        EXPECT_EQ(back.m_buttons[3].macro.actionCount, original.m_buttons[3].macro.actionCount);
        EXPECT_EQ(back.m_buttons[2].url, original.m_buttons[2].url);
        EXPECT_EQ(back.m_buttons[0].macro.loopCount, 9);
    }
}

TEST_F(ProfileFileTest, LayoutHasFixedLinesAndWidths) {
    ProfileRecord p;
    SetDefaults(p, 0, TextTable(), 0x3311);
    const QStringList lines = ProfileFileLines(p);
    ASSERT_EQ(lines.size(), 110);
    EXPECT_EQ(lines[0], "[Setting]");
    EXPECT_EQ(lines[5], "DoubleClickSpeed=6");
    EXPECT_EQ(lines[24], "DPIOffOnFlagValue=3F");
    EXPECT_EQ(lines[25], "\tXYSetting1ValueX=0007");
    EXPECT_EQ(lines[42], "\tDPILevelIndication0Valuer=FF0000");
    EXPECT_EQ(lines[53], "\tPollingRateValue=030000");
    EXPECT_EQ(lines[57], "\tLighting1Speed=01|01|01|01|01|01|01|01|01|01");
    EXPECT_EQ(lines[59].section(u'=', 1).size(), 300);
    EXPECT_EQ(lines[60].section(u'=', 1).size(), 700);
    EXPECT_TRUE(lines[60].section(u'=', 1).startsWith("000000|"));
    EXPECT_EQ(lines[68], "Key0Name=");
    EXPECT_EQ(lines[70], "\tKey0Value=100100");
    EXPECT_EQ(lines[71], "\tMacroKeyIndex=0");
    EXPECT_EQ(lines[74], "\t\tAllAction=" + QString(2000, u'0'));
}

TEST_F(ProfileFileTest, ValuesGoByPositionNotByKey) {
    QStringList lines = Lines();
    lines[50] = "\tAngleSnapValue=01";
    lines[51] = "\tLiftDetectionValue=00";
    lines.swapItemsAt(50, 51);
    lines[5] = "SomethingElse=42";
    ProfileRecord p;
    ASSERT_TRUE(ReadLines(lines, p));
    EXPECT_EQ(p.angleSnapValue, 0);
    EXPECT_EQ(p.liftDetectionValue, 1);
    EXPECT_EQ(p.m_options[4].key, "SomethingElse");
    EXPECT_EQ(p.m_options[4].value, "42");
}

TEST_F(ProfileFileTest, LenientHexAndShortLists) {
    QStringList lines = Lines();
    lines[24] = "DPIOffOnFlagValue=zz";     // no digits
    lines[41] = "\tCurrentDPILevelValue=5"; // one digit
    lines[57] = "\tLighting1Speed=0A|1";    // list ends early
    lines[25] = "\tXYSetting1ValueX=12G4";  // digits up to the first other character
    ProfileRecord p;
    ASSERT_TRUE(ReadLines(lines, p));
    EXPECT_EQ(p.dpiOffOnFlag, 0);
    EXPECT_EQ(p.currentDPILevel, 5);
    EXPECT_EQ(p.m_lighting.lighting1Speed[0], 0x0A);
    EXPECT_EQ(p.m_lighting.lighting1Speed[1], 1);
    EXPECT_EQ(p.m_lighting.lighting1Speed[2], 0);
    EXPECT_EQ(p.xySettingX[0], 0x12);
}

TEST_F(ProfileFileTest, MacroCountAndActionsAreIndependent) {
    QStringList lines = Lines();
    QString all;
    for (int s = 0; s < 250; ++s)
        all += QStringLiteral("%1").arg(s % 200 + 8, 2, 16, QChar(u'0')).toUpper() + "000000";
    lines[73] = "\t\tMacroActionNum=3";
    lines[74] = "\t\tAllAction=" + all;
    lines[80] = "\t\tMacroActionNum=999"; // more than the slots: limited
    ProfileRecord p;
    ASSERT_TRUE(ReadLines(lines, p));
    EXPECT_EQ(p.m_buttons[0].macro.actionCount, 3u);
    EXPECT_EQ(p.m_buttons[0].macro.actions[249].b[0], 249 % 200 + 8);
    EXPECT_EQ(p.m_buttons[1].macro.actionCount, 250u);
}

TEST_F(ProfileFileTest, LinesAfterTheLastButtonAreNotRead) {
    QStringList lines = Lines();
    lines << "garbage without equals"
          << "";
    ProfileRecord p;
    EXPECT_TRUE(ReadLines(lines, p));
}

// An older version wrote user-named texts without refusing line breaks, so such a text runs on over
// further lines. The file is read with the text whole and every other line in its place.
struct SplitText {
    const char* name;
    void (*set)(ProfileRecord&);
};

const SplitText kSplitTexts[] = {
    {"ProfileName", [](ProfileRecord& p) { p.SetOptionText(kOptProfileName, "My\nprofile"); }},
    {"LabelWithEqualsAfterTheBreak", [](ProfileRecord& p) { p.m_buttons[0].name = "Left\nx=1"; }},
    {"LaunchPathSplitTwice", [](ProfileRecord& p) { p.m_buttons[2].url = "/opt/a\nb\nc=d"; }},
    {"LastMacroNameLooksLikeALine",
     [](ProfileRecord& p) { p.m_buttons[5].macro.name = "burst\n\tMacroKeyIndex=3"; }},
    {"SeveralTexts",
     [](ProfileRecord& p) {
         p.SetOptionText(kOptProfileName, "a\nb");
         p.m_buttons[1].url = "/tmp/x\ny";
         p.m_buttons[5].name = "six\nsix";
     }},
};

class ProfileFileSplitTextTest : public ProfileFileTest, public ::testing::WithParamInterface<SplitText> {};

TEST_P(ProfileFileSplitTextTest, IsReadWholeWithEveryOtherLine) {
    ProfileRecord original = VariedProfile(11);
    original.m_options = DefaultOptions();
    GetParam().set(original);
    ProfileRecord back;
    ASSERT_TRUE(ReadLines(ProfileFileLines(original), back));
    EXPECT_EQ(ProfileFileLines(back), ProfileFileLines(original));
}

INSTANTIATE_TEST_SUITE_P(Texts, ProfileFileSplitTextTest, ::testing::ValuesIn(kSplitTexts),
                         [](const ::testing::TestParamInfo<SplitText>& info) { return info.param.name; });

struct BrokenLine {
    const char* name;
    int line; // 0-based
    const char* text;
};

class ProfileFileBrokenLineTest : public ProfileFileTest, public ::testing::WithParamInterface<BrokenLine> {};

TEST_P(ProfileFileBrokenLineTest, MakesTheWholeReadFail) {
    QStringList lines = Lines();
    lines[GetParam().line] = QString::fromUtf8(GetParam().text);
    ProfileRecord p;
    EXPECT_FALSE(ReadLines(lines, p)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Lines, ProfileFileBrokenLineTest,
                         ::testing::Values(BrokenLine{"header with carriage return", 0, "[Setting]\r"},
                                           BrokenLine{"header case", 0, "[setting]"},
                                           BrokenLine{"option without equals", 3, "GameFile2"},
                                           BrokenLine{"option starting with equals", 3, "=x"},
                                           BrokenLine{"dpi line starting with equals", 30, "=0007"},
                                           BrokenLine{"empty line", 60, ""},
                                           BrokenLine{"button name starting with equals", 68, "=Left"},
                                           BrokenLine{"empty macro index", 71, "\tMacroKeyIndex="},
                                           BrokenLine{"empty action count", 73, "\t\tMacroActionNum="},
                                           BrokenLine{"8 hex digits", 74, "\t\tAllAction=00000000"},
                                           BrokenLine{"1 hex digit on the last line", 109,
                                                      "\t\tAllAction=0"}),
                         CaseName());

TEST_F(ProfileFileTest, LengthOfAllActionMustBeExact) {
    QStringList lines = Lines();
    lines[74] = "\t\tAllAction=" + QString(1992, u'1');
    ProfileRecord p;
    EXPECT_FALSE(ReadLines(lines, p));
    lines[74] = "\t\tAllAction=" + QString(2000, u'1');
    EXPECT_TRUE(ReadLines(lines, p));
}

TEST_F(ProfileFileTest, SpecialLinesAllowEqualsAtTheStart) {
    QStringList lines = Lines();
    lines[71] = "=12";
    lines[72] = "=";
    ProfileRecord p;
    ASSERT_TRUE(ReadLines(lines, p));
    EXPECT_EQ(p.m_buttons[0].macroKeyIndex, 12);
    EXPECT_EQ(p.m_buttons[0].macro.name, "");
}

TEST_F(ProfileFileTest, EveryEarlyEndFails) {
    const QStringList lines = Lines();
    for (int n = 0; n < lines.size(); ++n) {
        ProfileRecord p;
        EXPECT_FALSE(ReadLines(lines.mid(0, n), p)) << n << " lines";
    }
}

// The store's failure path: factory values, saved to the slot path (not to the file that was read) by
// the next save, never by the load.
class ProfileStoreTest : public TempFolder {
protected:
    void SetUp() override {
        folder.Create();
        model.config = AppConfig::Defaults(folder);
        model.sensorId = 0x3311;
        texts.SetText(86, "Second");
    }

    DataFolder folder = DataFolder::Below(m_dir.path());
    SettingsModel model;
    TextTable texts;
};

TEST_F(ProfileStoreTest, FailedLoadResetsAndRewritesTheSlotFile) {
    SettingsStore store(folder, model, texts);
    const QString bad = Path("bad.psf");
    QStringList lines = ProfileFileLines(VariedProfile(3));
    lines[0] = "[Setting]\r";
    WriteBytes(bad, Utf16(lines));
    model.profiles[1] = VariedProfile(4);

    EXPECT_FALSE(store.LoadProfileFile(1, bad));
    EXPECT_EQ(model.profiles[1].ProfileName(), "Second");
    EXPECT_EQ(model.profiles[1].xySettingX[0], 7) << "factory DPI steps of sensor 3311";
    EXPECT_EQ(ReadBytes(bad), Utf16(lines)) << "the file read is left alone";
    EXPECT_FALSE(QFile::exists(folder.DefaultProfilePath(1))) << "loading writes nothing";
    EXPECT_TRUE(store.SaveRepairs());
    ProfileRecord slot;
    ASSERT_TRUE(ReadProfileFile(folder.DefaultProfilePath(1), slot));
    EXPECT_EQ(ProfileFileLines(slot), ProfileFileLines(model.profiles[1]));
}

// The slot file replaced by factory values is kept as a numbered backup first.
TEST_F(ProfileStoreTest, FailedLoadKeepsTheOldSlotFileWhenSaved) {
    SettingsStore store(folder, model, texts);
    const QString slot = folder.DefaultProfilePath(1);
    const QString bad = Path("bad.psf");
    WriteBytes(bad, "not a profile");
    int number = 0;
    for (unsigned seed : {21u, 22u}) {
        const QByteArray mine = Utf16(ProfileFileLines(VariedProfile(seed)));
        WriteBytes(slot, mine);
        EXPECT_FALSE(store.LoadProfileFile(1, bad));
        EXPECT_EQ(ReadBytes(slot), mine) << "loading writes nothing";
        EXPECT_TRUE(store.SaveAllProfiles());
        EXPECT_EQ(ReadBytes(BackupPath(slot, number++)), mine) << "seed " << seed;
        ProfileRecord rewritten;
        ASSERT_TRUE(ReadProfileFile(slot, rewritten));
        EXPECT_EQ(rewritten.ProfileName(), "Second");
    }
}

TEST_F(ProfileStoreTest, MissingSlotFileIsCreatedWithDefaults) {
    SettingsStore store(folder, model, texts);
    EXPECT_FALSE(store.LoadProfileFile(1, model.config.ProfileSlotPath(1)));
    EXPECT_TRUE(store.SaveRepairs());
    EXPECT_FALSE(QFile::exists(BackupPath(folder.DefaultProfilePath(1)))) << "nothing to keep";
    ProfileRecord slot;
    ASSERT_TRUE(ReadProfileFile(folder.DefaultProfilePath(1), slot));
    EXPECT_EQ(slot.ProfileName(), "Second");
}

TEST_F(ProfileStoreTest, ImportAndExportOfAProfile) {
    SettingsStore store(folder, model, texts);
    model.profiles[2] = VariedProfile(5);
    const QString exported = Path("mine.psf");
    ASSERT_TRUE(store.ExportProfile(2, exported));
    model.currentProfile = 4;
    ASSERT_TRUE(store.ImportProfile(4, exported));
    EXPECT_EQ(ProfileFileLines(model.profiles[4]), ProfileFileLines(model.profiles[2]));
    // The import saves the settings file and every slot.
    ProfileRecord slot;
    ASSERT_TRUE(ReadProfileFile(folder.DefaultProfilePath(4), slot));
    EXPECT_EQ(ProfileFileLines(slot), ProfileFileLines(model.profiles[2]));
    AppConfig saved;
    ASSERT_TRUE(saved.Read(store.ConfigPath()));
    EXPECT_EQ(saved.CurrentProfile(), 4);
    EXPECT_FALSE(store.ExportProfile(5, exported));
}

} // namespace
