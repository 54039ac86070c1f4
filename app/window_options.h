#pragma once

#include "app/backend_options.h"
#include "app/section_layout.h"

#include <QString>
#include <QStringList>

#include <vector>

// The window program's command line; the mouse and data folder options are korvexctl's too.
struct WindowOptions : BackendOptions {
    bool allSections = false; // show the hidden headers and the two power options
    // Start in the notification area: no window until the tray or another start asks for it, and
    // with no mouse (or after losing the last one) the program keeps waiting in the tray.
    bool hidden = false;

    QString screenshot;                  // render to this PNG and exit
    double scale = 0;                    // the UI scale of the screenshot (0: from the screen)
    std::vector<SectionId> openSections; // sections open in the screenshot
    QString dialog;                      // the dialog or popup rendered over the window
    unsigned focusControl = 0;           // the control shown with the keyboard focus (0: none)
    bool quitAfterFirstFrame = false;
    // Whether start-up shows the window (a screenshot run renders it unseen).
    bool showWindow = true;
    // The process tree the automatic profile switch reads (tests give a tree of their own).
    QString procRoot = QStringLiteral("/proc");

    bool version = false;
    bool help = false;
};

// Parses the arguments after the program name; returns an error text, empty on success.
QString ParseWindowOptions(const QStringList& args, WindowOptions& options);

QString WindowUsage();
