#pragma once

#include <QString>

// The per-user data folder "<data home>/GamingMouseData20260827A/" with its "config/" and "update/"
// subfolders. The data home is $XDG_DATA_HOME, or ~/.local/share when that is unset, empty or relative (a
// relative value is ignored, as the XDG base-directory rules say). Every folder made here is registered
// with folder_links, so no file in it is read or written through a link leading out of it.
class DataFolder {
public:
    static constexpr const char* kFolderName = "GamingMouseData20260827A";

    // The folder below the user's data home.
    static DataFolder FromEnvironment();
    // The folder below an explicit data home (tests, command-line tools).
    static DataFolder Below(const QString& dataHome);
    // An explicit data folder itself (the command-line tool's --data-dir): root holds config/.
    static DataFolder At(const QString& root);

    // The data folder with a trailing '/'.
    const QString& Root() const { return m_root; }
    QString ConfigFolder() const { return m_root + QStringLiteral("config/"); }
    QString UpdateFolder() const { return m_root + QStringLiteral("update/"); }
    // A file in config/.
    QString ConfigFile(const QString& name) const { return ConfigFolder() + name; }
    // The default file of profile slot 0..4: config/default<i>.psf.
    QString DefaultProfilePath(int index) const;

    // Creates the data folder and its subfolders when missing; false when one cannot be created.
    bool Create() const;

private:
    explicit DataFolder(QString root);
    QString m_root;
};
