/*
 * Queues the reset command for the mouse and puts the current profile back to its defaults, then
 * saves it. The button path first needs a reachable mouse and the user's confirmation, and shows
 * progress by the batch id. The path after a firmware update needs only an open wired channel and
 * shows none.
 */
#include "device/factory_reset.h"

#include "device/commands.h"
#include "settings/profile_record.h"

FactoryReset::FactoryReset(DeviceLink& link, DeviceIoThread& io, DeviceWriter& writer, WriteModel& model,
                           WritePassHost& host, FactoryResetHost& resetHost)
    : m_link(link), m_io(io), m_writer(writer), m_model(model), m_host(host), m_resetHost(resetHost) {}

uint64_t FactoryReset::ResetDeviceAndProfile() {
    const uint64_t batch = m_io.Submit({IoStep::Command(BuildFactoryReset())});

    ProfileRecord& profile = m_model.CurrentProfile();
    // The name is copied before SetDefaults and put back before the save, so the saved profile
    // keeps it.
    const QString name = profile.ProfileName();
    SetDefaults(profile, m_model.CurrentProfileIndex(), m_model.Texts(), m_model.SensorId());
    profile.SetProfileName(name);
    m_resetHost.SaveCurrentProfile();

    // Primed only now, so the shadows are taken with the defaults already in the profile.
    m_writer.PrimeShadows();
    return batch;
}

bool FactoryReset::FromResetButton() {
    if (!m_writer.CanReachMouse()) {
        m_host.ShowAttention(kTextNoDevice);
        return false;
    }
    if (!m_resetHost.ConfirmFactoryReset())
        return false;
    const uint64_t batch = ResetDeviceAndProfile();
    // The next pass sends every macro again: the reset cleared them on the mouse.
    m_writer.Shadows().ZeroMacroShadows(0, 10);
    m_host.Refresh();
    m_resetHost.ClearTransientPageState();
    m_host.ShowProgress(kTextProgress, batch);
    return true;
}

bool FactoryReset::AfterFirmwareUpdate() {
    if (!m_link.Channel(ConnectionKind::Wired))
        return false;
    ResetDeviceAndProfile();
    m_host.Refresh();
    m_resetHost.ClearTransientPageState();
    return true;
}
