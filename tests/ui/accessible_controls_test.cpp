// What a screen reader reads of each control class, and what its actions do.
#include "test_dialog.h"
#include "tests/support/case_name.h"
#include "ui/accessible_dialog.h"
#include "ui/check_button.h"
#include "ui/color_select_buttons.h"
#include "ui/combo_button.h"
#include "ui/control_retext.h"
#include "ui/image_button.h"
#include "ui/link_button.h"
#include "ui/radio_buttons.h"
#include "ui/sector_controls.h"
#include "ui/slider_controls.h"
#include "ui/static_controls.h"
#include "ui/tab_control.h"
#include "ui/ui_globals.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The states a case looks at, as a short word list.
QString StateWords(const QAccessible::State& s) {
    // The words are added in a fixed order, so a case has to list them that way:
    // "checked,selected", not the reverse.
    QStringList words;
    if (s.checked)
        words << QStringLiteral("checked");
    if (s.selected)
        words << QStringLiteral("selected");
    if (s.expanded)
        words << QStringLiteral("expanded");
    if (s.collapsed)
        words << QStringLiteral("collapsed");
    if (s.disabled)
        words << QStringLiteral("disabled");
    if (s.focused)
        words << QStringLiteral("focused");
    // With none of these states set the result is empty. States outside this list do not show up
    // in a comparison.
    return words.join(QLatin1Char(','));
}

// One row of the table: how to build a control, what is read of it at first, and what is read
// after its default action has run.
struct ControlCase {
    const char* name;
    // May create labels as well, but returns the control under test.
    std::function<CControlBase*(TestDialog&)> build;
    QAccessible::Role role;
    const char* accessibleName;
    const char* statesBefore;
    const char* action; // empty: the control offers no default action
    const char* statesAfter;
    // Also decides whether the control may have a value interface at all: with -1 it must have
    // none.
    int valueBefore = -1; // -1: no value
    int valueAfter = -1;
};

// A text beside or above a control that has no text of its own, from which that control then takes
// its accessible name.
CStaticText* Label(TestDialog& d, const CRect& rect, const char* text) {
    auto* label = d.Create<CStaticText>(0, 0, rect, QString(), kTextGrey, DT_LEFT);
    label->SetDisplayText(QString::fromLatin1(text));
    return label;
}

