// The labels the program gave follow a language switch; the labels the user typed stay.
#include "app/own_captions.h"
#include "macros/function_codes.h"
#include "settings/profile_record.h"
#include "settings/text_table.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fills only the six texts the cases below need, under the ids the program looks them up by. A
// case for another function needs its text added here in all three languages.
TextTable Language(const char* leftClick, const char* fire, const char* dpiLock, const char* profile2,
                   const char* steady, const char* macroPrefix) {
    TextTable t;
    t.SetText(20, QString::fromUtf8(leftClick));
    t.SetText(26, QString::fromUtf8(fire));
    t.SetText(36, QString::fromUtf8(dpiLock));
    t.SetText(86, QString::fromUtf8(profile2));
    t.SetText(100, QString::fromUtf8(steady));
    t.SetText(190, QString::fromUtf8(macroPrefix));
    return t;
}

const TextTable kEnglish = Language("Left Click", "Fire", "DPI Lock", "Profile 2", "Steady", "Macro:");
const TextTable kRussian =
    Language("Левая кнопка", "Огонь", "Фиксация DPI", "Профиль 2", "Постоянный", "Макрос:");
const TextTable kChinese = Language("左键", "连发", "DPI锁定", "配置2", "常亮", "宏:");

struct LabelCase {
    const char* name;
    // Returns a reference into the profile, so the one test body can both store the old label and
    // read the new one, be it a button's name or an effect's.
    std::function<QString&(ProfileRecord&)> field;
    FunctionCode code; // of button 1, where the label is a button's
    const char* stored;
    const char* shown; // after the switch to Chinese
};

class OwnCaptions : public ::testing::TestWithParam<LabelCase> {};

TEST_P(OwnCaptions, FollowTheLanguageWhileTypedLabelsStay) {
    const LabelCase& c = GetParam();
    ProfileRecord profile;
    // The code goes in along with the label because it decides which caption counts as the
    // program's own: "Left Click" follows under {0x10, 0x01, 0x00} and stays under {0x10, 0x02,
    // 0x00}.
    profile.m_buttons[0].functionCode = c.code;
    c.field(profile) = QString::fromUtf8(c.stored);
    // Compared as QString, since comparing the two char pointers would compare addresses. "Shoot"
    // is shown as "Shoot", so no change is expected; "Left Click" becomes "左键", so one is.
    const bool changes = QString::fromUtf8(c.stored) != QString::fromUtf8(c.shown);
    // The result is the number of labels changed, so 1 also shows that no other label of the
    // profile was touched. All three tables are passed because a stored label may come from any of
    // them, such as a Russian one on the way to Chinese.
    EXPECT_EQ(RetranslateOwnCaptions(profile, {&kEnglish, &kRussian, &kChinese}, kChinese), changes ? 1 : 0);
    EXPECT_EQ(c.field(profile), QString::fromUtf8(c.shown));
    // Once followed, a second switch to the same language changes nothing.
    EXPECT_EQ(RetranslateOwnCaptions(profile, {&kEnglish, &kRussian, &kChinese}, kChinese), 0);
}

QString& Button1(ProfileRecord& p) {
    return p.m_buttons[0].name;
}
QString& Effect(ProfileRecord& p) {
    return p.m_lighting.lighting1Name;
}

// Two kinds of label are replaced only in part: "DPI Lock-300" swaps the caption and keeps "-300",
// and "Macro:Burst" swaps the prefix and keeps "Burst". Without the prefix, "Burst" counts as
// typed.
const LabelCase kCases[] = {
    {"a function's English caption", Button1, {0x10, 0x01, 0x00}, "Left Click", "左键"},
    {"a function's caption in a third language", Button1, {0x10, 0x01, 0x00}, "Левая кнопка", "左键"},
    {"a name typed for a function", Button1, {0x10, 0x01, 0x00}, "Shoot", "Shoot"},
    {"another function's caption is a typed name here",
     Button1,
     {0x10, 0x02, 0x00},
     "Left Click",
     "Left Click"},
    {"the DPI lock caption with its value", Button1, {0x50, 0x02, 0x00}, "DPI Lock-300", "DPI锁定-300"},
    {"the fire dialog's caption", Button1, {0x30, 0x10, 0x02}, "Огонь", "连发"},
    {"a macro's prefix, its name kept", Button1, {0x90, 0x00, 0x00}, "Macro:Burst", "宏:Burst"},
    {"a macro named without the prefix", Button1, {0x90, 0x00, 0x00}, "Burst", "Burst"},
    {"an effect name", Effect, {0x10, 0x01, 0x00}, "Постоянный", "常亮"},
    {"an effect name typed", Effect, {0x10, 0x01, 0x00}, "Glow", "Glow"},
};

// gtest takes only letters, digits and underscores in a parameter's name, so CaseName has to make
// one from each row's free text.
INSTANTIATE_TEST_SUITE_P(Labels, OwnCaptions, ::testing::ValuesIn(kCases), CaseName{});

// "Profile 2" equals text 86 of the English table and becomes the Chinese one. "Games" equals no
// table's text, so the same call leaves it.
TEST(OwnCaptionsOfAProfile, TheDefaultNameFollowsATypedNameStays) {
    ProfileRecord profile;
    profile.SetProfileName(QStringLiteral("Profile 2"));
    RetranslateOwnCaptions(profile, {&kEnglish, &kRussian, &kChinese}, kChinese);
    EXPECT_EQ(profile.ProfileName(), QStringLiteral("配置2"));
    profile.SetProfileName(QStringLiteral("Games"));
    RetranslateOwnCaptions(profile, {&kEnglish, &kRussian, &kChinese}, kChinese);
    EXPECT_EQ(profile.ProfileName(), QStringLiteral("Games"));
}

} // namespace
