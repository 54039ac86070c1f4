#include "device/write/device_writer.h"

#include "device/commands/commands.h"
#include "device/write/macro_sender.h"
#include "macros/macro_slots.h"
#include "settings/profile_record.h"

#include <climits>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr bool DirtyFlags::*kDirtyFlagOf[kWriteGroups] = {
    &DirtyFlags::m_bButtonsDirty, &DirtyFlags::m_bPerformanceDirty, &DirtyFlags::m_bPowerDirty,
    &DirtyFlags::m_bSensorOptionsDirty};

size_t Index(WriteGroup group) {
    return static_cast<size_t>(group);
}

// The shadow each command refreshes.
struct CommandShadow {
    uint8_t command;
    ShadowId shadow;
};
constexpr CommandShadow kCommandShadows[] = {
    {CMD_SET_BUTTONS, ShadowId::Buttons},
    {CMD_SET_DPI, ShadowId::Dpi},
    {CMD_SET_DPI_COLORS, ShadowId::DpiColors},
    {CMD_SET_POLLING_RATE, ShadowId::PollingRate},
    {CMD_SET_LIFT_DISTANCE, ShadowId::LiftDistance},
    {CMD_SET_DEBOUNCE, ShadowId::Debounce},
    {CMD_SET_LIGHTING, ShadowId::Lighting},
    {CMD_SET_POWER, ShadowId::Power},
    {CMD_SET_SENSOR_OPTIONS, ShadowId::SensorOptions},
    {CMD_MACRO_ERASE, ShadowId::Macros},
    {CMD_MACRO_DATA, ShadowId::Macros},
};

// The dirty group of each shadow, by ShadowId; the macro images belong to none.
constexpr std::optional<WriteGroup> kGroupOfShadow[] = {
    WriteGroup::Buttons,       // Buttons
    WriteGroup::Performance,   // Dpi
    WriteGroup::Performance,   // DpiColors
    WriteGroup::Performance,   // PollingRate
    WriteGroup::Performance,   // LiftDistance
    WriteGroup::Performance,   // Debounce
    WriteGroup::Performance,   // Lighting
    WriteGroup::Power,         // Power
    WriteGroup::SensorOptions, // SensorOptions
    std::nullopt,              // Macros
};
static_assert(std::size(kGroupOfShadow) == static_cast<size_t>(ShadowId::Count));

std::optional<ShadowId> ShadowOfCommand(uint8_t command) {
    for (const CommandShadow& entry : kCommandShadows)
        if (entry.command == command)
            return entry.shadow;
    return std::nullopt;
}

std::optional<WriteGroup> GroupOfCommand(uint8_t command) {
    const auto shadow = ShadowOfCommand(command);
    return shadow ? kGroupOfShadow[static_cast<size_t>(*shadow)] : std::nullopt;
}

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

bool& DirtyFlags::Flag(WriteGroup group) {
    return this->*kDirtyFlagOf[Index(group)];
}

bool DirtyFlags::Flag(WriteGroup group) const {
    return this->*kDirtyFlagOf[Index(group)];
}

void DirtyFlags::Clear() {
    for (bool DirtyFlags::*flag : kDirtyFlagOf)
        this->*flag = false;
}

struct DeviceWriter::BatchGroups {
    // 1-based position of each group's last transaction in the batch; 0: none, or already done.
    std::array<int, kWriteGroups> last{};
};

DeviceWriter::DeviceWriter(DeviceLink& link, DeviceIoThread& io, WriteModel& model, WindowFlags window,
                           UserNotices& notices, ChangeHub& changes, Saving& saving, Timer& writeTimer)
    : m_link(link), m_io(io), m_model(model), m_window(window), m_notices(notices), m_changes(changes),
      m_saving(saving), m_writeTimer(writeTimer) {}

DeviceWriter::~DeviceWriter() {
    m_alive.Revoke();
    m_writeTimer.Stop(); // a pending pass must not reach a writer that is gone
}

void DeviceWriter::MarkDirty(WriteGroup group) {
    m_dirty.Flag(group) = true;
}

uint64_t DeviceWriter::Apply() {
    MarkDirty(WriteGroup::Buttons);
    MarkDirty(WriteGroup::Performance);
    return WritePass();
}

