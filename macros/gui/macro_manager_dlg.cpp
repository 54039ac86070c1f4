#include "macros/gui/macro_manager_dlg.h"

#include "macros/gui/key_capture.h"
#include "macros/gui/macro_lists.h"
#include "macros/gui/macro_manager_prompts.h"
#include "macros/gui/show_lists.h"
#include "macros/macro_library_file.h"
#include "macros/macro_tree_editing.h"
#include "settings/text_table.h"
#include "ui/check_button.h"
#include "ui/combo_button.h"
#include "ui/dialog_frame.h"
#include "ui/edit_box.h"
#include "ui/image_button.h"
#include "ui/radio_buttons.h"
#include "ui/row_scroller.h"
#include "ui/static_controls.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"
#include "ui/vscroll_bar.h"
#include "ui/wnd_popup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <array>

namespace {

// Messages the dialog posts to itself so that a menu's operation runs once its popup has gone.
constexpr unsigned kRunLibraryOperation = 0x0501;
constexpr unsigned kRunActionOperation = 0x0502;
constexpr unsigned kRunInsertOperation = 0x0503;
constexpr int kLibraryMenuSlot = 0;
constexpr int kActionMenuSlot = 1;
constexpr int kInsertMenuSlot = 2;

constexpr int kTextTitle = 8;
constexpr int kTextMacroName = 220;
constexpr int kTextFolderName = 221;
constexpr int kTextNeedMacro = 234;
constexpr int kTextNoSelection = 233;
constexpr int kTextConfirmDelete = 232;
constexpr int kTextMacroFull = 235;
constexpr int kTextInsertNeedsMacro = 236;
constexpr int kTextNoRoom = 237;
constexpr int kTextCannotWrite = 240;
constexpr int kTextNameExists = 241;
constexpr int kTextNameEmpty = 242;
constexpr int kTextTooDeep = 243;
constexpr int kTextNothingToImport = 253;
constexpr int kTextCannotImportHere = 254;
constexpr int kTextTargetFull = 255;
constexpr int kTextImported = 256;
constexpr int kTextInUse = 257;
constexpr int kTextDigitsOnly = 175;

constexpr ColorRefValue kTitleColor = 0x00FE9252;
constexpr ColorRefValue kPanelColor = 0x00949494; // red, green and blue 148
constexpr CRect kTreePanel{24, 53, 169, 324};
constexpr CRect kActionPanel{189, 53, 334, 324};
constexpr int kBarWidth = 12;

constexpr uint32_t kLoopBits = 0xE000;

// The loop radios and the loop type each stands for.
struct LoopRadio {
    unsigned id;
    uint8_t loopType;
    uint32_t bit;
};
constexpr std::array<LoopRadio, 3> kLoopRadios{{{CMacroManagerDlg::kLoopOnce, kLoopType1, 0x2000},
                                                {CMacroManagerDlg::kLoopHeld, kLoopType4, 0x4000},
                                                {CMacroManagerDlg::kLoopCountRadio, kLoopCount, 0x8000}}};

// Captions: id, design rectangle, language text.
struct Caption {
    unsigned id;
    CRect rect;
    int text;
};
constexpr std::array<Caption, 9> kCaptions{{
    {2025, {24, 32, 169, 52}, 191},    // macro library
    {2026, {189, 32, 334, 52}, 192},   // actions
    {2027, {352, 212, 510, 232}, 195}, // loop
    {2028, {420, 314, 510, 334}, 199}, // times
    {2029, {374, 82, 510, 102}, 194},  // record delays
    {2030, {374, 238, 510, 258}, 196}, // play once
    {2036, {374, 264, 510, 284}, 197}, // repeat while held
    {2037, {374, 290, 510, 310}, 198}, // repeat count
    {2038, {14, 3, 400, 27}, kTextTitle},
}};

uint8_t MouseCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return kRecordLeftButton;
    case Qt::RightButton:
        return kRecordRightButton;
    case Qt::MiddleButton:
        return kRecordMiddleButton;
    default:
        return 0;
    }
}

} // namespace

// Mouse buttons pressed and released in any window of the program while recording. It sees each
// event once, at the window it arrives at, and passes every event on.
class CMacroManagerDlg::MouseRecorder final : public QObject {
public:
    explicit MouseRecorder(CMacroManagerDlg& dialog) : m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWindowType())
            return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_dialog.RecordMouseButton(mouse->button(), type == QEvent::MouseButtonRelease,
                                   uint32_t(mouse->timestamp()), mouse->globalPosition().toPoint());
        return false;
    }

