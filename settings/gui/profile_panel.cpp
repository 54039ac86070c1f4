/*
 * Runs profile management for the main window: it opens the profile list and its row menu,
 * switches profiles and carries out the add, import, export, rename, remove and program actions.
 * Choosing a menu row or the add row closes the popups and leaves an action and a target for the
 * action timer, whose RunPending then starts the work. Selecting a profile takes effect at once
 * instead. Actions that change the model end in SaveAndRefresh, and questions and notices go
 * through m_parts.prompts.
 */
#include "settings/gui/profile_panel.h"

#include "device/roles/write_scheduler.h"
#include "settings/gui/profile_name_dlg.h"
#include "settings/gui/profile_popups.h"
#include "settings/gui/profile_programs_dlg.h"
#include "settings/profile_changes.h"
#include "settings/profile_show_list.h"
#include "settings/save_result_text.h"
#include "settings/settings_store.h"
#include "settings/text_numbers.h"
#include "settings/text_table.h"
#include "timing/timer.h"
#include "ui/combo_popup_opening.h"
#include "ui/control_base.h"
#include "ui/notice.h"
#include "ui/ui_metrics.h"

#include <QDir>
#include <QFileDialog>

namespace {

constexpr int kTextImportTitle = 142;
constexpr int kTextExportTitle = 143;
constexpr int kTextNoFreeSlot = 145;
constexpr int kTextRemoveCurrent = 152;
constexpr int kTextUnreadableProfile = 345;
constexpr int kTextProfileNotWritten = 346;

// The list opens in a 300 x 300 design-pixel rectangle whose top lies this far above the button's.
constexpr int kListRise = 201;
constexpr int kListSeed = 300;

constexpr const char* kProfileFilter = "psf file(*.psf)";

// The profile menu's rows in action order.
constexpr ProfilePanel::Action kMenuActions[] = {ProfilePanel::Action::Import, ProfilePanel::Action::Export,
                                                 ProfilePanel::Action::Rename, ProfilePanel::Action::Remove,
                                                 ProfilePanel::Action::Programs};
// The profile options that name the programs selecting the profile.
constexpr int kProgramOptions[] = {kOptGameFile0, kOptGameFile1, kOptGameFile2};

// Guards the indexing of the five profiles, since a target may be computed from a control id or be
// -1.
bool ValidProfile(int profile) {
    return profile >= 0 && profile < 5;
}

} // namespace

// --- prompts -------------------------------------------------------------------------------------

std::optional<QString> DialogProfilePrompts::AskName(bool adding, const QString& name) {
    // Both dialogs share a base class, so the modal run and the reading of the result are written
    // once. A cancel gives nullopt, which callers can tell from a name.
    std::unique_ptr<CProfileNameDlg> dialog;
    if (adding)
        dialog = std::make_unique<CAddProfileDlg>(m_texts, m_owner);
    else
        dialog = std::make_unique<CEditProfileDlg>(name, m_texts, m_owner);
    if (dialog->DoModal() != IDOK)
        return std::nullopt;
    return dialog->Name();
}

void DialogProfilePrompts::Tell(const QString& title, const QString& message) {
    ShowNotice(m_owner, {title, m_texts.Text(kTextOk)}, message);
}

QString DialogProfilePrompts::AskOpenPath(const QString& title) {
    return QFileDialog::getOpenFileName(m_owner, title, QDir::currentPath(),
                                        QString::fromLatin1(kProfileFilter));
}