// The rows cover the ways a name arises (own text, a nearby label, a name set directly, a value)
// and the states and values an action leads to. The dials and radio buttons start from the globals
// that SetUp() clears.
const ControlCase kControlCases[] = {
    {"PushButton",
     [](TestDialog& d) {
         return d.Create<CImageButton>(0, 500, CRect{10, 10, 80, 30}, "OK");
     },
     QAccessible::PushButton, "OK", "", "Press", ""},
    {"CheckBox",
     [](TestDialog& d) {
         return d.Create<CCheckButton>(0, 501, CRect{10, 10, 120, 30}, "Motion Wake-up");
     },
     QAccessible::CheckBox, "Motion Wake-up", "", "Toggle", "checked"},
    {"CheckBoxNamedByItsLabel",
     [](TestDialog& d) {
         // The label starts at x 30, just right of the box that ends at x 25. The box has no text,
         // so the label names it.
         Label(d, CRect{30, 8, 200, 28}, "Angle Snapping");
         return d.Create<CCheckButton>(0, 502, CRect{10, 10, 25, 25}, QString());
     },
     QAccessible::CheckBox, "Angle Snapping", "", "Toggle", "checked"},
    {"TitleIsText",
     [](TestDialog& d) {
         auto* title = d.Create<CCheckButton>(0, 503, CRect{10, 10, 200, 30}, "Battery");
         // A check button that takes no clicks is read as plain text and offers no press.
         title->SetHitTest(false);
         return title;
     },
     QAccessible::StaticText, "Battery", "", "", ""},
    {"Header",
     [](TestDialog& d) {
         auto* header = d.Create<CCheckButton>(0, 504, CRect{10, 10, 200, 30}, "Polling Rate");
         // In this role the button opens and closes a section, so it is read as collapsed or
         // expanded instead of checked.
         header->SetRole(ControlRole::Header);
         return header;
     },
     QAccessible::PushButton, "Polling Rate", "collapsed", "Press", "expanded"},
    {"RadioButton",
     [](TestDialog& d) {
         Label(d, CRect{30, 8, 200, 28}, "1 mm");
         return d.Create<CRadioButton>(0, 3240, CRect{10, 10, 25, 25});
     },
     QAccessible::RadioButton, "1 mm", "", "Toggle", "checked,selected"},
    {"DpiLevel",
     [](TestDialog& d) {
         auto* level = d.Create<CDPIRadioButton>(0, CDPIRadioButton::kFirstId + 2, CRect{10, 10, 40, 30});
         // The name comes from the value, at 50 per step: 48 * 50 = 2400.
         level->SetValue(48);
         return level;
     },
     QAccessible::RadioButton, "2400", "", "Toggle", "checked,selected"},
    {"PageTab",
     [](TestDialog& d) {
         return d.Create<CTabControl>(0, 3002, CRect{10, 10, 80, 30}, "Page 2");
     },
     QAccessible::PageTab, "Page 2", "", "Press", "selected"},
    {"ComboBox",
     [](TestDialog& d) {
         auto* combo = d.Create<CComboButton>(0, 505, CRect{10, 10, 150, 30}, QString(), 1026);
         // The name says which row this is; the selected text is set separately and does not
         // become the name.
         combo->SetAccessibleName(QStringLiteral("Button 1"));
         combo->SetSelectedText(QStringLiteral("Left Click"));
         // The combo does not open by itself: it sends a click, and its owner opens it. Without
         // this handler the state would stay "collapsed" after ShowMenu.
         d.MapMessage(1026, [combo](uintptr_t, intptr_t event) {
             if (event == CtrlEvent_Clicked)
                 combo->SetOpen(true);
             return 0;
         });
         return combo;
     },
     QAccessible::ComboBox, "Button 1", "collapsed", "ShowMenu", "expanded"},
    {"Link",
     [](TestDialog& d) {
         return d.Create<CLinkButton>(0, 506, CRect{10, 10, 150, 30}, "Product Page");
     },
     QAccessible::Link, "Product Page", "", "Press", ""},
    {"Slider",
     [](TestDialog& d) {
         // The label lies above the slider here instead of beside it, and still names it.
         Label(d, CRect{10, 0, 200, 10}, "Speed");
         return d.Create<CSliderControl>(0, 507, CRect{10, 12, 210, 26}, QString(), 5, 7, 7);
     },
     QAccessible::Slider, "Speed", "", "Increase", "", 0, 1},
    {"VerticalSlider",
     [](TestDialog& d) {
         auto* slider = d.Create<CVerticalSliderControl>(0, 508, CRect{10, 10, 20, 110}, QString(), 10);
         slider->SetAccessibleName(QStringLiteral("Level 1"));
         // Starts between the ends, so that Increase has room to go from 4 to 5.
         slider->SetValue(4);
         return slider;
     },
     QAccessible::Slider, "Level 1", "", "Increase", "", 4, 5},
    {"PollingDial",
     [](TestDialog& d) {
         Label(d, CRect{10, 0, 160, 10}, "Polling Rate");
         return d.Create<CPollingRate1000Button>(0, CRect{10, 12, 160, 162});
     },
     QAccessible::Dial, "Polling Rate", "", "Increase", "", 0, 1},
    {"PowerDial",
     [](TestDialog& d) {
         // The dial stands at 0, so Decrease has to leave it there and not wrap or go negative.
         Label(d, CRect{10, 0, 150, 10}, "Power Saving");
         return d.Create<CPowerManageButton>(0, CRect{10, 12, 150, 96});
     },
     QAccessible::Dial, "Power Saving", "", "Decrease", "", 0, 0},
    {"ColourSlot",
     [](TestDialog& d) {
         auto* slot = d.Create<CColorSelectCheckButton>(0, 509, CRect{10, 10, 30, 30}, QString(),
                                                        CRect{12, 12, 28, 28});
         // Has neither text nor label, so the name is set. Toggle is offered, but leaves none of
         // the listed states set.
         slot->SetAccessibleName(QStringLiteral("Colour 1"));
         return slot;
     },
     QAccessible::RadioButton, "Colour 1", "", "Toggle", ""},
    {"StaticText",
     [](TestDialog& d) {
         return Label(d, CRect{10, 10, 200, 30}, "Version:0.1.0");
     },
     QAccessible::StaticText, "Version:0.1.0", "", "", ""},
    {"ProgressBar",
     [](TestDialog& d) {
         auto* bar = d.Create<CStaticProgressBar>(0, 510, CRect{10, 10, 200, 20});
         bar->SetAccessibleName(QStringLiteral("Progress"));
         // A bar has a value to read but no action to run, so the test ends before it compares the
         // value a second time.
         bar->SetValue(40);
         return bar;
     },
     QAccessible::ProgressBar, "Progress", "", "", "", 40, 40},
    {"DisabledButton",
     [](TestDialog& d) {
         auto* b = d.Create<CImageButton>(0, 511, CRect{10, 10, 80, 30}, "Apply");
         // The action is still tried on the disabled button, and its state has to stay as it was.
         b->SetDisabled(true);
         return b;
     },
     QAccessible::PushButton, "Apply", "disabled", "Press", "disabled"},
};

