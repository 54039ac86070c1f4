#pragma once

#include <QString>

// Nothing is ever written or created outside a data folder's real location. The data folder and its
// config/ may themselves be symbolic links (dotfile managers keep them elsewhere): they are resolved
// first, and their real places count as the folder. A file inside that is a link leading outside those
// places, or a link that leads nowhere, is neither read nor written nor created through; a link that
// stays inside is used like the file it names.
//
// Every data folder the program builds paths in registers here (DataFolder does it), so the file
// readers and writers can judge any path they are handed without being told which folder it belongs to.
void RegisterDataFolder(const QString& root);

// Why path may not be read or written through: it lies in a registered data folder and is a link that
// leads outside the folder's real places, or a link to nothing. Empty when it may be used (also for any
// path outside every data folder). The first time a path is refused, a settings notice names it.
QString FolderLinkProblem(const QString& path);

// A program that found it cannot save in a data folder (read-only, full, another user's) refuses every
// later write there at once, with why, instead of trying each file: the files stay as they are.
void RefuseWritesIn(const QString& root, const QString& why);

// Why nothing may be written at path: it lies in a folder RefuseWritesIn named. Empty otherwise.
QString RefusedWriteProblem(const QString& path);
