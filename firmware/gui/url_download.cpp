/*
 * Fetches one address over HTTP into a file, hashing the bytes on the way. Start checks the
 * address, opens the file and connects the reply's signals; Redirected, HeadersArrived and Take
 * then judge what arrives. Stopping early, by Refuse or Cancel, only records the reason and aborts
 * the reply: the finished handler turns that record into the Result. Every ending passes through
 * Finish, which releases the reply and the file before it calls onDone, so that the callback can
 * start the next download on the same object.
 */
#include "firmware/gui/url_download.h"

#include "firmware/download_limits.h"
#include "firmware/update_endpoints.h"
#include "settings/text_table.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace {

// Three significant digits without trailing zeros: 1500 ms gives "1.5", 30000 ms gives "30".
QString Seconds(std::chrono::milliseconds duration) {
    return QString::number(double(duration.count()) / 1000.0, 'g', 3);
}

} // namespace

UrlDownload::UrlDownload(QNetworkAccessManager& network, const TextTable& texts)
    : m_network(network), m_texts(texts) {
    m_stallTimer.setSingleShot(true);
    m_deadlineTimer.setSingleShot(true);
    QObject::connect(&m_stallTimer, &QTimer::timeout, [this] {
        Refuse(m_texts.Text(kTextStalled)
                   .arg(m_options.what, m_visited.value(0).toString(), Seconds(m_options.stall)));
    });
    QObject::connect(&m_deadlineTimer, &QTimer::timeout, [this] {
        Refuse(m_texts.Text(kTextTooSlow)
                   .arg(m_options.what, m_visited.value(0).toString(), Seconds(m_options.deadline)));
    });
}

UrlDownload::~UrlDownload() {
    // The callback is dropped and the reply disconnected before abort, because abort emits
    // finished, whose handler would otherwise work on an object being destroyed. An uncommitted
    // QSaveFile discards its data when it is destroyed.
    m_onDone = nullptr;
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
}

void UrlDownload::Start(const QUrl& url, const QString& localPath, Options options,
                        std::function<void(const Result&)> onDone) {
    // Must come before the fields are overwritten: the old download still needs its own m_onDone
    // and m_cancelled to report its end.
    Cancel();
    m_options = std::move(options);
    m_onDone = std::move(onDone);
    m_bytes = 0;
    m_announced = -1;
    m_visited = {url};
    m_refused.clear();
    m_cancelled = false;
    m_hash = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);

    // A bad address or an unwritable file ends the download right here, so onDone can run before
    // Start returns.
    const QString problem = EndpointProblem(url, m_texts.Text(kTextDownloadAddress), m_texts);
    if (!problem.isEmpty()) {
        Finish({false, false, problem, 0, {}});
        return;
    }
    QDir().mkpath(QFileInfo(localPath).absolutePath());
    // QSaveFile writes to a temporary file; whatever is at localPath stays untouched until commit.
    m_file = std::make_unique<QSaveFile>(localPath);
    if (!m_file->open(QIODevice::WriteOnly)) {
        Finish(
            {false,
             false,
             m_texts.Text(kTextCannotWrite).arg(QDir::toNativeSeparators(localPath), m_file->errorString()),
             0,
             {}});
        return;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Under this policy each redirect waits until Redirected emits redirectAllowed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Korvex/%1").arg(QCoreApplication::applicationVersion()));
    // Our own redirect count comes first; this only keeps the network layer from stopping earlier.
    request.setMaximumRedirectsAllowed(kMaxDownloadRedirects + 1);
    if (m_options.ssl)
        request.setSslConfiguration(*m_options.ssl);

    QNetworkReply* reply = m_network.get(request);
    m_reply = reply;
    // The reply keeps no more than this between the network and Take: the rest waits in the socket.
    reply->setReadBufferSize(kDownloadReadBufferBytes);
    if (m_options.stall.count() > 0)
        m_stallTimer.start(m_options.stall);
    if (m_options.deadline.count() > 0)
        m_deadlineTimer.start(m_options.deadline);
    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [this](const QUrl& target) { Redirected(target); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] { HeadersArrived(); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { Take(); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
        if (reply != m_reply)
            return;
        // Picks up bytes still buffered when the reply ended. It comes before the tests below,
        // since this last chunk can itself be refused.
        Take();
        Result result;
        result.bytes = m_bytes;
        // Our own reasons are tested before the reply's error, because abort sets an error too and
        // would hide them behind a general network message.
        if (m_cancelled) {
            result.cancelled = true;
            result.problem = m_texts.Text(kTextCancelled);
        } else if (!m_refused.isEmpty()) {
            result.problem = m_refused;
        } else if (reply->error() == QNetworkReply::TooManyRedirectsError) {
            result.problem = m_texts.Text(kTextTooManyRedirects)
                                 .arg(m_options.what)
                                 .arg(kMaxDownloadRedirects)
                                 .arg(m_visited.value(0).toString());
        } else if (reply->error() != QNetworkReply::NoError) {
            result.problem = m_texts.Text(kTextNotDownloaded)
                                 .arg(m_options.what, reply->url().toString(), reply->errorString());
        } else if (const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                   status >= 300 && status < 400) {
            // A redirect the network layer did not follow: its body is no answer.
            result.problem = m_texts.Text(kTextRedirectNotFollowed)
                                 .arg(m_options.what, reply->url().toString())
                                 .arg(status);
        } else if (!m_file->commit()) {
            result.problem = m_texts.Text(kTextNotSaved).arg(m_options.what, m_file->errorString());
        } else {
            result.ok = true;
            result.sha256Hex = m_hash->result().toHex();
        }
        Finish(std::move(result));
    });
}

