// The commands that change the current profile and send it: set, apply and reset.
#include "device/write/device_writer.h"
#include "headless_hosts.h"
#include "reset_roles.h"
#include "setting_args.h"
#include "tool_commands.h"
#include "tool_run.h"

#include <algorithm>

namespace {

constexpr int kFirstDeviceMacroSlot = 0;

// Makes every shadow differ from what the current profile builds, so the next pass sends every
// command of every group once whatever the mouse was last sent: each compared byte is primed and then
// inverted, and the macro images are cleared.
void ForgetShadows(DeviceWriter& writer) {
    writer.PrimeShadows();
    ShadowSet& s = writer.Shadows();
    const auto invert = [](auto& bytes) {
        std::transform(bytes.begin(), bytes.end(), bytes.begin(), [](uint8_t b) { return uint8_t(~b); });
    };
    invert(s.buttons);
    invert(s.dpi);
    invert(s.dpiColors);
    invert(s.pollingRate);
    invert(s.liftDistance);
    invert(s.debounce);
    invert(s.lighting);
    invert(s.power);
    invert(s.sensorOptions);
    s.ZeroMacroShadows(kFirstDeviceMacroSlot, ShadowSet::kMacroShadowSlots - 1);
}

} // namespace

int RunSet(ToolRun& run, const QStringList& args) {
    if (args.isEmpty())
        return run.Usage(QStringLiteral("set needs a setting and a value (see korvexctl set --help)"));
    ToolModel* model = run.Model();
    if (!model)
        return kExitFailed;
    // Everything is checked on a copy before anything is written or sent.
    ProfileRecord changed = model->CurrentProfile();
    const SettingChange change =
        ApplySetting(changed, args, model->DpiTable(), model->Texts(), model->Library());
    if (!change.error.isEmpty())
        return change.usageError ? run.Usage(change.error) : run.Fail(change.error);
    // The shadows are primed from the profile as it was, as in the window before the change.
    if (!run.Session(true))
        return kExitFailed;

    model->CurrentProfile() = std::move(changed);
    return run.SendGroups(change.groups, change.note,
                          QStringLiteral("profile %1 saved").arg(model->CurrentProfileIndex() + 1));
}

int RunApply(ToolRun& run, const QStringList& args) {
    if (args.size() != 1)
        return run.Usage(QStringLiteral("apply needs one profile file"));
    if (!run.CheckProfileFile(args[0]))
        return kExitFailed;
    DeviceSession* session = run.Session(true);
    if (!session)
        return kExitFailed;
    ToolModel& model = *run.Model();
    const int index = model.CurrentProfileIndex();
    const SettingsStore::ImportResult imported = model.Store().ImportProfile(index, args[0]);
    if (!imported.read)
        return run.Fail(QStringLiteral("cannot read %1").arg(args[0]));
    if (!imported.saved)
        return run.FailSave(imported.saved, QStringLiteral("; nothing was sent to the mouse"));
    ForgetShadows(session->Writer());
    return run.SendGroups(
        {WriteGroup::Buttons, WriteGroup::Performance, WriteGroup::Power, WriteGroup::SensorOptions},
        QStringLiteral("%1 imported into profile %2").arg(args[0]).arg(index + 1), QStringLiteral("saved"));
}

int RunReset(ToolRun& run, const QStringList& args) {
    if (!args.isEmpty())
        return run.Usage(QStringLiteral("reset takes no arguments besides --yes"));
    DeviceSession* session = run.Session(true);
    if (!session)
        return kExitFailed;
    ToolModel& model = *run.Model();
    ResetRoles roles(model, session->Window(), [&run, &model] {
        return run.Confirm(QStringLiteral("Reset the mouse and profile %1 (%2) to the factory settings?")
                               .arg(model.CurrentProfileIndex() + 1)
                               .arg(model.CurrentProfile().ProfileName()));
    });
    FactoryReset reset = session->MakeFactoryReset(roles, roles);
    if (!reset.FromResetButton())
        return run.Fail(QStringLiteral("reset cancelled; nothing was changed"));
    const bool saved = roles.saved && *roles.saved;
    const int code =
        run.ReportWrite(QStringLiteral("mouse and profile %1 reset to the factory settings")
                            .arg(model.CurrentProfileIndex() + 1) +
                        (saved ? QString() : QStringLiteral(" (in the program; the file was not saved)")));
    if (!roles.saved)
        return run.Fail(QStringLiteral("profile %1 was not saved").arg(model.CurrentProfileIndex() + 1));
    if (!saved)
        return run.FailSave(*roles.saved);
    return code;
}
