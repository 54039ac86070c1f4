/*
 * Feeds HidrawAccessAdvice made-up node results and interface paths and checks the text it
 * returns, so no device or udev is needed. A node refused with EACCES brings the rule and the
 * udevadm commands, while EBUSY brings only the node's name. An accessible, unlisted or vanishing
 * node gives an empty text.
 */
#include "platform/hidraw_access_advisor.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The vendor is fixed to match vid_04f3 in the paths. The error is an errno value, 0 for a node
// that opens.
HidrawNodeAccess Node(const char* devnode, uint16_t product, bool accessible, int error) {
    return {devnode, 0x04F3, product, accessible, error};
}

TEST(HidrawAccessAdvice, DeniedNodeNamesTheNodeTheRuleAndHowToApplyIt) {
    const QString advice = HidrawAccessAdvice(
        {Node("/dev/hidraw3", 0x026E, false, EACCES), Node("/dev/hidraw4", 0x026F, true, 0)},
        {"/dev/hidraw3#vid_04f3&pid_026e&col02", "/dev/hidraw3#vid_04f3&pid_026e&col03"});
    // Both paths, col02 and col03, lie on hidraw3, so the node must be named once, not once per
    // collection.
    EXPECT_EQ(advice.count(QStringLiteral("/dev/hidraw3")), 1) << advice.toStdString();
    EXPECT_FALSE(advice.contains(QStringLiteral("/dev/hidraw4")));
    EXPECT_TRUE(advice.contains(QStringLiteral("04f3:026e")));
    EXPECT_TRUE(advice.contains(QStringLiteral("70-korvex-mouse.rules")));
    EXPECT_TRUE(advice.contains(QStringLiteral("udevadm control --reload")));
    EXPECT_TRUE(advice.contains(QStringLiteral("udevadm trigger")));
}

TEST(HidrawAccessAdvice, OtherErrorsAreNamedWithoutTheRule) {
    const QString advice = HidrawAccessAdvice({Node("/dev/hidraw5", 0x026D, false, EBUSY)},
                                              {"/dev/hidraw5#vid_04f3&pid_026d&col02"});
    EXPECT_TRUE(advice.contains(QStringLiteral("/dev/hidraw5")));
    EXPECT_FALSE(advice.contains(QStringLiteral("udevadm")));
}

TEST(HidrawAccessAdvice, NodesThatOpenNowOrWentAwayNeedNoAdvice) {
    EXPECT_TRUE(
        HidrawAccessAdvice({Node("/dev/hidraw3", 0x026E, true, 0)}, {"/dev/hidraw3#vid_04f3&pid_026e&col02"})
            .isEmpty());
    // A path whose node is missing from the list counts as gone, not as denied.
    EXPECT_TRUE(HidrawAccessAdvice({}, {"/dev/hidraw9#vid_04f3&pid_026e&col02"}).isEmpty());
    // Still listed, but its device node is gone or going: a mouse being unplugged.
    for (const int gone : {ENOENT, ENODEV})
        EXPECT_TRUE(HidrawAccessAdvice({Node("/dev/hidraw3", 0x026E, false, gone)},
                                       {"/dev/hidraw3#vid_04f3&pid_026e&col02"})
                        .isEmpty())
            << gone;
}

} // namespace
