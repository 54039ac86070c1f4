#pragma once

#include "firmware/download_limits.h"
#include "firmware/gui/url_download.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class TextTable;

// The installer an update offers: where it is, where its checksum file is, where it goes.
struct InstallerOffer {
    QString version;
    QUrl installer;
    QUrl checksum; // "<installer>.sha256" beside it
    QString localPath;
};

// The stall time of both downloads and the installer's largest accepted size.
struct VerifiedDownloadLimits {
    std::chrono::milliseconds stall = DownloadTimeouts{}.stall;
    qint64 maxInstallerBytes = kMaxInstallerBytes;
};

// Downloads an installer and the SHA-256 checksum file served beside it, and keeps the installer
// only when its digest matches the announced one. Whatever else happens (a failed or cancelled
// download, a missing or malformed checksum file, a mismatch) no installer is left in place. The
// installer has no overall deadline (it may be large and the line slow: the dialog shows its progress
// and can cancel it), but both downloads stop after the stall time without a byte, and the installer
// is accepted up to its Content-Length and never beyond maxInstallerBytes.
class VerifiedDownload {
public:
    struct Result {
        bool ok = false;
        bool cancelled = false;
        QString problem;
    };
    static constexpr qint64 kMaxChecksumFileBytes = 4096;
    using Limits = VerifiedDownloadLimits;
    using Progress = std::function<void(qint64 received, qint64 total)>;

    static constexpr int kTextNoDigest = 354;
    static constexpr int kTextDigestDiffers = 355;
    static constexpr int kTextInstaller = 362;
    static constexpr int kTextChecksumFile = 363;

    // The problems it reports are in the language of texts.
    VerifiedDownload(QNetworkAccessManager& network, const TextTable& texts,
                     std::optional<QSslConfiguration> ssl = {}, Limits limits = {});

    // onProgress hears the installer's bytes received and its announced length (-1: none).
    void Start(const InstallerOffer& offer, std::function<void(const Result&)> onDone,
               Progress onProgress = {});
    void Cancel();
    bool Running() const { return m_running; }

private:
    void InstallerArrived(const UrlDownload::Result& result);
    void ChecksumArrived(const UrlDownload::Result& result);
    void Finish(Result result);

    const TextTable& m_texts;
    std::optional<QSslConfiguration> m_ssl;
    Limits m_limits;
    UrlDownload m_download;
    InstallerOffer m_offer;
    QByteArray m_installerSha256;
    bool m_running = false;
    std::function<void(const Result&)> m_onDone;
};
