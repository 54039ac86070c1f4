// The real window program on a data folder its user may not write (read-only, as a user makes it or as
// a read-only mount gives it): it starts, shows the settings and says why nothing is saved, instead of
// refusing to start. Run as the folder's owner, a normal user (root ignores file modes): when the tests
// run as root, the folder goes to "nobody" and the program runs as that user.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

TEST(UnwritableDataFolder, TheWindowStartsShowsTheSettingsAndSaysWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath("data");
    ASSERT_TRUE(QDir().mkpath(data + "/config"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("out")));
    const bool root = ::geteuid() == 0;
    if (root) {
        QProcess chown;
        chown.start("chown", {"-R", QStringLiteral("%1:%1").arg(kNobody), dir.path()});
        ASSERT_TRUE(chown.waitForFinished(10000));
        ASSERT_EQ(chown.exitCode(), 0);
    }
    for (const QString& folder : {data + "/config", data})
        ASSERT_EQ(::chmod(qPrintable(folder), 0555), 0);

    QProcess program;
    QProcessEnvironment env;
    env.insert("HOME", dir.path());
    env.insert("PATH", "/usr/bin:/bin");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    const QString shot = dir.filePath("out/window.png");
    const QStringList args{"--simulate", "--data-dir", data, "--screenshot", shot, "--scale", "1"};
    if (root)
        program.start("setpriv", QStringList{QStringLiteral("--reuid=%1").arg(kNobody),
                                             QStringLiteral("--regid=%1").arg(kNobody), "--clear-groups",
                                             "--", QStringLiteral(KORVEX_BINARY)} +
                                     args);
    else
        program.start(QStringLiteral(KORVEX_BINARY), args);
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString said = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("changes cannot be saved")) << said.toStdString();
    EXPECT_TRUE(said.contains("Permission denied")) << said.toStdString();
    EXPECT_EQ(said.count("changes cannot be saved"), 1) << said.toStdString();
    EXPECT_FALSE(QImage(shot).isNull()) << "the window was rendered";
    EXPECT_EQ(QDir(data + "/config").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList())
        << "nothing was written";
    for (const QString& folder : {data, data + "/config"})
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
