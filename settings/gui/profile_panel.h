#pragma once

#include "settings/save_scope.h"

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class CDlgBase;
class CComboProfilePopup;
class DataFolder;
class SettingsStore;
class TextTable;
class Timer;
class WriteScheduler;
struct SettingsModel;

// What profile management asks of the user; the dialogs are apart so tests can answer them.
class ProfilePrompts {
public:
    virtual ~ProfilePrompts() = default;
    // The name dialog: for a new profile (empty box) or to rename one (its name in the box). The
    // name typed, or nothing when the dialog was cancelled.
    virtual std::optional<QString> AskName(bool adding, const QString& name) = 0;
    // A modal message box.
    virtual void Tell(const QString& title, const QString& message) = 0;
    // The profile file dialogs; an empty path when cancelled.
    virtual QString AskOpenPath(const QString& title) = 0;
    virtual QString AskSavePath(const QString& title) = 0;
    // The programs of a profile (its three entries); the entries as edited, or nothing when cancelled.
    virtual std::optional<std::array<QString, 3>> AskPrograms(const QString& profileName,
                                                              const std::array<QString, 3>& programs) = 0;
};

// The prompts as the window shows them: the skinned name dialogs and message box and the platform's
// file dialogs for profile files (*.psf), all owned by the window.
class DialogProfilePrompts final : public ProfilePrompts {
public:
    explicit DialogProfilePrompts(const TextTable& texts) : m_texts(texts) {}
    // The window the dialogs belong to; set once it exists.
    void SetOwner(CDlgBase* owner) { m_owner = owner; }

    std::optional<QString> AskName(bool adding, const QString& name) override;
    void Tell(const QString& title, const QString& message) override;
    QString AskOpenPath(const QString& title) override;
    QString AskSavePath(const QString& title) override;
    std::optional<std::array<QString, 3>> AskPrograms(const QString& profileName,
                                                      const std::array<QString, 3>& programs) override;

private:
    const TextTable& m_texts;
    CDlgBase* m_owner = nullptr;
};

struct ProfilePanelParts {
    SettingsModel& settings;
    const TextTable& texts;
    // The data folder, named when the profiles could not be saved.
    const DataFolder& folder;
    SettingsStore& store;
    WriteScheduler& scheduler;
    // Runs the chosen profile action a moment after the popups have gone.
    Timer& actionTimer;
    ProfilePrompts& prompts;
    // Refreshes every page of the window from the model.
    std::function<void()> refreshAll;
    // Tells the status monitor to pass over the next status reports (they still describe the old
    // profile's settings).
    std::function<void()> skipReports;
    // Saves the files of a scope off the window's thread; the owner tells the user which files were not
    // written. Without it the panel saves at once and tells the user itself.
    std::function<void(SaveScope)> save = {};
};

// Profile management of the main window: the profile list popup opened by button 3502 (select a
// shown profile, add one), the profile menu of a list row (import, export, rename, remove, and the
// programs that select the profile by themselves) and the deferred actions they start.
class ProfilePanel {
public:
    static constexpr unsigned kListButtonId = 3502;
    static constexpr unsigned kListMessage = 1125;
    static constexpr unsigned kListLostMessage = 1126;
    static constexpr unsigned kMenuMessage = 1164;
    static constexpr unsigned kMenuLostMessage = 1165;
    static constexpr unsigned kFirstSlotId = 2049;
    static constexpr int kListSlot = 0;
    static constexpr int kMenuSlot = 1;
    static constexpr std::chrono::milliseconds kActionDelay{100};

    enum class Action { Import, Export, Rename, Remove, Add, NoFreeSlot, Programs };

    explicit ProfilePanel(ProfilePanelParts parts);

    void MapMessages(CDlgBase& dialog);

    // Opens the profile list above button 3502 (nothing when it is open already). Returns it.
    CComboProfilePopup* OpenList(CDlgBase& dialog);
    // Makes profile current: stores it, refreshes the pages and sends its buttons and performance
    // settings. fromList: the status monitor also passes over the next reports.
    void Select(int profile, bool fromList);
    // The list's notification: event 2 (left button) or 11 (right button) on row code.
    void OnListEvent(CDlgBase& dialog, intptr_t event, int code);
    // The profile menu's choice for slot id (2049 + profile).
    void OnMenuChoice(CDlgBase& dialog, uintptr_t slotId, int action);
    // Starts the action timer for action on profile target.
    void Defer(Action action, int target);
    // Runs the pending action (the action timer's function).
    void RunPending();

    std::optional<Action> PendingAction() const { return m_pending; }
    int PendingTarget() const { return m_target; }

private:
    void Import(int target);
    void Export(int target);
    void Rename(int target);
    void Remove(int target);
    void Add();
    void NoFreeSlot();
    void Programs(int target);
    // The save and refresh that end every change.
    void SaveAndRefresh();
    static void CloseAll(CDlgBase& dialog);

    ProfilePanelParts m_parts;
    std::optional<Action> m_pending;
    int m_target = -1;
    // The profile each list row stands for (row code 2 + k), as the open list shows them.
    std::array<int, 5> m_rowProfiles{-1, -1, -1, -1, -1};
};
