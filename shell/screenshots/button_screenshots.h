#pragma once

#include <QImage>
#include <QPoint>

class KorvexApp;

// Pictures of the button assignment menus and dialogs for --screenshot --dialog, each with its place
// over the window's picture.

// The function menu of button 2 with its multimedia submenu open.
QImage RenderFunctionMenu(KorvexApp& app, QPoint& position);
// The keyboard dialog with Ctrl checked and a key captured.
QImage RenderKeyboardDialog(KorvexApp& app, QPoint& position);
QImage RenderFireDialog(KorvexApp& app, QPoint& position);
// The launch dialog with the program itself chosen.
QImage RenderLaunchDialog(KorvexApp& app, QPoint& position);
// The macro dialog over a small sample library (made when the library is empty), a macro selected.
QImage RenderMacroSelectDialog(KorvexApp& app, QPoint& position);
