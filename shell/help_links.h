#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class TextTable;

// Where the window's help leads: the product page and manual links, and the support notice.

// The manual is the guide to the window, docs/window.md of the sources, with the documents it links
// to. Its place below the program's prefix ("<prefix>/bin/korvex"), and in a build tree beside the
// program (the build copies docs/ there).
inline constexpr const char* kInstalledManual = "../share/korvex/docs/window.md";
inline constexpr const char* kBuildTreeManual = "docs/window.md";

// The places the manual is looked for, in order: installed below the program's prefix, then beside
// the program in a build tree. Both are found from the program's own folder, so the program carries
// no path of the tree it was built in.
QStringList ManualCandidates(const QString& programDir);
// The first candidate that is a readable file; empty when none is.
QString FindManual(const QStringList& candidates);

// What a link button opens: its configured address, or with none configured the manual (a local
// file). An empty URL: nothing configured and no manual found.
QUrl LinkTarget(const QString& configured, const QString& manualPath);

// Opens what a link button leads to: its configured web page (only https addresses are handed to the
// desktop, plain http only to this machine) or, with none configured, the manual found from
// programDir. open hands an address to the desktop and says whether it could. Returns what the user
// must be told when nothing opened; empty when the link opened.
QString OpenLink(const QString& configured, const TextTable& texts, const QString& programDir,
                 const std::function<bool(const QUrl&)>& open);

// The support notice of the access key sequence: the configured support text, if any, then where the
// settings folder is and how to check the access to the mouse.
QString SupportNoticeText(const TextTable& texts, const QString& configured, const QString& settingsFolder);
