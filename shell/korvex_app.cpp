#include "shell/korvex_app.h"

#include "app/app_state.h"
#include "app/app_state_write_model.h"
#include "app/deferred_save.h"
#include "app/device_stack.h"
#include "app/osd_texts.h"
#include "app/startup_sequence.h"
#include "autoprofile/auto_profile_watcher.h"
#include "autoprofile/process_scan.h"
#include "autoprofile/program_match.h"
#include "device/commands/factory_reset.h"
#include "device/transport/clock.h"
#include "device/transport/owner_post.h"
#include "firmware/gui/paring_dlg.h"
#include "firmware/pair_request.h"
#include "firmware/update_endpoints.h"
#include "macros/gui/button_assignment.h"
#include "macros/gui/macro_manager_opener.h"
#include "pages/button_list_area.h"
#include "pages/main_window.h"
#include "pages/on_screen_display.h"
#include "pages/power_area.h"
#include "pages/profile_area.h"
#include "pages/profile_panel.h"
#include "pages/program_icon.h"
#include "pages/status_area.h"
#include "pages/tray_battery.h"
#include "pages/tray_icon.h"
#include "pages/window_hosts.h"
#include "platform/detached_program_launcher.h"
#include "platform/hidraw_access_advisor.h"
#include "platform/hidraw_backend.h"
#include "settings/autostart_entry.h"
#include "settings/data_folder_lock.h"
#include "settings/language.h"
#include "settings/program_settings.h"
#include "shell/help_links.h"
#include "shell/open_firmware_dialog.h"
#include "shell/window_sections.h"
#include "sim/sim_clock.h"
#include "sim/sim_hid_backend.h"
#include "timing/qt_timer.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSignalBlocker>
#include <QUrl>

#include <unistd.h>

namespace {

constexpr int kTextAutoProfileSwitch = 440;
constexpr int kTextProfileForProgram = 447;
constexpr int kTextProfileBack = 448;
constexpr int kTextShowAllSections = 450;
constexpr int kTextLanguage = 451;
constexpr int kTextAutostart = 452;
constexpr int kTextAutostartForeign = 453;
constexpr int kTextAutostartFailed = 454;
constexpr int kTextLanguageNotChanged = 456;

// The languages of the tray's language menu: each named in its own script, with its selector code.
struct LanguageChoice {
    const char* name;
    const char* code;
};
const LanguageChoice kLanguageChoices[] = {{"English", "EN"}, {"Русский", "RU"}, {"中文", "CN"}};
constexpr int kTextManualMissing = 468;
constexpr int kTextDesktopCannotOpen = 342;
constexpr int kTextSettingNotSaved = 343;
constexpr int kTextSettingsNotSaved = 344;

DataFolder FolderOf(const WindowOptions& options) {
    return options.dataDir.isEmpty() ? DataFolder::FromEnvironment() : DataFolder::At(options.dataDir);
}

QString VersionText() {
    return QStringLiteral("Version:%1").arg(QCoreApplication::applicationVersion());
}

// The source README, the manual of a program run from its build tree.
#ifndef KORVEX_SOURCE_README
#define KORVEX_SOURCE_README ""
#endif

// Opens what a link button leads to: its configured web page (only https addresses are handed to
// the desktop) or, with none configured, the installed manual. The user hears why when nothing opens.
void OpenLink(const QString& configured, const TextTable& texts, NoticesHost& notices) {
    const QStringList manuals =
        ManualCandidates(QCoreApplication::applicationDirPath(), QString::fromUtf8(KORVEX_SOURCE_README));
    const QUrl url = LinkTarget(configured, configured.trimmed().isEmpty() ? FindManual(manuals) : QString());
    if (url.isEmpty()) {
        notices.ShowMessage(texts.Text(kTextManualMissing).arg(manuals.join(QStringLiteral(", "))));
        return;
    }
    if (!url.isLocalFile()) {
        const QString problem = EndpointProblem(url, texts.Text(kTextWebPageAddress), texts);
        if (!problem.isEmpty()) {
            notices.ShowMessage(problem);
            return;
        }
    }
    if (!QDesktopServices::openUrl(url))
        notices.ShowMessage(texts.Text(kTextDesktopCannotOpen).arg(url.toString()));
}

} // namespace

