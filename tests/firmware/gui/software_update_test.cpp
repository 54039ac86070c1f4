/*
 * Drives the software update from the version file to the opened installer over real TLS
 * connections to a local server. A check reads VersionInfo.txt, compares it with the running
 * version 2.1.8, and for a newer one makes an offer; the download then fetches the installer,
 * afterwards its checksum file, and keeps the installer only if they agree. The fixture records
 * notices, offers, opened files and quits, and the server records the requested paths, so tests
 * can also prove what was not done. Answers and timeouts must be set before the check or download
 * starts.
 */
#include "firmware/gui/software_update.h"

#include "firmware/gui/download_dlg.h"
#include "settings/language.h"
#include "settings/text_table.h"
#include "tests/doubles/manual_timer.h"
#include "tests/firmware/gui/loopback_https_server.h"
#include "ui/static_controls.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Far above the timeouts the tests set themselves, so that those run out first.
constexpr int kLoopGuardMs = 20000;

// Runs the event loop until done() holds; the guard only keeps a broken test from hanging.
template <class Done> bool SpinUntil(Done done) {
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(kLoopGuardMs);
    // The guard is a timer of this same thread, so it can run out only while events are being
    // processed here.
    while (!done() && guard.isActive())
        loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Asked once more instead of returning true, so a wait ended by the guard comes back as false.
    return done();
}

// Has the layout of a sha256sum line: 64 hex digits, two spaces and a file name.
QByteArray Sha256Line(const QByteArray& body) {
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + "  installer\n";
}

// The update check against a loopback HTTPS server whose certificate only this test trusts.
class SoftwareUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a machine without openssl
        // reports this reason instead of a row of failed downloads.
        ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();
        ASSERT_TRUE(dir.isValid());
        // The problems are told in the shipped English texts; the three notices the test follows by
        // number are marked with it.
        UiFont font;
        ASSERT_TRUE(ShippedLanguage(QStringLiteral(":/lang/"), 1.0, texts, font, QLocale(QLocale::English)));
        // Must come after the language is loaded, or loading would put the real wording back over
        // the marks.
        for (int n : {SoftwareUpdate::kTextCheckFailed, SoftwareUpdate::kTextUpToDate,
                      SoftwareUpdate::kTextDownloaded})
            texts.SetText(n, QStringLiteral("#%1").arg(n));
    }

    // The installer 2.1.9 with its checksum file; checksumBody replaces the correct file.
    void ServeInstaller(const QByteArray& body, std::optional<QByteArray> checksumBody = {}) {
        server.Serve(QStringLiteral("/installer_V2.1.9.deb"), {200, body, false});
        server.Serve(QStringLiteral("/installer_V2.1.9.deb.sha256"),
                     {200, checksumBody.value_or(Sha256Line(body)), false});
    }
    void ServeVersion(const QByteArray& body) {
        server.Serve(QStringLiteral("/VersionInfo.txt"), {200, body, false});
    }

    QString UpdateFolder() const { return dir.path() + QStringLiteral("/update/"); }
    // The file name is the same whatever version the offer's address carries.
    QString InstallerPath() const { return UpdateFolder() + QStringLiteral("update.deb"); }

    // Runs one check to its end. The download dialog's part is played by a verified download run to
    // its end, as the dialog's own loop would.
    void Check(const QString& base) {
        // The notice, offer, open and quit callbacks only record what happened, so the order and
        // number of steps can be read from the fixture afterwards.
        SoftwareUpdate update(
            {network, server.ClientTrust(), texts, QStringLiteral("2.1.8"), base, QStringLiteral(".deb"),
             UpdateFolder(), [this](const QString& message) { notices << message; },
             [this](const InstallerOffer& offer) {
                 offers.push_back(offer);
                 VerifiedDownload download(network, texts, server.ClientTrust());
                 std::optional<VerifiedDownload::Result> result;
                 download.Start(offer, [&result](const auto& r) { result = r; });
                 // Runs a nested event loop inside the offer callback, because the check needs the
                 // download's outcome as the return value. The outer wait in Check() is suspended
                 // meanwhile.
                 EXPECT_TRUE(SpinUntil([&] { return result.has_value(); }));
                 downloadProblem = result ? result->problem : QStringLiteral("never ended");
                 // True only for a verified installer; on false the check must neither open a file
                 // nor quit.
                 return result && result->ok;
             },
             [this](const QString& path) {
                 opened << path;
                 QFile file(path);
                 // Read at the moment of the hand-over, which proves the file was complete and
                 // readable when it was opened.
                 openedBody = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                 return true;
             },
             [this] { ++quits; }, timeouts});
        bool finished = false;
        update.Check([&finished] { finished = true; });
        // The update object is local, so the check has to end before this function returns.
        ASSERT_TRUE(SpinUntil([&] { return finished; })) << "the check never ended";
    }

    LoopbackHttpsServer server;
    QTemporaryDir dir;
    QNetworkAccessManager network;
    TextTable texts;
    QStringList notices;
    std::vector<InstallerOffer> offers;
    QString downloadProblem;
    QStringList opened;
    QByteArray openedBody;
    int quits = 0;
    // Passed on by Check(), so a test that wants short times assigns them before calling it.
    DownloadTimeouts timeouts;
};

