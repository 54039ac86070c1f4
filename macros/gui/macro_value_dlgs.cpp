#include "macros/gui/macro_value_dlgs.h"

#include "macros/gui/key_capture.h"
#include "macros/macro_editing.h"
#include "settings/gui/text_notice.h"
#include "settings/key_names.h"
#include "settings/text_numbers.h"
#include "settings/text_table.h"
#include "ui/dialog_frame.h"
#include "ui/edit_box.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

namespace {

constexpr int kTextInvalidInput = 238;
constexpr int kTextDelayTitle = 223;
constexpr int kTextMoveTitle = 225;
constexpr int kTextWheelTitle = 226;
constexpr int kTextRenameTitle = 222;
constexpr int kTextKeyTitle = 227;

const QString kFrame = QStringLiteral("skins\\Frame_warning.bmp");

// Title, close and OK, as every small dialog of the manager has them.
void CreateFrameControls(CDlgBase& dialog, const QString& title, const QString& ok) {
    // The ids are CMacroValueDlg's even when CActionKeyModifyDlg calls this, so both ControlId
    // enums must keep the same numbers for close, OK and title.
    constexpr int w = CMacroValueDlg::kDesignWidth;
    CreateCloseButton(dialog, CMacroValueDlg::kClose, w - 19);
    CreateDialogTitle(dialog, CMacroValueDlg::kTitle, {14, 3, w - 24, 25}, title,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    CreateCaptionButton(dialog, CMacroValueDlg::kOk, {226, 44, 295, 64}, ok);
}

void MapClose(CDlgBase& dialog) {
    dialog.MapClick(CMacroValueDlg::kClose, [&dialog] {
        dialog.FreeAllImages();
        dialog.EndDialog(IDCANCEL);
    });
}

} // namespace

// --- value dialog base -------------------------------------------------------------------------

CMacroValueDlg::CMacroValueDlg(const TextTable& texts, int titleText, QString initialText, bool digitsOnly,
                               QWidget* owner)
    : CDlgBase(owner, true), m_texts(texts), m_titleText(titleText), m_initialText(std::move(initialText)),
      m_bDigitsOnly(digitsOnly) {
    SetDesignSize(kDesignWidth, kDesignHeight);
    MapClick(kOk, [this] { Accept(); });
    MapClose(*this);
    InputHooks().AddKeyHook([](const KeyMessage& key) { return key.down && key.key == Qt::Key_Escape; });
}

// Without an edit, before CreateControls has run, the initial text is taken instead. On false
// nothing more happens here: the subclass either leaves the dialog open or has ended it itself, as
// the rename dialog does.
bool CMacroValueDlg::Accept() {
    if (!TakeText(m_edit ? m_edit->text() : m_initialText))
        return false;
    FreeAllImages();
    EndDialog(IDOK);
    return true;
}

void CMacroValueDlg::CreateControls(const CRect&) {
    CreateFrameControls(*this, m_texts.Text(m_titleText), m_texts.Text(kTextOk));
    m_edit = new CEditBox(this, kEdit, ScaledRect(24, 42, 206, 66));
    m_edit->SetDigitsOnly(m_bDigitsOnly);
    m_edit->SetRefusedHandler(
        [this](const QString&) { ShowTextNotice(this, m_texts, m_texts.Text(kTextInvalidInput)); });
    m_edit->SetTextAtEnd(m_initialText);
    // With the whole text selected, the first typed digit or letter replaces the old value.
    m_edit->selectAll();
    m_edit->TakeFocus();
}

void CMacroValueDlg::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, kFrame);
    DrawControls(dc, client);
}

// --- delay -------------------------------------------------------------------------------------

CActionTimeModifyDlg::CActionTimeModifyDlg(const TextTable& texts, MacroAction& action, QWidget* owner)
    : CMacroValueDlg(texts, kTextDelayTitle, QString::number(action.DelayMs()), true, owner),
      m_action(action) {}

// Replaces the whole action with a new one built from the text. The action is held by reference,
// so it must outlive the dialog; closing without OK leaves it unchanged.
bool CActionTimeModifyDlg::TakeText(const QString& text) {
    m_action = DelayFromText(text);
    return true;
}

// --- move amount -------------------------------------------------------------------------------