// Sections schedule writes before the device stack exists (they are built first); the scheduler
// reaches the writer once it is there.
class StackWriteScheduler final : public WriteScheduler {
public:
    void SetDevice(DeviceStack* device) { m_device = device; }
    void ScheduleWrite(WriteGroup group) override {
        if (m_device)
            m_device->Writer().ScheduleWrite(group);
    }
    void SchedulePass() override {
        if (m_device)
            m_device->Writer().SchedulePass();
    }

private:
    DeviceStack* m_device = nullptr;
};

// A screenshot run renders the window without showing it: the device layer's requests to show,
// minimise or hide the window change nothing on a screen (its flags follow the mouse all the same).
class UnseenPresence final : public WindowPresence {
public:
    explicit UnseenPresence(WindowPresence& window) : m_window(window) {}
    void ShowWindowNormal() override {}
    void MinimiseWindow() override {}
    void HideWindow() override {}
    void CloseSubDialogs() override { m_window.CloseSubDialogs(); }
    void QuitProgram() override { m_window.QuitProgram(); }

private:
    WindowPresence& m_window;
};

// Started with --hidden the program lives in the tray: the device layer's wish to show the window
// when a mouse answers waits until the user asked for the window (from the tray or by a second
// start), and the loss of the last mouse hides the window and waits for the next one instead of
// ending the program.
class TrayPresence final : public WindowPresence {
public:
    explicit TrayPresence(WindowPresence& window) : m_window(window) {}
    void UserAsked() { m_asked = true; }
    void ShowWindowNormal() override {
        if (m_asked)
            m_window.ShowWindowNormal();
    }
    void MinimiseWindow() override {
        if (m_asked)
            m_window.MinimiseWindow();
    }
    void HideWindow() override { m_window.HideWindow(); }
    void CloseSubDialogs() override { m_window.CloseSubDialogs(); }
    void QuitProgram() override { m_asked = false; }

private:
    WindowPresence& m_window;
    bool m_asked = false;
};

// Everything the program holds, in construction order; destroyed in reverse, so the device stack
// ends before the window and the backend go.
struct KorvexApp::Parts : StartupSteps {
    Parts(KorvexApp& app, const WindowOptions& options);

    // StartupSteps
    double ComputeUiScale() override;
    // The library is read on a worker; the window's thread installs it.
    OwnerPost LibraryPost() override { return QueuedOwnerPost(&window); }
    void CreateControls() override;
    void PlaceAndShowWindow() override;
    void ResetRunState() override;
    void AddTrayIcon() override;
    void ApplyStartVisibility(bool minimise) override;
    void RefreshPages() override { window.RefreshAll(); }
    void RegisterDeviceNotifications() override {}
    void PrimeShadows() override {}
    // The device's three steps run in their order as one: notifications, shadows, scan.
    void ScanDevices() override { device->Start(); }
    void SetBackground() override {}
    void StartTimer(WindowTimerId id, std::chrono::milliseconds interval) override;

    void Quit();
    // The deferred save; when the files cannot be written the user is told (they stay as they were).
    void SaveOrTell();
    void ShowOsd();
    void FactoryReset();
    void OpenFirmware();
    void Restore();
    // The automatic profile switch: the programs running now, the switch made as a selection from the
    // profile list, and the tray item that turns it on and off.
    std::vector<ProgramSighting> RunningPrograms();
    void AutoSelect(const AutoSwitch& change);
    void SetAutoProfileSwitch(bool on);
    // The tray's own settings: every section, the language and the start with the desktop.
    void SetShowAllSections(bool on);
    void SwitchLanguage(int choice);
    // The support notice in the current language (the texts are loaded by the start-up sequence).
    void ShowSupportText();
    void SetAutostart(bool on);
    // Saves Program.ini; when it cannot be written the user is told (the setting holds for the run).
    void SaveProgramSettings();
    // The tray's battery icon, tooltip and low-battery notice from the connection and battery report.
    void ShowTrayStatus(std::optional<ConnectionKind> link, int level, int chargeState);
    void ShowTrayStatus();

