/*
 * Hands the write pass the settings model's own current profile by reference, so its edits land in
 * the model.
 */
#include "app/app_state_write_model.h"

ProfileRecord& AppStateWriteModel::CurrentProfile() {
    return m_state.settings.Current();
}
