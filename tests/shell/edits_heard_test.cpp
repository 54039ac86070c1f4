// Every edit the window's parts make is announced on the change hub: every control of each part is
// clicked (left, middle and right of it, as a user would), and whenever the model changed, the part's
// own group must have been heard. Dialogs a click opens are cancelled and popups closed.
#include "app/app_state.h"
#include "app/section_layout.h"
#include "device/roles/change_hub.h"
#include "macros/function_codes.h"
#include "macros/gui/function_menus.h"
#include "pages/button_list_area.h"
#include "pages/lighting_section.h"
#include "pages/main_window.h"
#include "pages/polling_section.h"
#include "pages/power_area.h"
#include "settings/profile_file.h"
#include "shell/window_sections.h"
#include "sim/sim_hid_backend.h"
#include "tests/support/program_fixture.h"
#include "tests/support/run_events.h"
#include "ui/item_list_popup.h"
#include "ui/link_button.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// A combo's choices, answered as its popup answers: each code in turn.
struct ComboChoices {
    unsigned comboId = 0;
    unsigned message = 0;
    std::vector<uint8_t> codes;
};

// A part of the window: a right-column section by its header, or a left-column area by its
// controls.
struct WindowPart {
    const char* name;
    std::optional<SectionId> section;
    std::vector<unsigned> ids; // the area's controls (a section: every control of its layer)
    ModelGroups edits;
    ComboChoices choices = {};
};

// The choices a part's combo offers; before each, every control is driven again (the lighting
// effect decides which of its controls show).
ComboChoices ChoicesOf(SectionId id) {
    switch (id) {
    case SectionId::Lighting:
        return {LightingSection::kComboId, LightingSection::kChoiceMessage, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
    case SectionId::PollingRate:
        return {PollingSection::kComboId, PollingSection::kChoiceMessage, {0, 1, 2, 3}};
    default:
        return {};
    }
}

std::vector<WindowPart> Parts() {
    std::vector<WindowPart> parts;
    for (const SectionInfo& info : kSections)
        if (!SectionEdits(info.id).Empty())
            parts.push_back({info.name, info.id, {}, SectionEdits(info.id), ChoicesOf(info.id)});
    parts.push_back({"power",
                     std::nullopt,
                     {PowerArea::kGaugeId, PowerArea::kMoveLightingId, PowerArea::kMotionWakeupId},
                     ModelGroup::Power});
    return parts;
}

class EditsHeardTest : public ::testing::Test, protected ProgramFixture {
protected:
    void SetUp() override {
        options.allSections = true;
        ASSERT_TRUE(StartLinked());
        // The first pass after the link has reached the mouse: what follows is the test's.
        ASSERT_TRUE(RunEventsUntil([&] { return app->Simulator()->State().dpiEnabledMask != 0; }));
        subscription = app->Changes().Subscribe(
            ModelGroups::All(), [this](const ModelChange& change) { heard |= change.groups; });
        // Whatever a click opens is closed again: modal dialogs cancelled, popups closed.
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [this] { CloseWhatOpened(); });
        closer.start();
    }

    void CloseWhatOpened() {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<CDlgBase*>(widget);
            if (dialog && dialog != &app->Window() && dialog->isVisible())
                dialog->EndDialog(IDCANCEL);
        }
    }

    // What an edit changes: the current profile as its file holds it, and which profile is current.
    QStringList Model() {
        AppState& state = app->State();
        return ProfileFileLines(CurrentProfileOf(state)) << QString::number(state.settings.currentProfile);
    }

    static bool IsLightingSlot(unsigned id) {
        return id >= LightingSection::kFirstSlotId && id < LightingSection::kFirstSlotId + 8;
    }
    static void RunFor(std::chrono::milliseconds duration) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < duration.count())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The lines that differ, for the failure message.
    static std::string Difference(const QStringList& before, const QStringList& after) {
        QStringList lines;
        for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
            const QString was = before.value(i), now = after.value(i);
            if (was != now)
                lines << QStringLiteral("%1 -> %2").arg(was, now);
        }
        return lines.join(QStringLiteral("; ")).toStdString();
    }

    std::vector<CControlBase*> ControlsOf(const WindowPart& part) {
        CKorvexDlg& window = app->Window();
        std::vector<CControlBase*> controls;
        if (part.section) {
            for (const auto& control : window.Layer(SectionInfoOf(*part.section).layer))
                controls.push_back(control.get());
        } else {
            for (unsigned id : part.ids)
                controls.push_back(window.FindControl(id));
        }
        return controls;
    }

    void ClickAt(QPoint p) {
        CKorvexDlg& window = app->Window();
        window.HandleMouseMove(0, p);
        window.HandleLButtonDown(MK_LBUTTON, p);
        window.HandleLButtonUp(0, p);
        ProcessDeferred();
        CloseWhatOpened();
        ProcessDeferred();
    }

    // Clicks every visible control of part at a quarter, the middle and three quarters of its width;
    // a click that changed the model must have been heard.
    void DriveControls(const WindowPart& part, std::set<unsigned>& driven, std::set<unsigned>& edited) {
        for (CControlBase* control : ControlsOf(part)) {
            ASSERT_NE(control, nullptr);
            // Links lead out of the program (the desktop's mouse settings); they edit nothing.
            if (control->ID() == 0 || !control->IsVisible() || dynamic_cast<CLinkButton*>(control))
                continue;
            // A lighting colour slot acts once no second click followed: it is clicked once, in the
            // middle, the first time it shows, and its wait is let run out.
            const bool waits = IsLightingSlot(control->ID());
            if (waits && driven.count(control->ID()) != 0)
                continue;
            driven.insert(control->ID());
            for (const int quarter : waits ? std::vector<int>{2} : std::vector<int>{1, 2, 3}) {
                // The rectangle again: a click may lay the section out anew.
                const CRect r = control->GetRect();
                const QStringList before = Model();
                heard = {};
                ClickAt(QPoint(r.left + (r.right - r.left) * quarter / 4, (r.top + r.bottom) / 2));
                if (waits)
                    RunFor(LightingSection::kClickWait + std::chrono::milliseconds(50));
                if (Model() == before)
                    continue;
                edited.insert(control->ID());
                EXPECT_TRUE(heard.Intersects(part.edits))
                    << "control " << control->ID()
                    << " changed the model unheard: " << Difference(before, Model());
            }
        }
    }

    ChangeHub::Subscription subscription;
    ModelGroups heard;
    QTimer closer;
};

