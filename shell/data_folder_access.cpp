#include "shell/data_folder_access.h"

#include "app/app_state.h"
#include "platform/folder_owner.h"
#include "settings/data_folder_lock.h"
#include "settings/folder_links.h"
#include "settings/staged_save.h"
#include "settings/stored_text.h"

#include <QDebug>

QString TakeDataFolder(AppState& state, DataFolderLock& writerLock) {
    // config.ini stores the slot paths one per line: a folder whose path holds a line break would be
    // written into a file that cannot be read back (korvexctl refuses it the same way).
    if (HoldsLineBreak(state.folder.Root()))
        return QStringLiteral("the data folder's path holds a line break, which config.ini cannot store");

    state.cannotSave = ForeignFolderProblem(state.folder.Root());
    if (state.cannotSave.isEmpty()) {
        const DataFolderLock::Result locked = writerLock.Acquire(std::chrono::seconds(5), [] {});
        if (locked == DataFolderLock::Result::TimedOut)
            return QStringLiteral(
                       "another program (korvexctl?) is writing the data folder %1; try again when "
                       "it has finished")
                .arg(state.folder.Root());
        if (locked == DataFolderLock::Result::Failed)
            state.cannotSave = writerLock.ErrorText();
        // What a save that crashed left behind goes now that this program is the folder's writer.
        if (locked == DataFolderLock::Result::Locked)
            for (const QString& name : RemoveStaleSaveTemporaries(state.folder.ConfigFolder()))
                qInfo().noquote() << "korvex: removed" << name << "left by a save that was cut short";
    }
    if (!state.cannotSave.isEmpty()) {
        RefuseWritesIn(state.folder.Root(), state.cannotSave);
        qWarning().noquote() << "korvex: changes cannot be saved:" << state.cannotSave;
    }
    return {};
}
