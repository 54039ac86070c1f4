#pragma once

#include "device/roles/change_hub.h"
#include "device/roles/program_launcher.h"
#include "device/roles/saving.h"
#include "device/roles/window_roles.h"
#include "settings/sensor_dpi_table.h"
#include "settings/settings_store.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The main window as the device layer sees it, in all its roles: records every request, and every
// change announced on its hub. Once it watches a model, it records what the status area would show at
// each status announcement that changed it, and counts the changes the on-screen display shows.
class RecordingWindow final : public UserNotices, public WindowPresence {
public:
    // Follows the status of this model from now on; the connection icon starts as the model has it.
    void Watch(const DeviceStatus& status, const SettingsModel& settings) {
        m_status = &status;
        m_settings = &settings;
        m_shown = status;
        m_colour = settings.mouseColor;
        icons.assign(1, status.link);
    }

    // UserNotices
    void ShowAttention(int textNumber) override { attentions.push_back(textNumber); }
    void ShowProgress(int textNumber, uint64_t batch) override { progress.emplace_back(textNumber, batch); }
    void ShowAccessProblem(const QString& message) override { accessProblems.push_back(message); }
    bool ConfirmFactoryReset() override {
        ++confirmations;
        return confirm;
    }
    // WindowPresence
    void ShowWindowNormal() override { ++shows; }
    void MinimiseWindow() override { ++minimises; }
    void HideWindow() override { ++hides; }
    void CloseSubDialogs() override { ++subDialogCloses; }
    void QuitProgram() override { ++quits; }

    // The announcements that named group.
    int Announced(ModelGroup group) const {
        int count = 0;
        // A change naming several groups still adds at most one here, so the result counts
        // announcements, not groups.
        for (const ModelChange& change : changes)
            count += change.groups.Has(group) ? 1 : 0;
        return count;
    }

    struct Battery {
        int level, chargeState, phase;
        QString text;
    };

    std::vector<std::optional<ConnectionKind>> icons;
    std::vector<bool> linkText;
    std::vector<Battery> battery;
    std::vector<std::pair<bool, bool>> bodyPictures;
    std::vector<int> attentions;
    std::vector<std::pair<int, uint64_t>> progress;
    int onScreenDisplays = 0;
    std::vector<QString> accessProblems;
    bool confirm = true; // the answer to the factory reset question
    int confirmations = 0;
    int shows = 0, minimises = 0, hides = 0, subDialogCloses = 0, quits = 0;

    ChangeHub hub;
    std::vector<ModelChange> changes;
    ChangeHub::Subscription recorder = hub.Subscribe(ModelGroups::All(), [this](const ModelChange& change) {
        changes.push_back(change);
        if (IsMousesOwnSettingChange(change))
            ++onScreenDisplays;
        if (change.groups.Has(ModelGroup::Status))
            RecordStatus();
    });

private:
    void RecordStatus() {
        if (!m_status)
            return;
        const DeviceStatus& now = *m_status;
        if (now.link != m_shown.link)
            icons.push_back(now.link);
        if (now.m_linkShownState != m_shown.m_linkShownState)
            linkText.push_back(now.LinkTextShown());
        if (now.m_batteryLevel != m_shown.m_batteryLevel || now.m_chargeState != m_shown.m_chargeState ||
            now.m_batteryPhase != m_shown.m_batteryPhase)
            battery.push_back({now.m_batteryLevel, now.m_chargeState, now.m_batteryPhase,
                               QString::asprintf("%d%%", now.m_batteryLevel)});
        if (m_settings->mouseColor != m_colour) {
            m_colour = m_settings->mouseColor;
            bodyPictures.push_back({m_colour == 0, m_colour == 1});
        }
        m_shown = now;
    }

    const DeviceStatus* m_status = nullptr;
    const SettingsModel* m_settings = nullptr;
    DeviceStatus m_shown;
    uint8_t m_colour = 0;
};

// The deferred save: counts what the device layer asked for.
class RecordingSaving final : public Saving {
public:
    // saveRestarts counts every start of the wait: a change that sends nothing, and the end of a pass.
    void Restart() override { ++saveRestarts; }
    void PassStarted() override { ++passesSending; }
    void PassEnded() override {
        --passesSending;
        ++saveRestarts;
    }
    void SaveNow(SaveScope scope) override {
        ++(scope == SaveScope::SettingsFile  ? settingsSaves
           : scope == SaveScope::AllProfiles ? allProfileSaves
                                             : currentProfileSaves);
    }

    int saveRestarts = 0;
    int passesSending = 0;
    int settingsSaves = 0;
    int allProfileSaves = 0;
    int currentProfileSaves = 0;
};

// The launcher of programs: records what a launch key asked to start.
class RecordingLauncher final : public ProgramLauncher {
public:
    bool Launch(const QString& program) override {
        launched.push_back(program);
        return true;
    }
    std::vector<QString> launched;
};
