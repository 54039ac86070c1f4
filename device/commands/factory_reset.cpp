/*
 * Runs a factory reset from the button or after a firmware update. Both paths share
 * ResetDeviceAndProfile, which queues the command, resets and saves the profile, then primes the
 * shadows; listeners are told only after that.
 */
#include "device/commands/factory_reset.h"

#include "device/commands/commands.h"
#include "settings/profile_record.h"

FactoryReset::FactoryReset(DeviceLink& link, DeviceIoThread& io, DeviceWriter& writer, WriteModel& model,
                           UserNotices& notices, ChangeHub& changes, Saving& saving)
    : m_link(link), m_io(io), m_writer(writer), m_model(model), m_notices(notices), m_changes(changes),
      m_saving(saving) {}

uint64_t FactoryReset::ResetDeviceAndProfile() {
    const uint64_t batch = m_io.Submit({IoStep::Command(BuildFactoryReset())});

    ProfileRecord& profile = m_model.CurrentProfile();
    // The name is copied out before the defaults are written and restored before the save, so the
    // saved profile keeps it.
    const QString name = profile.ProfileName();
    SetDefaults(profile, m_model.CurrentProfileIndex(), m_model.Texts(), m_model.SensorId());
    profile.SetProfileName(name);
    m_saving.SaveNow(SaveScope::CurrentProfile);

    m_writer.PrimeShadows();
    return batch;
}

bool FactoryReset::FromResetButton() {
    if (!m_writer.CanReachMouse()) {
        m_notices.ShowAttention(kTextNoDevice);
        return false;
    }
    if (!m_notices.ConfirmFactoryReset())
        return false;
    // This call primes the shadows, so the macro shadows have to be zeroed after it. The batch id
    // lets the progress display refer to this submission.
    const uint64_t batch = ResetDeviceAndProfile();
    // The next pass sends every macro again: the reset cleared them on the mouse.
    m_writer.Shadows().ZeroMacroShadows(0, 10);
    m_changes.AnnounceReset();
    m_notices.ShowProgress(kTextProgress, batch);
    return true;
}

bool FactoryReset::AfterFirmwareUpdate() {
    // Without an open cable channel nothing is sent and the profile stays as it was.
    if (!m_link.Channel(ConnectionKind::Wired))
        return false;
    ResetDeviceAndProfile();
    m_changes.AnnounceReset();
    return true;
}
