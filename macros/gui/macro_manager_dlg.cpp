/*
 * Runs the macro manager window, which edits the library it is given by reference and writes it to
 * its file on closing. Clicks and menu choices arrive as messages mapped in the constructor; a
 * menu choice is posted back to the dialog, so the operation runs after the popup has closed.
 * While m_bRecording is set, the menus stay shut and Enter and Escape are no longer swallowed.
 * Closing ends a running recording before it saves.
 */
#include "macros/gui/macro_manager_dlg.h"

#include "macros/gui/key_capture.h"
#include "macros/gui/macro_lists.h"
#include "macros/gui/macro_manager_ids.h"
#include "macros/gui/macro_manager_prompts.h"
#include "macros/gui/macro_manager_recording.h"
#include "macros/gui/show_lists.h"
#include "macros/macro_library_file.h"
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
#include <QPainter>

#include <array>

namespace {

// Messages the dialog posts to itself so that a menu's operation runs once its popup has gone.
constexpr unsigned kRunLibraryOperation = 0x0501;
constexpr unsigned kRunActionOperation = 0x0502;
constexpr unsigned kRunInsertOperation = 0x0503;
// A menu is closed by its slot number, so the slot used to open it and the one given to its
// message handler must be the same.
constexpr int kLibraryMenuSlot = 0;
constexpr int kActionMenuSlot = 1;
constexpr int kInsertMenuSlot = 2;

constexpr ColorRefValue kTitleColor = 0x00FE9252;
constexpr ColorRefValue kPanelColor = 0x00949494; // red, green and blue 148
// Both panels are 145 by 271 design units. OnDraw fills them with the panel colour, and the lists
// and bars are placed inside with a small margin that stays visible as a border.
constexpr CRect kTreePanel{24, 53, 169, 324};
constexpr CRect kActionPanel{189, 53, 334, 324};
constexpr int kBarWidth = 12;

// Captions: id, design rectangle, language text.
struct Caption {
    unsigned id;
    CRect rect;
    int text;
};
// The array size is written out: one entry too many does not compile, but one too few would leave
// a zeroed caption at the end, so change both together.
constexpr std::array<Caption, 9> kCaptions{{
    {2025, {24, 32, 169, 52}, 495},    // macro library
    {2026, {189, 32, 334, 52}, 192},   // actions
    {2027, {352, 212, 510, 232}, 195}, // loop
    {2028, {420, 314, 510, 334}, 199}, // times
    {2029, {374, 82, 510, 102}, 494},  // record delays
    {2030, {374, 238, 510, 258}, 196}, // play once
    {2036, {374, 264, 510, 284}, 197}, // repeat while held
    {2037, {374, 290, 510, 310}, 198}, // repeat count
    {2038, {14, 3, 400, 27}, kTextTitle},
}};

} // namespace

CMacroManagerDlg::CMacroManagerDlg(MacroLibrary& library, const ProfileRecord& profile,
                                   const TextTable& texts, QString libraryPath, QWidget* owner,
                                   MacroManagerPrompts* prompts)
    : CDlgBase(owner, true), m_library(library), m_profile(profile), m_texts(texts),
      m_libraryPath(std::move(libraryPath)) {
    SetDesignSize(kDesignWidth, kDesignHeight);
    // Prompts passed in are only borrowed and must outlive the dialog; without them the dialog
    // makes and owns its own. The rest of the code uses m_prompts and need not know which it is.
    if (prompts) {
        m_prompts = prompts;
    } else {
        m_ownPrompts = std::make_unique<DialogMacroPrompts>(texts, *this);
        m_prompts = m_ownPrompts.get();
    }
    m_location = MacroLocation::None();
    // The controls do not exist yet. The handlers look up the member pointers when a message
    // arrives, so mapping them this early works.
    MapControls();
    // The menu key (or Shift+F10) opens the menu of the focused list, as a right click on its
    // selected row does; the tree's menu opens beside its rows when none is selected.
    InputHooks().AddKeyHook([this](const KeyMessage& key) {
        const bool menuKey =
            key.key == Qt::Key_Menu || (key.key == Qt::Key_F10 && (key.modifiers & Qt::ShiftModifier));
        // During a recording the hook lets the menu key through, so that it can be recorded like
        // other keys.
        if (!key.down || !menuKey || m_bRecording)
            return false;
        // Tells whether a menu was opened; if not, the key goes on to the next hook.
        return OpenMenuByKey();
    });
    // Enter and Escape do nothing here, unless they are being recorded.
    InputHooks().AddKeyHook([this](const KeyMessage& key) {
        return !m_bRecording &&
               (key.key == Qt::Key_Return || key.key == Qt::Key_Enter || key.key == Qt::Key_Escape);
    });
    // Press and release need no separate argument, since bit 31 of the time stamp tells them
    // apart: a release at 1000 ms arrives as 0x800003E8.
    m_keyCapture = std::make_unique<KeyCapture>(*this, [this](const KeyCapture::Key& key) {
        // A held key is one press and one release: the repeats (X sends a release and a press
        // for each) are not the user's.
        if (!key.autoRepeat)
            RecordEvent(key.virtualKey, key.timeStamp);
    });
    m_mouseRecorder = std::make_unique<MouseRecorder>(*this);
}

