/*
 * Checks the functions that turn an effect's value into a lighting code and a text number, then
 * drives the effect popup with mouse events and reads the selection it reports to its owner.
 */
#include "pages/lighting_effect_menu.h"
#include "settings/text_table.h"
#include "test_dialog.h"
#include "ui/combo_popups.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(LightingEffectMenu, CodesAndTextNumbersOfTheEffects) {
    const uint8_t expectedCodes[] = {3, 1, 2, 3, 4, 5, 6, 8, 9, 7, 0};
    for (int value = 0; value <= 10; ++value)
        EXPECT_EQ(LightingCodeOfValue(value), expectedCodes[value]) << value;
    // Past the table's last value, 10, the code falls back to 0, which is also the code of value
    // 10 itself.
    EXPECT_EQ(LightingCodeOfValue(11), 0);
    EXPECT_EQ(LightingTextNumberOfValue(5), 110);
    EXPECT_EQ(LightingTextNumberOfValue(8), 111);
    // A value without a text of its own gives -1.
    EXPECT_EQ(LightingTextNumberOfValue(0), -1);
    EXPECT_EQ(LightingTextNumberOfValue(11), -1);
}

TEST(LightingEffectMenu, OffersThreeEffectsAndReportsTheChosenOnesCode) {
    TextTable texts;
    texts.SetText(101, QStringLiteral("Breathing"));
    texts.SetText(102, QStringLiteral("Neon"));
    texts.SetText(109, QStringLiteral("Off"));
    TestDialog owner;
    const PopupSelection* received = nullptr;
    owner.MapMessage(1145, [&](uintptr_t, intptr_t l) {
        received = reinterpret_cast<const PopupSelection*>(l);
        return 0;
    });
    std::unique_ptr<CMenuListPopup> popup(NewLightingEffectPopup(&owner, texts));
    popup->Create(&owner, 0, 0, 300, 300, 1145, 3120);
    EXPECT_EQ(popup->Kind(), 9);
    EXPECT_EQ(popup->width(), 189);
    ASSERT_EQ(popup->Items().size(), 3u);
    EXPECT_EQ(popup->Items()[0].text, QStringLiteral("Breathing"));
    EXPECT_EQ(popup->Items()[2].text, QStringLiteral("Off"));
    const QPoint third = popup->Items()[2].rect.ToQRect().center();
    popup->HandleMouseMove(third);
    popup->HandleLButtonDown(third);
    popup->HandleLButtonUp(third);
    // The pointer is read after the button-up handler has returned, so the reported selection must
    // outlive the message that carried it.
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->text, QStringLiteral("Off"));
    EXPECT_EQ(received->code, 0);
}

} // namespace
