#pragma once

#include "app/save_worker.h"
#include "settings/save_scope.h"

#include <functional>

class SettingsStore;

// The deferred save's writes, off the window's thread: what the files of a scope hold now is copied on
// the window's thread and written by the save worker; what the write did comes back to the window's
// thread, where the store settles it and the owner hears the result (unless the program is ending).
class BackgroundSave {
public:
    using Settled = std::function<void(const SaveResult&)>;
    BackgroundSave(SettingsStore& store, OwnerPost post, std::function<bool()> ending, Settled settled);

    void Save(SaveScope scope);
    // One file outside the store's scopes (Program.ini), written in order with the other saves; done
    // hears what the write did.
    void SaveFile(StagedFile file, Settled done);
    // Returns once every save handed over so far is on the disk.
    void Wait() { m_worker.Wait(); }

private:
    SettingsStore& m_store;
    std::function<bool()> m_ending;
    Settled m_settled;
    // Last: it ends (having written its saves) before what its results reach.
    SaveWorker m_worker;
};