class AccessibleControlTest : public ::testing::TestWithParam<ControlCase> {
protected:
    // The factory has to be in place before an interface is asked for. The globals outlive a
    // dialog, so a choice made by one case would otherwise still be there for the next.
    void SetUp() override {
        InstallAccessibleFactory();
        g_radioWord = 0;
        g_pollingRateIndex = 0;
        g_pageTabIndex = 0;
        g_dpiLevelBarMask = 0;
    }
};

// Finds a control's accessible child through its place in the reading order, which is also the
// child index. Gives null for a control that is not in that order.
QAccessibleInterface* ChildFor(QAccessibleInterface* dialog, const CControlBase* control,
                               const TestDialog& d) {
    const std::vector<CControlBase*> order = d.AccessibleOrder();
    const auto it = std::find(order.begin(), order.end(), control);
    if (it == order.end())
        return nullptr;
    return dialog->child(int(it - order.begin()));
}

TEST_P(AccessibleControlTest, RoleNameStatesAndDefaultAction) {
    const ControlCase& c = GetParam();
    CControlBase* control = nullptr;
    // The builder runs as part of creating the controls, so the pointer is used only after
    // EnsureControlsCreated().
    TestDialog dialog([&](TestDialog& d) { control = c.build(d); });
    dialog.EnsureControlsCreated();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&dialog);
    ASSERT_NE(iface, nullptr);
    QAccessibleInterface* child = ChildFor(iface, control, dialog);
    ASSERT_NE(child, nullptr);
    // Asking for the same control a second time must lead to the same child.
    EXPECT_EQ(iface->indexOfChild(child), iface->indexOfChild(ChildFor(iface, control, dialog)));
    EXPECT_EQ(child->parent(), iface);
    EXPECT_EQ(child->role(), c.role);
    EXPECT_EQ(child->text(QAccessible::Name), QString::fromLatin1(c.accessibleName));
    EXPECT_EQ(StateWords(child->state()), QString::fromLatin1(c.statesBefore));
    // Sizes alone are compared, as an accessible rectangle is in screen coordinates and the
    // control's own is not.
    EXPECT_EQ(child->rect().size(), control->GetRect().ToQRect().size());
    QAccessibleValueInterface* value = child->valueInterface();
    // Fails both when a value is missing and when a control without one offers it.
    ASSERT_EQ(value != nullptr, c.valueBefore >= 0);
    EXPECT_EQ(value ? value->currentValue().toInt() : -1, c.valueBefore);

    QAccessibleActionInterface* actions = child->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Even a control with nothing to do has an action interface; it just must not list a press.
    if (*c.action == 0) {
        EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        return;
    }
    const QString action = QString::fromLatin1(c.action);
    // A disabled control need not list the action, but the call below is made for it all the same.
    ASSERT_TRUE(control->IsDisabled() || actions->actionNames().contains(action))
        << actions->actionNames().join(' ').toStdString();
    actions->doAction(action);
    // Read through the same child as before: it has to follow the control, not keep what it saw at
    // first.
    EXPECT_EQ(StateWords(child->state()), QString::fromLatin1(c.statesAfter));
    EXPECT_EQ(value ? value->currentValue().toInt() : -1, c.valueAfter);
}

