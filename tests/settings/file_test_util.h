#pragma once

#include "settings/text_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Readable test output for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Helpers of the settings-file tests: files in a temporary folder, built from lines.
namespace testfiles {

inline QByteArray Utf16(const QStringList& lines) {
    TextFileWriter writer;
    writer.AddLines(lines);
    return writer.Bytes();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every line up to the end (or an empty line).
inline QStringList ReadLines(const QString& path) {
    QStringList lines;
    std::optional<TextFileReader> reader = TextFileReader::Open(path);
    if (!reader)
        return lines;
    QString line;
    while (reader->ReadLine(line))
        lines << line;
    return lines;
}

class TempFolder : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString Root() const { return m_dir.path(); }

    QTemporaryDir m_dir;
};

} // namespace testfiles
