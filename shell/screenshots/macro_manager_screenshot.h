#pragma once

#include <QImage>
#include <QPoint>

class KorvexApp;

// The macro manager over the window for --screenshot --dialog macro-manager: a sample library (built in
// the data folder when it holds no macros yet) with a selected macro and its actions.
QImage RenderMacroManagerScreenshot(KorvexApp& app, QPoint& position);
