#include "settings/gui/profile_caption.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// A space and a small down-pointing triangle, which every font the window uses draws.
const QString kArrow = QStringLiteral(" \u25BE");

} // namespace

QString ProfileButtonCaption(const QString& name, const QFontMetrics& metrics, int width) {
    // A name is one line; line breaks of a hand-edited profile file would cut the caption.
    const QString line = name.simplified();
    const int room = std::max(0, width - metrics.horizontalAdvance(kArrow));
    return metrics.elidedText(line, Qt::ElideRight, room) + kArrow;
}
