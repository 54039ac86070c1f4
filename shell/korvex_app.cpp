#include "shell/korvex_app.h"

#include "app/app_state.h"
#include "app/app_state_write_model.h"
#include "app/deferred_save.h"
#include "app/device_stack.h"
#include "app/osd_texts.h"
#include "app/startup_sequence.h"
#include "autoprofile/gui/auto_profile_switch.h"
#include "backend/mouse_backend.h"
#include "device/transport/owner_post.h"
#include "firmware/gui/open_firmware_dialog.h"
#include "firmware/gui/pair_request_route.h"
#include "firmware/update_endpoints.h"
#include "pages/desktop_notice_view.h"
#include "pages/desktop_notifications.h"
#include "pages/main_window.h"
#include "pages/notification_area.h"
#include "pages/on_screen_display.h"
#include "pages/power_area.h"
#include "pages/program_icon.h"
#include "pages/tray_icon.h"
#include "pages/tray_status.h"
#include "pages/window_hosts.h"
#include "platform/detached_program_launcher.h"
#include "settings/data_folder_lock.h"
#include "settings/gui/language_font.h"
#include "settings/gui/profile_area.h"
#include "settings/gui/profile_panel.h"
#include "settings/language.h"
#include "settings/program_settings.h"
#include "shell/app_id.h"
#include "shell/background_save.h"
#include "shell/data_folder_access.h"
#include "shell/file_problem_notices.h"
#include "shell/help_links.h"
#include "shell/language_switch.h"
#include "shell/presence_modes.h"
#include "shell/tray_settings.h"
#include "shell/window_sections.h"
#include "shell/window_shown_watch.h"
#include "sim/sim_hid_backend.h"
#include "timing/qt_timer.h"
#include "ui/skin_density.h"
#include "ui/skin_image.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

namespace {

DataFolder FolderOf(const WindowOptions& options) {
    return options.dataDir.isEmpty() ? DataFolder::FromEnvironment() : DataFolder::At(options.dataDir);
}

QString VersionText() {
    return QStringLiteral("Version:%1").arg(QCoreApplication::applicationVersion());
}

} // namespace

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
    void StartDevice() override { device->Start(); }
    void StartTimer(WindowTimerId id, std::chrono::milliseconds interval) override {
        device->StartTimer(id, interval);
    }

    void Quit();
    void ShowOsd();
    void FactoryReset();
    void OpenFirmware();
    void Restore();
    // The support notice in the current language (the texts are loaded by the start-up sequence).
    void ShowSupportText();
    // The on-screen display in the language switched to: built again in its font when it shows next.
    void RetextOsd();

    KorvexApp& app;
    const WindowOptions& options;
    AppState state;
    ProgramSettings programSettings;
    DataFolderLock writerLock;
    SettingsStore store;
    AppStateWriteModel writeModel;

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
    // Model changes, announced to the views that show them.
    ChangeHub changes;

    // What the window's sections are built from; their callbacks hold it, so it outlives the window.
    WindowSectionParts sectionParts{state,
                                    store,
                                    writeModel,
                                    window,
                                    sectionHost,
                                    changes,
                                    subscriptions,
                                    profileTimer,
                                    profilePrompts,
                                    device,
                                    [this] { OpenFirmware(); },
                                    saving};
    CKorvexDlg window;
    DialogProfilePrompts profilePrompts{state.texts};
    std::unique_ptr<TrayIcon> tray;
    // Whether the desktop shows the tray icon (made with it).
    std::unique_ptr<NotificationArea> notificationArea;
    // The tray's icon and tooltip follow the model.
    TrayStatusView trayStatus{state, changes};
    std::unique_ptr<OnScreenDisplay> osd;
    // The on-screen display shows the settings the mouse changed itself.
    ChangeHub::Subscription osdSubscription =
        changes.Subscribe(ModelGroups(ModelGroup::Dpi) | ModelGroup::Performance | ModelGroup::Lighting,
                          [this](const ModelChange& change) {
                              if (IsMousesOwnSettingChange(change))
                                  ShowOsd();
                          });
    WindowPresenceHost presence;
    UnseenPresence unseen{presence};
    TrayPresence trayPresence{presence};
    NoticesHost notices;
    FileProblemNotices fileProblems{state, [this](const QString& message) { notices.ShowMessage(message); }};
    WindowSectionHost sectionHost{window, changes, state.texts};
    // What the shell itself follows on the hub; ended before the window and its sections go.
    std::vector<ChangeHub::Subscription> subscriptions;
    ProfilePanel* profilePanel = nullptr;
    PowerArea* powerArea = nullptr;
    AutoProfileSwitch autoSwitch;
    ChangeHub::Subscription programsSubscription;
    // The switch to another language and what it re-texts.
    LanguageSwitch languages{state};
    TraySettings traySettings;

    MouseBackend mouse;
    std::unique_ptr<DeviceStack> device;
    // The window on screen or not: the battery display animates only while it is.
    std::unique_ptr<WindowShownWatch> shownWatch;
    // The desktop's notifications and what the program tells through them (none in a screenshot run).
    std::unique_ptr<FreedesktopNotifications> notifications;
    std::unique_ptr<DesktopNoticeView> desktopNotices;
    // Writes the saves; it ends (having written them) before the window it posts to. What a save did
    // is told unless the program is ending.
    BackgroundSave background{store, QueuedOwnerPost(&window), [this] { return app.m_shutDown; },
                              [this](const SaveResult& result) { fileProblems.TellSaveResult(result); }};
};