TEST_F(EditsHeardTest, EveryControlThatChangesTheModelIsHeard) {
    CKorvexDlg& window = app->Window();
    for (const WindowPart& part : Parts()) {
        SCOPED_TRACE(part.name);
        if (part.section && !window.Sections().IsOpen(*part.section))
            window.ClickHeader(*part.section);
        std::set<unsigned> driven, edited;
        std::vector<std::optional<uint8_t>> rounds{std::nullopt};
        for (const uint8_t code : part.choices.codes)
            rounds.push_back(code);
        for (const std::optional<uint8_t> choice : rounds) {
            if (choice) {
                const QStringList before = Model();
                heard = {};
                PopupSelection selection{QStringLiteral("choice %1").arg(*choice), *choice};
                window.SendMessage(part.choices.message, part.choices.comboId,
                                   reinterpret_cast<intptr_t>(&selection));
                if (Model() != before) {
                    edited.insert(part.choices.message);
                    EXPECT_TRUE(heard.Intersects(part.edits))
                        << "choice " << int(*choice) << " changed the model unheard";
                }
            }
            DriveControls(part, driven, edited);
        }
        EXPECT_GE(driven.size(), 1u);
        EXPECT_FALSE(edited.empty()) << "no control of the part changed the model: the test drives nothing";
    }
}

// The button area: every button's combo answered through each message its function menu and submenus
// answer with, with a few functions each.
TEST_F(EditsHeardTest, EveryFunctionChosenForAButtonIsHeard) {
    CKorvexDlg& window = app->Window();
    std::vector<unsigned> messages{ButtonMessages::kDirectFunction};
    for (const SubmenuInfo& submenu : Submenus())
        messages.push_back(submenu.resultMessage);
    const FunctionCode codes[] = {{FN_MOUSE_BUTTON, 0x02, 0x00}, {FN_DPI, 0x01, 0x00}, {FN_DISABLED, 0, 0}};
    std::set<unsigned> edited;
    for (int button = 0; button < 6; ++button) {
        const unsigned combo = ButtonListArea::kFirstComboId + unsigned(button);
        for (const unsigned message : messages) {
            for (const FunctionCode& code : codes) {
                const QStringList before = Model();
                heard = {};
                FunctionResult result{QStringLiteral("function"), code};
                window.SendMessage(message, combo, reinterpret_cast<intptr_t>(&result));
                ProcessDeferred();
                CloseWhatOpened();
                if (Model() == before)
                    continue;
                edited.insert(combo);
                EXPECT_TRUE(heard.Has(ModelGroup::Buttons))
                    << "button " << button + 1 << ", message " << message
                    << " changed the model unheard: " << Difference(before, Model());
            }
        }
    }
    EXPECT_GE(edited.size(), 5u) << "the functions reached too few buttons: the test drives nothing";
}

} // namespace
