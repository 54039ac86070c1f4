#pragma once

#include "device/roles/change_hub.h"
#include "device/roles/program_launcher.h"
#include "device/roles/saving.h"
#include "device/roles/window_roles.h"
#include "settings/sensor_dpi_table.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The main window as the device layer sees it, in all its roles: records every request, and every
// change announced on its hub.
class RecordingWindow final : public StatusDisplay, public UserNotices, public WindowPresence {
public:
    // StatusDisplay
    void SetStatusIcon(std::optional<ConnectionKind> kind) override { icons.push_back(kind); }
    void SetLinkTextVisible(bool visible) override { linkText.push_back(visible); }
    void ShowBattery(int level, int chargeState, int phase, const QString& text) override {
        battery.push_back({level, chargeState, phase, text});
    }
    void ShowBodyPictures(bool white, bool black) override { bodyPictures.push_back({white, black}); }
    // UserNotices
    void ShowAttention(int textNumber) override { attentions.push_back(textNumber); }
    void ShowProgress(int textNumber, uint64_t batch) override { progress.emplace_back(textNumber, batch); }
    void ShowOnScreenDisplay() override { ++onScreenDisplays; }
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
    ChangeHub::Subscription recorder =
        hub.Subscribe(ModelGroups::All(), [this](const ModelChange& change) { changes.push_back(change); });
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