CActionXYModifyDlg::CActionXYModifyDlg(const TextTable& texts, int kind, MacroAction& action, QWidget* owner)
    : CMacroValueDlg(texts, kind >= kWheelUp ? kTextWheelTitle : kTextMoveTitle,
                     QString::number(AmountOf(action)), true, owner),
      m_kind(kind), m_action(action) {}

// The edit takes digits only, so the text carries no sign; the direction has to come from the kind
// given to the constructor.
bool CActionXYModifyDlg::TakeText(const QString& text) {
    m_action = MoveFromText(m_kind, text);
    return true;
}

// --- names -------------------------------------------------------------------------------------

CMacroKeyOrFolderNameDlg::CMacroKeyOrFolderNameDlg(const TextTable& texts, int titleText, QWidget* owner)
    : CMacroValueDlg(texts, titleText, QString(), false, owner) {}

CMacroKeyOrFolderNameDlg::CMacroKeyOrFolderNameDlg(const TextTable& texts, int titleText, QString initial,
                                                   QWidget* owner)
    : CMacroValueDlg(texts, titleText, std::move(initial), false, owner) {}

// Takes the text as it is, an empty one included. Until then Name() is empty, also after a close.
bool CMacroKeyOrFolderNameDlg::TakeText(const QString& text) {
    m_name = text;
    return true;
}

CMacroKeyRenameDlg::CMacroKeyRenameDlg(const TextTable& texts, const QString& current, QWidget* owner)
    : CMacroKeyOrFolderNameDlg(texts, kTextRenameTitle, current, owner), m_current(current) {}

// The comparison is exact, case included: with "jump" as the current name, "Jump" is a new name.
bool CMacroKeyRenameDlg::TakeText(const QString& text) {
    if (text == m_current) {
        // An unchanged name is no rename.
        FreeAllImages();
        EndDialog(IDCANCEL);
        // The dialog has already ended as cancelled; false keeps Accept from ending it again with
        // IDOK. Name() is not set on this path.
        return false;
    }
    return CMacroKeyOrFolderNameDlg::TakeText(text);
}

// --- key ---------------------------------------------------------------------------------------

CActionKeyModifyDlg::CActionKeyModifyDlg(const TextTable& texts, uint8_t currentKey, QWidget* owner)
    : CDlgBase(owner, true), m_texts(texts), m_key(currentKey) {
    SetDesignSize(CMacroValueDlg::kDesignWidth, CMacroValueDlg::kDesignHeight);
    MapClick(kOk, [this] {
        FreeAllImages();
        EndDialog(IDOK);
    });
    MapClose(*this);
    m_capture = std::make_unique<KeyCapture>(*this, [this](const KeyCapture::Key& key) {
        if (!key.release)
            TakeKey(key.virtualKey);
    });
}

// Defined here because the header only forward-declares KeyCapture, and unique_ptr needs the full
// type to delete it.
CActionKeyModifyDlg::~CActionKeyModifyDlg() = default;

// Overwrites m_key at once, and each further press replaces the one before. Closing does not
// restore the old key, so a caller should use Key() only after IDOK.
void CActionKeyModifyDlg::TakeKey(uint8_t virtualKey) {
    // Codes below 8 name no key.
    if (virtualKey < 8)
        return;
    m_key = virtualKey;
    // The label exists only after CreateControls, which shows m_key itself, so a key taken earlier
    // still appears.
    if (m_keyName) {
        m_keyName->SetDisplayText(KeyName(m_key));
        InvalidateRect(m_keyName->GetRect());
    }
}

void CActionKeyModifyDlg::CreateControls(const CRect&) {
    CreateFrameControls(*this, m_texts.Text(kTextKeyTitle), m_texts.Text(kTextOk));
    m_keyName = Create<CStaticText>(0, kKeyName, ScaledRect(24, 42, 206, 66), QString(), kTextWhite,
                                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    m_keyName->SetDisplayText(KeyName(m_key));
}

void CActionKeyModifyDlg::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, kFrame);
    DrawControls(dc, client);
}

// Capture runs only between show and hide. m_capture exists from the constructor on, so neither
// handler checks it.
void CActionKeyModifyDlg::showEvent(QShowEvent* event) {
    CDlgBase::showEvent(event);
    m_capture->Start();
}

void CActionKeyModifyDlg::hideEvent(QHideEvent* event) {
    // Capture ends before the base class handles the hiding, the reverse of the order in
    // showEvent.
    m_capture->Stop();
    CDlgBase::hideEvent(event);
}