private:
    CMacroManagerDlg& m_dialog;
};

CMacroManagerDlg::CMacroManagerDlg(MacroLibrary& library, const ProfileRecord& profile,
                                   const TextTable& texts, QString libraryPath, QWidget* owner,
                                   MacroManagerPrompts* prompts)
    : CDlgBase(owner, true), m_library(library), m_profile(profile), m_texts(texts),
      m_libraryPath(std::move(libraryPath)) {
    SetDesignSize(kDesignWidth, kDesignHeight);
    if (prompts) {
        m_prompts = prompts;
    } else {
        m_ownPrompts = std::make_unique<DialogMacroPrompts>(texts, *this);
        m_prompts = m_ownPrompts.get();
    }
    m_location = MacroLocation::None();
    MapControls();
    // Enter and Escape do nothing here, unless they are being recorded.
    InputHooks().AddKeyHook([this](const KeyMessage& key) {
        return !m_bRecording &&
               (key.key == Qt::Key_Return || key.key == Qt::Key_Enter || key.key == Qt::Key_Escape);
    });
    m_keyCapture = std::make_unique<KeyCapture>(
        *this, [this](const KeyCapture::Key& key) { RecordEvent(key.virtualKey, key.timeStamp); });
    m_mouseRecorder = std::make_unique<MouseRecorder>(*this);
}

CMacroManagerDlg::~CMacroManagerDlg() {
    if (m_bRecording)
        QCoreApplication::instance()->removeEventFilter(m_mouseRecorder.get());
    m_treeScroller.reset();
    m_actionScroller.reset();
}

// --- controls ------------------------------------------------------------------------------------

