#pragma once

#include <QString>

// The tool's --help text.
QString ToolHelp();
// The --help text of one command; empty for an unknown command.
QString CommandHelp(const QString& command);