// The name field also becomes the test name, so it has to differ from row to row.
INSTANTIATE_TEST_SUITE_P(EachControlClass, AccessibleControlTest, ::testing::ValuesIn(kControlCases),
                         CaseName{});

TEST(AccessibleControls, AValueSetFromOutsideIsPickedAsAClickPicksIt) {
    InstallAccessibleFactory();
    g_pollingRateIndex = 0;
    CPollingRateButton* dial = nullptr;
    CSliderControl* slider = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        dial = d.Create<CPollingRate8000Button>(0, CRect{10, 10, 160, 160});
        // Eleven stops, so the index runs from 0 to 10.
        slider = d.Create<CSliderControl>(0, 600, CRect{10, 200, 210, 214}, QString(), 11, 7, 7);
    });
    dialog.EnsureControlsCreated();
    // Recording starts before the first value is set, so the count at the end covers all of them.
    dialog.Record({CPollingRateButton::kId8000, 600});
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&dialog);
    for (int rate = 0; rate < dial->SectorCount(); ++rate) {
        // The first round sets 0, which the dial already shows, and still has to count as a pick.
        ChildFor(iface, dial, dialog)->valueInterface()->setCurrentValue(rate);
        EXPECT_EQ(g_pollingRateIndex, rate);
    }
    // The loop ended on the last sector, so the dial now reads its highest rate.
    EXPECT_EQ(ChildFor(iface, dial, dialog)->text(QAccessible::Value), QStringLiteral("8000 Hz"));
    // Both ends and the middle, reached by jumps, so the value is taken as given and not stepped
    // to.
    for (int stop : {10, 0, 5}) {
        ChildFor(iface, slider, dialog)->valueInterface()->setCurrentValue(stop);
        EXPECT_EQ(slider->Index(), stop);
    }
    // Each pick reached the dialog as the click it stands for.
    EXPECT_EQ(dialog.EventsOf(600).back(), CtrlEvent_Clicked);
    const std::vector<intptr_t> dialEvents = dialog.EventsOf(CPollingRateButton::kId8000);
    // One click per sector: a value set from outside must send neither none nor two.
    EXPECT_EQ(std::count(dialEvents.begin(), dialEvents.end(), CtrlEvent_Clicked), dial->SectorCount());
}

TEST(AccessibleControls, OnlyDrawnControlsAreChildrenInReadingOrder) {
    InstallAccessibleFactory();
    CControlBase* hidden = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        // Created in another order than they are read: by height on the dialog "First" comes at y
        // 10, "Hidden" at 50 and this one at 100.
        d.Create<CImageButton>(0, 701, CRect{10, 100, 80, 120}, "Second");
        d.Create<CImageButton>(0, 702, CRect{10, 10, 80, 30}, "First");
        hidden = d.Create<CImageButton>(0, 703, CRect{10, 50, 80, 70}, "Hidden");
        d.Create<CStaticImage>(0, 704, CRect{100, 10, 200, 200});
    });
    dialog.EnsureControlsCreated();
    hidden->SetShown(false);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&dialog);
    // Four controls exist, but the hidden button and the image without text are left out.
    ASSERT_EQ(iface->childCount(), 2);
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), QStringLiteral("First"));
    EXPECT_EQ(iface->child(1)->text(QAccessible::Name), QStringLiteral("Second"));
    hidden->SetShown(true);
    ASSERT_EQ(iface->childCount(), 3);
    // Shown again, it goes between the two others by its position and not to the end, so child
    // indexes shift.
    EXPECT_EQ(iface->child(1)->text(QAccessible::Name), QStringLiteral("Hidden"));
}

