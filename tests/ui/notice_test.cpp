// The notice helper: the default button and the keys of a notice, and who owns a notice shown while
// a modal dialog runs.
#include "test_dialog.h"
#include "ui/attention_dlg.h"
#include "ui/notice.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A key press and release through the dialog's window, as the keyboard delivers it.
void PressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget->windowHandle(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget->windowHandle(), &release);
}

CAttentionDlg* ShownNotice() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* notice = dynamic_cast<CAttentionDlg*>(widget); notice && notice->isVisible())
            return notice;
    }
    return nullptr;
}

TEST(NoticeKeys, EnterTakesTheDefaultAndEscapeCancels) {
    const struct {
        const char* name;
        bool question;
        std::vector<int> keys;
        bool chosen;
    } cases[] = {
        {"Enter on a notice", false, {Qt::Key_Return}, true},
        {"Enter on a question", true, {Qt::Key_Enter}, true},
        {"Escape on a question", true, {Qt::Key_Escape}, false},
        {"Escape on a notice", false, {Qt::Key_Escape}, false},
        {"Shift+Tab from OK to Cancel, then Enter", true, {Qt::Key_Backtab, Qt::Key_Return}, false},
        {"Tab from OK to the close button, then Space", false, {Qt::Key_Tab, Qt::Key_Space}, false},
    };
    for (const auto& c : cases) {
        TestDialog owner;
        bool pressed = false;
        QTimer::singleShot(0, [&] {
            CAttentionDlg* notice = ShownNotice();
            ASSERT_NE(notice, nullptr) << c.name;
            const CControlBase* ok = notice->FindControl(CAttentionDlg::kOk);
            EXPECT_EQ(notice->FocusControl(), ok) << c.name << ": OK is the default";
            EXPECT_TRUE(notice->FocusRingShown()) << c.name;
            EXPECT_EQ(notice->FindControl(CAttentionDlg::kCancel) != nullptr, c.question) << c.name;
            for (int key : c.keys)
                PressKey(notice, key);
            pressed = true;
            // A key that did nothing leaves the notice open: end it so the test goes on.
            if (notice->isVisible())
                notice->EndDialog(-1);
        });
        const NoticeTexts texts{QStringLiteral("Notice"), QStringLiteral("OK"),
                                c.question ? QStringLiteral("Cancel") : QString()};
        EXPECT_EQ(ShowNotice(&owner, texts, QStringLiteral("Delete it?")), c.chosen) << c.name;
        EXPECT_TRUE(pressed) << c.name;
    }
}

TEST(NoticeOwner, ANoticeShownUnderAModalDialogBelongsToItAndTakesTheMouse) {
    TestDialog window;
    window.ShowModeless(false);
    auto modal = std::make_unique<TestDialog>(std::function<void(TestDialog&)>{}, &window);
    QPointer<CAttentionDlg> notice;
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        // The window's notice role shows it while the modal dialog runs.
        notice = ShowModelessNotice(&window, {QStringLiteral("Notice"), QStringLiteral("OK")},
                                    QStringLiteral("No receiver is connected."));
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->parentWidget(), modal.get());
        // A click on OK as the window system delivers it: a window blocked by the modal dialog
        // would never get it.
        const CRect ok = notice->FindControl(CAttentionDlg::kOk)->GetRect();
        const QPoint centre((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
        QTest::mouseMove(notice->windowHandle(), centre);
        QTest::mouseClick(notice->windowHandle(), Qt::LeftButton, {}, centre);
        clicked = !notice->isVisible();
        modal->EndDialog(IDOK);
    });
    modal->DoModal();
    EXPECT_TRUE(clicked) << "the notice took the click while the modal dialog ran";
    EXPECT_EQ(FrontDialog(&window), &window) << "with no modal dialog, the window is in front";
    modal.reset();
    EXPECT_FALSE(notice) << "the notice goes with the dialog it belongs to";
}

} // namespace
