/*
 * Turns the bytes of a settings file into text that is read line by line, and turns collected
 * lines back into one file. A read passes the link, type and size checks, is decoded whole in the
 * constructor, and then moves a position through the decoded text. A write gathers its lines in
 * memory and reaches the disk only in Commit, which checks the target, keeps a hand-edited
 * original and then replaces the file. Refusals travel as ready-made sentences, with an empty
 * string meaning that nothing stands in the way.
 */
#include "settings/text_file.h"

#include "settings/file_backup.h"
#include "settings/folder_links.h"
#include "settings/settings_log.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

// A missing path and a folder both give an empty answer here, so Open has to test for them itself
// afterwards. QFileInfo follows symbolic links, so a link is judged by the file it leads to.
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

std::optional<TextFileReader> TextFileReader::Open(const QString& path, QString* why) {
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // Asked before the size and type, so a refused link is reported as a link and not by what its
    // target happens to be.
    const QString link = FolderLinkProblem(path);
    if (!link.isEmpty())
        return refuse(link);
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
    // The read asked for one byte more than the limit, which is enough to tell: 16777216 bytes
    // still pass, while 16777217 mean that the file is too large.
    if (bytes.size() > kMaxFileBytes) {
        qCWarning(lcSettingsFiles).noquote()
            << QStringLiteral("%1 grew past %2 MiB while it was read; it was not read")
                   .arg(path)
                   .arg(kMaxFileBytes / (1024 * 1024));
        return refuse(QStringLiteral("%1 grew past the size limit while it was read").arg(path));
    }
    return TextFileReader(bytes);
}

TextFileReader::Encoding TextFileReader::EncodingOf(const QByteArray& bytes) {
    // Past the end this gives 0x100, a value no byte can have, so the comparisons below fail on
    // short input without length checks of their own. The single byte 41 is therefore UTF-8, while
    // 41 00 is UTF-16.
    const auto at = [&bytes](qsizetype i) { return i < bytes.size() ? uchar(bytes[i]) : 0x100; };
    // A lone first byte FF is what is left of a cut-short byte order mark.
    if (at(0) == 0xFF && (at(1) == 0xFE || bytes.size() == 1))
        return Encoding::Utf16WithMark;
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        return Encoding::Utf8WithMark;
    // Every settings file starts with an ASCII line ("[Setting]"): in UTF-16LE its first character has a
    // zero high byte, which no UTF-8 text has.
    if (at(0) >= 0x01 && at(0) <= 0x7F && at(1) == 0x00)
        return Encoding::Utf16;
    return Encoding::Utf8;
}

TextFileReader::TextFileReader(const QByteArray& bytes) : m_encoding(EncodingOf(bytes)) {
    switch (m_encoding) {
    case Encoding::Utf16WithMark:
    case Encoding::Utf16: {
        const qsizetype skip = m_encoding == Encoding::Utf16WithMark ? 2 : 0;
        // Seven bytes with a mark give (7 - 2) / 2 = 2 characters, and the odd last byte is
        // dropped. A lone FF is shorter than the mark to skip, so it gives no characters instead
        // of a negative count.
        const qsizetype units = bytes.size() > skip ? (bytes.size() - skip) / 2 : 0;
        m_text.resize(units);
        const uchar* src = reinterpret_cast<const uchar*>(bytes.constData()) + skip;
        QChar* dst = m_text.data();
        for (qsizetype i = 0; i < units; ++i)
            dst[i] = QChar(qFromLittleEndian<quint16>(src + 2 * i));
        break;
    }
    case Encoding::Utf8WithMark:
        // EncodingOf chose this case only after seeing all three mark bytes, so the length left
        // cannot be negative.
        m_text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
        break;
    case Encoding::Utf8:
        m_text = QString::fromUtf8(bytes);
        break;
    }
    // Windows line ends: the carriage return belongs to the line end.
    const qsizetype before = m_text.size();
    // Done on the decoded text, so one rule serves every encoding. A carriage return in the middle
    // of a line stays part of that line.
    m_text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (m_text.endsWith(u'\r'))
        m_text.chop(1);
    // Both steps above can only shorten the text, so a changed size means that a carriage return
    // was removed. HandEdited relies on this.
    m_carriageReturns = m_text.size() != before;
}

