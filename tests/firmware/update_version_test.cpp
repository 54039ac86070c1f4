/*
 * Checks the decisions around an update download: whether a server version is newer, how a version
 * file is read, which addresses are accepted, and how file names and digests are formed. Tables
 * drive the version and address rules, while single tests cover the rest. The address tests share
 * one English text table, because they look for words in the messages.
 */
#include "firmware/update_endpoints.h"
#include "firmware/update_version.h"
#include "settings/language.h"
#include "settings/text_table.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

struct OfferCase {
    const char* name;
    // May start with a colon: ":2.1.8" counts as equal to the server's "2.1.8".
    const char* own;
    const char* server;
    bool offered;
};

class UpdateOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(UpdateOffer, OnlyAWellFormedNewerServerVersionIsOffered) {
    const OfferCase& c = GetParam();
    EXPECT_EQ(OffersUpdate(QString::fromUtf8(c.own), QString::fromUtf8(c.server)), c.offered);
}

// Parts compare as numbers from left to right. As text "2.1.10" would sort before "2.1.9" and the
// update would be missed, and 1.9.9 stays older than 2.1.8 although its minor number is larger.
constexpr OfferCase kOfferCases[] = {
    {"newer patch", ":2.1.8", "2.1.9", true},
    {"newer minor", "2.1.8", "2.2.0", true},
    {"newer major", "2.1.8", "3.0.0", true},
    {"numbers not text", "2.1.9", "2.1.10", true},
    {"equal", ":2.1.8", "2.1.8", false},
    {"older patch", "2.1.8", "2.1.7", false},
    {"older major with larger minor", "2.1.8", "1.9.9", false},
    {"one dot", "2.1.8", "3.0", false},
    {"no dot", "2.1.8", "3", false},
    {"letters in a part", "2.1.8", "2.1.9b", false},
    {"empty part", "2.1.8", "2..9", false},
    {"sign in a part", "2.1.8", "2.+1.9", false},
    {"html", "2.1.8", "<html>", false},
    {"own version unreadable", "dev", "9.9.9", false},
    {"four parts split at first and last dot", "2.1.8", "2.1.1.9", false},
    {"surrounding white space", "2.1.8", " 2.1.9\r", true},
};
INSTANTIATE_TEST_SUITE_P(Table, UpdateOffer, ::testing::ValuesIn(kOfferCases), CaseName());

TEST(UpdateVersionTest, FileSizeMustBeOneToNineteenBytes) {
    EXPECT_FALSE(PlausibleVersionFileSize(0));
    EXPECT_TRUE(PlausibleVersionFileSize(1));
    EXPECT_TRUE(PlausibleVersionFileSize(19));
    EXPECT_FALSE(PlausibleVersionFileSize(20));
}

TEST(UpdateVersionTest, FirstLineOfUtf8AndUtf16Files) {
    EXPECT_EQ(FirstVersionLine("2.1.9\r\nrest"), QStringLiteral("2.1.9"));
    // The length is explicit because the bytes hold zeros, where a plain C string would end: 2
    // bytes of byte order mark and 6 characters of 2 bytes make 14. The literal is split so that a
    // digit does not become part of the escape before it, as in "\xFE2" or "\01".
    EXPECT_EQ(FirstVersionLine(QByteArray("\xFF\xFE"
                                          "2\0.\0"
                                          "1\0.\0"
                                          "9\0\n\0",
                                          14)),
              QStringLiteral("2.1.9"));
    // An empty first line gives no version, even when the next line holds one.
    EXPECT_FALSE(FirstVersionLine("\n2.1.9"));
    EXPECT_FALSE(FirstVersionLine("   "));
}

// The shipped English texts the problems are told in.
const TextTable& EndpointEnglish() {
    // Filled on the first call and kept until the program ends, so the returned reference stays
    // valid. The locale is passed explicitly, which keeps the expected words independent of the
    // machine's language.
    static const TextTable texts = [] {
        TextTable t;
        UiFont font;
        ShippedLanguage(QStringLiteral(":/lang/"), 1.0, t, font, QLocale(QLocale::English));
        return t;
    }();
    return texts;
}

