/*
 * Looks for a newer version and carries an accepted one through to opening its installer. Check
 * downloads a small version file, VersionArrived extracts its version line, and Decide compares
 * that with the program's own version and runs the offer, open and quit callbacks. Errors after
 * the download has started go through Fail. Success and failure both end in Done, which reports
 * completion to the caller of Check.
 */
#include "firmware/gui/software_update.h"

#include "firmware/update_endpoints.h"
#include "firmware/update_version.h"
#include "settings/text_table.h"

#include <QDir>
#include <QFile>

SoftwareUpdate::SoftwareUpdate(Parts parts)
    : m_parts(std::move(parts)), m_download(m_parts.network, m_parts.texts) {}

void SoftwareUpdate::Check(std::function<void()> onFinished) {
    // A call during a running check is ignored: its onFinished is dropped and the earlier one
    // stays in place.
    if (m_download.Running())
        return;
    m_onFinished = std::move(onFinished);
    QString problem;
    // Kept in a member because Decide builds the installer addresses from it after the download.
    m_base = UpdateBase(m_parts.baseSetting, m_parts.texts, problem);
    if (!m_base) {
        m_parts.notify(problem);
        Done();
        return;
    }
    const QString localPath = m_parts.updateFolder + QLatin1String(kLocalVersionFile);
    // A longer answer is no version file: the download stops at the first byte past the limit.
    UrlDownload::Options options;
    options.maxBytes = kMaxVersionFileBytes;
    options.ssl = m_parts.ssl;
    options.what = m_parts.texts.Text(kTextVersionFile);
    options.stall = m_parts.timeouts.stall;
    options.deadline = m_parts.timeouts.checkDeadline;
    m_download.Start(
        FileBelow(*m_base, QLatin1String(kVersionFileName)), localPath, std::move(options),
        [this, localPath](const UrlDownload::Result& result) { VersionArrived(result, localPath); });
}

void SoftwareUpdate::VersionArrived(const UrlDownload::Result& result, const QString& localPath) {
    if (!result.ok) {
        Fail(result.problem);
        return;
    }
    if (!PlausibleVersionFileSize(result.bytes)) {
        Fail(m_parts.texts.Text(kTextVersionFileEmpty));
        return;
    }
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(m_parts.texts.Text(kTextVersionFileUnreadable).arg(file.errorString()));
        return;
    }
    const auto line = FirstVersionLine(file.read(kMaxVersionFileBytes));
    if (!line) {
        Fail(m_parts.texts.Text(kTextNoVersion));
        return;
    }
    Decide(*line);
}

void SoftwareUpdate::Decide(const QString& serverLine) {
    // Parsed first, so that a malformed line is reported as an error and not compared.
    if (!ParseVersion(serverLine)) {
        Fail(m_parts.texts.Text(kTextBadVersion).arg(serverLine));
        return;
    }
    if (!OffersUpdate(m_parts.ownVersion, serverLine)) {
        m_parts.notify(m_parts.texts.Text(kTextUpToDate));
        Done();
        return;
    }
    const QString name = InstallerName(serverLine, m_parts.suffix);
    if (name.isEmpty()) {
        Fail(m_parts.texts.Text(kTextBadSuffix).arg(m_parts.suffix));
        return;
    }
    // The remote names follow the version, while the local name is a fixed stem plus the suffix,
    // so later downloads with the same suffix use the same path.
    InstallerOffer offer{serverLine, FileBelow(*m_base, name), FileBelow(*m_base, ChecksumFileName(name)),
                         m_parts.updateFolder + QLatin1String(kLocalInstallerStem) + m_parts.suffix};
    // Declining the offer, or having no handler for it, ends the check without a message.
    if (!m_parts.offerDownload || !m_parts.offerDownload(offer)) {
        Done();
        return;
    }
    m_parts.notify(m_parts.texts.Text(kTextDownloaded));
    if (!m_parts.openInstaller || !m_parts.openInstaller(offer.localPath)) {
        m_parts.notify(
            m_parts.texts.Text(kTextInstallerNotOpened).arg(QDir::toNativeSeparators(offer.localPath)));
        Done();
        return;
    }
    // Completion is reported before quitting, and quitting happens only once the installer has
    // been opened.
    Done();
    if (m_parts.quit)
        m_parts.quit();
}

void SoftwareUpdate::Fail(const QString& detail) {
    m_parts.notify(m_parts.texts.Text(kTextCheckFailed) + QLatin1Char('\n') + detail);
    Done();
}

void SoftwareUpdate::Done() {
    // The member is emptied before the call, so the callback runs once and may store a new one by
    // starting another check.
    if (auto onFinished = std::exchange(m_onFinished, nullptr))
        onFinished();
}
