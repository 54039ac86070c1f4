#pragma once

#include <QString>

class QFontMetrics;

// The caption of the button that opens the profile list: the current profile's name and a down
// arrow. A name too long for width loses its end to an ellipsis; the arrow always shows.
QString ProfileButtonCaption(const QString& name, const QFontMetrics& metrics, int width);
