// The window program: configures the gaming mouse through its window, tray icon and on-screen display.

#include "app/window_options.h"
#include "pages/main_window.h"
#include "platform/single_instance.h"
#include "shell/app_id.h"
#include "shell/bus_service.h"
#include "shell/exit_signals.h"
#include "shell/first_frame_quit.h"
#include "shell/instance_channel.h"
#include "shell/korvex_app.h"
#include "shell/screenshots/screenshot_dialogs.h"
#include "shell/toolkit_messages.h"
#include "ui/accessible_dialog.h"
#include "ui/ui_metrics.h"

#include <QApplication>
#include <QImage>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "korvex: %s\n", qPrintable(message));
    return 1;
}

// Renders the window after start-up, with the requested sections open, to a PNG.
int WriteScreenshot(KorvexApp& app, const WindowOptions& options) {
    app.WaitForLink(1500);
    CKorvexDlg& window = app.Window();
    for (SectionId id : options.openSections) {
        if (!window.Sections().IsOpen(id))
            window.ClickHeader(id);
    }
    if (options.focusControl != 0) {
        CControlBase* control = window.FindControl(options.focusControl);
        if (!control || !control->TakesFocus())
            return Fail(
                QStringLiteral("control %1 is not shown or takes no focus").arg(options.focusControl));
        window.SetFocusControl(control, true);
    }
    QImage image = window.Render();
    if (!options.dialog.isEmpty()) {
        const QString error = RenderWithDialog(app, options.dialog, image);
        if (!error.isEmpty())
            return Fail(error);
    }
    if (!image.save(options.screenshot, "PNG"))
        return Fail(QStringLiteral("cannot write %1").arg(options.screenshot));
    std::printf("%s\n", qPrintable(options.screenshot));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // A write past the file-size limit fails (EFBIG) and is told as any failed save, instead of
    // ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    WindowOptions options;
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString error = ParseWindowOptions(args, options);
    if (!error.isEmpty())
        return Fail(error);
    if (options.help) {
        std::printf("%s", qPrintable(WindowUsage()));
        return 0;
    }
    if (options.dialog == QLatin1String("help")) {
        std::printf("Dialogs for --dialog:\n%s", qPrintable(ScreenshotDialogList()));
        return 0;
    }
    if (options.version) {
        std::printf("korvex %s\n", KORVEX_VERSION);
        return 0;
    }
    // A screenshot needs no display; the window does.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (!options.screenshot.isEmpty())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        else if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            return Fail(
                QStringLiteral("no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
                               "set); --screenshot FILE renders the window without one"));
    }

    const ToolkitMessageFilter quietToolkit;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvex"));
    QApplication::setApplicationVersion(QStringLiteral(KORVEX_VERSION));
    QGuiApplication::setDesktopFileName(QLatin1String(kAppId));
    QApplication::setQuitOnLastWindowClosed(false);
    InstallAccessibleFactory();
    InitModuleDir();

    KorvexApp app(options);
    // Signals, the end of the desktop session and the loss of the display end the program in order.
    const ExitSignals exitSignals(application, app);
    // One window per user: a later start asks the running one to come forward (over the session bus,
    // else the local socket) and ends. A screenshot run shows nothing and may run beside the window
    // (with a data folder of its own).
    InstanceChannel instance;
    if (options.screenshot.isEmpty()) {
        switch (instance.Start([&app] { app.RestoreRequest(); }, ActivateRunningProgram)) {
        case InstanceChannel::Role::First:
            if (!instance.ErrorText().isEmpty())
                std::fprintf(stderr, "korvex: %s\n", qPrintable(instance.ErrorText()));
            break;
        case InstanceChannel::Role::Second:
            if (!instance.ErrorText().isEmpty())
                std::fprintf(stderr, "korvex: %s\n", qPrintable(instance.ErrorText()));
            return 0;
        case InstanceChannel::Role::Failed:
            return Fail(instance.ErrorText());
        }
    }
    const QString startError = app.Start();
    if (!startError.isEmpty())
        return Fail(startError);

    if (!options.screenshot.isEmpty())
        return WriteScreenshot(app, options);
    if (options.quitAfterFirstFrame)
        new FirstFrameQuit(app.Window());
    // Scripts, status bars, the desktop and korvexctl reach the running program on the session bus.
    BusService bus(app);
    if (const QString busError = bus.Start(); !busError.isEmpty())
        std::fprintf(stderr, "korvex: %s\n", qPrintable(busError));

    const int result = QApplication::exec();
    app.Shutdown();
    if (ExitSignals::DisplayLost()) {
        // The toolkit's own end would wait for the connection that is gone.
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(0);
    }
    return result;
}
