// The command-line conventions korvexctl keeps on every command: --json gives one object with a
// schema key and camelCase keys, errors included; the exit code says the cause; --version; "--".
#include "exit_codes.h"
#include "in_process_run.h"
#include "json_reply.h"
#include "korvexctl.h"

#include "device/transport/clock.h"
#include "tests/support/child_process.h"
#include "tests/support/private_home.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Most tests go through Run, which calls the tool's entry point in this process with a simulated
// mouse and a virtual clock, then check the exit code and the captured output. Runs within one
// test share a data folder, so a profile added by one run is there for the next; tests that loop
// over unrelated commands delete the folder between them. CollectBadKeys walks a parsed reply for
// the key convention. The last test starts the built program as a child process instead, to check
// the real exit status and standard output.
class KorvexctlConventions : public testing::Test {
protected:
    KorvexctlConventions() {
        // The folder exists but stays empty, so the firmware commands find no image here whatever
        // the machine has. The table's kExitFailed for "firmware" rests on this.
        context.firmwareFolder = dir.filePath("no-images");
        QDir().mkpath(context.firmwareFolder);
    }

    // The line split at spaces, "{dir}" standing for the test's folder; the simulated mouse and the
    // test's data folder come first (a "--" in the line ends the options).
    InProcessRun Run(const QString& line) {
        // The folder is put in before the split, so its path must hold no spaces. Empty parts are
        // skipped, which lets a row with an empty line stand for no command at all.
        QStringList args =
            QString(line).replace(QLatin1String("{dir}"), dir.path()).split(u' ', Qt::SkipEmptyParts);
        QStringList options{QStringLiteral("--data-dir"), dir.filePath("data")};
        // A line that names its own kind, such as "--simulate=receiver pair", keeps it; any other
        // line gets the plain option. Without one of them the run would go to the machine's real
        // mouse.
        if (!line.contains(QLatin1String("--simulate")))
            options.prepend(QStringLiteral("--simulate"));
        return RunInProcess(options + args, context);
    }

    // Must stay above context: members are initialised in the order they are declared, and
    // context's initialiser already calls dir.filePath.
    QTemporaryDir dir;
    VirtualClock clock;
    KorvexctlContext context{&clock, dir.filePath("window.lock"), {}, nullptr, false};
};

// Every key of the document and of the objects inside it that is not camelCase.
void CollectBadKeys(const QJsonValue& value, QStringList& bad) {
    // A lower-case letter, then letters and digits only: dpiLevels passes, while angle-snap and
    // DpiLevels do not. Being static, the pattern is built once for the whole recursion.
    static const QRegularExpression camel(QStringLiteral("^[a-z][A-Za-z0-9]*$"));
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!camel.match(it.key()).hasMatch())
                bad << it.key();
            CollectBadKeys(it.value(), bad);
        }
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            CollectBadKeys(item, bad);
    }
}

// One command line, run with --json in front, and the exit code and kind of object it must answer
// with.
struct JsonCase {
    const char* line;
    int code;        // -1: 0 or 1, as the machine has the udev rule installed or not
    const char* key; // a key of the result object, or nullptr for an error object
    // A command run first in the same fresh data folder, for a row that needs a file to exist. It
    // must succeed itself.
    const char* before = nullptr;
};

