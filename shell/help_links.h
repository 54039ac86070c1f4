#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class TextTable;

// Where the window's help leads: the product page and manual links, and the support notice.

// The installed manual's place below the program's prefix ("<prefix>/bin/korvex").
inline constexpr const char* kInstalledManual = "../share/doc/korvex/README.md";

// The places the manual is looked for, in order: installed beside the program's prefix, then the
// source README of a build tree (empty: not a build from these sources).
QStringList ManualCandidates(const QString& programDir, const QString& sourceReadme);
// The first candidate that is a readable file; empty when none is.
QString FindManual(const QStringList& candidates);

// What a link button opens: its configured address, or with none configured the manual (a local
// file). An empty URL: nothing configured and no manual found.
QUrl LinkTarget(const QString& configured, const QString& manualPath);

// The support notice of the access key sequence: the configured support text, if any, then where the
// settings folder is and how to check the access to the mouse.
QString SupportNoticeText(const TextTable& texts, const QString& configured, const QString& settingsFolder);
