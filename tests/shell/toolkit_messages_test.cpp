// The terminal shows the program's own lines and real errors, not the toolkit's known-harmless noise.
#include "shell/toolkit_messages.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Installs a recording handler beneath a scoped ToolkitMessageFilter, sends messages through Qt
// and compares, in order, those that reached g_reached.
QStringList g_reached;

void Record(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_reached << message;
}

TEST(ToolkitMessageFilter, LeavesOutKnownNoiseAndPassesEverythingElse) {
    g_reached.clear();
    const QtMessageHandler before = qInstallMessageHandler(Record);
    {
        // Constructed after Record is installed, so what the filter passes on lands in g_reached.
        // The inner scope ends it before the last warning is sent.
        const ToolkitMessageFilter filter;
        qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'");
        qWarning("This plugin does not support raise()");
        // The same folder's real problems are still told.
        qWarning("QStandardPaths: wrong permissions on runtime directory /run/user/0, 0755 instead of 0700");
        // Opens like the first warning but at critical level, and must pass: the text alone does
        // not silence a message.
        qCritical("QStandardPaths: XDG_RUNTIME_DIR not set, as an error");
        qWarning("korvex: cannot write the trace file");
    }
    qWarning("after the filter ended");
    qInstallMessageHandler(before);
    EXPECT_EQ(g_reached,
              (QStringList{"QStandardPaths: wrong permissions on runtime directory /run/user/0, 0755 "
                           "instead of 0700",
                           "QStandardPaths: XDG_RUNTIME_DIR not set, as an error",
                           "korvex: cannot write the trace file", "after the filter ended"}));
}

} // namespace
