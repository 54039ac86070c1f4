#include "shell/background_save.h"

#include "settings/settings_store.h"

BackgroundSave::BackgroundSave(SettingsStore& store, OwnerPost post, Settled settled)
    : m_store(store), m_settled(std::move(settled)), m_worker(std::move(post)) {}

void BackgroundSave::Save(SaveScope scope) {
    std::vector<StagedFile> staged = m_store.Stage(scope);
    std::vector<StagedFile> settle = staged;
    m_worker.Submit(std::move(staged), [this, settle = std::move(settle)](const SaveResult& result) {
        m_store.Settle(settle, result);
        m_settled(result);
    });
}
