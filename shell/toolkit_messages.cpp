#include "shell/toolkit_messages.h"

#include <QString>

namespace {

// The start of each warning left out, with why it is harmless.
constexpr const char* kHarmless[] = {
    // Qt looks for a Wayland socket in the runtime folder while it picks its platform (also for the
    // offscreen renders of --screenshot); without the variable it uses /tmp/runtime-<user> instead.
    "QStandardPaths: XDG_RUNTIME_DIR not set",
    // Qt's notification-area icon for X11 asks a platform without one (offscreen, Wayland) for it; the
    // icon is then not shown, and the program minimises the window instead of hiding it.
    "QObject::connect: No such signal QPlatformNativeInterface::systemTrayWindowChanged",
    // Platforms that cannot raise a window or grab the keyboard (the offscreen renders of popups).
    "This plugin does not support raise()",
    "This plugin does not support grabbing the keyboard",
};

QtMessageHandler g_previous = nullptr;

bool IsHarmless(QtMsgType type, const QString& message) {
    if (type != QtWarningMsg)
        return false;
    for (const char* harmless : kHarmless) {
        if (message.startsWith(QLatin1String(harmless)))
            return true;
    }
    return false;
}

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!IsHarmless(type, message) && g_previous)
        g_previous(type, context, message);
}

} // namespace

ToolkitMessageFilter::ToolkitMessageFilter() {
    g_previous = qInstallMessageHandler(Filter);
}

ToolkitMessageFilter::~ToolkitMessageFilter() {
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}
