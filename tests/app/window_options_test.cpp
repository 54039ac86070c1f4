/*
 * Checks how command-line arguments become a WindowOptions. The parser returns its error as text
 * and fills the options passed by reference, so an empty string means success. A table of argument
 * lists tests acceptance alone, mostly the options that need another one beside them. Two plain
 * tests then read the filled fields and the help text.
 */
#include "app/window_options.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

struct OptionsCase {
    const char* name;
    QStringList args;
    // True when the parser must return an empty error.
    bool ok;
};

class WindowOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(WindowOptionsTest, OnlyInvalidArgumentsGiveAnError) {
    WindowOptions options;
    const QString error = ParseWindowOptions(GetParam().args, options);
    // Compares two booleans, so a wrongly accepted list fails just as a wrongly refused one does.
    // For "--simulate=usb3" the error must be non-empty: false equals false and the case passes.
    // The streamed text shows the parser's complaint when a good list is refused.
    EXPECT_EQ(error.isEmpty(), GetParam().ok) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Args, WindowOptionsTest,
    ::testing::Values(
        OptionsCase{"no options", {}, true},
        OptionsCase{"simulated kinds", {"--simulate=receiver,ble"}, true},
        OptionsCase{"unknown kind", {"--simulate=usb3"}, false},
        OptionsCase{"screenshot with scale and sections",
                    {"--screenshot", "a.png", "--scale=2", "--section", "polling", "--section=3003"},
                    true},
        OptionsCase{"scale other than the three", {"--screenshot", "a.png", "--scale", "3"}, false},
        OptionsCase{"unknown section", {"--screenshot", "a.png", "--section", "3005"}, false},
        OptionsCase{"section without screenshot", {"--section", "dpi"}, false},
        OptionsCase{"focus in a screenshot", {"--screenshot", "a.png", "--focus", "3001"}, true},
        OptionsCase{"focus without screenshot", {"--focus=3001"}, false},
        OptionsCase{"focus that is no id", {"--screenshot", "a.png", "--focus", "dpi"}, false},
        OptionsCase{"data dir without value", {"--data-dir"}, false},
        OptionsCase{"unknown option", {"--fast"}, false},
        OptionsCase{"trace of the simulated mouse", {"--simulate=receiver", "--trace", "t.txt"}, true},
        OptionsCase{"trace of the real mouse", {"--trace=t.txt"}, true},
        OptionsCase{"trace without file", {"--simulate", "--trace"}, false},
        OptionsCase{"simulated mouse driven from a FIFO", {"--simulate", "--sim-control", "f"}, true},
        OptionsCase{"control without the simulated mouse", {"--sim-control=f"}, false},
        OptionsCase{"control without FIFO", {"--simulate", "--sim-control"}, false}),
    CaseName());

TEST(WindowOptionsTest, SimulateDefaultsToTheCableAndSectionsKeepTheirOrder) {
    WindowOptions options;
    ASSERT_TRUE(ParseWindowOptions({"--simulate", "--screenshot", "w.png", "--section", "pointer",
                                    "--section", "dpi", "--all-sections", "--data-dir=/tmp/x"},
                                   options)
                    .isEmpty());
    // A bare --simulate, with no kinds after it, must give exactly one kind.
    EXPECT_EQ(options.simKinds, std::vector<ConnectionKind>{ConnectionKind::Wired});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(options.openSections, (std::vector<SectionId>{SectionId::Pointer, SectionId::Dpi}));
    EXPECT_TRUE(options.allSections);
    EXPECT_EQ(options.dataDir, QStringLiteral("/tmp/x"));
    EXPECT_EQ(options.screenshot, QStringLiteral("w.png"));
}

TEST(WindowOptionsTest, HiddenStartsWithoutTheWindowAndIsInTheHelp) {
    WindowOptions options;
    ASSERT_TRUE(ParseWindowOptions({"--hidden"}, options).isEmpty());
    EXPECT_TRUE(options.hidden);
    // The one flag must show in both fields.
    EXPECT_FALSE(options.showWindow);
    EXPECT_TRUE(WindowUsage().contains(QStringLiteral("--hidden")));
    EXPECT_TRUE(WindowUsage().contains(QStringLiteral("power options")));
}

} // namespace