TEST(AccessibleControls, SetNamesFollowALanguageSwitch) {
    // Two languages' texts by number, as the window hands them over.
    QStringList english(400);
    // The place in the list is the text's number, and both lists must use the same number for the
    // same text.
    english[398] = QStringLiteral("Button %1");
    english[76] = QStringLiteral("Close Window");
    QStringList russian(400);
    russian[398] = QStringLiteral("Кнопка %1");
    russian[76] = QStringLiteral("Закрыть окно");
    CControlBase* row = nullptr;
    CControlBase* close = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        row = d.Create<CComboButton>(0, 901, CRect{10, 10, 150, 30}, QString(), 1026);
        // The pattern and its argument are given separately. The finished "Button 2" is in neither
        // list, so a switch can find the text only by its pattern.
        row->SetAccessibleName(english[398], QStringLiteral("2"));
        close = d.Create<CImageButton>(0, 902, CRect{200, 10, 215, 25}, QString());
        close->SetAccessibleName(english[76]);
    });
    dialog.EnsureControlsCreated();
    EXPECT_EQ(row->AccessibleName(), QStringLiteral("Button 2"));
    // Text 398 of the old list becomes text 398 of the new one, and the "2" is then put into it
    // again.
    RetextControls(dialog, english, russian, row->Font());
    EXPECT_EQ(row->AccessibleName(), QStringLiteral("Кнопка 2"));
    // A name without an argument is exchanged as it stands.
    EXPECT_EQ(close->AccessibleName(), QStringLiteral("Закрыть окно"));
}

// The events a screen reader gets, recorded through the update handler.
std::vector<std::pair<QAccessible::Event, QString>> g_accessibleEvents;

// Keeps the type and the name, not the event, which may be gone once the handler has returned.
void RecordAccessibleEvent(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    // An event without an interface is recorded with an empty name.
    g_accessibleEvents.emplace_back(event->type(), iface ? iface->text(QAccessible::Name) : QString());
}

TEST(AccessibleControls, FocusStateAndValueChangesAreAnnounced) {
    InstallAccessibleFactory();
    CCheckButton* box = nullptr;
    CSliderControl* slider = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        box = d.Create<CCheckButton>(0, 801, CRect{10, 10, 120, 30}, "Ripple Control");
        slider = d.Create<CSliderControl>(0, 802, CRect{10, 50, 210, 64}, QString(), 5, 7, 7);
        slider->SetAccessibleName(QStringLiteral("Speed"));
    });
    dialog.EnsureControlsCreated();
    // The order matters: the first notification reports how things stand now, and clearing the
    // list afterwards leaves just the changes made below.
    SetAccessibleEventObserver(RecordAccessibleEvent);
    NotifyAccessibleChanges(dialog); // what the reader learns first
    g_accessibleEvents.clear();

    // Moves forward from no focus, which lands on the check button as the first control.
    dialog.MoveFocus(true);
    dialog.ActivateControl(box);
    dialog.SetControlValue(slider, 3);
    // Copied before the observer is removed, so later events cannot alter what is checked.
    const auto events = g_accessibleEvents;
    // The observer is global and would otherwise go on recording in the tests that follow.
    SetAccessibleEventObserver(nullptr);

    const auto has = [&](QAccessible::Event type, const char* name) {
        // Type and name must match in the same event. Other events may lie between, and their
        // order is not checked.
        return std::find(events.begin(), events.end(), std::make_pair(type, QString::fromLatin1(name))) !=
               events.end();
    };
    EXPECT_TRUE(has(QAccessible::Focus, "Ripple Control"));
    EXPECT_TRUE(has(QAccessible::StateChanged, "Ripple Control"));
    EXPECT_TRUE(has(QAccessible::ValueChanged, "Speed"));
    // A new slider value is announced as a value change alone, not as a change of state too.
    EXPECT_FALSE(has(QAccessible::StateChanged, "Speed"));
}

} // namespace