void DeviceWriter::ScheduleWrite(WriteGroup group) {
    MarkDirty(group);
    m_writeTimer.StartOnce(kWriteDelay, [this] { WritePass(); });
}

void DeviceWriter::SchedulePass() {
    m_writeTimer.StartOnce(kWriteDelay, [this] { WritePass(); });
}

void DeviceWriter::OnChannelOpened() {
    // What the mouse never took would otherwise wait for the user's next change.
    if (m_shadows.AnyUnconfirmed())
        SchedulePass();
}

bool DeviceWriter::CanReachMouse() const {
    return m_window.linked || m_link.WiredOrBleOpen();
}

bool DeviceWriter::NumberSlots() {
    return NumberMacroSlots(m_model.CurrentProfile(), m_model.Library(), m_model.Texts(),
                            m_model.MacrosChanged())
        .buttonsChanged;
}

uint64_t DeviceWriter::WritePass() {
    m_link.ClearDeviceWritten();
    if (!m_window.active)
        return 0;
    if (!CanReachMouse()) {
        m_notices.ShowAttention(kTextNoDevice);
        return 0;
    }
    // Numbering the slots needs the library: without it every macro button would look orphaned.
    if (!m_model.LibraryLoaded()) {
        m_passAwaitsLibrary = true;
        return 0;
    }
    // A macro copied from the library, or a button whose macro is gone, changes the button codes.
    const bool renumbered = NumberSlots();
    if (renumbered)
        m_dirty.m_bButtonsDirty = true;

    IoBatch batch;
    if (Wanted(WriteGroup::Buttons))
        WriteButtons(batch);
    // Each writer returns at once when no channel is open.
    const bool open = m_link.AnyChannelOpen();
    if (Wanted(WriteGroup::Performance) && open)
        RefreshPerformance(&batch);
    if (Wanted(WriteGroup::Power) && open)
        RefreshPower(&batch);
    if (Wanted(WriteGroup::SensorOptions) && open)
        RefreshSensorOptions(&batch);
    m_dirty.Clear();
    // A macro packet the mouse never took leaves its slots unknown: every macro goes again.
    if (m_shadows.TakeUnconfirmed(ShadowId::Macros))
        m_shadows.ZeroMacroShadows(0, ShadowSet::kMacroShadowSlots - 1);
    SendMacros(m_model.CurrentProfile(), m_shadows, true, batch);

    // The packets go out on the I/O thread; the progress display follows the batch's outcomes. It is
    // shown when packets were queued with a channel open, that is when the pass writes to the mouse.
    const bool writes = !batch.empty() && m_link.AnyChannelOpen();
    // The deferred save waits for the pass to end: its 10 s start with the last packet.
    const uint64_t id = Submit(std::move(batch));
    if (writes)
        m_notices.ShowProgress(kTextProgress, id);
    if (id == 0)
        m_saving.Restart();
    // The pass changes the model only where it numbered macro slots anew.
    if (renumbered)
        m_changes.Announce(ModelGroup::Buttons);
    return id;
}

bool DeviceWriter::Wanted(WriteGroup group) const {
    if (m_dirty.Flag(group))
        return true;
    for (size_t id = 0; id < std::size(kGroupOfShadow); ++id)
        if (kGroupOfShadow[id] == group && m_shadows.Unconfirmed(static_cast<ShadowId>(id)))
            return true;
    return false;
}

uint64_t DeviceWriter::Submit(IoBatch batch) {
    auto groups = std::make_shared<BatchGroups>();
    int position = 0;
    for (const IoStep& step : batch) {
        if (step.IsPause())
            continue;
        ++position;
        if (const auto group = GroupOfCommand(step.form.command))
            groups->last[Index(*group)] = position;
    }
    for (size_t g = 0; g < groups->last.size(); ++g)
        if (groups->last[g] > 0)
            ++m_dirty.inFlight[g];

    const LifetimeWatch alive = m_alive.Watch();
    if (!batch.empty())
        m_saving.PassStarted();
    BatchObserver observer;
    observer.onTransaction = [this, alive, groups](const TransactionOutcome& outcome) {
        if (!alive.expired())
            OnOutcome(*groups, outcome);
    };
    observer.onDone = [this, alive, groups](const BatchSummary&) {
        if (!alive.expired()) {
            ReleaseGroups(*groups, INT_MAX);
            m_saving.PassEnded();
        }
    };
    return m_io.Submit(std::move(batch), std::move(observer));
}