    KorvexApp& app;
    const WindowOptions& options;
    AppState state;
    ProgramSettings programSettings;
    DataFolderLock writerLock;
    SettingsStore store;
    AppStateWriteModel writeModel;
    bool linkedFlag = false;

    QtTimer writeTimer;
    QtTimer presenceTimer;
    QtTimer batteryTimer;
    QtTimer windowTimer;
    QtTimer rescanTimer;
    QtTimer saveTimer;
    QtTimer osdTimer;
    QtTimer profileTimer;
    QtTimer programsTimer;
    QtTimer progressTimer;
    DeferredSave saving;
    DetachedProgramLauncher launcher;
    StackWriteScheduler scheduler;
    // Model changes, announced to the sections that show them.
    ChangeHub changes;

    CKorvexDlg window;
    DialogProfilePrompts profilePrompts{state};
    std::unique_ptr<TrayIcon> tray;
    std::unique_ptr<OnScreenDisplay> osd;
    StatusArea* statusArea = nullptr;
    WindowPresenceHost presence;
    UnseenPresence unseen{presence};
    TrayPresence trayPresence{presence};
    NoticesHost notices;
    WindowSectionHost sectionHost{window, changes, state.texts};
    // What the shell itself follows on the hub; ended before the window and its sections go.
    std::vector<ChangeHub::Subscription> subscriptions;
    ProfilePanel* profilePanel = nullptr;
    PowerArea* powerArea = nullptr;
    QAction* showAllItem = nullptr;
    QMenu* languageMenu = nullptr;
    int currentLanguage = 0; // index in kLanguageChoices
    QAction* autostartItem = nullptr;
    QAction* autoSwitchItem = nullptr;
    ProcessScanner programScanner;
    AutoProfileWatcher autoProfiles;
    TrayStatus trayStatus;
    LowBatteryAlarm lowBattery;

    SteadyClock clock;
    // The simulated mouse's packet trace (--trace); it outlives the backend that writes it.
    QFile trace;
    // With the simulated mouse, device waits also drive its restart after a firmware update.
    std::unique_ptr<SimTickingClock> simClock;
    std::unique_ptr<HidBackend> backend;
    SimHidBackend* simulator = nullptr;
    std::unique_ptr<AccessAdvisor> advisor;
    std::unique_ptr<DeviceStack> device;
};

KorvexApp::Parts::Parts(KorvexApp& owner, const WindowOptions& opts)
    : app(owner), options(opts), state(FolderOf(opts)), writerLock(state.folder),
      store(state.folder, state.settings, state.texts), writeModel(state),
      saving(
          saveTimer, [this] { SaveOrTell(); },
          [this](SaveScope scope) {
              switch (scope) {
              case SaveScope::SettingsFile:
                  return store.SaveAppConfig();
              case SaveScope::AllProfiles:
                  return store.SaveAllProfiles();
              case SaveScope::CurrentProfile:
                  return store.SaveProfileFile(
                      state.settings.currentProfile,
                      state.settings.config.ProfileSlotPath(state.settings.currentProfile));
              }
              return false;
          }),
      window(state, {}, {}),
      presence(
          window, [this] { return tray && TrayIcon::Available(); }, [this] { Quit(); }),
      notices(
          window, state, [this] { ShowOsd(); }, progressTimer),
      programScanner(opts.procRoot, uint32_t(::getuid())),
      autoProfiles(programsTimer,
                   {[this] { return RunningPrograms(); }, [this] { return state.settings.currentProfile; },
                    [this](const AutoSwitch& change) { AutoSelect(change); }}) {}

double KorvexApp::Parts::ComputeUiScale() {
    if (options.scale > 0) {
        SetUiScale(float(options.scale));
    } else {
        InitUiMetrics(QGuiApplication::primaryScreen());
    }
    return g_uiScale;
}

void KorvexApp::Parts::CreateControls() {
    SetUiScale(float(state.uiScale));
    ApplyUiFont(state.font);
    // The design size becomes the window size with the scale now known.
    window.SetDesignSize(1127, 740);
    window.OnInitDialog();
    window.setWindowTitle(QStringLiteral("Korvex Mouse"));
}

