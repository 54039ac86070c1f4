#include "device/device_writer.h"

#include "device/commands.h"
#include "device/macro_sender.h"
#include "macros/macro_slots.h"
#include "settings/profile_record.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace {

// The wire bytes first..first+count-1 of a form: the part its shadow keeps.
std::span<const uint8_t> Bytes(const CommandForm& form, int first, int count) {
    return std::span(form.payload)
        .subspan(static_cast<size_t>(first - kFirstPayloadByte), static_cast<size_t>(count));
}

void Append(IoBatch* batch, std::initializer_list<CommandForm> forms) {
    if (!batch)
        return;
    for (const CommandForm& form : forms)
        batch->push_back(IoStep::Command(form));
}

} // namespace

DeviceWriter::DeviceWriter(DeviceLink& link, DeviceIoThread& io, WriteModel& model, WritePassHost& host,
                           Timer& writeTimer)
    : m_link(link), m_io(io), m_model(model), m_host(host), m_writeTimer(writeTimer) {}

DeviceWriter::~DeviceWriter() {
    m_writeTimer.Stop(); // a pending pass must not reach a writer that is gone
}

void DeviceWriter::MarkDirty(WriteGroup group) {
    switch (group) {
    case WriteGroup::Buttons:
        m_dirty.m_bButtonsDirty = true;
        break;
    case WriteGroup::Performance:
        m_dirty.m_bPerformanceDirty = true;
        break;
    case WriteGroup::Power:
        m_dirty.m_bPowerDirty = true;
        break;
    case WriteGroup::SensorOptions:
        m_dirty.m_bSensorOptionsDirty = true;
        break;
    }
}

void DeviceWriter::ScheduleWrite(WriteGroup group) {
    MarkDirty(group);
    m_writeTimer.StartOnce(kWriteDelay, [this] { WritePass(); });
}

bool DeviceWriter::CanReachMouse() const {
    return m_host.Linked() || m_link.WiredOrBleOpen();
}

bool DeviceWriter::NumberSlots() {
    return NumberMacroSlots(m_model.CurrentProfile(), m_model.Library(), m_model.Texts(),
                            m_model.MacrosChanged())
        .buttonsChanged;
}

uint64_t DeviceWriter::WritePass() {
    m_link.ClearDeviceWritten();
    if (!m_host.WindowActive())
        return 0;
    if (!CanReachMouse()) {
        m_host.ShowAttention(kTextNoDevice);
        return 0;
    }
    // A macro copied from the library, or a button whose macro is gone, changes the button codes.
    if (NumberSlots())
        m_dirty.m_bButtonsDirty = true;

    IoBatch batch;
    if (m_dirty.m_bButtonsDirty)
        WriteButtons(batch);
    // Each writer returns at once when no channel is open.
    const bool open = m_link.AnyChannelOpen();
    if (m_dirty.m_bPerformanceDirty && open)
        RefreshPerformance(&batch);
    if (m_dirty.m_bPowerDirty && open)
        RefreshPower(&batch);
    if (m_dirty.m_bSensorOptionsDirty && open)
        RefreshSensorOptions(&batch);
    m_dirty.Clear();
    SendMacros(m_model.CurrentProfile(), m_shadows, true, batch);

    // The packets go out on the I/O thread; the progress display follows the batch's outcomes. It is
    // shown when packets were queued with a channel open, that is when the pass writes to the mouse.
    const bool writes = !batch.empty() && m_link.AnyChannelOpen();
    const uint64_t id = m_io.Submit(std::move(batch));
    if (writes)
        m_host.ShowProgress(kTextProgress, id);
    m_host.RestartDeferredSave();
    m_host.Refresh();
    return id;
}

void DeviceWriter::WriteButtons(IoBatch& batch) {
    if (!m_link.AnyChannelOpen())
        return;
    // The slots are renumbered from the current buttons, so every macro is sent again.
    m_shadows.ZeroMacroShadows(0, 10);
    RefreshButtons(&batch);
}

void DeviceWriter::RefreshButtons(IoBatch* batch) {
    const CommandForm form = BuildSetButtons(m_model.CurrentProfile());
    if (RefreshShadow(m_shadows.buttons, Bytes(form, 5, 18)))
        Append(batch, {form});
}

void DeviceWriter::RefreshPerformance(IoBatch* batch) {
    const ProfileRecord& profile = m_model.CurrentProfile();
    const auto dpi = BuildSetDpi(profile, m_model.DpiTable());
    std::array<uint8_t, 34> dpiBytes{};
    const auto first = Bytes(dpi[0], 5, 18);  // level, mask, X codes
    const auto second = Bytes(dpi[1], 7, 16); // Y codes
    std::copy(first.begin(), first.end(), dpiBytes.begin());
    std::copy(second.begin(), second.end(), dpiBytes.begin() + 18);

    const CommandForm colors = BuildSetDpiColors(profile);
    const CommandForm rate = BuildSetPollingRate(profile);
    const CommandForm lift = BuildSetLiftDistance(profile);
    const CommandForm debounce = BuildSetDebounce(profile);
    const CommandForm lighting = BuildSetLighting(profile);

    if (RefreshShadow(m_shadows.dpi, dpiBytes))
        Append(batch, {dpi[0], dpi[1]});
    if (RefreshShadow(m_shadows.dpiColors, Bytes(colors, 5, 24)))
        Append(batch, {colors});
    if (RefreshShadow(m_shadows.pollingRate, Bytes(rate, 5, 1)))
        Append(batch, {rate});
    if (RefreshShadow(m_shadows.liftDistance, Bytes(lift, 5, 1)))
        Append(batch, {lift});
    if (RefreshShadow(m_shadows.debounce, Bytes(debounce, 5, 1)))
        Append(batch, {debounce});
    if (RefreshShadow(m_shadows.lighting, Bytes(lighting, 5, 4)))
        Append(batch, {lighting});
}

void DeviceWriter::RefreshPower(IoBatch* batch) {
    const CommandForm form = BuildSetPower(m_model.CurrentProfile());
    if (RefreshShadow(m_shadows.power, Bytes(form, 5, 3)))
        Append(batch, {form});
}

void DeviceWriter::RefreshSensorOptions(IoBatch* batch) {
    const CommandForm form = BuildSetSensorOptions(m_model.CurrentProfile());
    if (RefreshShadow(m_shadows.sensorOptions, Bytes(form, 5, 3)))
        Append(batch, {form});
}

void DeviceWriter::PrimeShadows() {
    RefreshButtons(nullptr);
    RefreshPerformance(nullptr);
    RefreshPower(nullptr);
    RefreshSensorOptions(nullptr);
    NumberSlots();
    IoBatch none;
    SendMacros(m_model.CurrentProfile(), m_shadows, false, none);
}