void CMacroManagerDlg::CreateControls(const CRect&) {
    CreateCloseButton(*this, kClose, kDesignWidth - 19);
    for (const Caption& caption : kCaptions) {
        const ColorRefValue color = caption.text == kTextTitle ? kTitleColor : kTextGrey;
        Create<CStaticText>(
            0, caption.id,
            ScaledRect(caption.rect.left, caption.rect.top, caption.rect.right, caption.rect.bottom),
            QString(), color, DT_LEFT | DT_VCENTER | DT_SINGLELINE)
            ->SetDisplayText(m_texts.Text(caption.text));
    }

    m_tree = Create<CEditShowList>(0, ScaledRect(kTreePanel.left + 2, kTreePanel.top + 2,
                                                 kTreePanel.right - kBarWidth - 1, kTreePanel.bottom - 2));
    m_tree->LoadDefaultImages();
    m_treeBar = Create<CVScrollBar>(0, kTreeScroll,
                                    ScaledRect(kTreePanel.right - kBarWidth, kTreePanel.top + 1,
                                               kTreePanel.right - 1, kTreePanel.bottom - 1));
    m_treeBar->LoadDefaultImages();
    m_actions =
        Create<CImageShowList>(0, ScaledRect(kActionPanel.left + 2, kActionPanel.top + 2,
                                             kActionPanel.right - kBarWidth - 1, kActionPanel.bottom - 2));
    m_actions->LoadDefaultImages();
    m_actionBar = Create<CVScrollBar>(0, kActionScroll,
                                      ScaledRect(kActionPanel.right - kBarWidth, kActionPanel.top + 1,
                                                 kActionPanel.right - 1, kActionPanel.bottom - 1));
    m_actionBar->LoadDefaultImages();
    m_treeScroller = std::make_unique<CRowScroller>(*this, *m_tree, *m_treeBar);
    m_actionScroller = std::make_unique<CRowScroller>(*this, *m_actions, *m_actionBar);

    // The record pictures carry their own caption.
    m_record = Create<CCheckButton>(0, kRecord, ScaledRect(352, 55, 421, 75), QString(), DT_CENTER);
    m_record->LoadImageFile(kSlotNormal, QStringLiteral("skins\\macro_record_nr.png"));
    m_record->LoadImageFile(kSlotHover, QStringLiteral("skins\\macro_record_nr.png"));
    m_record->LoadImageFile(kSlotPressed, QStringLiteral("skins\\macro_record_dn.png"));
    m_recordDelays = Create<CCheckButton>(0, kRecordDelays, ScaledRect(354, 84, 369, 99), QString());
    m_recordDelays->LoadImageFile(kSlotNormal, QStringLiteral("skins\\check_nr.png"));
    m_recordDelays->LoadImageFile(kSlotHover, QStringLiteral("skins\\check_ov.png"));
    m_recordDelays->LoadImageFile(kSlotPressed, QStringLiteral("skins\\check_dn.png"));
    m_recordDelays->SetChecked(true);

    const auto button = [&](unsigned id, int left, int right, int top, int text) {
        CreateCaptionButton(*this, id, {left, top, right, top + 20}, m_texts.Text(text));
    };
    button(kNewMacro, 352, 440, 116, 201);
    button(kDeleteItem, 444, 508, 116, 202);
    button(kEditAction, 352, 440, 146, 203);
    button(kDeleteAction, 444, 508, 146, 202);
    m_insert = Create<CComboButton>(0, kInsert, ScaledRect(352, 176, 508, 197), m_texts.Text(204),
                                    kInsertComboMessage);
    m_insert->SetSelectedText(m_texts.Text(204));
    m_insert->LoadImageFile(kSlotNormal, QStringLiteral("skins\\combo2_nr.png"));
    m_insert->LoadImageFile(kSlotHover, QStringLiteral("skins\\combo2_ov.png"));

    const int radioTops[] = {240, 266, 292};
    for (size_t i = 0; i < kLoopRadios.size(); ++i) {
        auto* radio =
            Create<CRadioButton>(0, kLoopRadios[i].id, ScaledRect(354, radioTops[i], 369, radioTops[i] + 15));
        radio->LoadImageFile(kSlotNormal, QStringLiteral("skins\\radio_nr.png"));
        radio->LoadImageFile(kSlotHover, QStringLiteral("skins\\radio_ov.png"));
        radio->LoadImageFile(kSlotPressed, QStringLiteral("skins\\radio_dn.png"));
    }
    m_loopEdit = new CEditBox(this, kLoopCountEdit, ScaledRect(374, 314, 414, 334));
    m_loopEdit->SetDigitsOnly(true);
    m_loopEdit->SetEnterMessage(0);
    m_loopEdit->setMaxLength(5);
    m_loopEdit->SetRefusedHandler([this](const QString&) { m_prompts->Tell(kTextDigitsOnly); });
    QObject::connect(m_loopEdit, &QLineEdit::textChanged, this,
                     [this](const QString& text) { OnLoopCountEdited(text); });

    m_tree->SetLibrary(&m_library);
    m_treeScroller->Sync();
    ShowSelection();
}