KorvexApp::Parts::Parts(KorvexApp& owner, const WindowOptions& opts)
    : app(owner), options(opts), state(FolderOf(opts)), writerLock(state.folder),
      store(state.folder, state.settings, state.texts), writeModel(state),
      saving(saveTimer, [this](SaveScope scope) { background.Save(scope); }), window(state, {}, {}),
      presence(
          window, [this] { return tray && notificationArea && notificationArea->Shown(); },
          [this] { Quit(); }),
      notices(window, state, progressTimer),
      autoSwitch(programsTimer, state.settings, state.texts, state.folder, programSettings, opts.procRoot,
                 {[this](int profile) {
                      // What the selection announces comes from the switch.
                      const ChangeHub::SourceScope source(changes, ChangeSource::Switch);
                      if (profilePanel)
                          profilePanel->Select(profile, true);
                      return profilePanel != nullptr;
                  },
                  [this] { ShowOsd(); }, [this](const QString& line) { trayStatus.ShowSwitchLine(line); },
                  [this](const QString& message) { notices.ShowMessage(message); },
                  [this](StagedFile file, std::function<void(const SaveResult&)> done) {
                      background.SaveFile(std::move(file), std::move(done));
                  }}),
      traySettings(state, programSettings, trayStatus, languages,
                   {[this](bool on) {
                        window.SetShowAllSections(on);
                        if (powerArea)
                            powerArea->SetOptionsShown(on);
                    },
                    [this](const QString& message) { notices.ShowMessage(message); },
                    [this](StagedFile file, std::function<void(const SaveResult&)> done) {
                        background.SaveFile(std::move(file), std::move(done));
                    }}) {
    // What shows texts, in the order a language switch re-texts it: the font first.
    languages.AddView([this](const TextTable&, const QFont&) { ApplyLanguageFont(state.font); });
    languages.AddView(
        [this](const TextTable& before, const QFont& beforeFont) { window.ChangeTexts(before, beforeFont); });
    languages.AddView([this](const TextTable&, const QFont&) {
        autoSwitch.ChangeTexts();
        ShowSupportText();
        RetextOsd();
    });
}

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
    // The window's frame picture, the largest of the first frame, is decoded on a worker while the
    // controls are made and the mouse answers; the first paint takes it from the cache.
    const QScreen* screen = QGuiApplication::primaryScreen();
    PrefetchSkinPicture(ResourceImageName(364),
                        SkinDensityFor(state.uiScale * (screen ? screen->devicePixelRatio() : 1.0)));
    ApplyLanguageFont(state.font);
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
    notificationArea = std::make_unique<NotificationArea>(QDBusConnection::sessionBus());
    tray = std::make_unique<TrayIcon>(state.texts, ProgramIcon());
    tray->onOpen = [this] { Restore(); };
    tray->onExit = [this] { Quit(); };
    traySettings.AddItems(*tray, options.allSections ||
                                     programSettings.IntValue(ProgramSettings::kShowHiddenSections) == 1);
    autoSwitch.AddTrayItem([this](const QString& text, bool checked, std::function<void(bool)> toggled) {
        return tray->AddCheckItem(text, checked, std::move(toggled));
    });
    trayStatus.Attach(tray.get());
    if (!screenshot)
        tray->Show();
}