void KorvexApp::Parts::AddTrayIcon() {
    // A screenshot run has nothing to open from the notification area; it builds the menu only to
    // render it.
    const bool screenshot = !options.screenshot.isEmpty();
    if (screenshot && options.dialog != QLatin1String("tray-menu"))
        return;
    tray = std::make_unique<TrayIcon>(state.texts, ProgramIcon());
    tray->onOpen = [this] { Restore(); };
    tray->onExit = [this] { Quit(); };
    showAllItem = tray->AddCheckItem(state.texts.Text(kTextShowAllSections),
                                     options.allSections ||
                                         programSettings.IntValue(ProgramSettings::kShowHiddenSections) == 1,
                                     [this](bool on) { SetShowAllSections(on); });
    QStringList languages;
    int current = 0;
    const QString code = WindowLanguageCode(state.folder);
    for (const LanguageChoice& choice : kLanguageChoices) {
        if (code == QLatin1String(choice.code))
            current = int(languages.size());
        languages << QString::fromUtf8(choice.name);
    }
    currentLanguage = current;
    languageMenu = tray->AddChoiceMenu(state.texts.Text(kTextLanguage), languages, current,
                                       [this](int choice) { SwitchLanguage(choice); });
    autostartItem = tray->AddCheckItem(state.texts.Text(kTextAutostart),
                                       autostart::Read(autostart::EntryPath()) == autostart::State::On,
                                       [this](bool on) { SetAutostart(on); });
    autoSwitchItem = tray->AddCheckItem(state.texts.Text(kTextAutoProfileSwitch),
                                        programSettings.IntValue(ProgramSettings::kAutoProfileSwitch) == 1,
                                        [this](bool on) { SetAutoProfileSwitch(on); });
    ShowTrayStatus();
    if (!screenshot)
        tray->Show();
}

std::vector<ProgramSighting> KorvexApp::Parts::RunningPrograms() {
    return programScanner.Scan(ProgramMatcher(ProgramEntriesOf(state.settings)));
}

void KorvexApp::Parts::AutoSelect(const AutoSwitch& change) {
    if (!profilePanel)
        return;
    profilePanel->Select(change.profile, true);
    ShowOsd();
    const QString name = state.settings.profiles[size_t(change.profile)].ProfileName();
    trayStatus.switchLine = change.program.isEmpty()
                                ? state.texts.Text(kTextProfileBack).arg(name)
                                : state.texts.Text(kTextProfileForProgram).arg(name, change.program);
    ShowTrayStatus();
}

void KorvexApp::Parts::ShowTrayStatus(std::optional<ConnectionKind> link, int level, int chargeState) {
    trayStatus.link = link;
    trayStatus.level = level;
    trayStatus.chargeState = chargeState;
    const bool onBattery = TrayBatteryOf(link, level, chargeState).shown;
    // Before the tray exists (start-up, a screenshot run) the notice waits for the next report.
    if (onBattery && tray && lowBattery.Update(level, chargeState))
        tray->Notify(LowBatteryTitle(state.texts), LowBatteryMessage(state.texts, level));
    ShowTrayStatus();
}

void KorvexApp::Parts::ShowTrayStatus() {
    if (!tray)
        return;
    const ProfileRecord& profile = CurrentProfileOf(state);
    trayStatus.profile = profile.ProfileName();
    trayStatus.dpi = state.dpiTable.Dpi(profile.DpiStepX(profile.CurrentDpiLevel()));
    tray->SetBattery(TrayBatteryOf(trayStatus.link, trayStatus.level, trayStatus.chargeState));
    tray->SetToolTip(TrayToolTip(state.texts, trayStatus));
}

void KorvexApp::Parts::SetAutoProfileSwitch(bool on) {
    autoProfiles.SetEnabled(on);
    if (!on) {
        trayStatus.switchLine.clear();
        ShowTrayStatus();
    }
    programSettings.SetValue(ProgramSettings::kAutoProfileSwitch,
                             on ? QStringLiteral("1") : QStringLiteral("0"));
    const QString path = state.folder.ConfigFile(QString::fromLatin1(ProgramSettings::kFileName));
    if (!programSettings.Save(path))
        notices.ShowMessage(state.texts.Text(kTextSettingNotSaved).arg(QDir::toNativeSeparators(path)));
}