TEST_F(KorvexctlConventions, EveryCommandAnswersJsonWithASchemaAndCamelCaseKeysErrorsIncluded) {
    const JsonCase cases[] = {
        {"devices", kExitOk, "kinds"},
        {"status", kExitOk, "sensor"},
        {"profile list", kExitOk, "profiles"},
        {"profile show 2", kExitOk, "dpiLevels"},
        {"profile show 9", kExitUsage, nullptr},
        {"profile select 2", kExitOk, "packetsSent"},
        {"profile add Fast", kExitOk, "shown"},
        {"profile rename 1 Slow", kExitOk, "shown"},
        {"profile remove 1", kExitFailed, nullptr},
        {"profile export 1 {dir}/p.psf", kExitOk, "exported"},
        {"profile import 2 {dir}/p.psf", kExitOk, "imported", "profile export 1 {dir}/p.psf"},
        {"profile import 2 {dir}/missing.psf", kExitFailed, nullptr},
        {"profile programs 1", kExitOk, "programs"},
        {"profile programs 1 /usr/games/quake", kExitOk, "programs"},
        {"profile frobnicate", kExitUsage, nullptr},
        {"apply {dir}/p.psf", kExitOk, "packetsSent", "profile export 2 {dir}/p.psf"},
        {"apply {dir}/missing.psf", kExitFailed, nullptr},
        {"set rate 500", kExitOk, "packetsSent"},
        {"set rate 7", kExitUsage, nullptr},
        {"reset --yes", kExitOk, "packetsSent"},
        {"macro list", kExitOk, "macros"},
        {"macro export Nothing {dir}/m.mkf", kExitFailed, nullptr},
        {"macro import {dir}/missing.mkf", kExitFailed, nullptr},
        {"udev-rules", kExitOk, "rule"},
        {"doctor", -1, "udevRule"},
        {"--simulate=receiver pair", kExitOk, "paired"},
        {"--simulate=wired pair", kExitNoMouse, nullptr},
        {"firmware", kExitFailed, "imageFolder"},
        {"firmware update --yes", kExitFailed, nullptr},
        {"language", kExitOk, "value"},
        {"language ru", kExitOk, "value"},
        {"language xx", kExitUsage, nullptr},
        {"config show-all-sections", kExitOk, "value"},
        {"config show-all-sections on", kExitOk, "value"},
        {"config autostart", kExitOk, "value"},
        {"frobnicate", kExitUsage, nullptr},
        {"", kExitUsage, nullptr},
        {"--bogus status", kExitUsage, nullptr},
        {"--version", kExitOk, "version"},
    };
    for (const JsonCase& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(dir.isValid());
        // Each row starts without settings left by an earlier one, such as "language ru". Files
        // exported straight into {dir} lie outside this folder and remain.
        QDir(dir.filePath("data")).removeRecursively();
        if (c.before) {
            ASSERT_EQ(Run(QLatin1String(c.before)).code, kExitOk);
        }
        const InProcessRun r = Run(QStringLiteral("--json ") + QLatin1String(c.line));
        if (c.code >= 0) {
            EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        } else {
            EXPECT_TRUE(r.code == kExitOk || r.code == kExitFailed) << r.code;
        }

        QJsonParseError parse;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &parse);
        // Qt also reports text after the closing brace as an error, so a stray line on standard
        // output fails here too.
        ASSERT_EQ(parse.error, QJsonParseError::NoError) << "not one JSON object: " << r.out.toStdString();
        ASSERT_TRUE(doc.isObject());
        const QJsonObject object = doc.object();
        EXPECT_EQ(object.value("schema"), QJsonValue(kJsonSchema));
        QStringList bad;
        CollectBadKeys(object, bad);
        EXPECT_TRUE(bad.isEmpty()) << bad.join(", ").toStdString();

        // The row's key decides, not the exit code: "firmware" ends with kExitFailed yet still
        // answers with a result object holding imageFolder and no error.
        if (c.key) {
            EXPECT_TRUE(object.contains(QLatin1String(c.key))) << r.out.toStdString();
            EXPECT_FALSE(object.contains("error")) << r.out.toStdString();
        } else {
            // A missing error becomes an empty object, so the checks below fail rather than crash.
            // The name and the number in it must both match the code the run returned.
            const QJsonObject error = object.value("error").toObject();
            EXPECT_EQ(error.value("code").toString(), ExitCodeName(r.code)) << r.out.toStdString();
            EXPECT_EQ(error.value("exitCode").toInt(), r.code);
            EXPECT_FALSE(error.value("message").toString().isEmpty());
            // The person at the terminal reads the same message on stderr.
            EXPECT_TRUE(r.err.contains(error.value("message").toString())) << r.err.toStdString();
        }
    }
}

// The exact codes are checked in the table above; here it matters that standard output stays
// empty, so a script reading it never takes an error for a result.
TEST_F(KorvexctlConventions, ErrorsWithoutJsonStayOffStandardOutput) {
    for (const char* line : {"frobnicate", "profile remove 1", "--simulate=wired pair", "set rate 7"}) {
        QDir(dir.filePath("data")).removeRecursively();
        const InProcessRun r = Run(QLatin1String(line));
        EXPECT_NE(r.code, kExitOk) << line;
        EXPECT_TRUE(r.out.isEmpty()) << line << ": " << r.out.toStdString();
        EXPECT_TRUE(r.err.startsWith("korvexctl: ")) << line << ": " << r.err.toStdString();
    }
}

TEST_F(KorvexctlConventions, VersionIsPrintedByBothSpellings) {
    static const QRegularExpression version(QStringLiteral("^korvexctl \\d+\\.\\d+\\.\\d+\\n$"));
    // The last spelling shows that --version wins even after a command word.
    for (const char* option : {"--version", "-V", "status --version"}) {
        const InProcessRun r = Run(QLatin1String(option));
        EXPECT_EQ(r.code, kExitOk) << option;
        EXPECT_TRUE(version.match(r.out).hasMatch()) << option << ": " << r.out.toStdString();
    }
}

