#include "app/app_state_write_model.h"

ProfileRecord& AppStateWriteModel::CurrentProfile() {
    auto& profiles = m_state.settings.profiles;
    const int index = m_state.settings.currentProfile;
    return profiles[index >= 0 && size_t(index) < profiles.size() ? size_t(index) : 0];
}
