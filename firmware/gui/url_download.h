#pragma once

#include <QByteArray>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QCryptographicHash;

// One download of a web address into a local file. The network access manager moves the bytes off
// the user-interface thread; each chunk that arrives is written and hashed, so the window stays
// responsive. The file is replaced only when the whole answer arrived: a failed, refused or cancelled
// download leaves no file behind.
class UrlDownload {
public:
    struct Options {
        qint64 maxBytes = -1;                 // a longer answer is stopped and fails; -1: no limit
        std::optional<QSslConfiguration> ssl; // the trust to use; empty: the system's
        QString what;                         // names the file in messages ("the version file")
    };
    struct Result {
        bool ok = false;
        bool cancelled = false;
        QString problem; // for the user, when not ok
        qint64 bytes = 0;
        QByteArray sha256Hex; // of the bytes received, lower-case hexadecimal
    };

    explicit UrlDownload(QNetworkAccessManager& network);
    ~UrlDownload();
    UrlDownload(const UrlDownload&) = delete;
    UrlDownload& operator=(const UrlDownload&) = delete;

    // Starts the download; onDone runs once, on this thread, when it ends. A download already running
    // is cancelled first (its onDone hears so).
    void Start(const QUrl& url, const QString& localPath, Options options,
               std::function<void(const Result&)> onDone);
    // Stops a running download; its onDone hears that it was cancelled.
    void Cancel();
    bool Running() const;

private:
    void Take();
    void Finish(Result result);

    QNetworkAccessManager& m_network;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QCryptographicHash> m_hash;
    Options m_options;
    qint64 m_bytes = 0;
    QString m_refused; // set when the download was stopped for a reason of ours
    bool m_cancelled = false;
    std::function<void(const Result&)> m_onDone;
};
