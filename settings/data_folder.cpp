/*
 * Builds the data folder's paths; each factory ends in the private constructor with a root that
 * has its trailing '/', so the folder is registered before a path in it is handed out.
 */
#include "settings/data_folder.h"

#include "settings/folder_links.h"

#include <QDir>

DataFolder DataFolder::FromEnvironment() {
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    return Below(home);
}

DataFolder::DataFolder(QString root) : m_root(std::move(root)) {
    RegisterDataFolder(m_root);
}

DataFolder DataFolder::Below(const QString& dataHome) {
    QString root = dataHome;
    if (!root.endsWith(u'/'))
        root += u'/';
    return DataFolder(root + QLatin1String(kFolderName) + u'/');
}

DataFolder DataFolder::At(const QString& root) {
    return DataFolder(root.endsWith(u'/') ? root : root + u'/');
}

QString DataFolder::DefaultProfilePath(int index) const {
    return ConfigFile(QStringLiteral("default%1.psf").arg(index));
}

bool DataFolder::Create() const {
    QDir dir;
    // mkpath also makes missing parents and succeeds on an existing folder, so Create may be
    // repeated.
    return dir.mkpath(ConfigFolder()) && dir.mkpath(UpdateFolder());
}