void KorvexApp::Parts::RetextOsd() {
    const bool osdShown = osd && osd->Shown();
    osd.reset();
    if (osdShown)
        ShowOsd();
}

void KorvexApp::Parts::ShowSupportText() {
    window.SetSupportText(SupportNoticeText(state.texts, programSettings.Value(ProgramSettings::kSupportText),
                                            state.folder.ConfigFolder()));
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
    autoSwitch.ScanNow();
    device->Monitor().RestoreRequest();
}

KorvexApp::KorvexApp(WindowOptions options) : m_options(std::move(options)) {}

KorvexApp::~KorvexApp() {
    Shutdown();
}

QString KorvexApp::Start() {
    m_parts = std::make_unique<Parts>(*this, m_options);
    Parts& p = *m_parts;

    if (const QString problem = TakeDataFolder(p.state, p.writerLock); !problem.isEmpty())
        return problem;

    // Entries the file lacks (or a missing file) keep their defaults.
    static_cast<void>(
        p.programSettings.Load(p.state.folder.ConfigFile(QString::fromLatin1(ProgramSettings::kFileName))));

    WindowConfig config;
    config.showAllSections =
        m_options.allSections || p.programSettings.IntValue(ProgramSettings::kShowHiddenSections) == 1;
    config.productPageUrl = p.programSettings.Value(ProgramSettings::kProductPageUrl);
    config.manualUrl = p.programSettings.Value(ProgramSettings::kManualUrl);
    config.versionText = VersionText();
    p.window.SetConfig(config);
    p.window.SetActions({[&p] { p.Quit(); }, [&p] { p.presence.HideWindow(); }, [&p] { p.Restore(); },
                         [&p] { p.FactoryReset(); },
                         [&p](const QString& address) {
                             const QString problem =
                                 OpenLink(address, p.state.texts, QCoreApplication::applicationDirPath(),
                                          [](const QUrl& url) { return QDesktopServices::openUrl(url); });
                             if (!problem.isEmpty())
                                 p.notices.ShowMessage(problem);
                         },
                         [&p] { p.device->Writer().Apply(); }});

    // The device stack first: the window's sections send through it and nothing in it needs them.
    MouseBackend::Setup mouseSetup;
    mouseSetup.program = QStringLiteral("korvex");
    mouseSetup.watchArrivals = true;
    if (const QString problem = p.mouse.Open(m_options, mouseSetup); !problem.isEmpty())
        return problem;
    p.device = std::make_unique<DeviceStack>(
        p.mouse.Backend(), p.mouse.DeviceClock(), p.writeModel,
        ReportModel{p.state.settings, p.state.dpiTable, p.state.texts, p.state.capabilities, p.state.status},
        WindowFlags{p.state.windowActive, p.state.linked},
        DeviceStackHosts{p.notices,
                         !m_options.screenshot.isEmpty() ? static_cast<WindowPresence&>(p.unseen)
                         : m_options.hidden              ? static_cast<WindowPresence&>(p.trayPresence)
                                                         : static_cast<WindowPresence&>(p.presence),
                         p.changes, p.saving, p.launcher},
        DeviceStackTimers{p.writeTimer, p.presenceTimer, p.batteryTimer, p.windowTimer, p.rescanTimer},
        DeviceStackOptions{DeviceIoThread::Mode::Threaded, QueuedOwnerPost(&p.window),
                           QueuedOwnerPost(&p.window), p.mouse.Advisor()});

    p.shownWatch = std::make_unique<WindowShownWatch>(
        p.window, [&p](bool shown) { p.device->Monitor().SetWindowShown(shown); });

    const WindowSectionAreas areas = AddWindowSections(p.sectionParts);
    p.profilePanel = areas.profilePanel;
    p.powerArea = areas.powerArea;

    // Long writes show their progress.
    p.device->Io().SetListener(&p.notices.WriteListener());
    MapPairRequest(p.window, p.device->Io(), p.state.texts,
                   [&p](const QString& problem) { p.notices.ShowMessage(problem); });

    if (m_options.screenshot.isEmpty()) {
        p.notifications = std::make_unique<FreedesktopNotifications>(
            QDBusConnection::sessionBus(), ProgramNoticeIdentity(QLatin1String(kAppId)));
        p.desktopNotices = std::make_unique<DesktopNoticeView>(p.state, p.changes, *p.notifications);
    }

    StartupSequence(p.state, p).Run();
    // The connection the start found is not news; later ones are.
    if (p.desktopNotices)
        p.desktopNotices->Arm();
    // Started hidden on a desktop that shows no tray icon: the window could not be reached, so it shows
    // minimised instead (the mouse's answer still does not bring it up).
    if (m_options.hidden && m_options.screenshot.isEmpty() &&
        !(p.notificationArea && p.notificationArea->Shown())) {
        qWarning().noquote() << "korvex: the desktop shows no notification area; the window starts minimised "
                                "instead of hidden";
        p.presence.MinimiseWindow();
    }
    p.fileProblems.TellAtStart();
    p.ShowSupportText();
    p.powerArea->SetOptionsShown(config.showAllSections);
    // Start-up does not wait for the macro library; what waited for it runs once it is installed.
    p.state.macroLoader.WhenLoaded([&p] { p.device->Writer().OnLibraryLoaded(); });
    // The first look at the programs comes with the window.
    p.autoSwitch.Start();
    // Profile edits and imports announce the profiles; the programs they name may have changed.
    p.programsSubscription = p.changes.Subscribe(
        ModelGroup::Profiles, [&p](const ModelChange&) { p.autoSwitch.ProgramsChanged(); });
    return {};
}