QString TextFileReader::FormatText() const {
    QString text;
    switch (m_encoding) {
    case Encoding::Utf16WithMark:
        text = QStringLiteral("UTF-16 text");
        break;
    case Encoding::Utf16:
        text = QStringLiteral("UTF-16 text without a byte order mark");
        break;
    case Encoding::Utf8WithMark:
        text = QStringLiteral("UTF-8 text with a byte order mark");
        break;
    case Encoding::Utf8:
        text = QStringLiteral("UTF-8 text");
        break;
    }
    if (m_carriageReturns)
        text += QStringLiteral(" with Windows line ends");
    return text;
}

// Once m_ended is set, each later call returns false, even with text left. For "a\n\nb" the first
// call gives "a"; the second meets the empty line, moves m_pos to 3 and stops, and
// StoppedBeforeTheEnd then sees 3 < 4.
bool TextFileReader::ReadLine(QString& line) {
    if (m_ended || m_pos >= m_text.size()) {
        m_ended = true;
        return false;
    }
    const qsizetype feed = m_text.indexOf(u'\n', m_pos);
    const qsizetype end = feed < 0 ? m_text.size() : feed;
    line = m_text.mid(m_pos, end - m_pos);
    // Without a line feed indexOf gives -1, and feed + 1 would send the reader back to the start,
    // so the last line moves the position to the end instead.
    m_pos = feed < 0 ? m_text.size() : feed + 1;
    if (line.isEmpty()) {
        m_ended = true;
        return false;
    }
    return true;
}

bool TextFileReader::PeekLine(QString& line) const {
    // Reading from a copy leaves this reader's position and its ended state as they were.
    TextFileReader ahead = *this;
    return ahead.ReadLine(line);
}

bool TextFileReader::StoppedBeforeTheEnd() const {
    return m_ended && m_pos < m_text.size();
}

// An empty line added here would end the file for TextFileReader, and a line feed inside a line
// would be read back as two lines.
void TextFileWriter::AddLine(const QString& line) {
    m_text += line;
    m_text += u'\n';
}

void TextFileWriter::AddLines(const QStringList& lines) {
    for (const QString& line : lines)
        AddLine(line);
}

QByteArray TextFileWriter::Bytes() const {
    // The buffer may start uninitialized because every byte is set below: the mark fills bytes 0
    // and 1, character i fills 2 + 2i and 3 + 2i. "OK\n" takes 2 + 2 * 3 = 8 bytes.
    QByteArray bytes(2 + 2 * m_text.size(), Qt::Uninitialized);
    uchar* dst = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<quint16>(0xFEFF, dst);
    const QChar* src = m_text.constData();
    for (qsizetype i = 0; i < m_text.size(); ++i)
        qToLittleEndian<quint16>(src[i].unicode(), dst + 2 + 2 * i);
    return bytes;
}

QString TextFileWriter::TargetProblem(const QString& path) {
    if (const QString refused = RefusedWriteProblem(path); !refused.isEmpty())
        return refused;
    const QString link = FolderLinkProblem(path);
    if (!link.isEmpty())
        return link;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 is not a regular file (a folder, FIFO or device); it is left as it is")
            .arg(path);
    // A file its owner may not write (0444) was made read-only on purpose: it is kept as it is, also by
    // a program run as root, which the mode would not stop.
    if (info.isFile() && !(info.permissions() & QFileDevice::WriteOwner)) {
        // Qt keeps the owner's rights in bits 12 to 14, the group's in 4 to 6 and the others' in 0
        // to 2; the current user's, in between, are skipped. 0x4444 is shown as 0444.
        const int bits = int(info.permissions());
        return QStringLiteral("%1 is read-only (mode 0%2%3%4), made so on purpose; it is left as it is")
            .arg(path)
            .arg((bits >> 12) & 7)
            .arg((bits >> 4) & 7)
            .arg(bits & 7);
    }
    return {};
}

bool TextFileWriter::Commit(const QString& path, QString* why) const {
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    // The target is checked before the backup is made, so a refused path leaves no backup behind,
    // and a failed backup stops the write while the original is still in place.
    if (const QString problem = TargetProblem(path); !problem.isEmpty())
        return fail(problem);
    if (!KeepHandEditedOriginal(path))
        return fail(QStringLiteral("%1 could not be kept as a backup before it was rewritten").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1 cannot be created: %2").arg(path, file.errorString()));
    const QByteArray bytes = Bytes();
    if (file.write(bytes) != bytes.size()) {
        // Read before cancelWriting, which sets an error text of its own in place of the system's.
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(QStringLiteral("%1 cannot be written: %2").arg(path, reason));
    }
    if (!file.commit())
        return fail(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
    return true;
}
