#include "firmware/gui/url_download.h"

#include "firmware/update_endpoints.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace {

constexpr int kTransferTimeoutMs = 30000;

} // namespace

UrlDownload::UrlDownload(QNetworkAccessManager& network) : m_network(network) {}

UrlDownload::~UrlDownload() {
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
    Cancel();
    m_options = std::move(options);
    m_onDone = std::move(onDone);
    m_bytes = 0;
    m_refused.clear();
    m_cancelled = false;
    m_hash = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);

    const QString problem = EndpointProblem(url, QStringLiteral("download address"));
    if (!problem.isEmpty()) {
        Finish({false, false, problem, 0, {}});
        return;
    }
    QDir().mkpath(QFileInfo(localPath).absolutePath());
    m_file = std::make_unique<QSaveFile>(localPath);
    if (!m_file->open(QIODevice::WriteOnly)) {
        Finish({false,
                false,
                QStringLiteral("%1 cannot be written: %2")
                    .arg(QDir::toNativeSeparators(localPath), m_file->errorString()),
                0,
                {}});
        return;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Korvex/%1").arg(QCoreApplication::applicationVersion()));
    request.setTransferTimeout(kTransferTimeoutMs);
    if (m_options.ssl)
        request.setSslConfiguration(*m_options.ssl);

    QNetworkReply* reply = m_network.get(request);
    m_reply = reply;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [this, reply](const QUrl& target) {
        // A redirect must stay on an address we would accept ourselves.
        const QString refused = EndpointProblem(target, QStringLiteral("redirected address"));
        if (refused.isEmpty()) {
            emit reply->redirectAllowed();
            return;
        }
        m_refused = refused;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { Take(); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
        if (reply != m_reply)
            return;
        Take();
        Result result;
        result.bytes = m_bytes;
        if (m_cancelled) {
            result.cancelled = true;
            result.problem = QStringLiteral("The download was cancelled.");
        } else if (!m_refused.isEmpty()) {
            result.problem = m_refused;
        } else if (reply->error() != QNetworkReply::NoError) {
            result.problem = QStringLiteral("%1 could not be downloaded from %2: %3")
                                 .arg(m_options.what, reply->url().toString(), reply->errorString());
        } else if (!m_file->commit()) {
            result.problem =
                QStringLiteral("%1 could not be saved: %2").arg(m_options.what, m_file->errorString());
        } else {
            result.ok = true;
            result.sha256Hex = m_hash->result().toHex();
        }
        Finish(std::move(result));
    });
}

void UrlDownload::Take() {
    // An aborted reply is closed: nothing more is read from it.
    if (!m_reply || !m_file || !m_reply->isOpen())
        return;
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty() || !m_refused.isEmpty() || m_cancelled)
        return;
    m_bytes += chunk.size();
    if (m_options.maxBytes >= 0 && m_bytes > m_options.maxBytes) {
        m_refused = QStringLiteral("%1 at %2 is larger than %3 bytes, so it is not what was asked for.")
                        .arg(m_options.what, m_reply->url().toString())
                        .arg(m_options.maxBytes);
        m_reply->abort();
        return;
    }
    m_hash->addData(chunk);
    if (m_file->write(chunk) != chunk.size()) {
        m_refused = QStringLiteral("%1 could not be saved: %2").arg(m_options.what, m_file->errorString());
        m_reply->abort();
    }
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
    if (m_reply) {
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_file) {
        // Nothing of an incomplete download stays on disk.
        if (!result.ok)
            m_file->cancelWriting();
        m_file.reset();
    }
    if (auto onDone = std::exchange(m_onDone, nullptr))
        onDone(result);
}