void KorvexApp::Parts::SaveProgramSettings() {
    const QString path = state.folder.ConfigFile(QString::fromLatin1(ProgramSettings::kFileName));
    if (!programSettings.Save(path))
        notices.ShowMessage(state.texts.Text(kTextSettingNotSaved).arg(path));
}

void KorvexApp::Parts::SetShowAllSections(bool on) {
    window.SetShowAllSections(on);
    if (powerArea)
        powerArea->SetOptionsShown(on);
    programSettings.SetValue(ProgramSettings::kShowHiddenSections,
                             on ? QStringLiteral("1") : QStringLiteral("0"));
    SaveProgramSettings();
}

void KorvexApp::Parts::SwitchLanguage(int choice) {
    if (choice < 0 || choice >= int(std::size(kLanguageChoices)))
        return;
    const TextTable before = state.texts;
    const QFont beforeFont = MakeUiFont();
    if (!WriteLanguageSelector(state.folder, QLatin1String(kLanguageChoices[choice].code)) ||
        !::ChangeLanguage(state.folder, state.uiScale, state.texts, state.font)) {
        // The language stays as it was, in the window, the menu and the selector.
        state.texts = before;
        WriteLanguageSelector(state.folder, QLatin1String(kLanguageChoices[currentLanguage].code));
        languageMenu->actions()[currentLanguage]->setChecked(true);
        notices.ShowMessage(state.texts.Text(kTextLanguageNotChanged).arg(state.folder.ConfigFolder()));
        return;
    }
    currentLanguage = choice;
    ApplyUiFont(state.font);
    window.ChangeTexts(before, beforeFont);
    if (tray) {
        tray->SetTexts(state.texts);
        showAllItem->setText(state.texts.Text(kTextShowAllSections));
        languageMenu->setTitle(state.texts.Text(kTextLanguage));
        autostartItem->setText(state.texts.Text(kTextAutostart));
        autoSwitchItem->setText(state.texts.Text(kTextAutoProfileSwitch));
    }
    ShowSupportText();
    // The tooltip's lines are built again in the new language; the last switch's line is dropped.
    trayStatus.switchLine.clear();
    ShowTrayStatus();
    // The on-screen display is built again in the new language's font the next time it shows.
    const bool osdShown = osd && osd->Shown();
    osd.reset();
    if (osdShown)
        ShowOsd();
}

void KorvexApp::Parts::ShowSupportText() {
    window.SetSupportText(SupportNoticeText(state.texts, programSettings.Value(ProgramSettings::kSupportText),
                                            state.folder.ConfigFolder()));
}

void KorvexApp::Parts::SetAutostart(bool on) {
    const QString path = autostart::EntryPath();
    QString message;
    const autostart::Result result =
        autostart::Set(path, QCoreApplication::applicationFilePath(), on, &message);
    if (result == autostart::Result::Done)
        return;
    // The item shows what is on the disk.
    const QSignalBlocker quiet(autostartItem);
    autostartItem->setChecked(autostart::Read(path) == autostart::State::On);
    notices.ShowMessage(result == autostart::Result::Foreign
                            ? state.texts.Text(kTextAutostartForeign).arg(path)
                            : state.texts.Text(kTextAutostartFailed).arg(message));
}

void KorvexApp::Parts::ShowOsd() {
    if (!osd)
        osd = std::make_unique<OnScreenDisplay>(osdTimer, state.uiScale, state.font.face);
    osd->Show(BuildOsdTexts(CurrentProfileOf(state), state.dpiTable));
}

void KorvexApp::Parts::PlaceAndShowWindow() {
    // Centred on the work area; at the top left corner when the window is larger.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = window.WindowSize();
        window.move(area.left() + std::max(0, (area.width() - size.width()) / 2),
                    area.top() + std::max(0, (area.height() - size.height()) / 2));
    }
    // A window that starts minimised is shown minimised in one request: shown and then minimised at
    // once, X11 window managers may still be mapping it when the minimise arrives, and the window
    // can keep the minimised start state it asked for when it is shown again later.
    if (!options.showWindow)
        return;
    if (state.settings.config.NeedPassword() == 1)
        window.showMinimized();
    else
        window.show();
}

