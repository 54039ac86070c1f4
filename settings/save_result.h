#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What one save did to each file of its scope: written, or not written and why (the system's reason,
// such as "Permission denied" or "No space left on device"). A file is never called written unless its
// new contents reached the disk under its own name.
class [[nodiscard]] SaveResult {
public:
    // Why a file was not written, so that a window can say it in its own language.
    enum class Why {
        Written,
        System,       // problem holds the system's reason (Permission denied, No space left on device)
        HeldBack,     // another file of the same save could not be written: this one is as it was
        LinkLeftOut,  // a link leading out of the data folder, never written through
        ReadOnly,     // a file its owner made read-only
        NotRegular,   // a folder, FIFO or device where the file belongs
        BackupFailed, // the file there could not be kept as a backup first
        Other,        // problem says it
    };
    struct File {
        QString path;
        // Empty: written. Otherwise why it was not, in English (korvexctl's words).
        QString problem;
        // Not written because another file of the same save could not be: the file is as it was.
        bool heldBack = false;
        Why why = Why::Written;
    };

    void Written(const QString& path) { m_files.push_back({path, {}, false, Why::Written}); }
    void NotWritten(const QString& path, const QString& problem, Why why = Why::System) {
        m_files.push_back({path, problem, false, why});
    }
    void HeldBack(const QString& path) {
        m_files.push_back({path, QStringLiteral("left as it was"), true, Why::HeldBack});
    }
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
