// Runs with a device pixel ratio of 2 (QT_SCALE_FACTOR=2, a test of its own in CTest); skipped in the
// ordinary run at ratio 1.
#include "test_dialog.h"
#include "ui/combo_popups.h"
#include "ui/control_text.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(HighDensity, PopupsRenderAtTheDevicePixelRatio) {
    if (qGuiApp->devicePixelRatio() < 2.0)
        GTEST_SKIP() << "needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)";
    TestDialog owner;
    owner.show();
    CComboPollingRatePopup popup(&owner);
    popup.Create(&owner, 0, 0, 300, 300, 1135, 3110);
    const QImage& image = popup.Rendered();
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_EQ(image.size(), popup.size() * 2);
    // The hover fill of an item covers its rectangle in screen pixels, edge to edge.
    popup.HandleMouseMove(popup.Items()[0].rect.ToQRect().center());
    const QImage& hovered = popup.Rendered();
    const CRect item = popup.Items()[0].rect;
    const QColor fill = FromColorRef(CComboPollingRatePopup::kHoverFill);
    EXPECT_EQ(hovered.pixelColor(item.left * 2, item.top * 2 + 1), fill);
    EXPECT_EQ(hovered.pixelColor(item.right * 2 - 1, item.bottom * 2 - 1), fill);
    popup.close();
}

} // namespace
