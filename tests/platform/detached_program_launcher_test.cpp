#include "platform/detached_program_launcher.h"

#include <gtest/gtest.h>

namespace {

TEST(DetachedProgramLauncher, RunsExactlyThePathWithoutAShell) {
    DetachedProgramLauncher launcher;
    EXPECT_TRUE(launcher.Launch(QStringLiteral("/bin/true")));
    // Through a shell these would start /bin/true; as a path they name no program.
    EXPECT_FALSE(launcher.Launch(QStringLiteral("/bin/true; /bin/true")));
    EXPECT_FALSE(launcher.Launch(QStringLiteral("/bin/true $(/bin/true)")));
    EXPECT_FALSE(launcher.Launch(QString()));
}

} // namespace
