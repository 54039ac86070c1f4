/*
 * Checks the path from a chosen function to a stored button: catalogue entries and the keyboard
 * dialog give a three-byte code and a label, AssignButtonFunction writes them into the profile,
 * and EnsureLeftButton then accepts or undoes the result. The order matters, since
 * EnsureLeftButton judges the profile as the assignment left it. It reports through
 * LeftButtonRuleListener, which Recorder implements here by keeping what it was told. The last
 * test covers the key name and HID usage tables.
 */
#include "macros/function_codes.h"
#include "macros/key_usage.h"
#include "settings/key_names.h"
#include "settings/macro_record.h"
#include "settings/profile_record.h"
#include "settings/text_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Numbered texts let an expected label such as "T52" prove which text was looked up. Text 36 gets
// real words because the DPI lock labels append a value to it, as in "DPI Lock-1200".
TextTable Texts() {
    TextTable texts;
    for (int i = 0; i < TextTable::kSize; ++i)
        texts.SetText(i, QStringLiteral("T%1").arg(i));
    texts.SetText(36, "DPI Lock");
    return texts;
}

class Recorder : public LeftButtonRuleListener {
public:
    void ScheduleButtonWrite() override { ++scheduled; }
    void LeftButtonRestored(int id, const QString& label, const QString& message,
                            const QString& title) override {
        restoredId = id;
        restoredLabel = label;
        // The parameters hide the fields of the same name, so this-> is needed to reach the
        // fields.
        this->message = message;
        this->title = title;
    }
    int scheduled = 0;
    int restoredId = 0;
    QString restoredLabel, message, title;
};

TEST(FunctionCatalogue, ShortNamesUniqueAndCodesComplete) {
    std::set<QString> names;
    // insert reports false in second when the name is already in the set, which is how a duplicate
    // short name shows up.
    for (const FunctionEntry& e : FunctionCatalogue())
        EXPECT_TRUE(names.insert(QLatin1String(e.shortName)).second) << e.shortName;
    const struct {
        const char* name;
        FunctionCode code;
    } cases[] = {
        {"left", {0x10, 0x01, 0x00}},
        {"forward", {0x10, 0x10, 0x00}},
        {"back", {0x10, 0x08, 0x00}},
        {"dpi-cycle", {0x40, 0x01, 0x00}},
        {"dpi-up", {0x40, 0x02, 0x00}},
        {"fire-preset", {0x30, 0x32, 0x03}},
        {"calculator", {0x80, 0x92, 0x01}},
        {"undo", {0x70, 0x01, 0x1D}},
        {"close-window", {0x70, 0x04, 0x3D}},
        {"maximize", {0x70, 0x08, 0x52}},
        {"dpi-lock:1200", {0x50, 0x0B, 0x00}},
        {"disabled", {0, 0, 0}},
        {"launch-function", {0x60, 0x04, 0x00}},
    };
    for (const auto& c : cases) {
        const FunctionEntry* e = FindFunction(c.name);
        // An unknown name gives a null pointer, so the test must stop here before e is
        // dereferenced.
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->code, c.code) << c.name;
    }
    EXPECT_EQ(FindFunction("nonsense"), nullptr);
}

TEST(FunctionCatalogue, LabelsIncludingDpiLock) {
    const TextTable texts = Texts();
    EXPECT_EQ(FunctionLabel(*FindFunction("dpi-lock:1200"), texts), "DPI Lock-1200");
    EXPECT_EQ(FunctionLabel(*FindFunction("dpi-lock:200"), texts), "DPI Lock-200");
    EXPECT_EQ(FunctionLabel(*FindFunction("volume-down"), texts), "T52");
    EXPECT_EQ(FunctionLabel(*FindFunction("fire-preset"), texts), "T27");
    // The preset fire code and a fire dialog result with the same parameters are the same bytes.
    EXPECT_EQ(FindFunctionByCode({0x30, 0x32, 0x03})->shortName, std::string("fire-preset"));
}