void CMacroManagerDlg::OpenLibraryMenu(QPoint point, bool onRow) {
    OpenPopupAt(kLibraryMenuSlot, new CMacroListPopup(this, m_texts, onRow), point,
                CMacroListPopup::kMessage);
}

// Opens the menu just under the selected row, 8 design units in from its left edge. An empty row
// rectangle counts as no row: the tree then opens its shorter menu near the top left corner of the
// list, while the action list opens nothing and returns false.
bool CMacroManagerDlg::OpenMenuByKey() {
    const auto below = [](const CRect& rect) { return QPoint(rect.left + Scaled(8), rect.bottom); };
    if (m_tree && FocusControl() == m_tree) {
        const CRect row = m_tree->ItemRect(m_tree->SelectedRow());
        const bool onRow = m_tree->SelectedRow() >= 0 && !row.IsEmpty();
        const CRect list = m_tree->GetRect();
        OpenLibraryMenu(onRow ? below(row) : QPoint(list.left + Scaled(8), list.top + Scaled(8)), onRow);
        return true;
    }
    if (m_actions && FocusControl() == m_actions && m_actions->SelectedRow() >= 0) {
        const CRect row = m_actions->ItemRect(m_actions->SelectedRow());
        if (row.IsEmpty())
            return false;
        OpenPopupAt(kActionMenuSlot, new CActionListPopup(this, m_texts), below(row),
                    CActionListPopup::kMessage);
        return true;
    }
    return false;
}

// Covers a dialog destroyed in the middle of a recording. The members are destroyed only after
// this body, so the recorder still exists while it is taken off the application's event filters.
CMacroManagerDlg::~CMacroManagerDlg() {
    if (m_bRecording)
        QCoreApplication::instance()->removeEventFilter(m_mouseRecorder.get());
    // The scrollers were built on the lists and bars, so they go before the base class is torn
    // down.
    m_treeScroller.reset();
    m_actionScroller.reset();
}

// --- controls ------------------------------------------------------------------------------------

void CMacroManagerDlg::CreateControls(const CRect&) {
    CreateCloseButton(*this, kClose, kDesignWidth - 19);
    for (const Caption& caption : kCaptions) {
        // The title is recognised by its text number, not by its id.
        const ColorRefValue color = caption.text == kTextTitle ? kTitleColor : kTextGrey;
        Create<CStaticText>(
            0, caption.id,
            ScaledRect(caption.rect.left, caption.rect.top, caption.rect.right, caption.rect.bottom),
            QString(), color, DT_LEFT | DT_VCENTER | DT_SINGLELINE)
            ->SetDisplayText(m_texts.Text(caption.text));
    }

    // The list covers 26 to 156 across and the bar 157 to 168, both inside the panel's 24 to 169.
    // A change to kBarWidth moves the list's right edge and the bar's left edge together.
    m_tree = Create<CEditShowList>(0, ScaledRect(kTreePanel.left + 2, kTreePanel.top + 2,
                                                 kTreePanel.right - kBarWidth - 1, kTreePanel.bottom - 2));
    m_tree->LoadDefaultImages();
    // Beside the rows (an empty library) the menu offers what needs no chosen item.
    m_tree->SetMenuBesideRows(true);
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
    // Each scroller takes references to its list and bar, so both must have been created before.
    m_treeScroller = std::make_unique<CRowScroller>(*this, *m_tree, *m_treeBar);
    m_actionScroller = std::make_unique<CRowScroller>(*this, *m_actions, *m_actionBar);

    // The record pictures carry their own caption.
    m_record = Create<CCheckButton>(0, kRecord, ScaledRect(352, 55, 421, 75), QString(), DT_CENTER);
    // Normal and hover use the same picture, so pointing at the button does not change it.
    m_record->LoadImageFile(kSlotNormal, QStringLiteral("skins\\macro_record_nr.png"));
    m_record->LoadImageFile(kSlotHover, QStringLiteral("skins\\macro_record_nr.png"));
    m_record->LoadImageFile(kSlotPressed, QStringLiteral("skins\\macro_record_dn.png"));
    m_recordDelays = Create<CCheckButton>(0, kRecordDelays, ScaledRect(354, 84, 369, 99), QString());
    m_recordDelays->LoadImageFile(kSlotNormal, QStringLiteral("skins\\check_nr.png"));
    m_recordDelays->LoadImageFile(kSlotHover, QStringLiteral("skins\\check_ov.png"));
    m_recordDelays->LoadImageFile(kSlotPressed, QStringLiteral("skins\\check_dn.png"));
    // Delays are recorded unless the user unchecks this.
    m_recordDelays->SetChecked(true);

    const auto button = [&](unsigned id, int left, int right, int top, int text) {
        CreateCaptionButton(*this, id, {left, top, right, top + 20}, m_texts.Text(text));
    };
    button(kNewMacro, 352, 440, 116, 493);
    button(kDeleteItem, 444, 508, 116, 202);
    button(kEditAction, 352, 440, 146, 203);
    button(kDeleteAction, 444, 508, 146, 202);
    // This combo works as a menu button: a click sends kInsertComboMessage, whose handler opens
    // the insert menu below it.
    m_insert = Create<CComboButton>(0, kInsert, ScaledRect(352, 176, 508, 197), m_texts.Text(204),
                                    kInsertComboMessage);
    m_insert->SetSelectedText(m_texts.Text(204));
    m_insert->LoadImageFile(kSlotNormal, QStringLiteral("skins\\combo2_nr.png"));
    m_insert->LoadImageFile(kSlotHover, QStringLiteral("skins\\combo2_ov.png"));

    // Indexed like kLoopRadios, so a further radio needs a further top here. Each top is 2 units
    // below that of its caption: 240 against 238, 266 against 264, 292 against 290.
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
    // Five digits allow at most 99999.
    m_loopEdit->setMaxLength(5);
    m_loopEdit->SetRefusedHandler([this](const QString&) { m_prompts->Tell(kTextDigitsOnly); });
    // textChanged also fires when the program sets the text, unlike textEdited, so
    // OnLoopCountEdited must cope with changes the user did not type.
    QObject::connect(m_loopEdit, &QLineEdit::textChanged, this,
                     [this](const QString& text) { OnLoopCountEdited(text); });

    // Done last, when all controls exist: the tree gets its library, the scroll bar is matched to
    // the rows, and then the selection is shown.
    m_tree->SetLibrary(&m_library);
    m_treeScroller->Sync();
    ShowSelection();
}

