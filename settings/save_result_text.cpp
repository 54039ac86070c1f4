/*
 * Turns the per-file outcomes of a save into one line in the user's language. DescribeSaveResult
 * sorts the files into refused, held back and written, and SaveFailedNotice wraps that line in a
 * sentence naming the folder. Nothing is stored between calls; the wording comes from the
 * TextTable passed in.
 */
#include "settings/save_result_text.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The table's texts must keep the placeholders filled here: two in this one and the next, one in
// each group text.
constexpr int kTextSettingsNotSaved = 476;    // "Some settings could not be saved in %1: %2. …"
constexpr int kTextFileNotWritten = 477;      // "%1 not written (%2)"
constexpr int kTextFileLeftAsItWas = 478;     // one file
constexpr int kTextFilesLeftAsTheyWere = 479; // several files
constexpr int kTextFileWritten = 435;         // one file
constexpr int kTextFilesWritten = 436;        // several files
constexpr int kTextWhyLinkLeftOut = 437;
constexpr int kTextWhyReadOnly = 438;
constexpr int kTextWhyNotRegular = 484;
constexpr int kTextWhyBackupFailed = 434;

QString WhyText(const SaveResult::File& file, const TextTable& texts) {
    switch (file.why) {
    case SaveResult::Why::LinkLeftOut:
        return texts.Text(kTextWhyLinkLeftOut);
    case SaveResult::Why::ReadOnly:
        return texts.Text(kTextWhyReadOnly);
    case SaveResult::Why::NotRegular:
        return texts.Text(kTextWhyNotRegular);
    case SaveResult::Why::BackupFailed:
        return texts.Text(kTextWhyBackupFailed);
    // These have no text of their own, so problem is shown untranslated.
    case SaveResult::Why::Written:
    case SaveResult::Why::System:
    case SaveResult::Why::HeldBack:
    case SaveResult::Why::Other:
        break;
    }
    return file.problem;
}

// The names in one group, with the group's text for one file or for several.
QString Group(const QStringList& names, const TextTable& texts, int one, int several) {
    return texts.Text(names.size() == 1 ? one : several).arg(names.join(QStringLiteral(", ")));
}

} // namespace

QString DescribeSaveResult(const SaveResult& result, const TextTable& texts) {
    QStringList written;
    QStringList heldBack;
    QStringList parts;
    for (const SaveResult::File& file : result.Files()) {
        const QString name = QFileInfo(file.path).fileName();
        // An empty problem alone counts as written; why is not consulted.
        if (file.problem.isEmpty())
            written << name;
        else if (file.heldBack)
            heldBack << name;
        else
            parts << texts.Text(kTextFileNotWritten).arg(name, WhyText(file, texts));
    }
    // Groups are added after the loop, so refusals lead: a written, b refused, c held back reads
    // b; c; a.
    if (!heldBack.isEmpty())
        parts << Group(heldBack, texts, kTextFileLeftAsItWas, kTextFilesLeftAsTheyWere);
    if (!written.isEmpty())
        parts << Group(written, texts, kTextFileWritten, kTextFilesWritten);
    return parts.join(QStringLiteral("; "));
}

QString SaveFailedNotice(const SaveResult& result, const QString& folder, const TextTable& texts) {
    // Both values go in with one arg call, so a "%2" inside the folder name is not replaced.
    return texts.Text(kTextSettingsNotSaved)
        .arg(QDir::toNativeSeparators(folder), DescribeSaveResult(result, texts));
}
