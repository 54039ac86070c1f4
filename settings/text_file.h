#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The settings files are UTF-16 little-endian text: a byte order mark, then lines ended by one line feed.
//
// Reading skips the first two bytes unexamined, removes a trailing line feed and nothing else (a carriage
// return stays part of the line), and treats an empty line as the end of the file. A lone byte at the end
// of an odd-length file is not a character and is dropped.
class TextFileReader {
public:
    // No settings file comes near this size; a larger file (or a device node chosen by mistake) is
    // refused before it is read.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // The file's contents, or nothing when it cannot be read: a missing file, a folder, a FIFO or device,
    // a file SizeProblem refuses or one that cannot be opened. The file is opened for reading only, so a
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

private:
    QString m_text;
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
    bool Commit(const QString& path) const;

    // Why path cannot take a written file: it exists and is not a regular file (a symbolic link counts
    // as its target). Empty when it may be written.
    static QString TargetProblem(const QString& path);

private:
    QString m_text;
};