TEST_F(SoftwareUpdateTest, NewerVersionDownloadsVerifiesHandsOverAndEnds) {
    const QByteArray installer(100000, 'p');
    ServeVersion("2.1.9\n");
    ServeInstaller(installer);
    Check(server.Base());
    ASSERT_EQ(offers.size(), 1u);
    // The address is put together from the base, the version without its line end, and the suffix:
    // 2.1.9 gives installer_V2.1.9.deb.
    EXPECT_EQ(offers[0].installer.toString(), server.Base() + QStringLiteral("installer_V2.1.9.deb"));
    EXPECT_EQ(notices, QStringList{QStringLiteral("#339")});
    EXPECT_EQ(opened, QStringList{InstallerPath()});
    EXPECT_EQ(openedBody, installer);
    // Quitting follows the opened installer and happens once.
    EXPECT_EQ(quits, 1);
}

// One version file that must lead to a single notice and no offer.
struct NoOfferCase {
    const char* name;
    QByteArray versionFile;
    const char* noticeStart;
};

class SoftwareUpdateNoOfferTest : public SoftwareUpdateTest,
                                  public ::testing::WithParamInterface<NoOfferCase> {};

TEST_P(SoftwareUpdateNoOfferTest, TellsAndOffersNothing) {
    ServeVersion(GetParam().versionFile);
    // The installer is made available so that a wrong request for it would succeed and show up in
    // the request list.
    ServeInstaller("never fetched");
    Check(server.Base());
    EXPECT_TRUE(offers.empty());
    ASSERT_EQ(notices.size(), 1);
    // Only the start is compared, because a failure notice carries its reason after the marked
    // text.
    EXPECT_TRUE(notices[0].startsWith(QLatin1String(GetParam().noticeStart))) << notices[0].toStdString();
    EXPECT_EQ(server.Requests(), QStringList{QStringLiteral("/VersionInfo.txt")});
    EXPECT_EQ(quits, 0);
}

// The error page is 18 characters plus CR and LF, which makes 20 bytes. Version 2.0.9 is older
// than 2.1.8 despite its higher last number, and 2.19 has one dot where two are needed.
const NoOfferCase kNoOfferCases[] = {
    {"EqualVersion", "2.1.8\n", "#333"},
    {"OlderVersion", "2.0.9", "#333"},
    {"TwentyByteErrorPage", "<html>error</html>\r\n", "#332"},
    {"LineWithoutTwoDots", "2.19\n", "#332"},
    {"EmptyFile", "", "#332"},
};
// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SoftwareUpdateNoOfferTest, ::testing::ValuesIn(kNoOfferCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoftwareUpdateTest, NineteenByteVersionFileIsStillRead) {
    // Five characters and 14 spaces make 19 bytes, one fewer than the error page in the table
    // above; the padding must not spoil the version.
    ServeVersion("2.1.9              ");
    ServeInstaller("x");
    ASSERT_EQ(QByteArray("2.1.9              ").size(), 19);
    Check(server.Base());
    EXPECT_EQ(offers.size(), 1u);
}

TEST_F(SoftwareUpdateTest, MissingVersionFileFailsTheCheck) {
    // Nothing is served, so the version file is answered with 404.
    Check(server.Base());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QLatin1String("#332")));
    EXPECT_TRUE(offers.empty());
}

TEST_F(SoftwareUpdateTest, ChecksumMismatchKeepsAndStartsNothing) {
    ServeVersion("2.1.9\n");
    // The checksum file is well formed but belongs to other bytes, so the comparison itself has to
    // fail.
    ServeInstaller("the real installer", Sha256Line("another installer"));
    Check(server.Base());
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_TRUE(downloadProblem.contains(QStringLiteral("does not match"))) << downloadProblem.toStdString();
    EXPECT_FALSE(QFile::exists(InstallerPath()));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(quits, 0);
}

