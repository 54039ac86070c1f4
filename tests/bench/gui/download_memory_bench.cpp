// Downloads a large file (1 GiB unless a size in MiB is given) over HTTPS from a local server (Python,
// in its own process) with the update check's download, and reports the peak memory above
// idle. Exit code 1 when the peak grows by more than 20 MB or the download fails.
#include "firmware/gui/url_download.h"
#include "settings/language.h"
#include "settings/text_table.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <optional>

namespace {

constexpr qint64 kMiB = 1024 * 1024;
// Counted in bytes of decimal megabytes, unlike the file size, which is given in MiB.
constexpr qint64 kAllowedGrowth = 20 * 1000 * 1000;

// An HTTPS server in its own process (so that its buffers do not count): every GET is answered with
// Content-Length and that many zero bytes. Arguments: port, certificate, key, length.
constexpr const char* kServer = R"(
import http.server, ssl, sys
port, cert, key, size = int(sys.argv[1]), sys.argv[2], sys.argv[3], int(sys.argv[4])
class Zeros(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header('Content-Length', str(size))
        self.end_headers()
        block = bytes(1 << 20)
        left = size
        while left > 0:
            n = min(left, len(block))
            self.wfile.write(block[:n])
            left -= n
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', port), Zeros)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
server.serve_forever()
)";

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
qint64 StatusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The added colon makes the whole field name match. A line "VmRSS: 123456 kB" leaves "123456
    // kB" after the name; its first word times 1024 gives 126418944 bytes.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(qsizetype(qstrlen(field)) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    // Reached when no line has the field; the same value stands for a status file that cannot be
    // opened.
    return -1;
}

// Sets the peak resident size back to the present one.
void ResetPeak() {
    // On Linux, writing 5 to this file sets VmHWM back to the current resident size, so a later
    // reading shows just the peak since then.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Waits at most a minute. A program that cannot start, takes longer or ends with another code than
// 0 counts as failed.
bool Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Without an argument the size is 1024 MiB, which is 1073741824 bytes. It is always a whole
    // number of MiB, and the hash loop at the end relies on that.
    const qint64 size = (argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024) * kMiB;
    // Made in the working directory, which therefore needs room for the whole download. The folder
    // goes away with the object, along with key, certificate and file.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/download_bench_XXXXXX"));
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    // The certificate names the IP address as a subject alternative name, because the client
    // checks the address it connects to against it.
    if (!Run(QStringLiteral("openssl"),
             {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
              "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
              "subjectAltName=IP:127.0.0.1"})) {
        std::fprintf(stderr, "openssl could not make a certificate\n");
        // Code 2 keeps a failed setup apart from code 1, which means a failed download or too much
        // memory.
        return 2;
    }
    // Listening without a port number lets the system pick a free one. The probe must be closed
    // before the server starts, or the server could not bind the same port.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral("python3"), {"-c", QString::fromLatin1(kServer), QString::number(port), cert,
                                             key, QString::number(size)});
    // The server needs a moment to start, so the port is tried up to 100 times. With a wait of 100
    // ms for the connection and a pause of 100 ms, this gives up after about 20 seconds at the
    // latest.
    bool listening = false;
    for (int i = 0; i < 100 && !listening; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        listening = socket.waitForConnected(100);
        if (!listening)
            QThread::msleep(100);
    }
    if (!listening) {
        std::fprintf(stderr, "the local HTTPS server did not start\n");
        return 2;
    }

    QNetworkAccessManager network;
    QSslConfiguration trust = QSslConfiguration::defaultConfiguration();
    QFile certFile(cert);
    certFile.open(QIODevice::ReadOnly);
    // Replaces the list of authorities with the new certificate alone. It is self-signed, so the
    // system's own list would not accept it.
    trust.setCaCertificates({QSslCertificate(certFile.readAll(), QSsl::Pem)});
    TextTable texts;
    UiFont font;
    ShippedLanguage(QStringLiteral(":/lang/"), 1.0, texts, font, QLocale(QLocale::English));
    UrlDownload download(network, texts);
    UrlDownload::Options options;
    // The limit equals the file size exactly, so a file of just the permitted size has to be
    // accepted.
    options.maxBytes = size;
    options.ssl = trust;
    options.what = QStringLiteral("The test file");
    options.stall = std::chrono::milliseconds(20000);

    // Idle: everything set up, nothing downloading.
    QCoreApplication::processEvents();
    // Must come after the setup and directly before the idle reading; otherwise a peak from
    // starting up would be counted as the download's.
    ResetPeak();
    const qint64 idle = StatusBytes("VmRSS");
    std::optional<UrlDownload::Result> result;
    QElapsedTimer clock;
    clock.start();
    download.Start(QUrl(QStringLiteral("https://127.0.0.1:%1/big.bin").arg(port)), dir.filePath("out.bin"),
                   options, [&result](const UrlDownload::Result& r) { result = r; });
    QEventLoop loop;
    // Events are handled here until the callback has stored a result, and a failure is reported
    // through the same callback.
    while (!result)
        loop.processEvents(QEventLoop::WaitForMoreEvents, 100);
    const double seconds = double(clock.elapsed()) / 1000.0;
    // Read before the check below, so that the memory used for hashing is not counted.
    const qint64 peak = StatusBytes("VmHWM");
    server.kill();
    server.waitForFinished();

    // The server sends nothing but zero bytes, so the expected hash is worked out from one block
    // of zeros and the downloaded file need not be read again.
    QCryptographicHash zeros(QCryptographicHash::Sha256);
    const QByteArray block(kMiB, '\0');
    for (qint64 done = 0; done < size; done += kMiB)
        zeros.addData(block);
    // All three must hold: a reported success alone would not reveal a short or altered file.
    const bool intact = result->ok && result->bytes == size && result->sha256Hex == zeros.result().toHex();
    std::printf("downloaded %lld bytes in %.1f s (%.0f MiB/s)%s%s\n", static_cast<long long>(result->bytes),
                seconds, double(result->bytes) / kMiB / seconds, intact ? "" : ": FAILED ",
                qPrintable(result->problem));
    std::printf("idle resident %.1f MB, peak %.1f MB: %.1f MB above idle (goal: at most 20 MB)\n", idle / 1e6,
                peak / 1e6, (peak - idle) / 1e6);
    // Growth of exactly 20000000 bytes still passes; a damaged download fails however little
    // memory it took.
    return intact && peak - idle <= kAllowedGrowth ? 0 : 1;
}