void UrlDownload::Redirected(const QUrl& target) {
    if (!m_reply)
        return;
    if (m_options.stall.count() > 0)
        m_stallTimer.start(m_options.stall);
    // A redirect must stay on an address we would accept ourselves.
    const QString refused = EndpointProblem(target, m_texts.Text(kTextRedirectedAddress), m_texts);
    if (!refused.isEmpty()) {
        Refuse(refused);
        return;
    }
    // Only the loop itself is reported: after X, A and B, a redirect to A gives "A -> B -> A"
    // without X.
    if (m_visited.contains(target)) {
        QStringList chain;
        for (const QUrl& url : m_visited.mid(m_visited.indexOf(target)))
            chain << url.toString();
        chain << target.toString();
        Refuse(m_texts.Text(kTextRedirectLoop).arg(m_options.what, chain.join(QStringLiteral(" -> "))));
        return;
    }
    // The list also holds the first address, so its size is one more than the redirects followed.
    // If the limit were 5, the fifth redirect would find 5 entries and pass, and the sixth would
    // find 6 and be refused.
    if (m_visited.size() > kMaxDownloadRedirects) {
        Refuse(m_texts.Text(kTextTooManyRedirects)
                   .arg(m_options.what)
                   .arg(kMaxDownloadRedirects)
                   .arg(m_visited.front().toString()));
        return;
    }
    m_visited << target;
    emit m_reply->redirectAllowed();
}

void UrlDownload::HeadersArrived() {
    if (!m_reply || !m_refused.isEmpty())
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_announced = length.isValid() ? length.toLongLong() : -1;
    // A compressed answer's length counts the compressed bytes, not those that arrive here.
    const QByteArray coding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!coding.isEmpty() && coding != "identity")
        m_announced = -1;
    // A length equal to the limit passes. Without a usable length, the count in Take is what
    // enforces maxBytes.
    if (m_announced >= 0 && m_options.maxBytes >= 0 && m_announced > m_options.maxBytes)
        Refuse(m_texts.Text(kTextAnnouncedTooLong)
                   .arg(m_options.what, m_reply->url().toString())
                   .arg(m_announced)
                   .arg(m_options.maxBytes));
}

void UrlDownload::Take() {
    // An aborted reply is closed: nothing more is read from it.
    if (!m_reply || !m_file || !m_reply->isOpen())
        return;
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty() || !m_refused.isEmpty() || m_cancelled)
        return;
    // Only a chunk with bytes in it restarts the stall time; the deadline timer is never extended.
    if (m_options.stall.count() > 0)
        m_stallTimer.start(m_options.stall);
    m_bytes += chunk.size();
    // Tested before hashing and writing, so nothing of the chunk that crosses the limit is kept:
    // with a limit of 4096 and 4000 bytes received, a chunk of 200 makes 4200 and is refused
    // whole.
    if (m_options.maxBytes >= 0 && m_bytes > m_options.maxBytes) {
        Refuse(m_texts.Text(kTextTooLarge)
                   .arg(m_options.what, m_reply->url().toString())
                   .arg(m_options.maxBytes));
        return;
    }
    if (m_announced >= 0 && m_bytes > m_announced) {
        Refuse(m_texts.Text(kTextLongerThanAnnounced)
                   .arg(m_options.what, m_reply->url().toString())
                   .arg(m_announced));
        return;
    }
    // Hash and file get the same chunks in the same order, so the digest describes the saved file.
    // A short write, as on a full disk, ends the download.
    m_hash->addData(chunk);
    if (m_file->write(chunk) != chunk.size()) {
        Refuse(m_texts.Text(kTextNotSaved).arg(m_options.what, m_file->errorString()));
        return;
    }
    if (m_options.onProgress)
        m_options.onProgress(m_bytes, m_announced);
}

// The first reason wins. It is stored before abort, since the finished handler reads it; callers
// return right afterwards because the reply may be gone by then.
void UrlDownload::Refuse(const QString& problem) {
    if (!m_reply || !m_refused.isEmpty() || m_cancelled)
        return;
    m_refused = problem;
    m_reply->abort();
}

bool UrlDownload::Running() const {
    return !m_reply.isNull();
}

void UrlDownload::Cancel() {
    if (!m_reply)
        return;
    m_cancelled = true;
    m_reply->abort();
}

void UrlDownload::Finish(Result result) {
    m_stallTimer.stop();
    m_deadlineTimer.stop();
    if (m_reply) {
        // Deleted later, not at once, because Finish can be running inside one of this reply's own
        // signals.
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_file) {
        // Nothing of an incomplete download stays on disk.
        if (!result.ok)
            m_file->cancelWriting();
        m_file.reset();
    }
    // m_onDone is emptied before the call, so it runs once and a Start made inside it can store a
    // new callback.
    if (auto onDone = std::exchange(m_onDone, nullptr))
        onDone(result);
}