TEST_F(SoftwareUpdateTest, MissingChecksumFileKeepsAndStartsNothing) {
    ServeVersion("2.1.9\n");
    // Only the installer is served; its checksum file gets a 404, and an installer that cannot be
    // verified must not stay on disk.
    server.Serve(QStringLiteral("/installer_V2.1.9.deb"), {200, "installer", false});
    Check(server.Base());
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_FALSE(downloadProblem.isEmpty());
    EXPECT_FALSE(QFile::exists(InstallerPath()));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SoftwareUpdateTest, PlainHttpServerIsRefusedWithoutARequest) {
    Check(QStringLiteral("http://updates.example.org/mouse/"));
    ASSERT_EQ(notices.size(), 1);
    // The notice must name the scheme as the reason, not a failed connection.
    EXPECT_TRUE(notices[0].contains(QStringLiteral("only https"))) << notices[0].toStdString();
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(offers.empty());
}

TEST_F(SoftwareUpdateTest, NoServerConfiguredSaysSo) {
    Check(QString());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("UpdateBaseUrl")));
}

TEST_F(SoftwareUpdateTest, UntrustedCertificateFailsTheCheck) {
    ServeVersion("2.1.9\n");
    // Without a TLS configuration the system's usual trust applies, which does not know the
    // self-made certificate. The open and quit actions are left empty because the check has to end
    // before it needs them.
    SoftwareUpdate update({network,
                           std::nullopt,
                           texts,
                           QStringLiteral("2.1.8"),
                           server.Base(),
                           QStringLiteral(".deb"),
                           UpdateFolder(),
                           [this](const QString& message) { notices << message; },
                           [this](const InstallerOffer& offer) {
                               offers.push_back(offer);
                               return false;
                           },
                           {},
                           {},
                           timeouts});
    bool finished = false;
    update.Check([&finished] { finished = true; });
    ASSERT_TRUE(SpinUntil([&] { return finished; }));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QLatin1String("#332")));
    EXPECT_TRUE(offers.empty());
}

TEST_F(SoftwareUpdateTest, CancelledDownloadLeavesNothing) {
    // A held answer sends half its body, here 100000 of 200000 bytes, so the download cannot
    // finish before it is cancelled.
    server.Serve(QStringLiteral("/installer_V2.1.9.deb"), {200, QByteArray(200000, 'p'), true});
    server.Serve(QStringLiteral("/installer_V2.1.9.deb.sha256"),
                 {200, Sha256Line(QByteArray(200000, 'p')), false});
    const InstallerOffer offer{
        QStringLiteral("2.1.9"), QUrl(server.Base() + QStringLiteral("installer_V2.1.9.deb")),
        QUrl(server.Base() + QStringLiteral("installer_V2.1.9.deb.sha256")), InstallerPath()};
    VerifiedDownload download(network, texts, server.ClientTrust());
    std::optional<VerifiedDownload::Result> result;
    download.Start(offer, [&result](const auto& r) { result = r; });
    // Cancelling waits until the request has reached the server, so a transfer under way is what
    // gets cancelled.
    ASSERT_TRUE(SpinUntil([&] { return !server.Requests().isEmpty(); }));
    download.Cancel();
    ASSERT_TRUE(SpinUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    EXPECT_TRUE(result->cancelled);
    EXPECT_FALSE(QFile::exists(InstallerPath()));
    // The checksum file is fetched after the installer, so a cancelled installer must leave it
    // unrequested.
    EXPECT_EQ(server.Requests(), QStringList{QStringLiteral("/installer_V2.1.9.deb")});
}

TEST_F(SoftwareUpdateTest, DownloadDialogAnimatesAndClosingCancelsTheDownload) {
    texts.SetText(CDownloadDlg::kTextDownloading0, QStringLiteral("D0"));
    texts.SetText(CDownloadDlg::kTextDownloading1, QStringLiteral("D1"));
    texts.SetText(CDownloadDlg::kTextDownloading2, QStringLiteral("D2"));
    // Held, so the download is still running while the ticks and the second press are tried.
    server.Serve(QStringLiteral("/installer_V2.1.9.deb"), {200, "installer", true});
    const InstallerOffer offer{
        QStringLiteral("2.1.9"), QUrl(server.Base() + QStringLiteral("installer_V2.1.9.deb")),
        QUrl(server.Base() + QStringLiteral("installer_V2.1.9.deb.sha256")), InstallerPath()};
    VerifiedDownload download(network, texts, server.ClientTrust());
    auto timer = std::make_unique<ManualTimer>();
    // Kept for firing ticks, since the dialog takes over the timer.
    ManualTimer* tick = timer.get();
    CDownloadDlg dialog(texts, offer, download, std::move(timer), nullptr);
    dialog.EnsureControlsCreated();
    dialog.SendMessage(CDownloadDlg::kDownload, 0, CtrlEvent_Clicked);
    EXPECT_TRUE(download.Running());
    // The press itself shows the first text; three ticks then go through the other two and back to
    // the first.
    QStringList shown{dialog.Status()->DisplayText()};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tick->Fire());
        shown << dialog.Status()->DisplayText();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("D0"), QStringLiteral("D1"), QStringLiteral("D2"),
                                  QStringLiteral("D0")}));
    // A second press while downloading starts nothing new.
    dialog.SendMessage(CDownloadDlg::kDownload, 0, CtrlEvent_Clicked);
    dialog.SendMessage(CDownloadDlg::kCancel, 0, CtrlEvent_Clicked);
    // The animation stops at once, while the download may need the event loop to wind down, hence
    // the wait below.
    EXPECT_FALSE(tick->active);
    ASSERT_TRUE(SpinUntil([&] { return !download.Running(); }));
    EXPECT_FALSE(QFile::exists(InstallerPath()));
}

