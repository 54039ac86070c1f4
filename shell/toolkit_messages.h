#pragma once

#include <QtGlobal>

#include <functional>

// Leaves out the toolkit's messages that are known to be harmless, so that a user reading the terminal
// sees the program's own lines and real errors only. Every other message reaches the handler that was
// installed before (Qt's own by default). One at a time; it puts the earlier handler back when it ends.
//
// It also hears the toolkit say that the display connection is lost ("The X11 connection broke",
// "The Wayland connection broke"), after which Qt ends the process at once: the handler given to
// OnDisplayLost runs first, on the thread that noticed the loss (each time one says so), while the
// process can still save.
class ToolkitMessageFilter {
public:
    ToolkitMessageFilter();
    ~ToolkitMessageFilter();
    ToolkitMessageFilter(const ToolkitMessageFilter&) = delete;
    ToolkitMessageFilter& operator=(const ToolkitMessageFilter&) = delete;

    static void OnDisplayLost(std::function<void()> handler);
    // Whether the message is the toolkit's word that the display connection is gone.
    static bool SaysDisplayLost(const QString& message);
};
