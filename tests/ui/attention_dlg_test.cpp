#include "settings/text_table.h"
#include "test_dialog.h"
#include "ui/attention_dlg.h"
#include "ui/static_controls.h"
#include "ui/ui_globals.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(AttentionDlg, ModelessNoticeStaysOnTopAndShowsItsTexts) {
    TestDialog owner;
    TextTable texts;
    texts.SetText(4, "OK");
    CAttentionDlg notice("Notice", "No mouse is connected.", &owner, texts);
    notice.ShowModeless(true);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_TRUE(notice.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const auto* title = notice.FindControlAs<CStaticText>(CAttentionDlg::kTitle);
    const auto* message = notice.FindControlAs<CStaticText>(CAttentionDlg::kMessage);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(title->DisplayText(), "Notice");
    EXPECT_EQ(message->DisplayText(), "No mouse is connected.");
    EXPECT_NE(std::find(g_openDialogs.begin(), g_openDialogs.end(), &notice), g_openDialogs.end())
        << "a notice is an open sub-dialog that the window can close";

    notice.SendMessage(CAttentionDlg::kOk, 0, CtrlEvent_Clicked);
    EXPECT_FALSE(notice.isVisible());
}

TEST(AttentionDlg, ModalBoxEndsWithOkOrCancel) {
    TestDialog owner;
    const struct {
        unsigned control;
        int result;
    } cases[] = {{CAttentionDlg::kOk, IDOK}, {CAttentionDlg::kClose, IDCANCEL}};
    for (const auto& c : cases) {
        CAttentionDlg box("Title", "Message", &owner, QStringLiteral("OK"));
        QTimer::singleShot(0, &box, [&box, &c] { box.SendMessage(c.control, 0, CtrlEvent_Clicked); });
        EXPECT_EQ(box.DoModal(), c.result) << c.control;
    }
}

} // namespace
