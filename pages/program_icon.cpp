/*
 * Gathers the sized drawings in the icon folder into one QIcon, taking each side length from the
 * file name.
 */
#include "pages/program_icon.h"

#include "ui/skin_image.h"

#include <QDir>
#include <QRegularExpression>

QIcon ProgramIcon() {
    // "korvex_<size>.png"; the finer "@2x"/"@3x" drawings beside each are found by QIcon itself.
    static const QRegularExpression kName(QStringLiteral("^korvex_([0-9]{1,4})\\.png$"));
    const QDir folder(SkinPath(QString::fromLatin1(kProgramIconFolder)));
    QIcon icon;
    const QStringList files = folder.entryList({QStringLiteral("korvex_*.png")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QRegularExpressionMatch match = kName.match(file);
        if (!match.hasMatch())
            continue;
        const int side = match.captured(1).toInt();
        if (side > 0)
            icon.addFile(folder.filePath(file), QSize(side, side));
    }
    return icon;
}
