/*
 * Chooses between a configured address and the manual on disk, and builds the support notice.
 * OpenLink runs the steps in order: list the candidates, pick a target, check a web address, then
 * call open. Failures come back as text for the user.
 */
#include "shell/help_links.h"

#include "firmware/update_endpoints.h"
#include "settings/text_table.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kTextSupportFolder = 467;
constexpr int kTextManualMissing = 468;
constexpr int kTextDesktopCannotOpen = 342;

} // namespace

QStringList ManualCandidates(const QString& programDir) {
    // cleanPath resolves ".." in the text alone: from /usr/bin the candidates are
    // /usr/share/korvex/docs/window.md and /usr/bin/docs/window.md.
    const QDir dir(programDir);
    return {QDir::cleanPath(dir.filePath(QString::fromLatin1(kInstalledManual))),
            QDir::cleanPath(dir.filePath(QString::fromLatin1(kBuildTreeManual)))};
}

QString FindManual(const QStringList& candidates) {
    for (const QString& path : candidates) {
        const QFileInfo file(path);
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return {};
}

QUrl LinkTarget(const QString& configured, const QString& manualPath) {
    const QString address = configured.trimmed();
    if (!address.isEmpty())
        return QUrl(address);
    if (manualPath.isEmpty())
        return {};
    // fromLocalFile keeps a "#" or "%" in the path as part of the file name; parsing the path as a
    // URL would not.
    return QUrl::fromLocalFile(manualPath);
}

QString OpenLink(const QString& configured, const TextTable& texts, const QString& programDir,
                 const std::function<bool(const QUrl&)>& open) {
    const QStringList manuals = ManualCandidates(programDir);
    // Trimmed as LinkTarget does, so an address of only spaces still searches for the manual, and
    // a configured one skips the disk.
    const QUrl url = LinkTarget(configured, configured.trimmed().isEmpty() ? FindManual(manuals) : QString());
    if (url.isEmpty())
        return texts.Text(kTextManualMissing).arg(manuals.join(QStringLiteral(", ")));
    if (!url.isLocalFile()) {
        if (QString problem = EndpointProblem(url, texts.Text(kTextWebPageAddress), texts);
            !problem.isEmpty())
            return problem;
    }
    if (!open(url))
        return texts.Text(kTextDesktopCannotOpen).arg(url.toString());
    return {};
}

QString SupportNoticeText(const TextTable& texts, const QString& configured, const QString& settingsFolder) {
    const QString folder = texts.Text(kTextSupportFolder).arg(QDir::toNativeSeparators(settingsFolder));
    const QString support = configured.trimmed();
    // Without support text the folder line stands alone, with no blank line before it.
    return support.isEmpty() ? folder : support + QStringLiteral("\n\n") + folder;
}
