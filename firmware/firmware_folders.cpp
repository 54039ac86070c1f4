/*
 * Works out which folder the firmware images are read from. The environment and the program's
 * folder become a set of places, the places an ordered list of distinct paths, and the choice then
 * probes each path for a manifest or an application image.
 */
#include "firmware/firmware_folders.h"

#include "firmware/firmware_image.h"
#include "firmware/firmware_manifest.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSubfolder = QStringLiteral("korvex/firmware");

bool Holds(const QString& folder, const char* file) {
    return QFileInfo(QDir(folder).filePath(QString::fromLatin1(file))).isFile();
}

} // namespace

FirmwarePlaces FirmwarePlacesFromEnvironment(const QString& executableDir) {
    FirmwarePlaces places;
    places.executableDir = executableDir;
    // The base directory rules: an unset, empty or relative value counts as unset.
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // An empty string is not an absolute path, so this one test covers unset, empty and relative
    // values.
    places.dataHome = QDir::isAbsolutePath(home) ? home : QDir::homePath() + QStringLiteral("/.local/share");
    for (const QString& dir : qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            places.dataDirs << dir;
    if (places.dataDirs.isEmpty())
        places.dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    return places;
}

QStringList FirmwareFolderCandidates(const FirmwarePlaces& places) {
    QStringList folders{QDir(places.dataHome).filePath(kSubfolder)};
    for (const QString& dir : places.dataDirs)
        folders << QDir(dir).filePath(kSubfolder);
    const QDir program(places.executableDir);
    folders << program.filePath(QStringLiteral("../share/") + kSubfolder)
            << program.filePath(QStringLiteral("firmware"));
    QStringList unique;
    for (const QString& folder : folders) {
        // Cleaning first lets equal folders meet: a program in /usr/bin yields
        // /usr/bin/../share/korvex/firmware, which becomes /usr/share/korvex/firmware and is
        // dropped if a data directory already gave it.
        const QString clean = QDir::cleanPath(folder);
        if (!unique.contains(clean))
            unique << clean;
    }
    return unique;
}

FirmwareFolderChoice ChooseFirmwareFolder(const QStringList& candidates) {
    FirmwareFolderChoice choice;
    // The mark is the outer loop, so a manifest in the last folder beats a bare application image
    // in the first. The second round then adds such a passed-over folder to others.
    for (const char* mark : {kFirmwareManifestFile, kApplicationImageFile}) {
        for (const QString& folder : candidates) {
            if (!Holds(folder, mark))
                continue;
            if (choice.folder.isEmpty())
                choice.folder = folder;
            else if (folder != choice.folder && !choice.others.contains(folder))
                choice.others << folder;
        }
    }
    // With no hit the first candidate is still named, so that loading from it can report a
    // concrete path as missing.
    if (choice.folder.isEmpty() && !candidates.isEmpty())
        choice.folder = candidates.front();
    return choice;
}

QString FindFirmwareFolder(const QString& executableDir) {
    return ChooseFirmwareFolder(FirmwareFolderCandidates(FirmwarePlacesFromEnvironment(executableDir)))
        .folder;
}
