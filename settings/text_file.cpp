/*
 * Turns UTF-16 little-endian files into lines and back. On the reading side, Open checks the path,
 * reads a bounded number of bytes and has the constructor decode them all at once; ReadLine then
 * moves m_pos through the decoded text, and m_ended, once set, makes every later call fail. The
 * writer gathers its lines in memory and reaches the disk only in Commit, which encodes them
 * through Bytes.
 */
#include "settings/text_file.h"

#include "settings/settings_log.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

QString TextFileReader::SizeProblem(const QString& path) {
    const QFileInfo info(path);
    // A missing path or a folder passes here; Open then gives each its own reason, without a log
    // entry.
    if (!info.exists() || info.isDir())
        return {};
    if (!info.isFile())
        return QStringLiteral("%1 is not a regular file").arg(path);
    if (info.size() > kMaxFileBytes)
        return QStringLiteral("%1 is larger than %2 MiB, far more than any settings file")
            .arg(path)
            .arg(kMaxFileBytes / (1024 * 1024));
    return {};
}

std::optional<TextFileReader> TextFileReader::Open(const QString& path, QString* why) {
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // The type must be known before the open, since opening a FIFO for reading can block until a
    // writer appears.
    const QString problem = SizeProblem(path);
    if (!problem.isEmpty()) {
        qCWarning(lcSettingsFiles).noquote() << problem + QStringLiteral("; it was not read");
        return refuse(problem);
    }
    const QFileInfo info(path);
    if (!info.exists())
        return refuse(QStringLiteral("%1 does not exist").arg(path));
    if (info.isDir())
        return refuse(QStringLiteral("%1 is a folder").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("%1 cannot be opened: %2").arg(path, file.errorString()));
    // The file may have grown since it was looked at: never more than the limit is read.
    QByteArray bytes = file.read(kMaxFileBytes + 1);
    // A file of exactly kMaxFileBytes passes; the one extra byte requested above reveals a longer
    // one.
    if (bytes.size() > kMaxFileBytes) {
        qCWarning(lcSettingsFiles).noquote()
            << QStringLiteral("%1 grew past %2 MiB while it was read; it was not read")
                   .arg(path)
                   .arg(kMaxFileBytes / (1024 * 1024));
        return refuse(QStringLiteral("%1 grew past the size limit while it was read").arg(path));
    }
    return TextFileReader(bytes);
}

TextFileReader::TextFileReader(const QByteArray& bytes) {
    // Whole pairs after the mark: 7 bytes give (7 - 2) / 2 = 2 characters and drop the last byte,
    // while 0 to 2 bytes give none, so the loop below then reads nothing.
    const qsizetype units = bytes.size() > 2 ? (bytes.size() - 2) / 2 : 0;
    m_text.resize(units);
    const uchar* src = reinterpret_cast<const uchar*>(bytes.constData()) + 2;
    QChar* dst = m_text.data();
    for (qsizetype i = 0; i < units; ++i)
        dst[i] = QChar(qFromLittleEndian<quint16>(src + 2 * i));
}

bool TextFileReader::ReadLine(QString& line) {
    if (m_ended || m_pos >= m_text.size()) {
        m_ended = true;
        return false;
    }
    const qsizetype feed = m_text.indexOf(u'\n', m_pos);
    const qsizetype end = feed < 0 ? m_text.size() : feed;
    line = m_text.mid(m_pos, end - m_pos);
    m_pos = feed < 0 ? m_text.size() : feed + 1;
    // m_pos has already moved past the empty line. For "a\n\nb" the second call leaves it at 3 of
    // 4 characters, which is how StoppedBeforeTheEnd sees that "b" was not read.
    if (line.isEmpty()) {
        m_ended = true;
        return false;
    }
    return true;
}

bool TextFileReader::PeekLine(QString& line) const {
    // Reading from a copy keeps this reader's m_pos and m_ended as they were.
    TextFileReader ahead = *this;
    return ahead.ReadLine(line);
}

bool TextFileReader::StoppedBeforeTheEnd() const {
    return m_ended && m_pos < m_text.size();
}

void TextFileWriter::AddLine(const QString& line) {
    // An empty line added here reads back as the end of the file, hiding whatever follows it.
    m_text += line;
    m_text += u'\n';
}

void TextFileWriter::AddLines(const QStringList& lines) {
    for (const QString& line : lines)
        AddLine(line);
}

QByteArray TextFileWriter::Bytes() const {
    // The buffer starts uninitialised, so the mark and the loop together must fill it: 3
    // characters need 2 + 6 = 8 bytes.
    QByteArray bytes(2 + 2 * m_text.size(), Qt::Uninitialized);
    uchar* dst = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<quint16>(0xFEFF, dst);
    const QChar* src = m_text.constData();
    for (qsizetype i = 0; i < m_text.size(); ++i)
        qToLittleEndian<quint16>(src[i].unicode(), dst + 2 + 2 * i);
    return bytes;
}

QString TextFileWriter::TargetProblem(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 is not a regular file (a folder, FIFO or device); it is left as it is")
            .arg(path);
    return {};
}

bool TextFileWriter::Commit(const QString& path) const {
    if (!TargetProblem(path).isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Bytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // Only this call puts the new bytes under path; after an earlier return QSaveFile discards
    // them.
    return file.commit();
}