void KorvexApp::Parts::FactoryReset() {
    // The reset flow lives with the device layer; the window only starts it.
    device->MakeFactoryReset().FromResetButton();
}

void KorvexApp::Parts::OpenFirmware() {
    OpenFirmwareDialog(&window, *device, mouse.DeviceClock(), state.texts, programSettings,
                       mouse.Simulator() != nullptr, [this](FirmwareOutcome outcome) {
                           if (outcome == FirmwareOutcome::Updated)
                               device->MakeFactoryReset().AfterFirmwareUpdate();
                           // Told on the desktop when it ended away from the user's eyes.
                           const bool written = outcome == FirmwareOutcome::Updated;
                           if (desktopNotices && (written || outcome == FirmwareOutcome::Failed))
                               desktopNotices->FirmwareEnded(written, shownWatch && shownWatch->Shown());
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
    // Every save handed to the worker is on the disk before the program goes on to end.
    p.background.Wait();
    p.autoSwitch.Stop();
    p.mouse.StopSimControl();
    if (p.device)
        p.device->Shutdown();
    p.mouse.Close();
    if (p.tray)
        p.tray->Hide();
}

void KorvexApp::Quit() {
    if (m_parts)
        m_parts->Quit();
    else
        QCoreApplication::quit();
}

void KorvexApp::EndWithoutDisplay() {
    if (!m_parts)
        return;
    Parts& p = *m_parts;
    m_shutDown = true;
    p.state.macroLoader.Abandon();
    if (p.device)
        p.device->Io().SetListener(nullptr);
    p.saving.Flush();
    p.background.Wait();
    p.autoSwitch.Stop();
    if (p.device)
        p.device->Shutdown();
    p.mouse.Close();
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
    m_parts->background.Wait();
    // What the saves did, told on the window's thread.
    QCoreApplication::sendPostedEvents(&m_parts->window, QEvent::MetaCall);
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
    m_parts->autoSwitch.ScanNow();
}

SimHidBackend* KorvexApp::Simulator() {
    return m_parts->mouse.Simulator();
}

bool KorvexApp::WaitForLink(int milliseconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!(m_parts->state.linked && m_parts->state.windowActive) && elapsed.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    m_parts->state.macroLoader.Wait();
    return m_parts->state.linked;
}
