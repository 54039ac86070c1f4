#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The settings files are UTF-16 little-endian text: a byte order mark, then lines ended by one line feed.
//
// Reading also takes the files a user edited by hand: UTF-16LE with or without its byte order mark, and
// UTF-8 with or without one; a carriage return before a line feed (or at the end of the file) is part of
// the line end, not of the line. An empty line counts as the end of the file. A lone byte at the end of an
// odd-length UTF-16 file is not a character and is dropped.
class TextFileReader {
public:
    // How the bytes were decoded.
    enum class Encoding {
        Utf16WithMark, // the written format: FF FE, then UTF-16LE
        Utf16,         // UTF-16LE without a byte order mark
        Utf8WithMark,  // EF BB BF, then UTF-8
        Utf8,          // UTF-8 (plain ASCII included)
    };

    // No settings file comes near this size; a larger file (or a device node chosen by mistake) is
    // refused before it is read.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // The file's contents, or nothing when it cannot be read: a missing file, a folder, a FIFO or device,
    // a data folder's link leading out of the folder (folder_links), a file SizeProblem refuses or one
    // that cannot be opened. The file is opened for reading only, so a
    // read-only file reads like any other. why (when given) receives the reason, e.g. "it does not
    // exist"; a refused size or type is also logged.
    static std::optional<TextFileReader> Open(const QString& path, QString* why = nullptr);

    // Why an existing path is refused before it is read: it is not a regular file, or it is larger than
    // kMaxFileBytes. Empty when it may be read (or does not exist).
    static QString SizeProblem(const QString& path);

    // Reads from raw file bytes (the BOM position included).
    explicit TextFileReader(const QByteArray& bytes);

    // The next line; false at the end of the file or at an empty line.
    bool ReadLine(QString& line);
    // The line ReadLine would return next, without taking it.
    bool PeekLine(QString& line) const;
    // Whether reading stopped at an empty line with more text after it, which was then not read.
    bool StoppedBeforeTheEnd() const;

    Encoding TextEncoding() const { return m_encoding; }
    // Whether the bytes are in another format than the one the program writes (another encoding, or
    // carriage returns before the line feeds): a file edited by hand.
    bool HandEdited() const { return m_encoding != Encoding::Utf16WithMark || m_carriageReturns; }
    // The bytes' format in words ("UTF-8 text with Windows line ends"), for messages.
    QString FormatText() const;

    // The encoding of raw file bytes, as the reader decodes them.
    static Encoding EncodingOf(const QByteArray& bytes);

private:
    QString m_text;
    Encoding m_encoding = Encoding::Utf16WithMark;
    bool m_carriageReturns = false;
    qsizetype m_pos = 0;
    bool m_ended = false;
};

// Collects lines and writes them as one file: byte order mark, each line followed by a line feed. The
// write is atomic: the file is replaced only when every byte reached the disk, so a failed or interrupted
// save leaves the previous file as it was.
class TextFileWriter {
public:
    void AddLine(const QString& line);
    void AddLines(const QStringList& lines);

    // The bytes the file will hold.
    QByteArray Bytes() const;
    // False when the file cannot be created or written; the old file, if any, is then unchanged. An
    // existing path that is not a regular file (a FIFO, device or folder) is refused and left as it is.
    // why (when given) receives the reason of a false, with the system's words ("No such file or
    // directory").
    bool Commit(const QString& path, QString* why = nullptr) const;

    // Why path cannot take a written file: it exists and is not a regular file (a symbolic link counts
    // as its target), or it is a data folder's link leading out of the folder (folder_links). Empty when
    // it may be written. A file edited by hand is kept as a backup before it is first replaced
    // (KeepHandEditedOriginal).
    static QString TargetProblem(const QString& path);

private:
    QString m_text;
};
