/*
 * Turns the reasons stored in AppState and a save's result into texts for the m_show callback. An
 * empty reason means there is nothing to tell, so a start without problems shows no message.
 */
#include "shell/file_problem_notices.h"

#include "app/app_state.h"
#include "settings/save_result.h"
#include "settings/save_result_text.h"

#include <QDir>
#include <QStringList>

namespace {

constexpr int kTextCannotSaveInFolder = 430;
constexpr int kTextFilesNotRead = 431;

} // namespace

void FileProblemNotices::TellAtStart() const {
    QStringList unread;
    const SettingsModel& settings = m_state.settings;
    if (!settings.configFile.keepReason.isEmpty())
        unread << settings.configFile.keepReason;
    for (const FileRepair& file : settings.profileFiles)
        if (!file.keepReason.isEmpty())
            unread << file.keepReason;
    // All unread files share one message: config.ini and two profiles with a reason give three
    // reasons joined by "; ".
    if (!unread.isEmpty())
        m_show(m_state.texts.Text(kTextFilesNotRead).arg(unread.join(QStringLiteral("; "))));
    // Independent of the message above, so one start can show both.
    if (!m_state.cannotSave.isEmpty())
        m_show(m_state.texts.Text(kTextCannotSaveInFolder)
                   .arg(QDir::toNativeSeparators(m_state.folder.Root()), m_state.cannotSave));
}

void FileProblemNotices::TellSaveResult(const SaveResult& result) const {
    // The start said once that nothing can be saved here.
    if (result.Ok() || !m_state.cannotSave.isEmpty())
        return;
    m_show(SaveFailedNotice(result, m_state.folder.ConfigFolder(), m_state.texts));
}
