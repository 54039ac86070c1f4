/*
 * Runs two downloads one after the other on a single UrlDownload: first the installer, whose
 * digest is remembered, then the checksum file, whose announced digest is compared with it. Each
 * step starts from the callback of the one before, and every outcome ends in Finish, which removes
 * the files that must not stay and reports once.
 */
#include "firmware/gui/verified_download.h"

#include "firmware/update_endpoints.h"
#include "settings/text_table.h"

#include <QFile>

VerifiedDownload::VerifiedDownload(QNetworkAccessManager& network, const TextTable& texts,
                                   std::optional<QSslConfiguration> ssl, Limits limits)
    : m_texts(texts), m_ssl(std::move(ssl)), m_limits(limits), m_download(network, texts) {}

void VerifiedDownload::Start(const InstallerOffer& offer, std::function<void(const Result&)> onDone,
                             Progress onProgress) {
    // A second call is dropped while one runs, and its onDone is never called.
    if (m_running)
        return;
    m_running = true;
    m_offer = offer;
    m_onDone = std::move(onDone);
    m_installerSha256.clear();
    UrlDownload::Options options;
    options.maxBytes = m_limits.maxInstallerBytes;
    options.ssl = m_ssl;
    options.what = m_texts.Text(kTextInstaller);
    options.stall = m_limits.stall;
    options.onProgress = std::move(onProgress);
    m_download.Start(offer.installer, offer.localPath, std::move(options),
                     [this](const UrlDownload::Result& result) { InstallerArrived(result); });
}

void VerifiedDownload::Cancel() {
    // Stops whichever download is under way; its callback then brings the cancelled result to
    // Finish.
    m_download.Cancel();
}

void VerifiedDownload::InstallerArrived(const UrlDownload::Result& result) {
    if (!result.ok) {
        Finish({false, result.cancelled, result.problem});
        return;
    }
    // Kept here because the next Start on m_download begins a new hash.
    m_installerSha256 = result.sha256Hex;
    UrlDownload::Options options;
    options.maxBytes = kMaxChecksumFileBytes;
    options.ssl = m_ssl;
    options.what = m_texts.Text(kTextChecksumFile);
    options.stall = m_limits.stall;
    m_download.Start(m_offer.checksum, m_offer.localPath + QStringLiteral(".sha256"), std::move(options),
                     [this](const UrlDownload::Result& checksum) { ChecksumArrived(checksum); });
}

void VerifiedDownload::ChecksumArrived(const UrlDownload::Result& result) {
    const QString checksumPath = m_offer.localPath + QStringLiteral(".sha256");
    if (!result.ok) {
        Finish({false, result.cancelled, result.problem});
        return;
    }
    QFile file(checksumPath);
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.read(kMaxChecksumFileBytes) : QByteArray();
    file.close();
    QFile::remove(checksumPath);
    const auto announced = AnnouncedSha256(text);
    if (!announced) {
        Finish({false, false, m_texts.Text(kTextNoDigest).arg(m_offer.checksum.toString())});
        return;
    }
    // Compared byte for byte, so the announced digest has to be lower-case hexadecimal like
    // sha256Hex.
    if (*announced != m_installerSha256) {
        Finish({false, false, m_texts.Text(kTextDigestDiffers)});
        return;
    }
    Finish({true, false, {}});
}

void VerifiedDownload::Finish(Result result) {
    // Cleared before onDone runs, so the callback may start again. On failure, even a file that an
    // earlier run left at localPath is removed.
    m_running = false;
    QFile::remove(m_offer.localPath + QStringLiteral(".sha256"));
    // Only a verified installer stays.
    if (!result.ok)
        QFile::remove(m_offer.localPath);
    if (auto onDone = std::exchange(m_onDone, nullptr))
        onDone(result);
}
