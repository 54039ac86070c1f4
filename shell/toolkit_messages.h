#pragma once

#include <QtGlobal>

// Leaves out the toolkit's messages that are known to be harmless, so that a user reading the terminal
// sees the program's own lines and real errors only. Every other message reaches the handler that was
// installed before (Qt's own by default). One at a time; it puts the earlier handler back when it ends.
class ToolkitMessageFilter {
public:
    ToolkitMessageFilter();
    ~ToolkitMessageFilter();
    ToolkitMessageFilter(const ToolkitMessageFilter&) = delete;
    ToolkitMessageFilter& operator=(const ToolkitMessageFilter&) = delete;
};