void CMacroManagerDlg::MapControls() {
    const auto clicked = [this](std::function<void()> run) {
        return [run = std::move(run)](uintptr_t, intptr_t event) -> intptr_t {
            if (event == CtrlEvent_Clicked)
                run();
            return 0;
        };
    };
    MapMessage(kClose, clicked([this] { Close(); }));
    MapMessage(kNewMacro, clicked([this] { NewItem(false); }));
    MapMessage(kDeleteItem, clicked([this] { DeleteItem(); }));
    MapMessage(kEditAction, clicked([this] { EditSelectedAction(); }));
    MapMessage(kDeleteAction, clicked([this] { DeleteSelectedAction(); }));
    MapMessage(kRecord, clicked([this] { SetRecording(m_record->IsChecked()); }));
    for (const LoopRadio& radio : kLoopRadios)
        MapMessage(radio.id, clicked([this, type = radio.loopType] { SetLoopType(type); }));

    MapMessage(kTree, [this](uintptr_t wParam, intptr_t event) -> intptr_t {
        OnTreeSelection();
        if (event == CtrlEvent_RightClicked && wParam)
            OpenPopupAt(kLibraryMenuSlot, new CMacroListPopup(this, m_texts),
                        *reinterpret_cast<QPoint*>(wParam), CMacroListPopup::kMessage);
        return 0;
    });
    MapMessage(kActions, [this](uintptr_t wParam, intptr_t event) -> intptr_t {
        if (event == CtrlEvent_DoubleClicked)
            EditSelectedAction();
        else if (event == CtrlEvent_RightClicked && wParam)
            OpenPopupAt(kActionMenuSlot, new CActionListPopup(this, m_texts),
                        *reinterpret_cast<QPoint*>(wParam), CActionListPopup::kMessage);
        InvalidateAll();
        return 0;
    });
    MapMessage(kInsertComboMessage, [this](uintptr_t, intptr_t event) -> intptr_t {
        if (event != CtrlEvent_Clicked)
            return 0;
        const CRect rect = m_insert->GetRect();
        OpenPopupAt(kInsertMenuSlot, new CComboActionInsertPopup(this, m_texts),
                    QPoint(rect.left, rect.bottom), CComboActionInsertPopup::kMessage);
        return 0;
    });

    // A menu choice closes the menu; the operation runs from the event loop once it has gone.
    const auto menu = [this](int slot, unsigned run) {
        return [this, slot, run](uintptr_t, intptr_t operation) -> intptr_t {
            ClosePopup(slot);
            PostMessage(run, 0, operation);
            return 0;
        };
    };
    MapMessage(CMacroListPopup::kMessage, menu(kLibraryMenuSlot, kRunLibraryOperation));
    MapMessage(CActionListPopup::kMessage, menu(kActionMenuSlot, kRunActionOperation));
    MapMessage(CComboActionInsertPopup::kMessage, menu(kInsertMenuSlot, kRunInsertOperation));
    MapMessage(kRunLibraryOperation, [this](uintptr_t, intptr_t operation) -> intptr_t {
        RunLibraryOperation(int(operation));
        return 0;
    });
    MapMessage(kRunActionOperation, [this](uintptr_t, intptr_t operation) -> intptr_t {
        RunActionMenu(int(operation));
        return 0;
    });
    MapMessage(kRunInsertOperation, [this](uintptr_t, intptr_t operation) -> intptr_t {
        RunInsert(int(operation));
        return 0;
    });
}

void CMacroManagerDlg::OpenPopupAt(int slot, CWndPopup* popup, QPoint clientPoint, unsigned message) {
    if (m_bRecording) {
        delete popup;
        return;
    }
    const QPoint global = mapToGlobal(clientPoint);
    SetPopup(slot, popup);
    popup->Create(this, global.x(), global.y(), global.x() + 1, global.y() + 1, message, 0);
}

void CMacroManagerDlg::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, QStringLiteral("skins\\Frame_Macro_Manager.bmp"));
    for (const CRect& panel : {kTreePanel, kActionPanel}) {
        const CRect r = ScaledRect(panel.left, panel.top, panel.right, panel.bottom);
        dc.fillRect(r.ToQRect(), FromColorRef(kPanelColor));
    }
    DrawControls(dc, client);
}

// --- selection -----------------------------------------------------------------------------------

MacroRecord* CMacroManagerDlg::SelectedMacro() const {
    MacroLibraryItem* item = m_library.Locate(m_location);
    return item && item->isFolder == 0 ? item->macro.get() : nullptr;
}

int CMacroManagerDlg::SelectedAction() const {
    return m_actions ? m_actions->SelectedRow() : -1;
}

void CMacroManagerDlg::SelectAction(int row) {
    if (m_actions)
        m_actions->SelectRow(row);
    InvalidateAll();
}

void CMacroManagerDlg::SelectLocation(const MacroLocation& location) {
    EnsureControlsCreated();
    // The folders above the item open so that its row shows.
    if (location.IsValid()) {
        if (location.stage >= 1)
            if (MacroLibraryItem* folder = m_library.Locate(MacroLocation::At(location.stage0Index)))
                folder->isOpen = 1;
        if (location.stage == 2)
            if (MacroLibraryItem* folder =
                    m_library.Locate(MacroLocation::At(location.stage0Index, location.stage1Index)))
                folder->isOpen = 1;
    }
    m_tree->SelectLocation(location);
    m_location = m_library.Locate(location) ? location : MacroLocation::None();
    m_treeScroller->Sync();
    if (m_tree->SelectedRow() >= 0)
        m_treeScroller->EnsureVisible(m_tree->SelectedRow());
    ShowSelection();
}

void CMacroManagerDlg::OnTreeSelection() {
    m_location = g_macroTreeSelection.location;
    m_treeScroller->Sync();
    ShowSelection();
}

void CMacroManagerDlg::RefreshTree() {
    m_tree->SelectLocation(m_location);
    if (m_tree->SelectedRow() < 0)
        m_location = MacroLocation::None();
    m_treeScroller->Sync();
    ShowSelection();
}

