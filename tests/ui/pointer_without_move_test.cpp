// The mouse as a real window system delivers it: a press may come without a move before it (the
// pointer was over a window that went away), and a press outside every control only starts moving the
// window once the pointer moves with the button held.
#include "test_dialog.h"
#include "ui/image_button.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// A test dialog whose press outside the controls goes through the dialog's own drag rule; it counts
// the moves it hands to the window system.
class DragDialog : public TestDialog {
public:
    using TestDialog::TestDialog;
    int windowMoves = 0;

protected:
    void StartWindowDrag(QPoint point) override { CDlgBase::StartWindowDrag(point); }
    void MoveWindowWithPointer() override { ++windowMoves; }
};

constexpr unsigned kButton = 100;
const CRect kButtonRect{10, 10, 110, 60};

void AddButton(TestDialog& d) {
    d.Create<CImageButton>(0, kButton, kButtonRect, QStringLiteral("OK"));
}

TEST(WindowDrag, StartsOnlyWhenThePointerMovesWithTheButtonHeld) {
    const int far = QApplication::startDragDistance() + 5;
    struct Case {
        const char* name;
        // Moves after the press at (300, 200): offset and whether the button is still held.
        std::vector<std::pair<int, bool>> moves;
        int windowMoves;
    } cases[] = {
        {"a quick click", {}, 0},
        {"a jitter under the drag distance", {{1, true}}, 0},
        {"a move with the button held", {{far, true}, {far + 10, true}}, 1},
        {"a move after the release was missed", {{far, false}}, 0},
    };
    for (const Case& c : cases) {
        DragDialog dialog(AddButton);
        dialog.EnsureControlsCreated();
        dialog.Move(300, 200);
        dialog.Press(300, 200);
        for (const auto& [offset, held] : c.moves)
            dialog.HandleMouseMove(held ? MK_LBUTTON : 0, QPoint(300 + offset, 200));
        dialog.Release(300 + (c.moves.empty() ? 0 : c.moves.back().first), 200);
        // Once released, nothing moves the window any more.
        dialog.HandleMouseMove(MK_LBUTTON, QPoint(300 + 3 * far, 200));
        EXPECT_EQ(dialog.windowMoves, c.windowMoves) << c.name;
    }
}

// The mouse events of the window, as Qt hands them to the dialog's widget.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint point) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(point), QPointF(widget.mapToGlobal(point)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

TEST(PointerWithoutMove, AClickReachesTheControlUnderTheUnmovedPointer) {
    const QPoint onButton(40, 30);
    struct Case {
        const char* name;
        // What the window heard before the press: an entry at the pointer, or nothing at all.
        bool entered;
    } cases[] = {{"after the pointer came back without moving", true},
                 {"with no event before the press", false}};
    for (const Case& c : cases) {
        DragDialog dialog(AddButton);
        dialog.EnsureControlsCreated();
        dialog.Record({kButton});
        // The pointer was over the button, then over a dialog or popup on top (the window left it).
        dialog.Move(onButton.x(), onButton.y());
        dialog.HandleMouseLeave();
        ASSERT_EQ(dialog.HotControl(), nullptr);
        if (c.entered) {
            QEnterEvent enter{QPointF(onButton), QPointF(onButton), QPointF(dialog.mapToGlobal(onButton))};
            QApplication::sendEvent(&dialog, &enter);
        }
        SendMouse(dialog, QEvent::MouseButtonPress, onButton);
        SendMouse(dialog, QEvent::MouseButtonRelease, onButton);
        EXPECT_EQ(dialog.EventsOf(kButton), std::vector<intptr_t>({CtrlEvent_Pressed, CtrlEvent_Clicked}))
            << c.name;
        EXPECT_EQ(dialog.dragCount + dialog.windowMoves, 0) << c.name;
    }
}

TEST(PointerWithoutMove, APressWhoseReleaseAPopupTookEndsAtTheNextEvent) {
    const QPoint onButton(40, 30);
    const QPoint elsewhere(300, 200);
    struct Case {
        const char* name;
        // What the window hears first after the popup took the release.
        QEvent::Type next;
    } cases[] = {{"a move without the button", QEvent::MouseMove},
                 {"the next press", QEvent::MouseButtonPress}};
    for (const Case& c : cases) {
        DragDialog dialog([](TestDialog& d) {
            AddButton(d);
            d.Create<CImageButton>(0, kButton + 1, CRect{200, 150, 360, 250}, QStringLiteral("Other"));
        });
        dialog.EnsureControlsCreated();
        dialog.Record({kButton + 1});
        // The press on the button opened a popup, which took the pointer and the release.
        dialog.Move(onButton.x(), onButton.y());
        SendMouse(dialog, QEvent::MouseButtonPress, onButton);
        ASSERT_TRUE(dialog.IsPressed());
        if (c.next == QEvent::MouseMove) {
            QMouseEvent move(QEvent::MouseMove, QPointF(elsewhere), QPointF(dialog.mapToGlobal(elsewhere)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &move);
            EXPECT_FALSE(dialog.IsPressed()) << c.name;
            EXPECT_EQ(dialog.HotControl(), dialog.FindControl(kButton + 1)) << c.name;
        }
        SendMouse(dialog, QEvent::MouseButtonPress, elsewhere);
        SendMouse(dialog, QEvent::MouseButtonRelease, elsewhere);
        EXPECT_EQ(dialog.EventsOf(kButton + 1), std::vector<intptr_t>({CtrlEvent_Pressed, CtrlEvent_Clicked}))
            << c.name;
        EXPECT_EQ(dialog.dragCount + dialog.windowMoves, 0) << c.name;
    }
}

} // namespace
