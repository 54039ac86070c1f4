/*
 * Checks which mouse settings program is chosen for a desktop name and a search path, using files
 * in temporary folders so that the programs installed on the machine do not matter. Each table row
 * lists the files to create; the test writes them, joins the two folders into a path and compares
 * the chosen program and its arguments with the row. The chosen program is not started.
 */
#include "platform/desktop_services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ChooserCase {
    const char* name;
    const char* desktop;
    std::vector<const char*> installed;     // executables on PATH
    std::vector<const char*> notExecutable; // files on PATH without the execute permission
    const char* expected;                   // nullptr: none
    std::vector<const char*> arguments;
};

class MouseSettingsChooserTest : public ::testing::TestWithParam<ChooserCase> {
protected:
    // A QTemporaryDir that could not be created shows it only through isValid(). A fatal failure
    // here keeps the test body from running with unusable folders.
    void SetUp() override {
        ASSERT_TRUE(first.isValid());
        ASSERT_TRUE(second.isValid());
    }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to its own
    // checks.
    void Place(const QTemporaryDir& folder, const char* name, bool executable) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // A newly created file has no execute permission, so it has to be added explicitly for a
        // program that should be found.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        ASSERT_TRUE(file.setPermissions(permissions));
    }

    QTemporaryDir first;
    QTemporaryDir second;
};

TEST_P(MouseSettingsChooserTest, PicksTheDesktopsProgramThenTheFirstOnPath) {
    const ChooserCase& c = GetParam();
    // Installed programs go to the second PATH entry, so the search must look past the first.
    for (const char* name : c.installed)
        Place(second, name, true);
    // These go to the folder that is searched first, so a search by name alone would stop at them.
    for (const char* name : c.notExecutable)
        Place(first, name, false);
    const QString path = first.path() + QStringLiteral(":") + second.path();

    const auto command = ChooseMouseSettingsCommand(QString::fromLatin1(c.desktop), path);
    // GoogleTest evaluates the streamed message only when the check fails, which is when command
    // has a value to read.
    if (!c.expected) {
        EXPECT_FALSE(command.has_value()) << command->program.toStdString();
        return;
    }
    ASSERT_TRUE(command.has_value());
    // The program must be the full path in the second folder, not just its name.
    EXPECT_EQ(command->program, QDir(second.path()).filePath(QString::fromLatin1(c.expected)));
    QStringList arguments;
    for (const char* argument : c.arguments)
        arguments << QString::fromLatin1(argument);
    EXPECT_EQ(command->arguments, arguments);
}

// The order inside a row's installed list does not decide the result. For "Hyprland" the list
// begins with lxqt-config-input, yet mate-mouse-properties is expected, so the preference comes
// from the chooser. Likewise KDE prefers systemsettings to kcmshell5, and kcmshell6 to kcmshell5.
// In "ubuntu:GNOME" the second name of the colon-separated list decides.
INSTANTIATE_TEST_SUITE_P(
    Desktops, MouseSettingsChooserTest,
    ::testing::Values(
        ChooserCase{"gnome",
                    "GNOME",
                    {"xfce4-mouse-settings", "gnome-control-center"},
                    {},
                    "gnome-control-center",
                    {"mouse"}},
        ChooserCase{"desktop_list",
                    "ubuntu:GNOME",
                    {"lxqt-config-input", "gnome-control-center"},
                    {},
                    "gnome-control-center",
                    {"mouse"}},
        ChooserCase{"kde_prefers_systemsettings",
                    "KDE",
                    {"kcmshell5", "systemsettings"},
                    {},
                    "systemsettings",
                    {"kcm_mouse"}},
        ChooserCase{"kde_module_shell", "KDE", {"kcmshell5", "kcmshell6"}, {}, "kcmshell6", {"kcm_mouse"}},
        ChooserCase{
            "xfce", "XFCE", {"gnome-control-center", "xfce4-mouse-settings"}, {}, "xfce4-mouse-settings", {}},
        ChooserCase{"cinnamon_prefix",
                    "X-Cinnamon",
                    {"gnome-control-center", "cinnamon-settings"},
                    {},
                    "cinnamon-settings",
                    {"mouse"}},
        ChooserCase{"mate",
                    "MATE",
                    {"mate-mouse-properties", "gnome-control-center"},
                    {},
                    "mate-mouse-properties",
                    {}},
        ChooserCase{
            "lxqt", "LXQt", {"lxqt-config-input", "gnome-control-center"}, {}, "lxqt-config-input", {}},
        ChooserCase{"unknown_desktop_takes_first_found",
                    "Hyprland",
                    {"lxqt-config-input", "mate-mouse-properties"},
                    {},
                    "mate-mouse-properties",
                    {}},
        ChooserCase{
            "missing_program_falls_back", "GNOME", {"lxqt-config-input"}, {}, "lxqt-config-input", {}},
        ChooserCase{"no_desktop_set", "", {"cinnamon-settings"}, {}, "cinnamon-settings", {"mouse"}},
        ChooserCase{"nothing_installed", "GNOME", {}, {}, nullptr, {}},
        ChooserCase{"not_executable_is_skipped", "GNOME", {}, {"gnome-control-center"}, nullptr, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty path must not turn into a search of the process's own PATH, which would make the result
// depend on the machine.
TEST(MouseSettingsChooserEmptyPathTest, AnEmptyPathFindsNothing) {
    EXPECT_FALSE(ChooseMouseSettingsCommand(QStringLiteral("GNOME"), QString()).has_value());
}

} // namespace