void CMacroManagerDlg::ShowSelection() {
    MacroRecord* macro = SelectedMacro();
    if (m_actions && m_actionScroller) {
        m_actions->SetMacro(macro);
        m_actionScroller->ScrollTo(0);
    }
    g_radioWord &= ~kLoopBits;
    for (const LoopRadio& radio : kLoopRadios)
        if (macro && macro->loopType == radio.loopType)
            g_radioWord |= radio.bit;
    if (m_loopEdit) {
        m_bShowingLoopCount = true;
        const bool counted = macro && macro->loopType == kLoopCount;
        m_loopEdit->SetTextAtEnd(counted ? QString::number(macro->loopCount) : QString());
        m_loopEdit->setEnabled(counted && !m_bRecording);
        m_bShowingLoopCount = false;
    }
    InvalidateAll();
}

void CMacroManagerDlg::AfterActionsChanged(int selection) {
    m_actions->SelectRow(selection);
    m_actionScroller->Sync();
    if (selection >= 0)
        m_actionScroller->EnsureVisible(selection);
    InvalidateAll();
}

// --- loop mode -----------------------------------------------------------------------------------

void CMacroManagerDlg::SetLoopType(uint8_t loopType) {
    MacroRecord* macro = SelectedMacro();
    if (!macro) {
        ShowSelection();
        return;
    }
    macro->loopType = loopType;
    ShowSelection();
}