void KorvexApp::Parts::ResetRunState() {
    g_openDialogs.fill(nullptr);
    window.ClearTransientState();
}

void KorvexApp::Parts::ApplyStartVisibility(bool minimise) {
    if (minimise && options.showWindow)
        presence.MinimiseWindow();
}

void KorvexApp::Parts::StartTimer(WindowTimerId id, std::chrono::milliseconds interval) {
    switch (id) {
    case WindowTimerId::kHideWindow:
        device->Monitor().StartWindowTimer();
        break;
    case WindowTimerId::kPresenceCheck:
        device->Monitor().StartPresenceCheck(interval);
        break;
    default:
        break;
    }
}

void KorvexApp::Parts::SaveOrTell() {
    if (store.SaveSettingsAndProfiles())
        return;
    notices.ShowMessage(
        state.texts.Text(kTextSettingsNotSaved).arg(QDir::toNativeSeparators(state.folder.ConfigFolder())));
}

void KorvexApp::Parts::Quit() {
    CloseOpenDialogs();
    if (app.m_quitHandler)
        app.m_quitHandler();
    else
        QCoreApplication::quit();
}

void KorvexApp::Parts::Restore() {
    trayPresence.UserAsked();
    // Opening the window is a moment to look at the programs at once.
    autoProfiles.ScanNow();
    // Without any mouse the status request cannot show the window, so a user who asks for the window
    // gets it anyway.
    if (!(state.windowActive && state.linked) && !device->Link().AnyChannelOpen()) {
        state.windowActive = true;
        presence.ShowWindowNormal();
        return;
    }
    device->Monitor().RestoreRequest();
}

KorvexApp::KorvexApp(WindowOptions options) : m_options(std::move(options)) {}

KorvexApp::~KorvexApp() {
    Shutdown();
}

