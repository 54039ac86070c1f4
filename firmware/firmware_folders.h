#pragma once

#include <QString>
#include <QStringList>

// Where the firmware images are looked for. A user or an administrator puts the mouse's real images
// into a folder of their own, which an upgrade of the package never touches:
//   1. $XDG_DATA_HOME/korvex/firmware (~/.local/share/korvex/firmware),
//   2. <dir>/korvex/firmware for each dir of $XDG_DATA_DIRS (/usr/local/share, then /usr/share),
//   3. the package's folder below the program's prefix (<prefix>/share/korvex/firmware),
//   4. firmware/ beside the program (a build tree's sample images).
// The first folder holding a manifest wins; with no manifest anywhere, the first holding an
// application image; with neither, the first folder.

// The places the list is made from.
struct FirmwarePlaces {
    QString dataHome;      // $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or relative
    QStringList dataDirs;  // $XDG_DATA_DIRS without relative entries, /usr/local/share:/usr/share if none
    QString executableDir; // the folder of the running program
};

// The places of this process's environment.
FirmwarePlaces FirmwarePlacesFromEnvironment(const QString& executableDir);

// The folders in the order they are looked at, each once.
QStringList FirmwareFolderCandidates(const FirmwarePlaces& places);

// The folder chosen and the other folders that hold images too (listed so that images in an earlier
// folder never hide those of a later one silently).
struct FirmwareFolderChoice {
    QString folder;
    QStringList others;
};
FirmwareFolderChoice ChooseFirmwareFolder(const QStringList& candidates);

// The folder chosen for this process's environment.
QString FindFirmwareFolder(const QString& executableDir);
