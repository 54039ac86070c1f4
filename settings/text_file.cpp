#include "settings/text_file.h"

#include "settings/settings_log.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

QString TextFileReader::SizeProblem(const QString& path) {
    const QFileInfo info(path);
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

std::optional<TextFileReader> TextFileReader::Open(const QString& path) {
    const QString problem = SizeProblem(path);
    if (!problem.isEmpty()) {
        qCWarning(lcSettingsFiles).noquote() << problem + QStringLiteral("; it was not read");
        return std::nullopt;
    }
    QFile file(path);
    // Reading needs write access too. The owner's write bit is checked as well because a process with
    // elevated rights may open a read-only file for writing anyway.
    if (!(file.permissions() & QFileDevice::WriteOwner) || !file.open(QIODevice::ReadWrite))
        return std::nullopt;
    // The file may have grown since it was looked at: never more than the limit is read.
    QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        qCWarning(lcSettingsFiles).noquote()
            << QStringLiteral("%1 grew past %2 MiB while it was read; it was not read")
                   .arg(path)
                   .arg(kMaxFileBytes / (1024 * 1024));
        return std::nullopt;
    }
    return TextFileReader(bytes);
}

TextFileReader::TextFileReader(const QByteArray& bytes) {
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
    if (line.isEmpty()) {
        m_ended = true;
        return false;
    }
    return true;
}

bool TextFileReader::PeekLine(QString& line) const {
    TextFileReader ahead = *this;
    return ahead.ReadLine(line);
}

void TextFileWriter::AddLine(const QString& line) {
    m_text += line;
    m_text += u'\n';
}

void TextFileWriter::AddLines(const QStringList& lines) {
    for (const QString& line : lines)
        AddLine(line);
}

QByteArray TextFileWriter::Bytes() const {
    QByteArray bytes(2 + 2 * m_text.size(), Qt::Uninitialized);
    uchar* dst = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<quint16>(0xFEFF, dst);
    const QChar* src = m_text.constData();
    for (qsizetype i = 0; i < m_text.size(); ++i)
        qToLittleEndian<quint16>(src[i].unicode(), dst + 2 + 2 * i);
    return bytes;
}

bool TextFileWriter::Commit(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Bytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