QString KorvexApp::Start() {
    m_parts = std::make_unique<Parts>(*this, m_options);
    Parts& p = *m_parts;

    // The writer lock of the data folder, after the single-instance lock the caller took.
    const DataFolderLock::Result locked = p.writerLock.Acquire(std::chrono::seconds(5), [] {});
    if (locked == DataFolderLock::Result::TimedOut)
        return QStringLiteral("another program (korvexctl?) is writing the data folder %1; try again when it "
                              "has finished")
            .arg(p.state.folder.Root());
    if (locked == DataFolderLock::Result::Failed)
        return p.writerLock.ErrorText();

    p.programSettings.Load(p.state.folder.ConfigFile(QString::fromLatin1(ProgramSettings::kFileName)));

    WindowConfig config;
    config.showAllSections =
        m_options.allSections || p.programSettings.IntValue(ProgramSettings::kShowHiddenSections) == 1;
    config.productPageUrl = p.programSettings.Value(ProgramSettings::kProductPageUrl);
    config.manualUrl = p.programSettings.Value(ProgramSettings::kManualUrl);
    config.versionText = VersionText();
    p.window.SetConfig(config);
    p.window.SetActions({[&p] { p.Quit(); }, [&p] { p.presence.HideWindow(); }, [&p] { p.Restore(); },
                         [&p] { p.FactoryReset(); },
                         [&p](const QString& address) { OpenLink(address, p.state.texts, p.notices); },
                         [&p] { p.device->Writer().Apply(); }});

    // The left column's areas, then the right column's sections in column order.
    // Each section refreshes on the model groups it shows.
    p.window.FollowChanges(p.changes);
    auto status = std::make_unique<StatusArea>(
        p.state, StatusArea::Listeners{[&p](std::optional<ConnectionKind> link, int level, int chargeState) {
            p.ShowTrayStatus(link, level, chargeState);
        }});
    p.statusArea = status.get();
    p.window.AddSection(std::make_unique<ButtonListArea>(p.state), std::nullopt, ModelGroup::Buttons);
    p.window.AddSection(
        std::make_unique<ButtonAssignmentHandler>(
            ButtonAssignmentModel{p.state.settings, p.state.texts, p.state.macros,
                                  p.writeModel.MacrosChanged(), [&p] { p.state.macroLoader.Wait(); }},
            p.scheduler,
            ButtonAssignmentHooks{[&p](int button) { p.window.SetHighlightedButton(button); }, {}, {}}),
        std::nullopt, ModelGroup::Buttons);
    p.window.AddSection(std::make_unique<MacroManagerOpener>(MacroManagerOpenerParts{
                            p.state.macros, p.state.folder, p.state.texts,
                            [&p]() -> ProfileRecord& { return CurrentProfileOf(p.state); }, p.scheduler,
                            p.writeModel.MacrosChanged(), [&p] { p.changes.Announce(ModelGroup::Buttons); },
                            [&p] { p.state.macroLoader.Wait(); }}),
                        std::nullopt, ModelGroup::Buttons);
    p.window.AddSection(std::move(status), std::nullopt, ModelGroup::Status);
    p.profilePrompts.SetOwner(&p.window);
    auto profilePanel = std::make_unique<ProfilePanel>(ProfilePanelParts{
        // A profile switch, import or edit of the profiles: everything shown may have changed.
        p.state, p.store, p.scheduler, p.profileTimer, p.profilePrompts,
        [&p] { p.changes.Announce(ModelGroups::All()); },
        [&p] {
            if (p.device)
                p.device->Monitor().SkipReports();
        }});
    p.profilePanel = profilePanel.get();
    p.window.AddSection(std::make_unique<ProfileArea>(p.state, std::move(profilePanel)), std::nullopt,
                        ModelGroup::Profiles);
    auto powerArea = std::make_unique<PowerArea>(p.state, p.scheduler, p.sectionHost);
    p.powerArea = powerArea.get();
    p.window.AddSection(std::move(powerArea), std::nullopt, ModelGroup::Power);
    SectionContext context{p.state,
                           p.scheduler,
                           p.window,
                           p.sectionHost,
                           p.changes,
                           p.subscriptions,
                           [&p] { p.OpenFirmware(); }};
    for (const SectionInfo& info : kSections)
        p.window.AddSection(MakeSection(info.id, context), info.id, SectionGroups(info.id));

    if (m_options.simulate) {
        auto simulated = std::make_unique<SimHidBackend>();
        p.simulator = simulated.get();
        for (ConnectionKind kind : m_options.simKinds)
            p.simulator->Connect(kind);
        p.simulator->SetClock(p.clock);
        p.simClock = std::make_unique<SimTickingClock>(p.clock, *p.simulator);
        p.backend = std::move(simulated);
        if (!m_options.traceFile.isEmpty()) {
            // The trace shows this run alone. The sink runs on the device I/O thread, under the
            // simulator's lock; nothing else touches the file until the device stack has ended.
            p.trace.setFileName(m_options.traceFile);
            if (!p.trace.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return QStringLiteral("cannot write the trace file %1: %2")
                    .arg(m_options.traceFile, p.trace.errorString());
            p.simulator->SetTraceSink([&trace = p.trace](const std::string& line) {
                trace.write(line.data(), qint64(line.size()));
                trace.write("\n", 1);
                trace.flush();
            });
        }
    } else {
        auto hidraw = std::make_unique<HidrawBackend>(kMouseVendorId);
        p.advisor = std::make_unique<HidrawAccessAdvisor>(*hidraw);
        p.backend = std::move(hidraw);
    }
    p.device = std::make_unique<DeviceStack>(
        *p.backend, p.simClock ? static_cast<Clock&>(*p.simClock) : p.clock, p.writeModel,
        ReportModel{p.state.settings, p.state.dpiTable, p.state.texts, p.state.capabilities},
        WindowFlags{p.state.windowActive, p.state.linked},
        DeviceStackHosts{*p.statusArea, p.notices,
                         !m_options.screenshot.isEmpty() ? static_cast<WindowPresence&>(p.unseen)
                         : m_options.hidden              ? static_cast<WindowPresence&>(p.trayPresence)
                                                         : static_cast<WindowPresence&>(p.presence),
                         p.changes, p.saving, p.launcher},
        DeviceStackTimers{p.writeTimer, p.presenceTimer, p.batteryTimer, p.windowTimer, p.rescanTimer},
        DeviceStackOptions{DeviceIoThread::Mode::Threaded, QueuedOwnerPost(&p.window),
                           QueuedOwnerPost(&p.window), p.advisor.get()});

    p.scheduler.SetDevice(p.device.get());
    // Long writes show their progress.
    p.device->Io().SetListener(&p.notices.WriteListener());
    // The pairing dialog asks the window to send the pairing request to the receiver.
    p.window.MapMessage(CParingDlg::kPairRequestMessage, [&p](uintptr_t, intptr_t) -> intptr_t {
        RequestPairing(p.device->Io(), [&p](const FeatureSetResult& result) {
            const QString problem = PairRequestProblem(result, p.state.texts);
            if (!problem.isEmpty())
                p.notices.ShowMessage(problem);
        });
        return 0;
    });

    StartupSequence(p.state, p).Run();
    p.ShowSupportText();
    p.powerArea->SetOptionsShown(config.showAllSections);
    // Start-up does not wait for the macro library; what waited for it runs once it is installed.
    p.state.macroLoader.WhenLoaded([&p] { p.device->Writer().OnLibraryLoaded(); });
    // The first look at the programs comes with the window.
    p.autoProfiles.SetEnabled(p.programSettings.IntValue(ProgramSettings::kAutoProfileSwitch) == 1);
    return {};
}

void KorvexApp::Parts::FactoryReset() {
    // The reset flow lives with the device layer; the window only starts it.
    ::FactoryReset reset(device->Link(), device->Io(), device->Writer(), writeModel, notices, changes,
                         saving);
    reset.FromResetButton();
}

void KorvexApp::Parts::OpenFirmware() {
    Clock& deviceClock = simClock ? static_cast<Clock&>(*simClock) : clock;
    OpenFirmwareDialog(&window, *device, deviceClock, state.texts, programSettings, simulator != nullptr,
                       [this] {
                           ::FactoryReset(device->Link(), device->Io(), device->Writer(), writeModel, notices,
                                          changes, saving)
                               .AfterFirmwareUpdate();
                       });
}

void KorvexApp::Shutdown() {
    if (m_shutDown || !m_parts)
        return;
    m_shutDown = true;
    Parts& p = *m_parts;
    // The library's worker posts to the window, which goes before the model.
    p.state.macroLoader.Abandon();
    if (p.device)
        p.device->Io().SetListener(nullptr);
    CloseOpenDialogs();
    p.window.hide();
    p.saving.Flush();
    p.autoProfiles.SetEnabled(false);
    if (p.device)
        p.device->Shutdown();
    if (p.simulator)
        p.simulator->SetTraceSink({});
    if (p.tray)
        p.tray->Hide();
}

void KorvexApp::RestoreRequest() {
    // The window's own message for the request, as a second start sends it.
    if (m_parts && m_parts->device)
        m_parts->window.SendMessage(CKorvexDlg::kRestoreMessage);
}

CKorvexDlg& KorvexApp::Window() {
    return m_parts->window;
}

AppState& KorvexApp::State() {
    return m_parts->state;
}

DeviceStack& KorvexApp::Device() {
    return *m_parts->device;
}

NoticesHost& KorvexApp::Notices() {
    return m_parts->notices;
}

ChangeHub& KorvexApp::Changes() {
    return m_parts->changes;
}

void KorvexApp::FlushSave() {
    m_parts->saving.Flush();
}

OnScreenDisplay* KorvexApp::Osd() {
    return m_parts->osd.get();
}

TrayIcon* KorvexApp::Tray() {
    return m_parts->tray.get();
}

ProfilePanel& KorvexApp::Profiles() {
    return *m_parts->profilePanel;
}

void KorvexApp::LookAtPrograms() {
    m_parts->autoProfiles.ScanNow();
}

SimHidBackend* KorvexApp::Simulator() {
    return m_parts->simulator;
}

bool KorvexApp::WaitForLink(int milliseconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!(m_parts->state.linked && m_parts->state.windowActive) && elapsed.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    m_parts->state.macroLoader.Wait();
    return m_parts->state.linked;
}
