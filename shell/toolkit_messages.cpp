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

// How Qt's platform plugins (xcb, wayland) say that the display server went away, just before they
// end the process.
constexpr const char* kDisplayLost[] = {
    "The X11 connection broke",
    "The Wayland connection broke",
    "The Wayland connection experienced a fatal error",
};

QtMessageHandler g_previous = nullptr;
std::function<void()> g_displayLost;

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
    if (ToolkitMessageFilter::SaysDisplayLost(message) && g_displayLost)
        g_displayLost();
}

} // namespace

ToolkitMessageFilter::ToolkitMessageFilter() {
    g_previous = qInstallMessageHandler(Filter);
}

ToolkitMessageFilter::~ToolkitMessageFilter() {
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    g_displayLost = nullptr;
}

void ToolkitMessageFilter::OnDisplayLost(std::function<void()> handler) {
    g_displayLost = std::move(handler);
}

bool ToolkitMessageFilter::SaysDisplayLost(const QString& message) {
    for (const char* lost : kDisplayLost)
        if (message.startsWith(QLatin1String(lost)))
            return true;
    return false;
}
