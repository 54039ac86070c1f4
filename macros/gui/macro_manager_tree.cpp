// The macro manager's library tree: the selected item and the library operations.

#include "macros/gui/macro_manager_dlg.h"

#include "macros/gui/macro_lists.h"
#include "macros/gui/macro_manager_ids.h"
#include "macros/gui/macro_manager_prompts.h"
#include "macros/gui/show_lists.h"
#include "macros/macro_library_file.h"
#include "macros/macro_tree_editing.h"
#include "ui/row_scroller.h"
#include "ui/ui_globals.h"

#include <algorithm>

namespace {

// The children of parent an import added: those that were not there before.
std::vector<MacroLocation> AddedChildren(const MacroLibrary& library, const MacroLocation& parent,
                                         const std::vector<MacroLocation>& before) {
    std::vector<MacroLocation> added;
    // Children are matched by location, not by name, so the result holds only while the earlier
    // children keep their places between the two listings.
    for (const MacroLocation& child : ChildLocations(library, parent))
        if (std::find(before.begin(), before.end(), child) == before.end())
            added.push_back(child);
    return added;
}

// The names of the items at locations, at most a dozen (then an ellipsis).
QString ImportedNames(MacroLibrary& library, const std::vector<MacroLocation>& locations) {
    constexpr size_t kShown = 12;
    QStringList names;
    for (const MacroLocation& location : locations) {
        // The test runs before a name is added, so exactly 12 items show no ellipsis, while 13
        // show 12 names and the ellipsis.
        if (names.size() == qsizetype(kShown)) {
            names << QStringLiteral("…");
            break;
        }
        if (const MacroLibraryItem* item = library.Locate(location))
            names << QStringLiteral("\"%1\"").arg(item->name);
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

// --- selection -----------------------------------------------------------------------------------

MacroRecord* CMacroManagerDlg::SelectedMacro() const {
    // Null when nothing is selected and also when a folder is. The item owns the record, so the
    // pointer must not be kept across a removal.
    MacroLibraryItem* item = m_library.Locate(m_location);
    return item && item->isFolder == 0 ? item->macro.get() : nullptr;
}

void CMacroManagerDlg::SelectLocation(const MacroLocation& location) {
    // The tree and its scroller are used below and are null until the controls exist.
    EnsureControlsCreated();
    // The folders above the item open so that its row shows.
    if (location.IsValid()) {
        // An item at stage 2 in folder 1 of top folder 3 opens At(3) and then At(3, 1); an item at
        // stage 1 opens only its top folder; a top-level item opens nothing.
        if (location.stage >= 1)
            if (MacroLibraryItem* folder = m_library.Locate(MacroLocation::At(location.stage0Index)))
                folder->isOpen = 1;
        if (location.stage == 2)
            if (MacroLibraryItem* folder =
                    m_library.Locate(MacroLocation::At(location.stage0Index, location.stage1Index)))
                folder->isOpen = 1;
    }
    m_tree->SelectLocation(location);
    // A location that leads to no item is stored as None, so the other operations see no selection
    // instead of a stale one.
    m_location = m_library.Locate(location) ? location : MacroLocation::None();
    // The scroller takes in the rows that opening folders added before it is asked to bring one of
    // them into view.
    m_treeScroller->Sync();
    if (m_tree->SelectedRow() >= 0)
        m_treeScroller->EnsureVisible(m_tree->SelectedRow());
    ShowSelection();
}

// The click has already changed the tree's own selection and left it in g_macroTreeSelection, so
// it is only copied here and not set on the tree again.
void CMacroManagerDlg::OnTreeSelection() {
    m_location = g_macroTreeSelection.location;
    m_treeScroller->Sync();
    ShowSelection();
}

// Called after the library changed under the tree. It selects the stored location again, and when
// the tree has no row for it the selection becomes None before the action list is filled from it.
void CMacroManagerDlg::RefreshTree() {
    m_tree->SelectLocation(m_location);
    if (m_tree->SelectedRow() < 0)
        m_location = MacroLocation::None();
    m_treeScroller->Sync();
    ShowSelection();
}

// --- library operations --------------------------------------------------------------------------

void CMacroManagerDlg::RunLibraryOperation(int operation) {
    switch (operation) {
    case CMacroListPopup::kNewMacro:
        return NewItem(false);
    case CMacroListPopup::kNewFolder:
        return NewItem(true);
    case CMacroListPopup::kExportMacro:
        return ExportItem(true);
    case CMacroListPopup::kImportMacro:
        return ImportItem(true);
    case CMacroListPopup::kRename:
        return RenameItem();
    case CMacroListPopup::kDelete:
        return DeleteItem();
    case CMacroListPopup::kImportFolder:
        return ImportItem(false);
    case CMacroListPopup::kExportFolder:
        return ExportItem(false);
    default:
        return;
    }
}

void CMacroManagerDlg::NewItem(bool folder) {
    // A new folder can be refused for want of a parent, which is reported before a name is asked
    // for; a new macro always gets one.
    const std::optional<MacroLocation> parent =
        folder ? NewFolderParent(m_library, m_location)
               : std::optional<MacroLocation>(NewMacroParent(m_library, m_location));
    if (!parent) {
        m_prompts->Tell(kTextTooDeep);
        return;
    }
    const std::optional<QString> name =
        m_prompts->AskName(folder ? kTextFolderName : kTextMacroName, {}, false);
    if (!name)
        return;
    MacroLocation added;
    // The index counter and the list of children are taken before anything is added, because the
    // rollback below needs both to find and undo the addition.
    const int32_t nextIndex = m_library.nextMacroIndex;
    const std::vector<MacroLocation> before = ChildLocations(m_library, *parent);
    // The item is added first and the size measured afterwards, so a library that grew too large
    // is put back by removing what is new under the parent.
    const LibraryResult result =
        folder ? m_library.AddFolder(*parent, *name, &added) : m_library.AddMacro(*parent, *name, &added);
    // The library's file must stay small enough to be read back whole.
    if (result == LibraryResult::Added && !MacroLibraryFits(m_library)) {
        RemoveAddedChildren(m_library, *parent, before, nextIndex);
        return m_prompts->Tell(kTextLibraryTooLarge);
    }
    // Only Added goes on past this switch; every other result shows its message and leaves the
    // selection as it was.
    switch (result) {
    case LibraryResult::Added:
        break;
    case LibraryResult::EmptyName:
    case LibraryResult::LineBreak:
        return m_prompts->Tell(kTextNameEmpty);
    case LibraryResult::NameExists:
        return m_prompts->Tell(kTextNameExists);
    case LibraryResult::Full:
        return m_prompts->Tell(kTextTargetFull);
    case LibraryResult::BadTarget:
        return m_prompts->Tell(kTextTooDeep);
    }
    if (MacroLibraryItem* target = m_library.Locate(*parent))
        target->isOpen = 1;
    // A new macro becomes the selection so that its actions can be edited at once; a new folder
    // leaves the selection where it was.
    if (folder)
        RefreshTree();
    else
        SelectLocation(added);
}

void CMacroManagerDlg::RenameItem() {
    const MacroLibraryItem* item = m_library.Locate(m_location);
    if (!item) {
        m_prompts->Tell(kTextNoSelection);
        return;
    }
    const std::optional<QString> name = m_prompts->AskName(222, item->name, true);
    if (!name)
        return;
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // arguments, and hides the free function.
    switch (::RenameItem(m_library, m_location, *name)) {
    case RenameResult::EmptyName:
    case RenameResult::LineBreak:
        return m_prompts->Tell(kTextNameEmpty);
    case RenameResult::NameExists:
        return m_prompts->Tell(kTextNameExists);
    case RenameResult::Renamed:
        RefreshTree();
        return;
    // Nothing changed in the library, so the tree is not refreshed and no message is shown.
    case RenameResult::Unchanged:
    case RenameResult::NoItem:
        return;
    }
}

void CMacroManagerDlg::DeleteItem() {
    if (!m_library.Locate(m_location)) {
        m_prompts->Tell(kTextNoSelection);
        return;
    }
    if (!m_prompts->Confirm(kTextConfirmDelete))
        return;
    // The check comes after the confirmation and overrides it: an item in use by a button of
    // m_profile stays even when the user agreed to delete it.
    if (UsedByButton(m_library, m_location, m_profile)) {
        m_prompts->Tell(kTextInUse);
        return;
    }
    m_library.Remove(m_location);
    // Cleared before the refresh, because the old location is a set of indexes and could now name
    // a different item that took the removed one's place.
    m_location = MacroLocation::None();
    RefreshTree();
}

void CMacroManagerDlg::ExportItem(bool singleMacro) {
    const MacroLibraryItem* item = m_library.Locate(m_location);
    // Past this test item is not null for a single macro, since SelectedMacro resolves the same
    // location; the name below relies on that.
    if (singleMacro && !SelectedMacro()) {
        m_prompts->Tell(kTextNeedMacro);
        return;
    }
    // A selected item "Combat" gives Combat.mkf or Combat.mbf by the kind of export; with no
    // selection only the second kind gets here, and the name stands for the whole library.
    const QString defaultName = singleMacro ? item->name + QStringLiteral(".mkf")
                                : item      ? item->name + QStringLiteral(".mbf")
                                            : QStringLiteral("AllMacroKey.mbf");
    const QString path = m_prompts->AskSavePath(singleMacro, defaultName);
    if (path.isEmpty())
        return;
    QString why;
    if (!SaveMacroLibrary(path, m_library, m_location, &why))
        m_prompts->Tell(kTextCannotWriteBecause, why);
}

void CMacroManagerDlg::ImportItem(bool singleMacro) {
    const QString path = m_prompts->AskOpenPath(singleMacro);
    if (path.isEmpty())
        return;
    // The file is read into a library of its own, so m_library changes only through the import
    // calls below.
    MacroLibrary scratch;
    MacroLocation fileSelection;
    ReadMacroLibraryFile(path, scratch, &fileSelection);
    const MacroLocation parent = NewMacroParent(m_library, m_location);
    MacroLocation added;
    // Taken before the import for the same rollback as in NewItem; the list of children also tells
    // later which items of a folder import are new.
    const int32_t nextIndex = m_library.nextMacroIndex;
    const std::vector<MacroLocation> before = ChildLocations(m_library, parent);
    const ImportResult result = singleMacro ? ImportMacro(m_library, parent, scratch, fileSelection, &added)
                                            : ImportFolder(m_library, parent, scratch, fileSelection);
    // The library's file must stay small enough to be read back whole.
    if (!MacroLibraryFits(m_library)) {
        RemoveAddedChildren(m_library, parent, before, nextIndex);
        RefreshTree();
        return m_prompts->Tell(kTextLibraryTooLarge);
    }
    if (result == ImportResult::Imported || result == ImportResult::Full ||
        result == ImportResult::NameExists)
        if (MacroLibraryItem* target = m_library.Locate(parent))
            target->isOpen = 1;
    // The tree is brought up to date before any message, so the user reads it over the finished
    // state. Only a single macro has a location in added to select.
    if (singleMacro && result == ImportResult::Imported)
        SelectLocation(added);
    else
        RefreshTree();
    switch (result) {
    case ImportResult::Imported:
        // A file read in part says what came in and what was left out, as korvexctl does.
        if (!scratch.unreadParts.isEmpty())
            return m_prompts->Tell(kTextImportedInPart,
                                   ImportedNames(m_library, singleMacro
                                                                ? std::vector<MacroLocation>{added}
                                                                : AddedChildren(m_library, parent, before)),
                                   scratch.unreadParts.join(QStringLiteral(", ")));
        // A single macro that came in whole needs no message, as it is already selected in the
        // tree.
        if (!singleMacro)
            m_prompts->Tell(kTextImported);
        return;
    case ImportResult::NothingToImport:
        return m_prompts->Tell(kTextNothingToImport);
    case ImportResult::NameExists:
        return m_prompts->Tell(kTextNameExists);
    case ImportResult::TooDeep:
        return m_prompts->Tell(kTextCannotImportHere);
    case ImportResult::Full:
        return m_prompts->Tell(kTextTargetFull);
    }
}
