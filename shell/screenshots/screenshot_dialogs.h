#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class KorvexApp;

// The dialogs and popups a screenshot can show over the main window (--dialog NAME). Each entry
// renders its picture and says where it sits over the window's picture.
struct ScreenshotDialog {
    const char* name;
    const char* description;
    // The picture and its top-left corner in the window's picture.
    std::function<QImage(KorvexApp& app, QPoint& position)> render;
    // How opaque the picture is drawn (the on-screen display is translucent).
    double opacity = 1.0;
};

const std::vector<ScreenshotDialog>& ScreenshotDialogs();

// The window's picture with the named dialog drawn over it; an error text when the name is unknown.
QString RenderWithDialog(KorvexApp& app, const QString& name, QImage& picture);

// "name  description" lines for --dialog help.
QString ScreenshotDialogList();
