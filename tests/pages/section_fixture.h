#pragma once

#include "app/app_state.h"
#include "tests/doubles/recording_scheduler.h"
#include "tests/doubles/recording_section_host.h"
#include "tests/doubles/section_test_dialog.h"
#include "ui/section.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// One section alone on a plain test dialog, with a model of factory profiles, a scheduler that records
// what the section asked to send and a host that records what it was told.
class SectionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetUiScale(1);
        g_radioWord = 0;
        g_pollingRateIndex = 0;
        state.settings.config = AppConfig::Defaults(state.folder);
        for (int i = 0; i < 5; ++i)
            SetDefaults(state.settings.profiles[size_t(i)], i, state.texts, 0x3311);
        // The dialog refreshes its sections on a change and closes a section as its header would.
        host.onChanged = [this](ModelGroups) { window.RefreshAll(); };
        host.onClose = [this](unsigned header) {
            if (window.Sections().IsOpen(SectionId(header)))
                window.ClickHeader(SectionId(header));
        };
    }

    // Adds section under header (none: the left column), creates the controls and refreshes.
    template <class T> T* Add(std::unique_ptr<T> section, std::optional<SectionId> header) {
        T* raw = section.get();
        window.AddSection(std::move(section), header);
        return raw;
    }
    void Build() {
        g_profileTabIndex = state.settings.config.CurrentProfile();
        window.EnsureControlsCreated();
        window.RefreshAll();
        scheduler.Clear();
    }
    ProfileRecord& Profile() { return CurrentProfileOf(state); }
    // A click of the left button at p, as the window routes it.
    void ClickAt(QPoint p) {
        window.HandleMouseMove(0, p);
        window.HandleLButtonDown(MK_LBUTTON, p);
        window.HandleLButtonUp(0, p);
    }
    void ClickCentreOf(unsigned id) {
        const CRect r = window.FindControl(id)->GetRect();
        ClickAt(QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

    QTemporaryDir dir;
    AppState state{DataFolder::At(dir.path())};
    SectionTestDialog window;
    RecordingScheduler scheduler;
    RecordingSectionHost host;
};
