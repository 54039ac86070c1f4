#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

// A small HTTPS server on 127.0.0.1 for the update check's tests. Its certificate is made with openssl
// when the server starts and is trusted only by the configuration ClientTrust() returns, so nothing
// outside the test trusts it. Each path answers with a fixed body; a held path sends its first bytes
// and then nothing more, as a stalled download does; a dripping path sends one byte per interval.
class LoopbackHttpsServer {
public:
    struct Answer {
        Answer(int status = 200, QByteArray body = {}, bool hold = false)
            : status(status), body(std::move(body)), hold(hold) {}
        static Answer Redirect(int status, QByteArray location) {
            Answer answer(status);
            answer.location = std::move(location);
            return answer;
        }
        static Answer WithoutLength(QByteArray body) {
            Answer answer(200, std::move(body));
            answer.announceLength = false;
            return answer;
        }

        int status = 200;
        QByteArray body;
        bool hold = false;          // send the headers and the first part of the body, then wait
        QByteArray location;        // sent as the Location header (for a redirect)
        bool announceLength = true; // send Content-Length; without it the end of the body is the close
        int dripMs = 0;             // send the body one byte per this many milliseconds
    };

    // Makes the certificate and listens; Problem() says why when it could not.
    LoopbackHttpsServer() {
        if (!m_dir.isValid()) {
            m_problem = QStringLiteral("no temporary folder");
            return;
        }
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
                       QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            m_problem = QStringLiteral("openssl could not make a test certificate: ") +
                        QString::fromLocal8Bit(openssl.readAllStandardError());
            return;
        }
        QFile keyFile(key), certFile(cert);
        if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly)) {
            m_problem = QStringLiteral("the test certificate cannot be read");
            return;
        }
        m_certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
        const QSslKey privateKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem);

        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(m_certificate);
        config.setPrivateKey(privateKey);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(config);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] { Accept(); });
        if (!m_server.listen(QHostAddress::LocalHost))
            m_problem = QStringLiteral("cannot listen on 127.0.0.1: ") + m_server.errorString();
    }

    QString Problem() const { return m_problem; }

    void Serve(const QString& path, Answer answer) { m_answers[path] = std::move(answer); }
    // "https://127.0.0.1:<port>/"
    QString Base() const { return QStringLiteral("https://127.0.0.1:%1/").arg(m_server.serverPort()); }
    QStringList Requests() const { return m_requests; }

    // Trusts this server's certificate and nothing else.
    QSslConfiguration ClientTrust() const {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setCaCertificates({m_certificate});
        return config;
    }

private:
    void Accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(&m_server);
            auto* request = new QByteArray;
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, request] {
                delete request;
                socket->deleteLater();
            });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                request->append(socket->readAll());
                if (!request->contains("\r\n\r\n"))
                    return;
                const QList<QByteArray> line = request->left(request->indexOf("\r\n")).split(' ');
                request->clear();
                Respond(socket, line.size() > 1 ? QString::fromLatin1(line[1]) : QString());
            });
        }
    }

    void Respond(QTcpSocket* socket, const QString& path) {
        m_requests << path;
        const auto found = m_answers.constFind(path);
        const Answer answer = found != m_answers.cend() ? *found : Answer{404, "not found", false};
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
        if (answer.announceLength)
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        if (!answer.location.isEmpty())
            head += "Location: " + answer.location + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (answer.hold) {
            socket->write(head + answer.body.left(answer.body.size() / 2));
            return;
        }
        if (answer.dripMs > 0) {
            socket->write(head);
            auto* drip = new QTimer(socket);
            auto sent = std::make_shared<qsizetype>(0);
            QObject::connect(drip, &QTimer::timeout, socket, [socket, drip, sent, body = answer.body] {
                if (*sent >= body.size()) {
                    drip->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(body.mid((*sent)++, 1));
            });
            drip->start(answer.dripMs);
            return;
        }
        socket->write(head + answer.body);
        socket->disconnectFromHost();
    }

    QTemporaryDir m_dir;
    QString m_problem;
    QSslCertificate m_certificate;
    QSslServer m_server;
    QMap<QString, Answer> m_answers;
    QStringList m_requests;
};
