#include "tool_model.h"

#include "app/startup_sequence.h"

ToolModel::ToolModel(DataFolder folder)
    : m_state(std::move(folder)), m_store(m_state.folder, m_state.settings, m_state.texts) {}

bool ToolModel::Load(bool write) {
    StartupSequence startup(m_state);
    const bool prepared = !write || startup.PrepareDataFolder();
    // Files that do not read give defaults, noted for the next save and told by the readers.
    static_cast<void>(startup.LoadModel(write));
    return prepared;
}
