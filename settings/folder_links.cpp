#include "settings/folder_links.h"

#include "settings/settings_log.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <mutex>
#include <set>

namespace {

// Saves run on a worker thread as well as on the window's thread: the registry is shared.
struct Registry {
    std::mutex mutex;
    std::set<QString> roots;             // lexical form, cleaned, without a trailing '/'
    std::set<QString> refused;           // paths already named in a notice
    std::map<QString, QString> noWrites; // root (cleaned) -> why nothing is written there
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

QString Cleaned(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool Below(const QString& path, const QString& folder) {
    return !folder.isEmpty() && path.startsWith(folder + u'/');
}

// The registered root path lies below, lexically or by its real place; empty when none.
QString RootOf(const QString& path) {
    const QString cleaned = Cleaned(path);
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (const QString& root : registry.roots) {
        if (Below(cleaned, root))
            return root;
        const QString real = QFileInfo(root).canonicalFilePath();
        if (Below(cleaned, real))
            return root;
    }
    return {};
}

} // namespace

void RegisterDataFolder(const QString& root) {
    if (root.isEmpty())
        return;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.roots.insert(Cleaned(root));
}

QString FolderLinkProblem(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink())
        return {};
    const QString root = RootOf(path);
    if (root.isEmpty())
        return {};
    const QString target = info.canonicalFilePath();
    QString problem;
    if (target.isEmpty()) {
        problem = QStringLiteral("%1 is a link to %2, which does not exist; it is neither read nor written, "
                                 "so nothing is created through it")
                      .arg(path, info.symLinkTarget());
    } else {
        // The real places of the folder and of its config/ (either may be a link of its own).
        const QString realRoot = QFileInfo(root).canonicalFilePath();
        const QString realConfig = QFileInfo(root + QStringLiteral("/config")).canonicalFilePath();
        if (!Below(target, realRoot) && !Below(target, realConfig))
            problem = QStringLiteral("%1 is a link to %2, outside the data folder; it is neither read nor "
                                     "written through")
                          .arg(path, target);
    }
    if (problem.isEmpty())
        return {};
    bool first = false;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        first = registry.refused.insert(Cleaned(path)).second;
    }
    if (first)
        qCWarning(lcSettingsFiles).noquote() << problem;
    return problem;
}

void RefuseWritesIn(const QString& root, const QString& why) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.noWrites[Cleaned(root)] = why;
}

QString RefusedWriteProblem(const QString& path) {
    const QString cleaned = Cleaned(path);
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (const auto& [root, why] : registry.noWrites)
        if (Below(cleaned, root) || Below(cleaned, QFileInfo(root).canonicalFilePath()))
            return QStringLiteral("%1 is not written: %2").arg(path, why);
    return {};
}
