#pragma once

#include "settings/save_result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// One file of a save: where it goes, the bytes it will hold, and (when not empty) why the file there
// must be kept as a backup before it is replaced.
struct StagedFile {
    QString path;
    QByteArray bytes;
    QString keepReason;
};

// Hands one file to the save worker (app/save_worker): it is written on the worker's thread, in order
// with the other saves, and done gets the result back on the caller's thread.
using SaveFileLater = std::function<void(StagedFile file, std::function<void(const SaveResult&)> done)>;

// Writes the files of one save so that a failure leaves every one of them as it was. A file that is a
// link leading out of the data folder is left out of the save (folder_links names it once) while the
// others are saved. First each file's
// new bytes go into a temporary file beside it, synced to the disk; then the files to be replaced are
// kept as backups where asked; only when all that succeeded are the temporary files renamed over the
// files, one after the other. A crash between two renames leaves the files renamed so far new and the
// rest old (each file whole). A file that exists keeps its mode; a symbolic link is written at the file
// it leads to (TextFileWriter::TargetProblem and the data folder's link rules decide which targets may
// be written at all); a file edited by hand is kept as TextFileWriter::Commit keeps it. Safe to run on
// any thread: it touches nothing but the files.
[[nodiscard]] SaveResult WriteStagedFiles(const std::vector<StagedFile>& files);

// Removes from folder the temporary files a save that crashed left behind: regular files named
// ".NAME.new-PID-N" whose PID is no live process. Nothing else is touched (a link, a folder, a name
// that does not match, a live process's file). Run under the data folder's writer lock. Returns the
// names removed.
QStringList RemoveStaleSaveTemporaries(const QString& folder);
