/*
 * Checks how a help link is resolved, from the list of candidate manual paths to the address
 * handed to the desktop or the message returned in its place. The first tests take path search,
 * choice of target and support notice separately; the last runs the whole chain through OpenLink
 * with a callback in place of the desktop. Files are created only under temporary folders, and
 * message texts are set by number in a local table.
 */
#include "shell/help_links.h"

#include "settings/text_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool WriteHelpFile(const QString& path) {
    // Opening a QFile for writing creates the file but not its parent folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("# manual\n") > 0;
}

} // namespace

TEST(HelpLinks, TheInstalledManualComesFirstThenTheBuildTreeCopy) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString programDir = root.filePath(QStringLiteral("usr/bin"));
    // Both expected paths derive from the program folder: up one level and into share, or straight
    // into its docs. They are compared as text, so a candidate still containing ".." would fail.
    const QString installed = root.filePath(QStringLiteral("usr/share/korvex/docs/window.md"));
    const QString source = root.filePath(QStringLiteral("usr/bin/docs/window.md"));
    const QStringList candidates = ManualCandidates(programDir);
    ASSERT_EQ(candidates, (QStringList{installed, source}));

    EXPECT_EQ(FindManual(candidates), QString()) << "neither is there";
    // The second candidate is created first, so the later switch to the installed path proves the
    // order of preference and not mere existence.
    ASSERT_TRUE(WriteHelpFile(source));
    EXPECT_EQ(FindManual(candidates), source) << "a build tree";
    ASSERT_TRUE(WriteHelpFile(installed));
    EXPECT_EQ(FindManual(candidates), installed) << "installed";
    // A folder of the name is no manual.
    QDir().mkpath(root.filePath(QStringLiteral("dir/README.md")));
    EXPECT_EQ(FindManual({root.filePath(QStringLiteral("dir/README.md")), source}), source);
}

TEST(HelpLinks, AConfiguredAddressWinsOverTheManual) {
    const struct {
        const char* what;
        QString configured;
        QString manual;
        QUrl expected;
    } cases[] = {
        {"configured", "https://mouse.test/page", "/usr/share/korvex/docs/window.md",
         QUrl("https://mouse.test/page")},
        {"configured with spaces", "  https://mouse.test/m  ", "", QUrl("https://mouse.test/m")},
        {"none: the manual", "", "/usr/share/korvex/docs/window.md",
         QUrl::fromLocalFile("/usr/share/korvex/docs/window.md")},
        {"blank: the manual", "   ", "/opt/README.md", QUrl::fromLocalFile("/opt/README.md")},
        {"none and no manual", "", "", QUrl()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkTarget(c.configured, c.manual), c.expected) << c.what;
}

TEST(HelpLinks, TheSupportNoticeNamesTheSettingsFolderAndTheDoctor) {
    TextTable texts;
    texts.SetText(467, QStringLiteral("Settings: %1; run korvexctl doctor"));
    EXPECT_EQ(SupportNoticeText(texts, QString(), QStringLiteral("/home/u/data/config/")),
              "Settings: /home/u/data/config/; run korvexctl doctor");
    // The trailing space of the given text is dropped before the blank line that separates it from
    // the settings sentence.
    EXPECT_EQ(SupportNoticeText(texts, QStringLiteral("Ring 555-0100 "), QStringLiteral("/d/config/")),
              "Ring 555-0100\n\nSettings: /d/config/; run korvexctl doctor");
}

// What a link button opens, and what the user is told when nothing opens.
TEST(HelpLinks, ALinkOpensOrSaysWhyNot) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString programDir = root.filePath(QStringLiteral("bin"));
    // This is the build tree candidate. The installed one would lie in share under the same root
    // and is never created, so manualThere alone decides whether a manual is found.
    const QString manual = root.filePath(QStringLiteral("bin/docs/window.md"));
    TextTable texts;
    texts.SetText(468, QStringLiteral("no manual in %1"));
    texts.SetText(342, QStringLiteral("cannot open %1"));
    // %1 takes the name from text 380 and %2 the address, so the http row's message starts "the
    // web page is not https".
    texts.SetText(378, QStringLiteral("%1 is not https: %2"));
    texts.SetText(380, QStringLiteral("the web page"));
    const struct {
        const char* what;
        QString configured;
        bool manualThere;
        bool desktopOpens;
        QUrl opened;  // what reaches the desktop (empty: nothing)
        QString told; // the start of what the user is told (empty: nothing)
    } cases[] = {
        {"a web page", "https://mouse.test/page", false, true, QUrl("https://mouse.test/page"), ""},
        {"the manual", "", true, true, QUrl::fromLocalFile(manual), ""},
        {"no manual anywhere", "", false, true, QUrl(), "no manual in "},
        {"plain http elsewhere", "http://mouse.test/page", true, true, QUrl(), "the web page is not https"},
        {"the desktop cannot", "https://mouse.test/page", false, false, QUrl("https://mouse.test/page"),
         "cannot open https://mouse.test/page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows share one folder, so a manual written for an earlier row must go before "no manual
        // anywhere" runs.
        QFile::remove(manual);
        if (c.manualThere) {
            ASSERT_TRUE(WriteHelpFile(manual));
        }
        QUrl opened;
        const QString told = OpenLink(c.configured, texts, programDir, [&](const QUrl& url) {
            // Recorded before the result is returned, so a refused address is still seen; if the
            // callback is not called, the URL stays empty.
            opened = url;
            return c.desktopOpens;
        });
        EXPECT_EQ(opened, c.opened);
        // Every string starts with an empty one, so startsWith alone would accept an unexpected
        // message here.
        if (c.told.isEmpty())
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        else
            EXPECT_TRUE(told.startsWith(c.told)) << told.toStdString();
    }
}