void DeviceWriter::OnOutcome(BatchGroups& groups, const TransactionOutcome& outcome) {
    // A packet the mouse never took must not pass for sent: its shadow goes out again with the next
    // pass, even when a device report primes it in between.
    if (!outcome.result.acknowledged)
        if (const auto shadow = ShadowOfCommand(outcome.command))
            m_shadows.MarkUnconfirmed(*shadow);
    ReleaseGroups(groups, outcome.position);
}

void DeviceWriter::ReleaseGroups(BatchGroups& groups, int position) {
    for (size_t g = 0; g < groups.last.size(); ++g) {
        if (groups.last[g] > 0 && groups.last[g] <= position) {
            groups.last[g] = 0;
            --m_dirty.inFlight[g];
        }
    }
}

bool DeviceWriter::Refresh(ShadowId id, std::span<uint8_t> shadow, std::span<const uint8_t> fresh,
                           IoBatch* batch) {
    const bool changed = RefreshShadow(shadow, fresh);
    const bool unconfirmed = batch && m_shadows.TakeUnconfirmed(id);
    return changed || unconfirmed;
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
    if (Refresh(ShadowId::Buttons, m_shadows.buttons, Bytes(form, 5, 18), batch))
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

    if (Refresh(ShadowId::Dpi, m_shadows.dpi, dpiBytes, batch))
        Append(batch, {dpi[0], dpi[1]});
    if (Refresh(ShadowId::DpiColors, m_shadows.dpiColors, Bytes(colors, 5, 24), batch))
        Append(batch, {colors});
    if (Refresh(ShadowId::PollingRate, m_shadows.pollingRate, Bytes(rate, 5, 1), batch))
        Append(batch, {rate});
    if (Refresh(ShadowId::LiftDistance, m_shadows.liftDistance, Bytes(lift, 5, 1), batch))
        Append(batch, {lift});
    if (Refresh(ShadowId::Debounce, m_shadows.debounce, Bytes(debounce, 5, 1), batch))
        Append(batch, {debounce});
    if (Refresh(ShadowId::Lighting, m_shadows.lighting, Bytes(lighting, 5, 4), batch))
        Append(batch, {lighting});
}

void DeviceWriter::RefreshPower(IoBatch* batch) {
    const CommandForm form = BuildSetPower(m_model.CurrentProfile());
    if (Refresh(ShadowId::Power, m_shadows.power, Bytes(form, 5, 3), batch))
        Append(batch, {form});
}

void DeviceWriter::RefreshSensorOptions(IoBatch* batch) {
    const CommandForm form = BuildSetSensorOptions(m_model.CurrentProfile());
    if (Refresh(ShadowId::SensorOptions, m_shadows.sensorOptions, Bytes(form, 5, 3), batch))
        Append(batch, {form});
}

void DeviceWriter::PrimeShadows() {
    // A group with a change the pass has not built yet keeps its shadow: priming it from the profile
    // would make the pass find nothing to send, and the mouse would never get the change.
    if (!m_dirty.Flag(WriteGroup::Buttons))
        RefreshButtons(nullptr);
    if (!m_dirty.Flag(WriteGroup::Performance))
        RefreshPerformance(nullptr);
    if (!m_dirty.Flag(WriteGroup::Power))
        RefreshPower(nullptr);
    if (!m_dirty.Flag(WriteGroup::SensorOptions))
        RefreshSensorOptions(nullptr);
    if (!m_model.LibraryLoaded()) {
        m_primeAwaitsLibrary = true;
        return;
    }
    PrimeMacros();
}

void DeviceWriter::PrimeMacros() {
    // Numbering copies edited library macros into the buttons: the mouse does not have those yet, so
    // the buttons are marked as a pass marks them and the next pass sends the buttons and macros.
    if (NumberSlots())
        m_dirty.m_bButtonsDirty = true;
    IoBatch none;
    SendMacros(m_model.CurrentProfile(), m_shadows, false, none);
}

void DeviceWriter::OnLibraryLoaded() {
    if (!m_model.LibraryLoaded())
        return;
    if (std::exchange(m_primeAwaitsLibrary, false))
        PrimeMacros();
    if (std::exchange(m_passAwaitsLibrary, false))
        WritePass();
}