// Uses a dialog object because the static save function offers no default suffix. With the suffix
// set, typing "office" yields a path ending in office.psf.
QString DialogProfilePrompts::AskSavePath(const QString& title) {
    QFileDialog dialog(m_owner, title, QDir::currentPath(), QString::fromLatin1(kProfileFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("psf"));
    dialog.selectFile(QStringLiteral(".psf"));
    // The list is checked too, since constFirst needs at least one entry. The caller takes an
    // empty path as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// On cancel nothing is returned, so the caller leaves the stored entries alone.
std::optional<std::array<QString, 3>>
DialogProfilePrompts::AskPrograms(const QString& profileName, const std::array<QString, 3>& programs) {
    CProfileProgramsDlg dialog(profileName, programs, m_texts, m_owner);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return dialog.Entries();
}

// --- panel ---------------------------------------------------------------------------------------

ProfilePanel::ProfilePanel(ProfilePanelParts parts) : m_parts(std::move(parts)) {}

void ProfilePanel::MapMessages(CDlgBase& dialog) {
    dialog.MapClick(kListButtonId, [this, &dialog] { OpenList(dialog); });
    // The list sends its event number in the first argument and the row code in the second.
    dialog.MapMessage(kListMessage, [this, &dialog](uintptr_t event, intptr_t code) -> intptr_t {
        OnListEvent(dialog, intptr_t(event), int(code));
        return 0;
    });
    dialog.MapMessage(kMenuMessage, [this, &dialog](uintptr_t slotId, intptr_t action) -> intptr_t {
        OnMenuChoice(dialog, slotId, int(action));
        return 0;
    });
    // Losing the list closes the row menu as well, because that menu belongs to one of the list's
    // rows.
    dialog.MapMessage(kListLostMessage, [&dialog](uintptr_t, intptr_t) -> intptr_t {
        CloseAll(dialog);
        return 0;
    });
    // Losing the menu closes only its own slot, so the list can stay open.
    dialog.MapMessage(kMenuLostMessage, [&dialog](uintptr_t, intptr_t) -> intptr_t {
        dialog.ClosePopup(kMenuSlot);
        return 0;
    });
}

// Returns null both when the list is already open and when the dialog has no list button to place
// it by.
CComboProfilePopup* ProfilePanel::OpenList(CDlgBase& dialog) {
    if (auto* open = dynamic_cast<CComboProfilePopup*>(dialog.Popup(kListSlot)); open && open->IsOpen())
        return nullptr;
    const CControlBase* button = dialog.FindControl(kListButtonId);
    if (!button)
        return nullptr;
    const SettingsModel& settings = m_parts.settings;
    const std::vector<int> shown = ShownProfiles(settings.config);
    std::array<ProfileRow, 5> rows;
    for (size_t k = 0; k < rows.size(); ++k) {
        // Rows are packed while profile numbers may have gaps, so the mapping is kept for later
        // events. With profiles 0, 2 and 4 shown, the rows map to 0, 2, 4, -1, -1.
        m_rowProfiles[k] = k < shown.size() ? shown[k] : -1;
        if (m_rowProfiles[k] >= 0)
            rows[k] = {settings.profiles[size_t(m_rowProfiles[k])].ProfileName(), m_rowProfiles[k]};
    }
    auto* popup = new CComboProfilePopup(&dialog, m_parts.texts, rows, settings.currentProfile);
    popup->LoadBackground();
    const CRect rect = button->GetRect();
    // The button's rectangle is in dialog coordinates, while the popup is placed in screen
    // coordinates. The rise and the size are scaled separately from design pixels.
    const QPoint topLeft = dialog.mapToGlobal(QPoint(rect.left, rect.top - Scaled(kListRise)));
    dialog.SetPopup(kListSlot, popup);
    popup->Create(&dialog, topLeft.x(), topLeft.y(), topLeft.x() + Scaled(kListSeed),
                  topLeft.y() + Scaled(kListSeed), kListMessage, kListButtonId);
    return popup;
}

// Updates the model before the refresh, because the pages read the current profile from it, and
// schedules the writes last. An invalid number is ignored, but choosing the current profile again
// still refreshes and sends it.
void ProfilePanel::Select(int profile, bool fromList) {
    if (!ValidProfile(profile))
        return;
    SettingsModel& settings = m_parts.settings;
    settings.currentProfile = profile;
    // Stored as text only; the deferred save after the write pass writes it.
    settings.config.SetCurrentProfile(profile);
    if (m_parts.refreshAll)
        m_parts.refreshAll();
    // Only a choice from the list asks for reports to be skipped; other callers pass false.
    if (fromList && m_parts.skipReports)
        m_parts.skipReports();
    m_parts.scheduler.ScheduleWrite(WriteGroup::Buttons);
    m_parts.scheduler.ScheduleWrite(WriteGroup::Performance);
}

void ProfilePanel::OnListEvent(CDlgBase& dialog, intptr_t event, int code) {
    // Turns the row code into a profile through the mapping saved by OpenList. With row codes
    // starting at 2, code 4 gives k = 2 and so the third shown profile. Unused rows and codes
    // outside the range give -1, which no profile branch accepts.
    const int k = code - CComboProfilePopup::kFirstProfileCode;
    const int profile = k >= 0 && k < int(m_rowProfiles.size()) ? m_rowProfiles[size_t(k)] : -1;
    if (event == CComboProfilePopup::kChosen && profile >= 0) {
        CloseAll(dialog);
        Select(profile, true);
    } else if (event == CComboProfilePopup::kChosen && code == CComboProfilePopup::kAddCode) {
        CloseAll(dialog);
        // Whether a slot is free is settled now, but even the notice is deferred, so that it
        // appears after the popups have gone. Neither action uses a target, hence -1.
        Defer(FirstHiddenProfile(m_parts.settings.config) < 0 ? Action::NoFreeSlot : Action::Add, -1);
    } else if (event == CComboProfilePopup::kRightClicked && profile >= 0) {
        // The menu is attached to the open list, so without a list in its slot there is nothing to
        // attach it to.
        auto* list = dynamic_cast<CComboProfilePopup*>(dialog.Popup(kListSlot));
        if (!list)
            return;
        // The profile travels in the menu's id argument: profile 2 is passed as 2051, and
        // OnMenuChoice subtracts 2049 to get it back.
        OpenSubmenuPopup(dialog, kMenuSlot, *list, list->IndexOfCode(code),
                         new CProfileRKeyPopup(&dialog, m_parts.texts), kMenuMessage,
                         kFirstSlotId + unsigned(profile));
    }
}

// Popups close even when the choice turns out to be invalid.
void ProfilePanel::OnMenuChoice(CDlgBase& dialog, uintptr_t slotId, int action) {
    CloseAll(dialog);
    // The id is converted to a signed number before the subtraction, so an id below 2049 becomes
    // negative and is refused by ValidProfile.
    const int target = int(slotId) - int(kFirstSlotId);
    if (action < 0 || action >= int(std::size(kMenuActions)) || !ValidProfile(target))
        return;
    // The action is the row's index in kMenuActions: 0 is import and 2 is rename. The menu's row
    // order and that table have to change together.
    Defer(kMenuActions[action], target);
}

// There is room for one pending action; a second call before the timer fires replaces both the
// action and the target of the first.
void ProfilePanel::Defer(Action action, int target) {
    m_pending = action;
    m_target = target;
    m_parts.actionTimer.StartOnce(kActionDelay, [this] { RunPending(); });
}

void ProfilePanel::RunPending() {
    m_parts.actionTimer.Stop();
    // Takes the action out before running it. The actions can open modal dialogs that process
    // messages, and a second call made meanwhile then finds nothing to repeat.
    const std::optional<Action> action = std::exchange(m_pending, std::nullopt);
    if (!action)
        return;
    // The target is passed by value, so a later Defer cannot change the profile that a running
    // action works on.
    switch (*action) {
    case Action::Import:
        return Import(m_target);
    case Action::Export:
        return Export(m_target);
    case Action::Rename:
        return Rename(m_target);
    case Action::Remove:
        return Remove(m_target);
    case Action::Add:
        return Add();
    case Action::NoFreeSlot:
        return NoFreeSlot();
    case Action::Programs:
        return Programs(m_target);
    }
}

void ProfilePanel::Import(int target) {
    const TextTable& texts = m_parts.texts;
    const QString path = m_parts.prompts.AskOpenPath(texts.Text(kTextImportTitle));
    if (path.isEmpty())
        return;
    // The result is only remembered here. Saving and refreshing follow either way, so the pages
    // match whatever the load left in the model, and a failure is reported last.
    const bool read = m_parts.store.LoadProfileFile(target, path);
    SaveAndRefresh();
    // Both values go into one arg call, which substitutes them in a single pass, so a percent sign
    // and digit within the path is not taken for a placeholder.
    if (!read)
        m_parts.prompts.Tell(texts.Text(kTextNotice),
                             texts.Text(kTextUnreadableProfile)
                                 .arg(QDir::toNativeSeparators(path),
                                      m_parts.settings.profiles[size_t(target)].ProfileName()));
}

// Changes nothing in the model, so it needs neither a save nor a refresh; only a failed write is
// reported.
void ProfilePanel::Export(int target) {
    const TextTable& texts = m_parts.texts;
    const QString path = m_parts.prompts.AskSavePath(texts.Text(kTextExportTitle));
    if (path.isEmpty())
        return;
    if (!m_parts.store.SaveProfileFile(target, path))
        m_parts.prompts.Tell(texts.Text(kTextNotice),
                             texts.Text(kTextProfileNotWritten).arg(QDir::toNativeSeparators(path)));
}

void ProfilePanel::Rename(int target) {
    SettingsModel& settings = m_parts.settings;
    const std::optional<QString> name =
        m_parts.prompts.AskName(false, settings.profiles[size_t(target)].ProfileName());
    // A cancel or any result other than Done ends here quietly, without touching the files.
    if (!name || RenameProfile(settings, target, *name) != ProfileChange::Done)
        return;
    SaveAndRefresh();
}

void ProfilePanel::Remove(int target) {
    const TextTable& texts = m_parts.texts;
    // RemoveProfile decides whether removal is allowed. The current profile is refused with a
    // notice, and other refusals pass silently.
    switch (RemoveProfile(m_parts.settings, target)) {
    case ProfileChange::Current:
        m_parts.prompts.Tell(texts.Text(kTextNotice), texts.Text(kTextRemoveCurrent));
        return;
    case ProfileChange::Done:
        SaveAndRefresh();
        return;
    default:
        return;
    }
}

void ProfilePanel::Add() {
    SettingsModel& settings = m_parts.settings;
    // Checked again although OnListEvent did so, because the action runs later and Add relies on
    // no earlier check. Doing it before the prompt spares the user typing a name that has no slot.
    if (FirstHiddenProfile(settings.config) < 0)
        return NoFreeSlot();
    const std::optional<QString> name = m_parts.prompts.AskName(true, QString());
    if (!name || AddProfile(settings, m_parts.texts, *name) != ProfileChange::Done)
        return;
    SaveAndRefresh();
}

void ProfilePanel::NoFreeSlot() {
    const TextTable& texts = m_parts.texts;
    m_parts.prompts.Tell(texts.Text(kTextNotice), texts.Text(kTextNoFreeSlot));
}

// Works on a copy of the three entries, so the profile stays unchanged until the dialog is
// accepted. Entry i belongs to kProgramOptions[i] both when reading and when writing.
void ProfilePanel::Programs(int target) {
    ProfileRecord& profile = m_parts.settings.profiles[size_t(target)];
    std::array<QString, 3> programs;
    for (size_t i = 0; i < programs.size(); ++i)
        programs[i] = profile.OptionValue(kProgramOptions[i]);
    const std::optional<std::array<QString, 3>> edited =
        m_parts.prompts.AskPrograms(profile.ProfileName(), programs);
    if (!edited)
        return;
    // All three entries are written, even unedited ones. Trimming turns an entry of nothing but
    // spaces into an empty one.
    for (size_t i = 0; i < programs.size(); ++i)
        profile.SetOptionText(kProgramOptions[i], (*edited)[i].trimmed());
    SaveAndRefresh();
}

void ProfilePanel::SaveAndRefresh() {
    const TextTable& texts = m_parts.texts;
    // With a save callback the outcome is not known here, so the refresh follows the request
    // directly and reporting failure is left to the owner.
    if (m_parts.save) {
        m_parts.save(SaveScope::SettingsAndProfiles);
        if (m_parts.refreshAll)
            m_parts.refreshAll();
        return;
    }
    // Without the callback the save runs here and its result is kept until after the refresh, so
    // the pages are already current when the notice appears.
    const SaveResult saved = m_parts.store.SaveSettingsAndProfiles();
    if (m_parts.refreshAll)
        m_parts.refreshAll();
    if (!saved)
        m_parts.prompts.Tell(texts.Text(kTextNotice),
                             SaveFailedNotice(saved, m_parts.folder.ConfigFolder(), texts));
}

// Covers every popup slot of the dialog, not just the list and menu slots that this class uses.
void ProfilePanel::CloseAll(CDlgBase& dialog) {
    for (int slot = 0; slot < CDlgBase::kPopupSlots; ++slot)
        dialog.ClosePopup(slot);
}