struct EndpointCase {
    const char* name;
    const char* address;
    bool accepted;
};

class EndpointTest : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(EndpointTest, OnlyHttpsOrLoopbackHttp) {
    const EndpointCase& c = GetParam();
    // An empty problem text means that the address is accepted.
    const QString problem =
        EndpointProblem(QUrl(QString::fromUtf8(c.address)), QStringLiteral("server"), EndpointEnglish());
    EXPECT_EQ(problem.isEmpty(), c.accepted) << problem.toStdString();
}

constexpr EndpointCase kEndpointCases[] = {
    {"https", "https://updates.example.org/mouse/", true},
    {"plain http", "http://updates.example.org/mouse/", false},
    {"http to loopback", "http://127.0.0.1:8080/", true},
    {"http to localhost", "http://localhost/", true},
    {"http to ipv6 loopback", "http://[::1]:8080/", true},
    {"http to a host named like loopback", "http://127.0.0.1.example.org/", false},
    {"ftp", "ftp://updates.example.org/", false},
    {"file", "file:///tmp/", false},
    {"empty", "", false},
};
INSTANTIATE_TEST_SUITE_P(Table, EndpointTest, ::testing::ValuesIn(kEndpointCases), CaseName());

TEST(UpdateEndpointsTest, BaseMustEndWithASlash) {
    const TextTable& english = EndpointEnglish();
    QString problem;
    EXPECT_TRUE(UpdateBase(QStringLiteral("https://updates.example.org/mouse/"), english, problem))
        << problem.toStdString();
    // By the usual rules for relative addresses, a file name resolved against a path ending in
    // "mouse" replaces that part instead of going below it.
    EXPECT_FALSE(UpdateBase(QStringLiteral("https://updates.example.org/mouse"), english, problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("slash")));
    EXPECT_FALSE(UpdateBase(QString(), english, problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("UpdateBaseUrl")));
}

TEST(UpdateEndpointsTest, InstallerAndChecksumNames) {
    EXPECT_EQ(InstallerName(QStringLiteral("2.1.9"), QStringLiteral(".deb")),
              QStringLiteral("installer_V2.1.9.deb"));
    EXPECT_EQ(ChecksumFileName(QStringLiteral("installer_V2.1.9.deb")),
              QStringLiteral("installer_V2.1.9.deb.sha256"));
    // A suffix that would add a path step or a query to the address gives an empty name.
    EXPECT_TRUE(InstallerName(QStringLiteral("2.1.9"), QStringLiteral("/../x")).isEmpty());
    EXPECT_TRUE(InstallerName(QStringLiteral("2.1.9"), QStringLiteral(".deb?x")).isEmpty());
    EXPECT_EQ(FileBelow(QUrl(QStringLiteral("https://h/a/")), QStringLiteral("VersionInfo.txt")),
              QUrl(QStringLiteral("https://h/a/VersionInfo.txt")));
}

TEST(UpdateEndpointsTest, AnnouncedDigestTakesTheFirstWordOfSixtyFourHexDigits) {
    const QByteArray digest = QByteArray(64, 'a');
    EXPECT_EQ(AnnouncedSha256(digest), digest);
    // Upper case digits come back in lower case, and the file name after the digest is dropped.
    EXPECT_EQ(AnnouncedSha256(QByteArray(64, 'A') + "  installer_V2.1.9.deb\n"), digest);
    EXPECT_FALSE(AnnouncedSha256(QByteArray(63, 'a')));
    // The length is right here, but g is not a hexadecimal digit.
    EXPECT_FALSE(AnnouncedSha256(QByteArray(63, 'a') + "g"));
    EXPECT_FALSE(AnnouncedSha256("<html>not found</html>"));
}

} // namespace
