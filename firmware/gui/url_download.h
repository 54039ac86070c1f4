#pragma once

#include <QByteArray>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QCryptographicHash;
class TextTable;

// One download of a web address into a local file. The network access manager moves the bytes off
// the user-interface thread; each chunk that arrives is written and hashed, so the window stays
// responsive, and the reply holds at most kDownloadReadBufferBytes, so memory stays flat whatever the
// size. The file is replaced only when the whole answer arrived: a failed, refused or cancelled
// download leaves no file behind. A redirect to an address already visited is reported as a loop.
class UrlDownload {
public:
    struct Options {
        // A longer answer is stopped and fails, and a Content-Length above it is refused before the
        // body; -1: no limit. An answer is never accepted longer than its own Content-Length.
        qint64 maxBytes = -1;
        std::optional<QSslConfiguration> ssl;  // the trust to use; empty: the system's
        QString what;                          // names the file in messages ("The version file")
        std::chrono::milliseconds stall{0};    // fails after this long without a byte; 0: never
        std::chrono::milliseconds deadline{0}; // fails when not done after this long; 0: never
        // Bytes received so far and the length announced (-1 when none), after every chunk.
        std::function<void(qint64 received, qint64 total)> onProgress;
    };
    struct Result {
        bool ok = false;
        bool cancelled = false;
        QString problem; // for the user, when not ok
        qint64 bytes = 0;
        QByteArray sha256Hex; // of the bytes received, lower-case hexadecimal
    };

    static constexpr int kTextStalled = 364;
    static constexpr int kTextTooSlow = 365;
    static constexpr int kTextCannotWrite = 366;
    static constexpr int kTextCancelled = 367;
    static constexpr int kTextTooManyRedirects = 368;
    static constexpr int kTextNotDownloaded = 369;
    static constexpr int kTextRedirectNotFollowed = 370;
    static constexpr int kTextNotSaved = 371;
    static constexpr int kTextRedirectLoop = 372;
    static constexpr int kTextAnnouncedTooLong = 373;
    static constexpr int kTextTooLarge = 374;
    static constexpr int kTextLongerThanAnnounced = 375;

    // The problems it reports are in the language of texts.
    UrlDownload(QNetworkAccessManager& network, const TextTable& texts);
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
    // Stops the download for a reason of ours, which becomes its problem.
    void Refuse(const QString& problem);
    void HeadersArrived();
    void Redirected(const QUrl& target);

    QNetworkAccessManager& m_network;
    const TextTable& m_texts;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QCryptographicHash> m_hash;
    Options m_options;
    qint64 m_bytes = 0;
    qint64 m_announced = -1; // the answer's Content-Length; -1 when it gave none
    QList<QUrl> m_visited;   // the address asked for and every redirect target
    QTimer m_stallTimer;
    QTimer m_deadlineTimer;
    QString m_refused; // set when the download was stopped for a reason of ours
    bool m_cancelled = false;
    std::function<void(const Result&)> m_onDone;
};