// Short figures stand in for the check's 30 s deadline and every download's 20 s stall time.
TEST_F(SoftwareUpdateTest, VersionFileThatStallsFailsTheCheck) {
    server.Serve(QStringLiteral("/VersionInfo.txt"), {200, "2.1.9\n", true});
    // The first figure is the deadline for the whole check, the second the longest silence. Three
    // of the six bytes arrive, then nothing, so the 300 ms run out long before the 5 s.
    timeouts = {std::chrono::milliseconds(5000), std::chrono::milliseconds(300)};
    Check(server.Base());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QLatin1String("#332")));
    EXPECT_TRUE(notices[0].contains(QStringLiteral("no data for 0.3 s"))) << notices[0].toStdString();
    EXPECT_TRUE(offers.empty());
}

TEST_F(SoftwareUpdateTest, VersionFileStillDrippingAtTheDeadlineFailsTheCheck) {
    // A byte every 60 ms never stalls, but 19 bytes take longer than the deadline.
    LoopbackHttpsServer::Answer drip{200, "2.1.9              "};
    drip.dripMs = 60;
    server.Serve(QStringLiteral("/VersionInfo.txt"), drip);
    // 19 bytes at 60 ms each need 1140 ms, well past the 400 ms deadline, while each gap stays far
    // below the 300 ms stall time.
    timeouts = {std::chrono::milliseconds(400), std::chrono::milliseconds(300)};
    Check(server.Base());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("within 0.4 s"))) << notices[0].toStdString();
    EXPECT_TRUE(offers.empty());
}

TEST_F(SoftwareUpdateTest, RedirectLoopIsReportedAsOne) {
    const QByteArray base = server.Base().toLatin1();
    // The two paths point at each other, so following them would never reach a version.
    server.Serve(QStringLiteral("/VersionInfo.txt"),
                 LoopbackHttpsServer::Answer::Redirect(302, base + "moved"));
    server.Serve(QStringLiteral("/moved"),
                 LoopbackHttpsServer::Answer::Redirect(302, base + "VersionInfo.txt"));
    Check(server.Base());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QLatin1String("#332")));
    EXPECT_TRUE(notices[0].contains(QStringLiteral("redirects in a loop"))) << notices[0].toStdString();
    // A redirect has no body here, and that must not be mistaken for an empty version file.
    EXPECT_FALSE(notices[0].contains(QStringLiteral("empty")));
}

TEST_F(SoftwareUpdateTest, RedirectIsFollowed) {
    server.Serve(QStringLiteral("/VersionInfo.txt"),
                 LoopbackHttpsServer::Answer::Redirect(301, server.Base().toLatin1() + "v2/info"));
    server.Serve(QStringLiteral("/v2/info"), {200, "2.1.8\n", false});
    Check(server.Base());
    // The up to date notice can come only from the second file, so it proves the redirect was
    // followed and its target read.
    EXPECT_EQ(notices, QStringList{QStringLiteral("#333")});
}

// The installer's download with a small size limit and a short stall time in place of 512 MiB and 20 s.
struct InstallerLimitCase {
    const char* name;
    LoopbackHttpsServer::Answer answer;
    const char* problem;
};

