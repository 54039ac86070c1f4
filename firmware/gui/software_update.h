#pragma once

#include "firmware/download_limits.h"
#include "firmware/gui/url_download.h"
#include "firmware/gui/verified_download.h"

#include <QString>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class TextTable;

// The update button's check: the server's version file is downloaded and read; a newer version is
// offered with the download dialog, whose verified installer is handed to the desktop, after which the
// program ends. Every way the check can end without an installer tells the user why.
class SoftwareUpdate {
public:
    static constexpr int kTextCheckFailed = 332;
    static constexpr int kTextUpToDate = 333;
    static constexpr int kTextDownloaded = 339;
    static constexpr int kTextInstallerNotOpened = 348;
    static constexpr int kTextVersionFileEmpty = 349;
    static constexpr int kTextVersionFileUnreadable = 350;
    static constexpr int kTextNoVersion = 351;
    static constexpr int kTextBadVersion = 352;
    static constexpr int kTextBadSuffix = 353;
    static constexpr int kTextVersionFile = 361;

    struct Parts {
        QNetworkAccessManager& network;
        std::optional<QSslConfiguration> ssl; // the trust to use; empty: the system's
        const TextTable& texts;
        QString ownVersion;                         // the program's version, "2.1.8"
        QString baseSetting;                        // the update server's folder as configured
        QString suffix;                             // the installer name's ending
        QString updateFolder;                       // where downloads go (ends with a slash)
        std::function<void(const QString&)> notify; // a modal notice
        // Offers the installer (the download dialog); true when the verified installer is in place.
        std::function<bool(const InstallerOffer&)> offerDownload;
        // Hands the installer to the desktop; false when it could not.
        std::function<bool(const QString& path)> openInstaller;
        std::function<void()> quit;
        // The version check's deadline and the stall time of its download.
        DownloadTimeouts timeouts = {};
    };

    explicit SoftwareUpdate(Parts parts);

    // Starts the check; a second call while one runs is ignored (the section shows that one runs).
    // onFinished runs when it ended (after the notice, the dialog or the hand-over).
    void Check(std::function<void()> onFinished = {});
    bool Running() const { return m_download.Running(); }

private:
    void VersionArrived(const UrlDownload::Result& result, const QString& localPath);
    void Decide(const QString& serverLine);
    void Fail(const QString& detail);
    void Done();

    Parts m_parts;
    UrlDownload m_download;
    std::optional<QUrl> m_base;
    std::function<void()> m_onFinished;
};
