#pragma once

#include "app/window_options.h"
#include "device/discovery/connection_kind.h"
#include "shell/korvex_app.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// The window program as the shell's tests run it: a temporary data folder, the skins of the build,
// the window not shown, scale 1, a simulated mouse, and the program's end counted instead of ending
// the event loop. A test changes options before it starts the program.
class ProgramFixture {
public:
    ProgramFixture() : m_savedModuleDir(g_moduleDir) {
        g_moduleDir = QStringLiteral(KORVEX_SKIN_DIR) + QStringLiteral("/../");
        options.dataDir = dir.path();
        options.showWindow = false;
        options.scale = 1;
        options.simulate = true;
    }
    ~ProgramFixture() {
        app.reset();
        g_moduleDir = m_savedModuleDir;
    }
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    // Starts the program on a simulated mouse with these connections (none: one that is not
    // connected).
    ::testing::AssertionResult StartProgram(std::vector<ConnectionKind> kinds) {
        if (!dir.isValid())
            return ::testing::AssertionFailure() << "no temporary folder";
        options.simKinds = std::move(kinds);
        app = std::make_unique<KorvexApp>(options);
        app->SetQuitHandler([this] { ++quits; });
        const QString problem = app->Start();
        if (!problem.isEmpty())
            return ::testing::AssertionFailure() << problem.toStdString();
        return ::testing::AssertionSuccess();
    }
    // Starts it and waits until the mouse answered its first status request.
    ::testing::AssertionResult StartLinked(std::vector<ConnectionKind> kinds = {ConnectionKind::Wired}) {
        if (auto started = StartProgram(std::move(kinds)); !started)
            return started;
        if (!app->WaitForLink(3000))
            return ::testing::AssertionFailure() << "the simulated mouse did not answer";
        return ::testing::AssertionSuccess();
    }

    QTemporaryDir dir;
    WindowOptions options;
    std::unique_ptr<KorvexApp> app;
    int quits = 0;

private:
    QString m_savedModuleDir;
};