TEST(KeyboardDialog, ModifiersAndKeyGiveTheLabelAndFunctionCode) {
    // Modifier bits are 1 Ctrl, 2 Shift, 4 Alt and 8 Win, and the label lists them in that order
    // whatever the key. The code is 0x70, the modifier bits, then the HID usage of the key: 0x06
    // with the comma key gives 70 06 36. A vk of -1 means no key and leaves the last byte 0.
    const struct {
        uint8_t modifiers;
        int vk;
        const char* label;
        FunctionCode code;
    } cases[] = {
        {0x01, -1, "Ctrl", {0x70, 0x01, 0x00}}, {0x0F, 0x41, "Ctrl+Shift+Alt+Win+A", {0x70, 0x0F, 0x04}},
        {0x00, 0x70, "F1", {0x70, 0x00, 0x3A}}, {0x06, 0xBC, "Shift+Alt+,", {0x70, 0x06, 0x36}},
        {0x00, -1, "", {0x70, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyboardLabel(c.modifiers, c.vk), c.label);
        EXPECT_EQ(KeyboardCode(c.modifiers, c.vk), c.code) << c.label;
    }
}

TEST(AssignButton, ControlIdsMapToButtonsAndOthersAreIgnored) {
    ProfileRecord p;
    SetDefaults(p, 0, Texts(), 0x3311);
    // The return value is the button index: control 2013 is button 0, so 2018 gives 2018 - 2013 =
    // 5.
    EXPECT_EQ(AssignButtonFunction(p, 2018, "T34", {0, 0, 0}, nullptr, ""), 5);
    EXPECT_EQ(p.m_buttons[5].functionCode, (FunctionCode{0, 0, 0}));
    const ProfileRecord before = p;
    // 2012 and 2019 lie just outside the accepted ids. A rejected id returns -1 and must leave the
    // button names as they were.
    for (int id : {2012, 2019, 2021, 2026, 0})
        EXPECT_EQ(AssignButtonFunction(p, id, "x", {0x10, 0x02, 0}, nullptr, ""), -1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p.m_buttons[static_cast<size_t>(i)].name, before.m_buttons[static_cast<size_t>(i)].name);
}

TEST(AssignButton, MacroContentsAreCopiedAndLaunchKeepsThePath) {
    ProfileRecord p;
    SetDefaults(p, 0, Texts(), 0x3311);
    MacroRecord macro;
    macro.name = "m";
    macro.macroKeyIndex = 42;
    macro.Insert(0, MacroAction::Key(0x41, false));
    ASSERT_EQ(AssignButtonFunction(p, 2014, "T190m", {0x90, 0, 0}, &macro, ""), 1);
    // Changing the source after the assignment shows that the button holds its own copy of the
    // actions.
    macro.actions[0] = MacroAction::Key(0x42, false);
    EXPECT_EQ(p.m_buttons[1].macroKeyIndex, 42);
    EXPECT_EQ(p.m_buttons[1].macro.Get(0), MacroAction::Key(0x41, false));

    // Without a macro the copy and index stay as they were.
    AssignButtonFunction(p, 2014, "calc.exe", {0x60, 0x05, 0}, nullptr, "/usr/bin/calc");
    EXPECT_EQ(p.m_buttons[1].url, "/usr/bin/calc");
    EXPECT_EQ(p.m_buttons[1].macroKeyIndex, 42);
    EXPECT_EQ(p.m_buttons[1].macro.actionCount, 1u);
}

TEST(EnsureLeftButton, LastLeftClickIsRestoredWithAMessage) {
    const TextTable texts = Texts();
    ProfileRecord p;
    SetDefaults(p, 0, texts, 0x3311);
    Recorder recorder;
    AssignButtonFunction(p, 2013, "T22", {0x10, 0x04, 0x00}, nullptr, "");
    // Button 0 held the one left click, so making it a middle click leaves none. The rule then
    // puts back both code and name (text 20), returns false, and reports the restore instead of
    // scheduling a write.
    EXPECT_FALSE(EnsureLeftButton(p, 2013, texts, recorder));
    EXPECT_EQ(p.m_buttons[0].functionCode, kLeftClickCode);
    EXPECT_EQ(p.m_buttons[0].name, "T20");
    EXPECT_EQ(recorder.scheduled, 0);
    EXPECT_EQ(recorder.restoredId, 2013);
    EXPECT_EQ(recorder.message, "T151");
    EXPECT_EQ(recorder.title, "T150");
}

TEST(EnsureLeftButton, AnotherLeftClickLetsTheAssignmentStand) {
    const TextTable texts = Texts();
    ProfileRecord p;
    SetDefaults(p, 0, texts, 0x3311);
    Recorder recorder;
    // The second left click has to be in place before button 0 is disabled; the count then never
    // falls to zero and the change is passed on for writing.
    AssignButtonFunction(p, 2017, "T20", kLeftClickCode, nullptr, "");
    AssignButtonFunction(p, 2013, "T34", {0, 0, 0}, nullptr, "");
    EXPECT_TRUE(EnsureLeftButton(p, 2013, texts, recorder));
    EXPECT_EQ(recorder.scheduled, 1);
    EXPECT_EQ(p.m_buttons[0].functionCode, (FunctionCode{0, 0, 0}));
    // Any 10 01 xx counts as a left button.
    p.m_buttons[4].functionCode = {0x10, 0x01, 0x07};
    p.m_buttons[3].functionCode = {0x10, 0x02, 0x00};
    // The third byte is ignored, so 10 01 07 counts, while 10 02 00 on button 3 does not.
    EXPECT_EQ(CountLeftButtons(p), 1);
}

TEST(KeyTables, VirtualKeysHaveTheirNamesAndHidUsages) {
    const struct {
        int code;
        const char* name;
    } names[] = {{188, ","},         {14, "Undefined"},
                 {232, "Undefined"}, {113, "F2"},
                 {135, "F24"},       {0, "Undefined"},
                 {48, "0"},          {57, "9"},
                 {65, "A"},          {90, "Z"},
                 {96, "Num0"},       {105, "Num9"},
                 {220, "\\"},        {231, "Mouse Wheel"},
                 {255, "Undefined"}};
    for (const auto& n : names)
        EXPECT_EQ(KeyNameTable()[static_cast<size_t>(n.code)], n.name) << n.code;

    // Letters run on from 0x04, so Z is 0x04 + 25 = 0x1D. Digits start at 1 with 0x1E and put 0
    // last, at 0x27. Function keys stop at F12 (0x7B, usage 0x45); 0x7C, F13, has no entry and
    // reads 0, the same as an unlisted code.
    const struct {
        int vk;
        uint8_t usage;
    } usages[] = {{0x41, 0x04}, {0x5A, 0x1D}, {0x31, 0x1E}, {0x39, 0x26}, {0x30, 0x27},
                  {0x70, 0x3A}, {0x7B, 0x45}, {0xA5, 0x46}, {0x3B, 0x29}, {0xE0, 0xF0},
                  {0xE7, 0xF7}, {0xFB, 0x91}, {0x7C, 0x00}, {0x00, 0x00}};
    for (const auto& u : usages)
        EXPECT_EQ(VkToHidUsage()[static_cast<size_t>(u.vk)], u.usage) << u.vk;
}

} // namespace
