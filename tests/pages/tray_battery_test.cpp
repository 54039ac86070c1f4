/*
 * Tests how battery level, charge state and connection become what the tray shows: a step for the
 * icon, a single low notice, the tooltip and the icon itself. Most cases are tables passed to
 * plain functions. LowBatteryAlarm keeps state between calls, so its reports form one sequence
 * whose order matters. Texts come from a small table made here or, for the profile switch, from
 * the shipped English file.
 */
#include "pages/tray_battery.h"
#include "pages/tray_icon.h"

#include "settings/text_table.h"

#include <QFile>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// The three battery texts differ in wording, so a tooltip shows which number was used for its
// charge state.
TextTable TrayTexts() {
    TextTable texts;
    texts.SetText(460, QStringLiteral("Battery %1%"));
    texts.SetText(461, QStringLiteral("Battery %1%, charging"));
    texts.SetText(462, QStringLiteral("Battery %1%, charged"));
    texts.SetText(463, QStringLiteral("Profile: %1"));
    texts.SetText(464, QStringLiteral("DPI: %1"));
    texts.SetText(465, QStringLiteral("Battery low"));
    texts.SetText(466, QStringLiteral("At %1%"));
    return texts;
}

// The English language file as shipped, line by line ("N=text").
TextTable ShippedEnglishTexts() {
    TextTable texts;
    QFile file(QStringLiteral(KORVEX_TEST_DATA "/../../resources/lang/Lan_En.txt"));
    // An unreadable file gives an empty table, which the test using it detects by its first
    // assertion.
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        bool number = false;
        const int n = line.left(equals).toInt(&number);
        // Without an equals sign the index is -1 and left(-1) returns the whole line, so a bare
        // number would convert; the test for equals > 0 keeps it out. Text after the first equals
        // sign is kept whole, further equals signs included.
        if (equals > 0 && number)
            texts.SetText(n, line.mid(equals + 1));
    }
    return texts;
}

} // namespace

TEST(TrayBattery, LevelsFallIntoTheirSteps) {
    // Pairs sit on both sides of each border (15/16, 40/41, 70/71); levels below 0 or above 100
    // fall into the end steps.
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0},  {1, 0},  {15, 0},  {16, 1}, {40, 1},
                                         {41, 2}, {70, 2}, {71, 3}, {100, 3}, {140, 3}};
    for (const auto& [level, step] : cases)
        EXPECT_EQ(BatteryStep(level), step) << level;
}

TEST(TrayBattery, TheIconShowsTheBatteryOnlyOnTheReceiverOrBluetoothWithAKnownLevel) {
    struct Case {
        const char* what;
        std::optional<ConnectionKind> link;
        int level;
        int chargeState;
        TrayBattery expected;
    };
    // Expected values read as battery shown, step, charging. Level 30 gives step 1, and charge
    // state 2 does not count as charging. Empty braces stand for no battery.
    const Case cases[] = {
        {"no mouse", std::nullopt, 80, 0, {}},
        {"on the cable", ConnectionKind::Wired, 80, 1, {}},
        {"receiver", ConnectionKind::Receiver, 80, 0, {true, 3, false}},
        {"bluetooth, low", ConnectionKind::Ble, 10, 0, {true, 0, false}},
        {"receiver, charging", ConnectionKind::Receiver, 30, 1, {true, 1, true}},
        {"receiver, full", ConnectionKind::Receiver, 100, 2, {true, 3, false}},
        {"receiver lost the mouse (level 0)", ConnectionKind::Receiver, 0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrayBatteryOf(c.link, c.level, c.chargeState), c.expected) << c.what;
}

TEST(TrayBattery, TheLowNoticeComesOnceUntilTheMouseHasBeenCharged) {
    struct Report {
        int level;
        int chargeState;
        bool notice;
    };
    // One sequence of reports as the status monitor sends them.
    const Report reports[] = {
        {60, 0, false}, {16, 0, false}, {15, 0, true},
        {15, 0, false}, {9, 0, false},  {0, 0, false}, // the receiver lost the mouse: no report
        {16, 0, false}, {14, 0, false},                // back above the low step without charging: still told
        {14, 1, false}, {30, 1, false},                // charging re-arms
        {12, 0, true},  {12, 0, false}, {45, 0, false}, // a level above the re-arm level re-arms too
        {15, 0, true},
    };
    // One alarm for the whole sequence; a new one per report would give the notice at each low
    // level.
    LowBatteryAlarm alarm;
    int index = 0;
    for (const Report& r : reports) {
        EXPECT_EQ(alarm.Update(r.level, r.chargeState), r.notice) << "report " << index;
        ++index;
    }
}

TEST(TrayBattery, TheTooltipTellsBatteryProfileAndDpiAndTheSwitchLine) {
    const TextTable texts = TrayTexts();
    struct Case {
        const char* what;
        TrayStatus status;
        QString expected;
    };
    // Charge states 0, 1 and 2 select texts 460, 461 and 462. On the cable the level of 55 is
    // ignored, and an empty switch line adds no line break.
    const Case cases[] = {
        {"no mouse", {std::nullopt, 0, 0, "Profile 1", 800, {}}, "Gaming Mouse"},
        {"receiver",
         {ConnectionKind::Receiver, 64, 0, "Profile 2", 1600, {}},
         "Gaming Mouse\nBattery 64%\nProfile: Profile 2\nDPI: 1600"},
        {"bluetooth, charging",
         {ConnectionKind::Ble, 30, 1, "FPS", 800, {}},
         "Gaming Mouse\nBattery 30%, charging\nProfile: FPS\nDPI: 800"},
        {"receiver, full",
         {ConnectionKind::Receiver, 100, 2, "FPS", 800, {}},
         "Gaming Mouse\nBattery 100%, charged\nProfile: FPS\nDPI: 800"},
        {"cable: no battery line",
         {ConnectionKind::Wired, 55, 0, "FPS", 3200, {}},
         "Gaming Mouse\nProfile: FPS\nDPI: 3200"},
        {"with the switch line",
         {ConnectionKind::Wired, 55, 0, "FPS", 3200, "FPS selected for game"},
         "Gaming Mouse\nProfile: FPS\nDPI: 3200\nFPS selected for game"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrayToolTip(texts, c.status), c.expected) << c.what;
    EXPECT_EQ(LowBatteryMessage(texts, 12), "At 12%");
}

TEST(TrayBattery, TheSwitchLineNamesTheProfileOnce) {
    // The shipped English texts of the automatic switch, with a profile of its factory name.
    const TextTable texts = ShippedEnglishTexts();
    ASSERT_FALSE(texts.Text(447).isEmpty());
    // Both arguments go into one arg call, so a percent sign followed by a digit in the profile
    // name would not be taken for a place to fill.
    EXPECT_EQ(texts.Text(447).arg(QStringLiteral("Profile 2"), QStringLiteral("game")),
              "Profile 2 selected for game");
    EXPECT_EQ(texts.Text(448).arg(QStringLiteral("Profile 1")), "Profile 1 selected again");
}

TEST(TrayBattery, TheTrayIconKeepsTheProgramIconWithoutTheBatteryOrItsPictures) {
    // A plain red icon can be recognised by one pixel at its centre.
    QPixmap red(16, 16);
    red.fill(Qt::red);
    TextTable texts;
    TrayIcon tray(texts, QIcon(red));
    tray.SetBattery({true, 2, false});
    EXPECT_EQ(tray.Battery(), (TrayBattery{true, 2, false}));
    tray.SetBattery({});
    // With the battery cleared, the red centre shows that the tray uses the icon given to its
    // constructor.
    EXPECT_EQ(tray.Icon().icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
}
