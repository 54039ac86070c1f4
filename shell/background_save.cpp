/*
 * Hands copies of settings files to the save worker and routes each result back, to the store for
 * a scope's save and to the listener while the program is not ending.
 */
#include "shell/background_save.h"

#include "settings/settings_store.h"

BackgroundSave::BackgroundSave(SettingsStore& store, OwnerPost post, std::function<bool()> ending,
                               Settled settled)
    : m_store(store), m_ending(std::move(ending)), m_settled(std::move(settled)), m_worker(std::move(post)) {}

void BackgroundSave::Save(SaveScope scope) {
    std::vector<StagedFile> staged = m_store.Stage(scope);
    // Submit takes staged by move, so the callback keeps this copy and Settle gets exactly the
    // files that were written, even while the program is ending.
    std::vector<StagedFile> settle = staged;
    m_worker.Submit(std::move(staged), [this, settle = std::move(settle)](const SaveResult& result) {
        m_store.Settle(settle, result);
        if (!m_ending())
            m_settled(result);
    });
}

void BackgroundSave::SaveFile(StagedFile file, Settled done) {
    std::vector<StagedFile> files;
    files.push_back(std::move(file));
    m_worker.Submit(std::move(files), [this, done = std::move(done)](const SaveResult& result) {
        if (!m_ending())
            done(result);
    });
}