void CMacroManagerDlg::MapControls() {
    // Wraps an operation so that only a click runs it; other notifications of the same control are
    // answered with 0 and have no effect.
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
    // One handler starts and stops the recording, depending on the state of the check box at the
    // click.
    MapMessage(kRecord, clicked([this] { SetRecording(m_record->IsChecked()); }));
    // The loop type is copied into each handler, so every radio button keeps its own value after
    // the loop has ended.
    for (const LoopRadio& radio : kLoopRadios)
        MapMessage(radio.id, clicked([this, type = radio.loopType] { SetLoopType(type); }));

    MapMessage(kTree, [this](uintptr_t wParam, intptr_t event) -> intptr_t {
        // The selection is taken over before a menu can open, so the library menu works on the
        // current row.
        OnTreeSelection();
        if (event == CtrlEvent_RightClicked && wParam) {
            const QPoint point = *reinterpret_cast<QPoint*>(wParam);
            // wParam points to the clicked position in client coordinates. RowAt below 0 means
            // beside the rows, which gives the shorter menu.
            OpenLibraryMenu(point, m_tree->RowAt(point.x(), point.y()) >= 0);
        }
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
        // The operation code passes through unchanged. Choosing rename sends message 1169 with 4;
        // the menu closes, and kRunLibraryOperation then arrives with 4.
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

// Takes over the popup: during a recording it is deleted unopened, otherwise it goes into the
// slot. Callers can therefore pass a new popup and forget it. The point is in client coordinates
// and is turned into a screen position, given to Create as a one-pixel rectangle.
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
    // The panels are painted over the frame but before the controls, which would otherwise
    // disappear under the fill.
    for (const CRect& panel : {kTreePanel, kActionPanel}) {
        const CRect r = ScaledRect(panel.left, panel.top, panel.right, panel.bottom);
        dc.fillRect(r.ToQRect(), FromColorRef(kPanelColor));
    }
    DrawControls(dc, client);
}

// --- closing -------------------------------------------------------------------------------------

void CMacroManagerDlg::Save() {
    // A library read with errors keeps its file as a backup first, so what it could not read stays.
    QString why;
    // A failed write is told to the user but not returned, so Close carries on and the dialog
    // still ends.
    if (!SaveMacroLibraryFile(m_libraryPath, m_library, MacroLocation::None(), &why))
        m_prompts->Tell(kTextCannotWriteBecause, why);
}

void CMacroManagerDlg::Close() {
    // Both recorders are stopped before saving, so no further event reaches the library. Clearing
    // the flag also keeps the destructor from removing the filter again.
    if (m_bRecording) {
        m_keyCapture->Stop();
        QCoreApplication::instance()->removeEventFilter(m_mouseRecorder.get());
        m_bRecording = false;
    }
    m_location = MacroLocation::None();
    // This selection is global and outlives the dialog, so it is cleared along with m_location.
    g_macroTreeSelection = {};
    Save();
    FreeAllImages();
    EndDialog(IDOK);
}

void CMacroManagerDlg::closeEvent(QCloseEvent* event) {
    // Closed by the program (it is quitting): the library is saved all the same.
    if (isVisible()) {
        // The visibility test separates a first close from one that arrives when the dialog is
        // already hidden; the latter goes to the base class, without a second save.
        event->accept();
        Close();
        return;
    }
    CDlgBase::closeEvent(event);
}
