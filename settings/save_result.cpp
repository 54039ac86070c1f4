#include "settings/save_result.h"

#include <QFileInfo>

void SaveResult::Append(const SaveResult& other) {
    m_files.insert(m_files.end(), other.m_files.begin(), other.m_files.end());
}

bool SaveResult::Ok() const {
    for (const File& file : m_files)
        if (!file.problem.isEmpty())
            return false;
    return true;
}

bool SaveResult::WasWritten(const QString& path) const {
    for (const File& file : m_files)
        if (file.path == path)
            return file.problem.isEmpty();
    return false;
}

QString SaveResult::Describe() const {
    QStringList written;
    QStringList heldBack;
    QStringList parts;
    for (const File& file : m_files) {
        const QString name = QFileInfo(file.path).fileName();
        if (file.problem.isEmpty())
            written << name;
        else if (file.heldBack)
            heldBack << name;
        else
            parts << QStringLiteral("%1 not written (%2)").arg(name, file.problem);
    }
    if (!heldBack.isEmpty())
        parts << heldBack.join(QStringLiteral(", ")) + (heldBack.size() == 1
                                                            ? QStringLiteral(" left as it was")
                                                            : QStringLiteral(" left as they were"));
    if (!written.isEmpty())
        parts << written.join(QStringLiteral(", ")) + QStringLiteral(" written");
    return parts.join(QStringLiteral("; "));
}
