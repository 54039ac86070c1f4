/*
 * Checks how a profile record is turned into a file of text lines and read back, and how the
 * settings store deals with a profile file that does not read. Most tests take the lines of a
 * pseudo-random but repeatable record, spoil some by index, read them from memory and compare the
 * resulting record with the expected one. Records are compared through the lines they would be
 * written as, or through a hash of those bytes, so the seeds, the layout and the pinned hashes
 * depend on each other. The last group runs the store on a temporary folder: a failed load changes
 * the model in memory, and a separate save then writes the slot file.
 */
#include "settings/profile_file.h"

#include "file_test_util.h"
#include "settings/file_backup.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "tests/support/case_name.h"

#include <QCryptographicHash>
#include <QDir>

#include <random>

using namespace testfiles;

namespace {

// A profile with a different value in every field the file carries.
ProfileRecord VariedProfile(unsigned seed) {
    // The generator is seeded and its output sequence is fixed by the C++ standard, so one seed
    // gives the same draws on each run. Adding, removing or moving a draw shifts the values after
    // it and changes the hashes pinned further down for seeds 3, 7, 8 and 11.
    std::mt19937 rng(seed);
    auto byte = [&] { return static_cast<uint8_t>(rng()); };
    ProfileRecord p;
    // The value holds an equals sign and a letter outside ASCII, so a round trip works only if the
    // reader splits at the first equals sign and the encoding keeps the letter.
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
    // Name and value bytes are independent here: the bytes are random and need not match the rate
    // in the name.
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
        // One button gets a launch path, itself with an equals sign in it; the others keep an
        // empty one, so both forms pass through the file.
        b.url = u == 2 ? QStringLiteral("/usr/bin/x=y") : QString();
        b.functionCode = {byte(), byte(), byte()};
        // The remainder keeps the index between 0 and 99999; a negative one is tried separately in
        // the pinned cases.
        b.macroKeyIndex = static_cast<int32_t>(rng() % 100000);
        b.macro.name = QStringLiteral("Macro %1").arg(u);
        // Gives 0 to 250, the range the reader accepts without limiting. All action slots are
        // filled below whatever the count is, because the file carries each slot.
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

    // Reads from bytes in memory, so no file is needed. The record is passed in by the caller
    // because a read leaves alone what the file does not carry, and a failed read may have changed
    // part of it.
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
        // Comparing the written lines leaves out members the file does not carry, such as the loop
        // count set above, which would differ.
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
    // Options are plain text, while the device values below are hexadecimal with a fixed width:
    // two digits for a byte, four for a DPI step, six for a colour or a group of three bytes.
    EXPECT_EQ(lines[24], "DPIOffOnFlagValue=3F");
    EXPECT_EQ(lines[25], "\tXYSetting1ValueX=0007");
    EXPECT_EQ(lines[42], "\tDPILevelIndication0Valuer=FF0000");
    EXPECT_EQ(lines[53], "\tPollingRateValue=030000");
    EXPECT_EQ(lines[57], "\tLighting1Speed=01|01|01|01|01|01|01|01|01|01");
    // Ten effects with ten colour slots make 100 entries. Two digits and a separator each give 300
    // characters, and six digits and a separator give the 700 below, so a separator also follows
    // the last entry, unlike in the speed list.
    EXPECT_EQ(lines[59].section(u'=', 1).size(), 300);
    EXPECT_EQ(lines[60].section(u'=', 1).size(), 700);
    EXPECT_TRUE(lines[60].section(u'=', 1).startsWith("000000|"));
    EXPECT_EQ(lines[68], "Key0Name=");
    EXPECT_EQ(lines[70], "\tKey0Value=100100");
    EXPECT_EQ(lines[71], "\tMacroKeyIndex=0");
    // 250 action slots of four bytes, two digits a byte: 250 * 8 = 2000 digits, written in full
    // even for an empty macro.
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

// The count line says how many actions are used, and the actions line fills the slots regardless
// of it. Changing the reader to stop at the count would lose the slots behind it.
TEST_F(ProfileFileTest, MacroCountAndActionsAreIndependent) {
    QStringList lines = Lines();
    QString all;
    // Each action is one varying byte and three zero bytes. The byte runs from 8 to 207 and starts
    // again at s = 200, so it fits two digits and is not zero; the last one, s = 249, is 49 + 8 =
    // 57, or "39".
    for (int s = 0; s < 250; ++s)
        all += QStringLiteral("%1").arg(s % 200 + 8, 2, 16, QChar(u'0')).toUpper() + "000000";
    lines[73] = "\t\tMacroActionNum=3";
    lines[74] = "\t\tAllAction=" + all;
    lines[80] = "\t\tMacroActionNum=999"; // more than the slots: limited
    ProfileRecord p;
    ASSERT_TRUE(ReadLines(lines, p));
    EXPECT_EQ(p.m_buttons[0].macro.actionCount, 3u);
    // The last slot is filled although the count on the line before it is 3.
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
    // Returned unchanged as the GoogleTest name of the case, so it may hold only letters, digits
    // and underscores and must be unique in the table. The tables that use CaseName() have names
    // with spaces.
    const char* name;
    void (*set)(ProfileRecord&);
};

// The further lines are chosen to be hard to tell from real ones: "x=1" and "c=d" have the
// key=value form, and "\tMacroKeyIndex=3" is exactly what a line of the layout looks like. The
// last case breaks three texts at once, so the shifts add up.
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
    // The reader finds the end of a broken profile name by the default keys that follow it. With
    // the varied keys of the test record the profile name would also take the extra lines that
    // belong to a button text.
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

// One line is replaced and the number of lines stays at 110, so the failure comes from that line's
// content and not from a file that ends early.
TEST_P(ProfileFileBrokenLineTest, MakesTheWholeReadFail) {
    QStringList lines = Lines();
    lines[GetParam().line] = QString::fromUtf8(GetParam().text);
    ProfileRecord p;
    EXPECT_FALSE(ReadLines(lines, p)) << GetParam().name;
}

// A file that does not read says why: which line, and what it found there.
TEST_F(ProfileFileTest, AFailedReadNamesTheLineAndWhy) {
    // Each case edits the lines in place; the second member is a part of the expected message, not
    // all of it, so the wording around it may change.
    const struct {
        void (*spoil)(QStringList& lines);
        const char* why;
    } cases[] = {
        {[](QStringList& l) { l[0] = "[Profile]"; },
         "its first line is \"[Profile]\", not [Setting] (UTF-16 text)"},
        {[](QStringList& l) { l[3] = "GameFile2"; },
         "line 4, where a GameFile1 line is due, is not key=value"},
        {[](QStringList& l) { l = l.mid(0, 40); }, "it ends after line 40, where a"},
        {[](QStringList& l) { l[71] = "\tMacroKeyIndex="; }, "line 72 (MacroKeyIndex) has no usable value"},
        {[](QStringList& l) { l.clear(); }, "it is empty"},
    };
    for (const auto& c : cases) {
        QStringList lines = Lines();
        c.spoil(lines);
        // An emptied list is handed over as no bytes at all, so that the case stands for a file of
        // length zero.
        TextFileReader reader(lines.isEmpty() ? QByteArray() : Utf16(lines));
        ProfileRecord p;
        QString why;
        EXPECT_FALSE(ReadProfileFile(reader, p, &why));
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString() << "\nwanted: " << c.why;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ProfileFileBrokenLineTest,
                         ::testing::Values(BrokenLine{"header with a trailing space", 0, "[Setting] "},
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

// 1992 digits are 249 whole actions, so a length that is merely a multiple of eight is not enough;
// only 2000 is accepted.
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
    // Runs from 0 to 109 kept lines. The full 110 are left out because that file reads.
    for (int n = 0; n < lines.size(); ++n) {
        ProfileRecord p;
        EXPECT_FALSE(ReadLines(lines.mid(0, n), p)) << n << " lines";
    }
}

// Today's exact bytes and read results, pinned by their SHA-256 so that a change of the layout code
// that the round trips above cannot see (the writer and the reader changed alike) still fails.
std::string Sha256Of(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

struct WrittenProfileCase {
    const char* name;
    // A function and not a finished record, so the record is built inside the running test and not
    // while the table is initialised.
    ProfileRecord (*make)();
    const char* sha256; // of the file's bytes
};

// A new hash is right only when the file format is meant to change. The hash for seed 7 appears
// again as the "unchanged" case of the damaged files, which ties the written bytes to the result
// of a read.
const WrittenProfileCase kWrittenProfileCases[] = {
    {"factory defaults",
     [] {
         ProfileRecord p;
         SetDefaults(p, 2, TextTable(), 0x3311);
         return p;
     },
     "f1ec0b20008bfe309064fbbc07cb397d1ce163679155522c61a63d9132796f83"},
    {"empty record", [] { return ProfileRecord(); },
     "3ad044feaee53179ad40ecd09818ec6e35a89664a0647b720c4b96748cd2f669"},
    {"varied values", [] { return VariedProfile(7); },
     "afb365a52aed20e533d19f62682f5431ddcf94b9fd286371c3e97a5f6ececdce"},
    {"texts with line breaks",
     [] {
         ProfileRecord p = VariedProfile(11);
         p.SetOptionText(kOptProfileName, "a\nb");
         p.m_buttons[1].url = "/tmp/x\ny";
         p.m_buttons[5].macro.name = "six\nsix";
         return p;
     },
     "c36925849e2975c234fc03008621806d9bf356bc96144a127720b3e5f661df64"},
    {"out of range counts",
     [] {
         // Both values lie outside what VariedProfile() draws, so this pins how the writer puts a
         // negative index and a count above the 250 slots into the file.
         ProfileRecord p = VariedProfile(3);
         p.m_buttons[0].macroKeyIndex = -1;
         p.m_buttons[4].macro.actionCount = 999;
         return p;
     },
     "3039773be03d85555a050bf0cdac6869fdca76d644a1600bab316e2ae179b5af"},
};

class ProfileFileBytesTest : public ProfileFileTest,
                             public ::testing::WithParamInterface<WrittenProfileCase> {};

TEST_P(ProfileFileBytesTest, WritesTheSameBytesAsBefore) {
    const QString path = Path("golden.psf");
    ASSERT_TRUE(WriteProfileFile(GetParam().make(), path));
    // The hash is taken from the bytes on disk, so a change of encoding or line ends fails here
    // even when the texts stay the same.
    EXPECT_EQ(Sha256Of(ReadBytes(path)), GetParam().sha256);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileFileBytesTest, ::testing::ValuesIn(kWrittenProfileCases),
                         CaseName());

// A damaged file's options with the keys a reader looks for after the profile name.
void UseDefaultOptionKeys(QStringList& lines) {
    // Replaces the key and keeps everything after the first equals sign, so a value such as "v=12
    // é" stays whole. Lines are addressed by position, so call this before inserting any line
    // among the options.
    for (int i = 0; i < kOptionCount; ++i)
        lines[1 + i] = DefaultOptions()[size_t(i)].key + u'=' + lines[1 + i].section(u'=', 1);
}

// A damaged or hand-edited file read over a varied profile: whether the read succeeds and what the
// record holds afterwards (fields read before a failure are changed, the rest kept).
struct DamagedProfileCase {
    const char* name;
    void (*damage)(QStringList& lines);
    bool ok;
    // Also pinned for reads that fail, so a change in how far the reader gets before giving up, or
    // in what it has stored by then, is noticed.
    const char* sha256; // of the record's file bytes after the read
};

// Button lines are found as 68 + 7 * button + offset: 95 is the actions line of button 3 (68 + 21
// + 6) and 85 the macro index of button 2 (68 + 14 + 3).
const DamagedProfileCase kDamagedProfileCases[] = {
    {"unchanged", [](QStringList&) {}, true,
     "afb365a52aed20e533d19f62682f5431ddcf94b9fd286371c3e97a5f6ececdce"},
    {"header only", [](QStringList& l) { l = l.mid(0, 1); }, false,
     "352df7a95799fb643474f41eb9d3e052d574abbd212ebec3c0c6cf256539c07f"},
    {"cut after 80 lines", [](QStringList& l) { l = l.mid(0, 80); }, false,
     "89d3a709c076d2e033d9010ce15585834a65e4012cdc715dc6a1faa151d736bd"},
    {"dpi line starting with equals", [](QStringList& l) { l[30] = "=0007"; }, false,
     "31b109c6dcfd753a8891dfb1a05f638d3e658edc667cab6a6debbe01dd4f9c1e"},
    {"empty lighting line", [](QStringList& l) { l[60] = ""; }, false,
     "9f795e49754680067b87b81ac703466b9669c72b19fd700abcf04bdc060616d9"},
    {"short actions of button 3", [](QStringList& l) { l[95] = "\t\tAllAction=0"; }, false,
     "fca9322ebec6a63e579dcf55c8b73bf87fd2c11a51918b9333c55482d168b9c5"},
    {"empty macro index of button 2", [](QStringList& l) { l[85] = "\tMacroKeyIndex="; }, false,
     "0c67628d25763beb76d89d000e9fa9dd57ca1619306d903c6d676fbdae4fd539"},
    {"lenient values",
     [](QStringList& l) {
         // The edits below are values the reader accepts although they are incomplete or out of
         // form. What each becomes is pinned together in one hash, so a mismatch does not tell
         // which line caused it.
         l[5] = "SomethingElse=42";
         l[24] = "DPIOffOnFlagValue=";
         l[25] = "\tXYSetting1ValueX=12G4";
         l[41] = "\tCurrentDPILevelValue=5";
         l[42] = "\tDPILevelIndication0Valuer=AB";
         l[53] = "\tPollingRateValue=-1";
         l[57] = "\tLighting1Speed=0A|1";
         l[59] = "\tLighting1ColorSelected=01|02";
         l[60] = "\tLighting1FixedColor=123456|ABC";
         l[71] = "=12";
         l[72] = "=";
         l[73] = "\t\tMacroActionNum=999";
         // The macro index of button 1 (68 + 7 + 3), with a leading space, a minus sign and a
         // trailing letter.
         l[78] = "\tMacroKeyIndex= -7x";
     },
     true, "1a476755ff426e1c79cf2d13743d0a32dd33df95cf15981e671e83a2455c21e8"},
    {"profile name runs over further lines", [](QStringList& l) { l.insert(2, "second line"); }, true,
     "66ece53664ae0b3d64b29b7a836243525a719c607ad4f12a2af6a93453128e83"},
    // With keys other than the default ones after it, the profile name takes every extra line.
    {"profile name takes extra lines further down",
     [](QStringList& l) {
         l.insert(69, "x=1");
         l.insert(109, "\tMacroKeyIndex=3");
     },
     false, "6a76bc8734f9900a36631406eca263d39b20880afddb757f9d36b84b2080e6ac"},
    {"button texts run over further lines",
     [](QStringList& l) {
         // The two insertions are the same as in the case before. With the default keys in place
         // the profile name ends where it should, the extra lines go to the button texts and the
         // read succeeds.
         UseDefaultOptionKeys(l);
         l.insert(69, "x=1");
         l.insert(109, "\tMacroKeyIndex=3");
     },
     true, "9e87628d112b73c4d9d07494c34e9aae7a0e84b08e19e3c89802b71447ee8413"},
    {"lines after the last button",
     [](QStringList& l) {
         UseDefaultOptionKeys(l);
         l.insert(69, "name, second line");
         // The file now has four lines more than the layout, but just one of them belongs to a
         // text; the other three come after the last button. One of these has the form of a
         // complete actions line.
         l << "garbage without equals"
           << "\t\tAllAction=" + QString(2000, u'1') << "";
     },
     true, "0aee5147bc43b51288673849198b5b658981002237e7cf824468837d4b3a1f76"},
};

class ProfileFileDamageTest : public ProfileFileTest,
                              public ::testing::WithParamInterface<DamagedProfileCase> {};

TEST_P(ProfileFileDamageTest, ReadsAsBefore) {
    QStringList lines = Lines();
    GetParam().damage(lines);
    // The record read into comes from another seed than the file, so a field the reader did not
    // reach keeps its seed 8 value and shows in the hash.
    ProfileRecord p = VariedProfile(8);
    // The read has to run before the hash below is taken, as it fills the record; the check does
    // not stop the test, so both results are reported.
    EXPECT_EQ(ReadLines(lines, p), GetParam().ok);
    EXPECT_EQ(Sha256Of(Utf16(ProfileFileLines(p))), GetParam().sha256);
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileFileDamageTest, ::testing::ValuesIn(kDamagedProfileCases), CaseName());

// The seed files of the profile reader's fuzz corpus, read the same way.
struct CorpusProfileCase {
    const char* name; // file name in the corpus folder
    bool ok;
    const char* sha256;
};

// Three files share one hash because line ends and encoding must not affect what is read. The
// files and the hashes belong together: replacing a file needs a new hash.
const CorpusProfileCase kCorpusProfileCases[] = {
    // A valid profile saved with Windows line ends, and one saved as UTF-8: both read as the valid one.
    {"carriage_returns.psf", true, "7d902d55012b0eca165b76a9f5b557efe9a277386d3c965cb4f83a90e45518ad"},
    {"half_line.psf", false, "045d76eaac377823e4b57807a3ea45b7a9e4c9bd2fe1b7c5fcad0254fceddf51"},
    {"odd_values.psf", true, "2d7aebea6278ebb9d2efc6d3b5947887df553f6e39d046a59234fa0065c715fc"},
    {"short_actions.psf", false, "13b9d57255f360fee3909ab75902f3832e357357abeed32c8f9ce4a7b9972933"},
    {"truncated.psf", false, "8d3242678a551dbb132c31dc879b8551b7ec4c6a16fb07b4a7e4bd0e91549fca"},
    {"utf8.psf", true, "7d902d55012b0eca165b76a9f5b557efe9a277386d3c965cb4f83a90e45518ad"},
    {"valid.psf", true, "7d902d55012b0eca165b76a9f5b557efe9a277386d3c965cb4f83a90e45518ad"},
};

class ProfileFileCorpusTest : public ::testing::TestWithParam<CorpusProfileCase> {};

TEST_P(ProfileFileCorpusTest, ReadsAsBefore) {
    // The folder macro must expand to a string literal, because it is joined with the text beside
    // it at compile time.
    const QString path =
        QDir(QStringLiteral(KORVEX_TEST_DATA "/corpus/profile_file")).filePath(GetParam().name);
    // Stops here when the data folder is wrong, so that this is not mistaken for a changed read
    // result.
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    ProfileRecord p = VariedProfile(8);
    EXPECT_EQ(ReadProfileFile(path, p), GetParam().ok);
    EXPECT_EQ(Sha256Of(Utf16(ProfileFileLines(p))), GetParam().sha256);
}

INSTANTIATE_TEST_SUITE_P(Corpus, ProfileFileCorpusTest, ::testing::ValuesIn(kCorpusProfileCases), CaseName());

// The store's failure path: factory values, saved to the slot path (not to the file that was read) by
// the next save, never by the load.
class ProfileStoreTest : public TempFolder {
protected:
    // The folder is created before the configuration and the files that refer to it. The sensor
    // number selects the factory DPI steps, and text 86 is the factory name of profile 1, which
    // lets the tests recognise a profile that was reset.
    void SetUp() override {
        folder.Create();
        model.config = AppConfig::Defaults(folder);
        model.sensorId = 0x3311;
        texts.SetText(86, "Second");
    }

    DataFolder folder = DataFolder::Below(m_dir.path());
    // The store works on this same object, so the tests prepare profiles in it and look at the
    // result of a load here.
    SettingsModel model;
    TextTable texts;
};

TEST_F(ProfileStoreTest, FailedLoadResetsAndRewritesTheSlotFile) {
    SettingsStore store(folder, model, texts);
    const QString bad = Path("bad.psf");
    QStringList lines = ProfileFileLines(VariedProfile(3));
    // One letter too many in the header is the only fault; the other lines would read.
    lines[0] = "[Settings]";
    WriteBytes(bad, Utf16(lines));
    // Fills the slot in memory with other values first, so that the factory values found after the
    // load must come from the reset.
    model.profiles[1] = VariedProfile(4);

    EXPECT_FALSE(store.LoadProfileFile(1, bad));
    EXPECT_EQ(model.profiles[1].ProfileName(), "Second");
    EXPECT_EQ(model.profiles[1].xySettingX[0], 7) << "factory DPI steps of sensor 3311";
    EXPECT_EQ(ReadBytes(bad), Utf16(lines)) << "the file read is left alone";
    EXPECT_FALSE(QFile::exists(folder.DefaultProfilePath(1))) << "loading writes nothing";
    // The load has only marked the slot as needing a save; this call creates its file from the
    // factory values in the model.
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
    // Counts the backups over both rounds: the file of seed 21 is expected as backup 0 and that of
    // seed 22 as backup 1, so the second save must not replace the first backup.
    int number = 0;
    for (unsigned seed : {21u, 22u}) {
        const QByteArray mine = Utf16(ProfileFileLines(VariedProfile(seed)));
        // In the second round this overwrites the factory file saved by the first, so there is
        // again a file with content of its own to keep.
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
    // Nothing has been saved in the folder yet, so the path of the slot leads to no file. That
    // counts as a failed load and gives the slot factory values, like a damaged file.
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
    // Set before the import so that the settings file written by it carries 4, which is checked
    // below by reading that file into a fresh object.
    model.currentProfile = 4;
    const SettingsStore::ImportResult imported = store.ImportProfile(4, exported);
    ASSERT_TRUE(imported.read);
    // Reading and saving are reported separately: an import can have changed the model and still
    // fail to reach the disk.
    ASSERT_TRUE(imported.saved) << imported.saved.Describe().toStdString();
    EXPECT_EQ(ProfileFileLines(model.profiles[4]), ProfileFileLines(model.profiles[2]));
    // The import saves the settings file and every slot.
    ProfileRecord slot;
    ASSERT_TRUE(ReadProfileFile(folder.DefaultProfilePath(4), slot));
    EXPECT_EQ(ProfileFileLines(slot), ProfileFileLines(model.profiles[2]));
    AppConfig saved;
    ASSERT_TRUE(saved.Read(store.ConfigPath()));
    EXPECT_EQ(saved.CurrentProfile(), 4);
    // Profiles are numbered 0 to 4, so 5 is the first number past the end and is refused.
    EXPECT_FALSE(store.ExportProfile(5, exported));
}

} // namespace