class InstallerLimitTest : public SoftwareUpdateTest,
                           public ::testing::WithParamInterface<InstallerLimitCase> {};

TEST_P(InstallerLimitTest, RefusedAndNothingKept) {
    server.Serve(QStringLiteral("/installer_V2.1.9.deb"), GetParam().answer);
    // The checksum is right for the body, so a refusal can come only from the size limit or the
    // stall time.
    server.Serve(QStringLiteral("/installer_V2.1.9.deb.sha256"),
                 {200, Sha256Line(GetParam().answer.body), false});
    const InstallerOffer offer{
        QStringLiteral("2.1.9"), QUrl(server.Base() + QStringLiteral("installer_V2.1.9.deb")),
        QUrl(server.Base() + QStringLiteral("installer_V2.1.9.deb.sha256")), InstallerPath()};
    // Allows 300 ms of silence and 1000 bytes.
    VerifiedDownload download(network, texts, server.ClientTrust(), {std::chrono::milliseconds(300), 1000});
    std::optional<VerifiedDownload::Result> result;
    download.Start(offer, [&result](const auto& r) { result = r; });
    ASSERT_TRUE(SpinUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    EXPECT_FALSE(result->cancelled);
    EXPECT_TRUE(result->problem.contains(QLatin1String(GetParam().problem))) << result->problem.toStdString();
    EXPECT_FALSE(QFile::exists(InstallerPath()));
    // The download must give up during the installer, before it asks for the checksum.
    EXPECT_EQ(server.Requests(), QStringList{QStringLiteral("/installer_V2.1.9.deb")});
}

// The first case is refused by its announced length of 5000. The second announces none, so the
// limit can be noticed only by counting what arrives. The third stays below the limit with 800
// bytes but falls silent after 400.
const InstallerLimitCase kInstallerLimitCases[] = {
    {"LengthAboveTheLimit",
     {200, QByteArray(5000, 'p')},
     "5000 bytes long, more than the 1000 bytes accepted"},
    {"NoLengthRunningPastTheLimit", LoopbackHttpsServer::Answer::WithoutLength(QByteArray(5000, 'p')),
     "larger than 1000 bytes"},
    {"Stalled", {200, QByteArray(800, 'p'), true}, "no data for 0.3 s"},
};
INSTANTIATE_TEST_SUITE_P(Table, InstallerLimitTest, ::testing::ValuesIn(kInstallerLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoftwareUpdateTest, InstallerWithinItsLimitReportsProgress) {
    const QByteArray installer(300000, 'p');
    ServeInstaller(installer);
    const InstallerOffer offer{
        QStringLiteral("2.1.9"), QUrl(server.Base() + QStringLiteral("installer_V2.1.9.deb")),
        QUrl(server.Base() + QStringLiteral("installer_V2.1.9.deb.sha256")), InstallerPath()};
    // The limit equals the installer's size, so a file of exactly the limit has to be accepted.
    VerifiedDownload download(network, texts, server.ClientTrust(),
                              {std::chrono::milliseconds(5000), 300000});
    std::optional<VerifiedDownload::Result> result;
    std::vector<std::pair<qint64, qint64>> progress;
    download.Start(
        offer, [&result](const auto& r) { result = r; },
        [&progress](qint64 received, qint64 total) { progress.emplace_back(received, total); });
    ASSERT_TRUE(SpinUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->ok) << result->problem.toStdString();
    ASSERT_FALSE(progress.empty());
    // The last report has to be the full size out of the full size, so a progress display ends at
    // 100%.
    EXPECT_EQ(progress.back(), std::make_pair(qint64(300000), qint64(300000)));
    texts.SetText(CDownloadDlg::kTextReceivedOfMiB, QStringLiteral("%1 of %2 MiB (%3%)"));
    texts.SetText(CDownloadDlg::kTextReceivedMiB, QStringLiteral("%1 MiB"));
    // 1.5 of 80 MiB is 1.875%, shown as 1%: the percentage is cut off, not rounded.
    EXPECT_EQ(CDownloadDlg::ProgressText(texts, 3 * 1024 * 1024 / 2, 80 * 1024 * 1024),
              QStringLiteral("1.5 of 80.0 MiB (1%)"));
    // A total of -1 means the length is unknown, so the text gives only the amount received.
    EXPECT_EQ(CDownloadDlg::ProgressText(texts, 1024 * 1024, -1), QStringLiteral("1.0 MiB"));
}

} // namespace
