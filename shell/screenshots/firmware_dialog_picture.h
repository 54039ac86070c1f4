#pragma once

#include <QImage>

class QWidget;
class TextTable;

// The firmware dialog as it looks halfway through writing the application: a real update runs against
// a simulated mouse on virtual time, and the dialog takes its events up to that point.
QImage RenderFirmwareDialogMidUpdate(const TextTable& texts, QWidget* owner);