TEST_F(KorvexctlConventions, DoubleDashEndsTheOptions) {
    // Without it a name that starts with a dash is an unknown option.
    EXPECT_EQ(Run("profile add -Fast").code, kExitUsage);
    // Asserted, because the list read at the end needs both this profile and the rename below
    // saved in the shared data folder.
    ASSERT_EQ(Run("profile add -- -Fast").code, kExitOk);
    // After it, an option's spelling is a name too, and the options before it still count.
    ASSERT_EQ(Run("--json profile rename 2 -- --json").code, kExitOk);
    const QJsonArray profiles =
        QJsonDocument::fromJson(Run("--json profile list").out.toUtf8())["profiles"].toArray();
    QStringList names;
    for (const QJsonValue& profile : profiles)
        names << profile["name"].toString();
    EXPECT_TRUE(names.contains("-Fast")) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("--json")) << names.join(", ").toStdString();
}

TEST_F(KorvexctlConventions, AProfileShowsEachSettingOnceUnderItsCamelCaseKey) {
    ASSERT_EQ(Run("set angle-snap on").code, kExitOk);
    ASSERT_EQ(Run("profile programs 1 /usr/games/quake").code, kExitOk);
    // No number is given, so the programs check relies on profile 1, which was given the program
    // above, being the one shown.
    const QJsonObject profile = QJsonDocument::fromJson(Run("--json profile show").out.toUtf8()).object();
    EXPECT_EQ(profile.value("angleSnap"), QJsonValue(true));
    EXPECT_FALSE(profile.contains("angle-snap"));
    // The array keeps three places: one path was set, so the other two are empty strings.
    EXPECT_EQ(profile.value("programs").toArray(), (QJsonArray{"/usr/games/quake", "", ""}));
    // The other options hold neither a setting shown by name nor the name or the programs.
    const QJsonObject options = profile.value("options").toObject();
    // An absent or empty object would let the loop below pass without checking anything.
    EXPECT_FALSE(options.isEmpty());
    for (auto it = options.begin(); it != options.end(); ++it) {
        EXPECT_FALSE(profile.contains(it.key())) << it.key().toStdString();
        EXPECT_TRUE(it.value().isDouble()) << it.key().toStdString();
        // The check against the top-level keys cannot catch a setting shown there under another
        // key: the programs appear as one array, so gameFile0 would slip past it. These names are
        // therefore listed outright.
        for (const char* raw : {"profileName", "gameFile0", "angleSnap", "liftDetectionHeight", "keyDebounce",
                                "powerDownTime", "motionWakeup", "motionSync", "rippleControl"})
            EXPECT_NE(it.key(), QLatin1String(raw));
    }
}

// The installed program as a script runs it: its exit status and what reaches its standard output.
TEST_F(KorvexctlConventions, TheProgramEndsWithTheCodeAndPrintsTheObject) {
    // Nothing is added to args here, unlike in Run, so a row that reaches a mouse must name
    // --simulate and the data folder itself.
    struct BinaryCase {
        QStringList args;
        int code;
        const char* key; // at the top of the object, or inside "error"
    };
    const QString data = dir.filePath("binary-data");
    // "firmware" over the receiver answers with an error object, while on the default simulated
    // cable in the table above it gives a result object with the same exit code.
    const BinaryCase cases[] = {
        {{"--json", "--version"}, kExitOk, "version"},
        {{"--simulate", "--data-dir", data, "--json", "status"}, kExitOk, "sensor"},
        {{"--simulate=receiver", "--data-dir", data, "--json", "firmware"}, kExitFailed, "message"},
        {{"--simulate=wired", "--data-dir", data, "--json", "pair"}, kExitNoMouse, "message"},
        {{"--json", "--frobnicate"}, kExitUsage, "message"},
        {{"--json"}, kExitUsage, "message"},
    };
    for (const BinaryCase& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        ChildProcess process;
        process.setProcessEnvironment(PrivateHomeEnvironment(dir.path()));
        process.start(QStringLiteral(KORVEXCTL_BINARY), c.args);
        ASSERT_TRUE(process.waitForFinished(60000));
        // Checked beside the exit code because QProcess gives no meaningful code for a program
        // that crashed.
        EXPECT_TRUE(process.normalExit());
        EXPECT_EQ(process.exitCode(), c.code);
        const QJsonObject object = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        EXPECT_EQ(object.value("schema"), QJsonValue(kJsonSchema));
        // If error is missing, this is an empty object and the key check fails.
        const QJsonObject where = c.code == kExitOk ? object : object.value("error").toObject();
        EXPECT_TRUE(where.contains(QLatin1String(c.key))) << QJsonDocument(object).toJson().toStdString();
    }
}

} // namespace