void CMacroManagerDlg::OnLoopCountEdited(const QString& text) {
    MacroRecord* macro = SelectedMacro();
    if (m_bShowingLoopCount || !macro || macro->loopType != kLoopCount)
        return;
    const ::LoopCountEdit read = ReadLoopCount(text);
    if (read.count)
        macro->loopCount = *read.count;
    if (read.text != text) {
        m_bShowingLoopCount = true;
        m_loopEdit->SetTextAtEnd(read.text);
        m_bShowingLoopCount = false;
    }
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
    const LibraryResult result =
        folder ? m_library.AddFolder(*parent, *name, &added) : m_library.AddMacro(*parent, *name, &added);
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
    switch (::RenameItem(m_library, m_location, *name)) {
    case RenameResult::EmptyName:
    case RenameResult::LineBreak:
        return m_prompts->Tell(kTextNameEmpty);
    case RenameResult::NameExists:
        return m_prompts->Tell(kTextNameExists);
    case RenameResult::Renamed:
        RefreshTree();
        return;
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
    if (UsedByButton(m_library, m_location, m_profile)) {
        m_prompts->Tell(kTextInUse);
        return;
    }
    m_library.Remove(m_location);
    m_location = MacroLocation::None();
    RefreshTree();
}

void CMacroManagerDlg::ExportItem(bool singleMacro) {
    const MacroLibraryItem* item = m_library.Locate(m_location);
    if (singleMacro && !SelectedMacro()) {
        m_prompts->Tell(kTextNeedMacro);
        return;
    }
    const QString defaultName = singleMacro ? item->name + QStringLiteral(".mkf")
                                : item      ? item->name + QStringLiteral(".mbf")
                                            : QStringLiteral("AllMacroKey.mbf");
    const QString path = m_prompts->AskSavePath(singleMacro, defaultName);
    if (path.isEmpty())
        return;
    if (!SaveMacroLibrary(path, m_library, m_location))
        m_prompts->Tell(kTextCannotWrite);
}

void CMacroManagerDlg::ImportItem(bool singleMacro) {
    const QString path = m_prompts->AskOpenPath(singleMacro);
    if (path.isEmpty())
        return;
    MacroLibrary scratch;
    MacroLocation fileSelection;
    ReadMacroLibraryFile(path, scratch, &fileSelection);
    const MacroLocation parent = NewMacroParent(m_library, m_location);
    MacroLocation added;
    const ImportResult result = singleMacro ? ImportMacro(m_library, parent, scratch, fileSelection, &added)
                                            : ImportFolder(m_library, parent, scratch, fileSelection);
    if (result == ImportResult::Imported || result == ImportResult::Full ||
        result == ImportResult::NameExists)
        if (MacroLibraryItem* target = m_library.Locate(parent))
            target->isOpen = 1;
    if (singleMacro && result == ImportResult::Imported)
        SelectLocation(added);
    else
        RefreshTree();
    switch (result) {
    case ImportResult::Imported:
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

// --- action editing ------------------------------------------------------------------------------

void CMacroManagerDlg::RunInsert(int operation) {
    if (!SelectedMacro()) {
        m_prompts->Tell(kTextInsertNeedsMacro);
        return;
    }
    switch (operation) {
    case CComboActionInsertPopup::kLeftClick:
    case CComboActionInsertPopup::kRightClick:
    case CComboActionInsertPopup::kMiddleClick:
        return InsertClickAction(uint8_t(kRecordLeftButton + operation));
    case CComboActionInsertPopup::kDelay:
        return InsertDelay();
    case CComboActionInsertPopup::kKey:
        return InsertKey();
    case CComboActionInsertPopup::kMoveLeft:
    case CComboActionInsertPopup::kMoveRight:
    case CComboActionInsertPopup::kMoveUp:
    case CComboActionInsertPopup::kMoveDown:
        return InsertMoveAction(operation);
    default:
        return;
    }
}

void CMacroManagerDlg::InsertClickAction(uint8_t code) {
    const std::optional<int> release = InsertClick(*SelectedMacro(), SelectedAction(), code);
    if (!release) {
        m_prompts->Tell(kTextNoRoom);
        return;
    }
    AfterActionsChanged(*release);
}

void CMacroManagerDlg::InsertDelay() {
    MacroRecord& macro = *SelectedMacro();
    const int before = SelectedAction();
    const std::optional<DelayTarget> target = PrepareDelay(macro, before);
    if (!target) {
        m_prompts->Tell(kTextNoRoom);
        return;
    }
    AfterActionsChanged(target->row);
    MacroAction edited = macro.actions[size_t(target->row)];
    if (m_prompts->EditDelay(edited)) {
        macro.actions[size_t(target->row)] = edited;
        AfterActionsChanged(target->row);
    } else if (target->inserted) {
        macro.Remove(uint32_t(target->row));
        AfterActionsChanged(before);
    }
}

void CMacroManagerDlg::InsertKey() {
    MacroRecord& macro = *SelectedMacro();
    const int before = SelectedAction();
    const std::optional<int> press = InsertKeyGroup(macro, before);
    if (!press) {
        m_prompts->Tell(kTextNoRoom);
        return;
    }
    AfterActionsChanged(*press);
    if (const std::optional<uint8_t> key = m_prompts->AskKey(macro.actions[size_t(*press)].b[0])) {
        ConfirmKeyGroup(macro, *press, *key);
        AfterActionsChanged(*press + 2);
    } else {
        RemoveGroup(macro, *press, 3);
        AfterActionsChanged(before);
    }
}

void CMacroManagerDlg::InsertMoveAction(int kind) {
    MacroRecord& macro = *SelectedMacro();
    const int before = SelectedAction();
    const std::optional<int> row = InsertMove(macro, before, kind);
    if (!row) {
        m_prompts->Tell(kTextNoRoom);
        return;
    }
    AfterActionsChanged(*row);
    MacroAction edited = macro.actions[size_t(*row)];
    if (m_prompts->EditAmount(kind, edited)) {
        macro.actions[size_t(*row)] = edited;
        ++macro.deviceActionCount;
        AfterActionsChanged(*row);
    } else {
        macro.Remove(uint32_t(*row));
        AfterActionsChanged(before);
    }
}

void CMacroManagerDlg::EditSelectedAction() {
    MacroRecord* macro = SelectedMacro();
    const int row = SelectedAction();
    if (!macro || row < 0 || uint32_t(row) >= macro->ValidCount())
        return;
    MacroAction& action = macro->actions[size_t(row)];
    switch (EditorOf(action)) {
    case ActionEditor::Delay: {
        MacroAction edited = action;
        if (m_prompts->EditDelay(edited))
            action = edited;
        break;
    }
    case ActionEditor::Key:
        if (const std::optional<uint8_t> key = m_prompts->AskKey(action.b[0]))
            action.b[0] = *key;
        break;
    case ActionEditor::None:
        break;
    }
    AfterActionsChanged(row);
}

void CMacroManagerDlg::DeleteSelectedAction() {
    MacroRecord* macro = SelectedMacro();
    const int row = SelectedAction();
    if (!macro || row < 0)
        return;
    AfterActionsChanged(DeleteAction(*macro, row));
}

void CMacroManagerDlg::RunActionMenu(int operation) {
    MacroRecord* macro = SelectedMacro();
    const int row = SelectedAction();
    if (!macro || row < 0 || operation < 0 || operation > 3)
        return;
    AfterActionsChanged(MoveAction(*macro, row, MoveTo(operation)));
}

// --- recording -----------------------------------------------------------------------------------

void CMacroManagerDlg::SetRecording(bool on) {
    if (!on) {
        if (m_bRecording)
            StopRecording();
        return;
    }
    if (m_bRecording)
        return;
    MacroRecord* macro = SelectedMacro();
    if (!macro) {
        m_record->SetChecked(false);
        InvalidateAll();
        m_prompts->Tell(kTextNeedMacro);
        return;
    }
    m_record->SetChecked(true);
    m_recorder.Start(*macro);
    m_bRecording = true;
    m_actions->SelectRow(-1);
    m_actionScroller->ScrollTo(0);
    EnableForRecording(true);
    m_keyCapture->Start();
    QCoreApplication::instance()->installEventFilter(m_mouseRecorder.get());
    InvalidateAll();
}

void CMacroManagerDlg::StopRecording() {
    m_keyCapture->Stop();
    QCoreApplication::instance()->removeEventFilter(m_mouseRecorder.get());
    m_bRecording = false;
    m_record->SetChecked(false);
    EnableForRecording(false);
    InvalidateAll();
    Save();
}

void CMacroManagerDlg::EnableForRecording(bool recording) {
    for (const auto& layer : m_layers)
        for (const auto& control : layer)
            if (control.get() != m_record && dynamic_cast<CStaticText*>(control.get()) == nullptr)
                control->SetDisabled(recording);
    const MacroRecord* macro = SelectedMacro();
    m_loopEdit->setEnabled(!recording && macro && macro->loopType == kLoopCount);
}

void CMacroManagerDlg::RecordEvent(uint8_t code, uint32_t stamp) {
    MacroRecord* macro = SelectedMacro();
    if (!m_bRecording || !macro)
        return;
    switch (m_recorder.Feed(*macro, code, stamp, m_recordDelays->IsChecked())) {
    case MacroRecorder::Outcome::Ignored:
        return;
    case MacroRecorder::Outcome::Full:
        StopRecording();
        m_prompts->Tell(kTextMacroFull);
        return;
    case MacroRecorder::Outcome::Recorded:
        m_actions->SelectRow(-1);
        m_actionScroller->Sync();
        m_actionScroller->EnsureVisible(int(macro->ValidCount()) - 1);
        InvalidateAll();
        return;
    }
}

void CMacroManagerDlg::RecordMouseButton(Qt::MouseButton button, bool release, uint32_t stamp,
                                         QPoint global) {
    const uint8_t code = MouseCode(button);
    if (!m_bRecording || code == 0)
        return;
    // The left button that works the record button itself is not part of the macro.
    if (code == kRecordLeftButton &&
        (m_record->State() != kStateNormal ||
         m_record->GetRect().Contains(mapFromGlobal(global).x(), mapFromGlobal(global).y())))
        return;
    RecordEvent(code, (stamp & ~kReleaseStampBit) | (release ? kReleaseStampBit : 0));
}

// --- closing -------------------------------------------------------------------------------------

void CMacroManagerDlg::Save() {
    // A library read with errors keeps its file as a backup first, so what it could not read stays.
    if (!SaveMacroLibraryFile(m_libraryPath, m_library, MacroLocation::None()))
        m_prompts->Tell(kTextCannotWrite);
}

void CMacroManagerDlg::Close() {
    if (m_bRecording) {
        m_keyCapture->Stop();
        QCoreApplication::instance()->removeEventFilter(m_mouseRecorder.get());
        m_bRecording = false;
    }
    m_location = MacroLocation::None();
    g_macroTreeSelection = {};
    Save();
    FreeAllImages();
    EndDialog(IDOK);
}

void CMacroManagerDlg::closeEvent(QCloseEvent* event) {
    // Closed by the program (it is quitting): the library is saved all the same.
    if (isVisible()) {
        event->accept();
        Close();
        return;
    }
    CDlgBase::closeEvent(event);
}
