#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What one save did to each file of its scope: written, or not written and why (the system's reason,
// such as "Permission denied" or "No space left on device"). A file is never called written unless its
// new contents reached the disk under its own name.
class [[nodiscard]] SaveResult {
public:
    struct File {
        QString path;
        // Empty: written. Otherwise why it was not.
        QString problem;
        // Not written because another file of the same save could not be: the file is as it was.
        bool heldBack = false;
    };

    void Written(const QString& path) { m_files.push_back({path, {}, false}); }
    void NotWritten(const QString& path, const QString& problem) {
        m_files.push_back({path, problem, false});
    }
    void HeldBack(const QString& path) { m_files.push_back({path, QStringLiteral("left as it was"), true}); }
    // Adds the files of another result after these.
    void Append(const SaveResult& other);

    // Every file was written (also true for a save with no file).
    bool Ok() const;
    explicit operator bool() const { return Ok(); }
    bool WasWritten(const QString& path) const;
    const std::vector<File>& Files() const { return m_files; }

    // One line naming the files by name: "default1.psf not written (Permission denied); config.ini,
    // default0.psf left as they were" or "config.ini, default0.psf written".
    QString Describe() const;

private:
    std::vector<File> m_files;
};
