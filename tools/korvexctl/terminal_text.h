#pragma once

#include <QString>
#include <QStringView>

// Names and paths from the files (an imported profile, a macro library) may hold terminal control
// sequences (ESC ] 0; ... sets the terminal's title, ESC [ 2 J clears it). Listings print such a text
// with its control characters escaped ("\e", "\x07", "\x9b"), so the terminal shows them instead of
// obeying them; every other character (a backslash of a Windows path included) is printed as it is. Line
// feeds are escaped too, except where keepLineFeeds lets a text of several lines keep them.
QString TerminalSafe(QStringView text, bool keepLineFeeds = false);
