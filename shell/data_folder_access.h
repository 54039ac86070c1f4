#pragma once

#include <QString>

class DataFolderLock;
struct AppState;

// Takes the data folder for the window program, after the single-instance lock the caller took:
// refuses a folder whose path config.ini cannot store, then takes the folder's writer lock. A folder
// that takes no file (read-only, full) or is another user's does not stop the window: its reason goes
// to state.cannotSave, every write into the folder is refused, and the window shows the settings and
// says once that nothing can be saved. Returns an error text when the program cannot run.
QString TakeDataFolder(AppState& state, DataFolderLock& writerLock);
