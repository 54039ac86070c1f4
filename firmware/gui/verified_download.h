#pragma once

#include "firmware/gui/url_download.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The installer an update offers: where it is, where its checksum file is, where it goes.
struct InstallerOffer {
    QString version;
    QUrl installer;
    QUrl checksum; // "<installer>.sha256" beside it
    QString localPath;
};

// Downloads an installer and the SHA-256 checksum file served beside it, and keeps the installer
// only when its digest matches the announced one. Whatever else happens (a failed or cancelled
// download, a missing or malformed checksum file, a mismatch) no installer is left in place.
class VerifiedDownload {
public:
    struct Result {
        bool ok = false;
        bool cancelled = false;
        QString problem;
    };
    static constexpr qint64 kMaxChecksumFileBytes = 4096;

    explicit VerifiedDownload(QNetworkAccessManager& network, std::optional<QSslConfiguration> ssl = {});

    void Start(const InstallerOffer& offer, std::function<void(const Result&)> onDone);
    void Cancel();
    bool Running() const { return m_running; }

private:
    void InstallerArrived(const UrlDownload::Result& result);
    void ChecksumArrived(const UrlDownload::Result& result);
    void Finish(Result result);

    std::optional<QSslConfiguration> m_ssl;
    UrlDownload m_download;
    InstallerOffer m_offer;
    QByteArray m_installerSha256;
    bool m_running = false;
    std::function<void(const Result&)> m_onDone;
};
