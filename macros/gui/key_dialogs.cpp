/*
 * Turns a captured key, two fire numbers or a chosen program file into a function and sends it to
 * the target window. The shared base builds the title and buttons, then has the derived class add
 * its own controls; a click on OK runs the derived Accept, and a false return keeps the dialog
 * open. Each result is a local of Accept passed by address in SendMessage, so the receiver has to
 * take what it needs during that call. Two free functions pick a program file and say why a path
 * cannot be started.
 */
#include "macros/gui/key_dialogs.h"

#include "settings/gui/text_notice.h"
#include "settings/key_names.h"
#include "settings/text_numbers.h"
#include "settings/text_table.h"
#include "ui/check_button.h"
#include "ui/control_text.h"
#include "ui/dialog_frame.h"
#include "ui/edit_box.h"
#include "ui/image_button.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kTextKeyboardTitle = 170;
constexpr int kTextPressKey = 171;
constexpr int kTextFireTitle = 172;
constexpr int kTextFireValues = 173;
constexpr int kTextFirstValue = 174;
constexpr int kTextDigitsOnly = 175;
constexpr int kTextSecondValue = 176;
constexpr int kTextIgnoreModifiers = 496;
constexpr int kTextLaunchTitle = 180;
constexpr int kTextNoSuchFile = 358;
constexpr int kTextNotAProgram = 359;
constexpr int kTextProgramsFilter = 360;
constexpr int kTextFireKey = 26;

// Design units, scaled when the controls are made. The buttons are 20 high, so they end at 130 and
// leave 10 below them.
constexpr int kDesignWidth = 429;
constexpr int kDesignHeight = 140;
constexpr int kButtonTop = 110;

// The highest value of the fire parameters, and the first value's lowest.
constexpr qint64 kFireMaximum = 255;
// Only Accept applies this minimum. Typing 120 passes through 1, which is below 5, so the periodic
// check must leave low values alone.
constexpr qint64 kFireFirstMinimum = 5;

// One modifier check box. bit is its flag in the modifiers byte that Result() builds, left its
// design position; the caption is fixed Latin-1 text, not an entry of the text table.
struct ModifierBox {
    unsigned id;
    uint8_t bit;
    const char* caption;
    int left;
};
// Left to right as the label writes them.
constexpr ModifierBox kModifierBoxes[] = {
    {CShortcutDlg::kCtrlBox, 0x01, "Ctrl", 20},
    {CShortcutDlg::kShiftBox, 0x02, "Shift", 85},
    {CShortcutDlg::kAltBox, 0x04, "Alt", 150},
    {CShortcutDlg::kWinBox, 0x08, "Win", 215},
};
constexpr int kIgnoreLeft = 275;
constexpr int kBoxTop = 80;

// The modifier keys themselves (Windows keys, left and right Shift, Ctrl, Alt) are chosen with the
// boxes, not captured.
bool IsModifierKey(std::uint8_t vk) {
    return vk == 91 || vk == 92 || (vk >= 160 && vk <= 165);
}

// Makes a 15-unit square without text of its own; the caption beside it is a separate label. left
// and top are design units.
CCheckButton* CreateBox(CDlgBase& dialog, unsigned id, int left, int top) {
    auto* box =
        dialog.Create<CCheckButton>(0, id, ScaledRect(left, top, left + 15, top + 15), QString(), DT_LEFT);
    box->LoadImageFile(kSlotNormal, QStringLiteral("skins\\check_nr.png"));
    box->LoadImageFile(kSlotHover, QStringLiteral("skins\\check_ov.png"));
    box->LoadImageFile(kSlotPressed, QStringLiteral("skins\\check_dn.png"));
    return box;
}

CStaticText* CreateLabel(CDlgBase& dialog, const CRect& rect, const QString& text,
                         ColorRefValue color = kTextGrey, uint32_t format = DT_LEFT) {
    // The caller's format gives only the horizontal part. Under the Windows text flags vertical
    // centring works on single lines only, so both flags are added together.
    auto* label =
        dialog.Create<CStaticText>(0, 0, rect, QString(), color, format | DT_SINGLELINE | DT_VCENTER);
    label->SetDisplayText(text);
    return label;
}

} // namespace

// --- common frame ------------------------------------------------------------------------------

CAssignDlgBase::CAssignDlgBase(CDlgBase* target, const TextTable& texts, QString frameFile, int titleText)
    : CDlgBase(target, true), m_target(target), m_texts(texts), m_frameFile(std::move(frameFile)),
      m_titleText(titleText) {
    SetDesignSize(kDesignWidth, kDesignHeight);
    // Builds the handler of a closing button. Notifications other than a click are ignored, and
    // Accept is asked only for OK, so Cancel and close end the dialog without any check of the
    // input.
    const auto end = [this](bool ok) {
        return [this, ok](uintptr_t, intptr_t event) -> intptr_t {
            if (event != CtrlEvent_Clicked)
                return 0;
            if (ok && !Accept())
                return 0;
            EndDialog(ok ? IDOK : IDCANCEL);
            return 0;
        };
    };
    // Accept is virtual and runs at the click, not here, so it reaches the derived class although
    // the mapping is done in the base constructor.
    MapMessage(kOk, end(true));
    MapMessage(kCancel, end(false));
    MapMessage(kClose, end(false));
}

// The client rectangle is not used, since the layout is in design units. OK covers 350 to 419 and
// Cancel 270 to 339, on one row.
void CAssignDlgBase::CreateControls(const CRect&) {
    CreateCloseButton(*this, kClose, 405);
    CreateDialogTitle(*this, 0, {20, 3, 300, 27}, m_texts.Text(m_titleText));
    const auto button = [&](unsigned id, int left, int textNumber) {
        CreateCaptionButton(*this, id, {left, kButtonTop, left + 69, kButtonTop + 20},
                            m_texts.Text(textNumber));
    };
    button(kOk, 350, kTextOk);
    button(kCancel, 270, kTextCancel);
    CreateDialogControls();
}

// The frame is painted first because it would cover controls drawn before it.
void CAssignDlgBase::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, m_frameFile);
    DrawControls(dc, client);
}

// A function set with SetNotice replaces the message box completely; setting an empty one brings
// the box back.
void CAssignDlgBase::Notice(const QString& message) {
    if (m_notice) {
        m_notice(message);
        return;
    }
    ShowTextNotice(this, m_texts, message);
}

// --- keyboard ----------------------------------------------------------------------------------

CShortcutDlg::CShortcutDlg(CDlgBase* target, const TextTable& texts)
    : CAssignDlgBase(target, texts, QStringLiteral("skins\\Frame_common.bmp"), kTextKeyboardTitle),
      m_capture(*this, [this](const KeyCapture::Key& key) { KeyCaptured(key.virtualKey); }) {
    // Only the ignore box needs a handler. The four modifier boxes are read by Result() when it is
    // called.
    MapClick(kIgnoreBox, [this] { IgnoreClicked(); });
}

void CShortcutDlg::CreateDialogControls() {
    CreateLabel(*this, ScaledRect(20, 32, 409, 50), m_texts.Text(kTextPressKey));
    m_keyName = Create<CStaticText>(0, kKeyName, ScaledRect(20, 52, 409, 76), QString(), kTextWhite,
                                    DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    m_keyName->SetFont(Scaled(16), QStringLiteral("Tahoma"));
    // The caption starts 20 units right of its box. The box spans 80 to 95 and the label 78 to 97,
    // so both are centred on 87.5.
    for (const ModifierBox& m : kModifierBoxes) {
        CreateBox(*this, m.id, m.left, kBoxTop);
        CreateLabel(*this, ScaledRect(m.left + 20, kBoxTop - 2, m.left + 62, kBoxTop + 17),
                    QString::fromLatin1(m.caption));
    }
    m_ignore = CreateBox(*this, kIgnoreBox, kIgnoreLeft, kBoxTop);
    CreateLabel(*this, ScaledRect(kIgnoreLeft + 20, kBoxTop - 2, 420, kBoxTop + 17),
                m_texts.Text(kTextIgnoreModifiers));
}

// Capturing follows visibility, so a hidden dialog does not hold the keyboard. hideEvent undoes
// the steps in reverse order, stopping the capture before the base class handles the event.
void CShortcutDlg::showEvent(QShowEvent* event) {
    CAssignDlgBase::showEvent(event);
    m_capture.Start();
}

void CShortcutDlg::hideEvent(QHideEvent* event) {
    m_capture.Stop();
    CAssignDlgBase::hideEvent(event);
}

// The callback passes on presses, releases and repeats alike, so the last event wins: pressing A,
// pressing B, then releasing A leaves A. A refused key keeps the one captured before.
void CShortcutDlg::KeyCaptured(std::uint8_t virtualKey) {
    // A key without a code could not be sent.
    if (virtualKey == 0 || IsModifierKey(virtualKey))
        return;
    m_virtualKey = virtualKey;
    // The label is null until the controls are made; the key is stored first, so Result() does not
    // depend on the label.
    if (m_keyName) {
        m_keyName->SetDisplayText(KeyName(virtualKey));
        InvalidateAll(false);
    }
}

// Disables or enables the four boxes without touching their check marks here. Result() therefore
// has to test the ignore box itself.
void CShortcutDlg::IgnoreClicked() {
    const bool ignore = m_ignore && m_ignore->IsChecked();
    for (const ModifierBox& m : kModifierBoxes)
        if (CControlBase* box = FindControl(m.id))
            box->SetDisabled(ignore);
    InvalidateAll(false);
}

// Reads the boxes afresh on each call. Ctrl and Alt checked give 0x01 | 0x04 = 0x05; with the
// ignore box checked the modifiers are 0. A box that does not exist yet counts as unchecked, and
// the key is -1 until one is captured.
FunctionResult CShortcutDlg::Result() const {
    uint8_t modifiers = 0;
    if (!(m_ignore && m_ignore->IsChecked())) {
        for (const ModifierBox& m : kModifierBoxes) {
            const auto* box = FindControlAs<CCheckButton>(m.id);
            if (box && box->IsChecked())
                modifiers |= m.bit;
        }
    }
    return {KeyboardLabel(modifiers, m_virtualKey), KeyboardCode(modifiers, m_virtualKey)};
}

// With an empty label or no target nothing is sent, yet the dialog still ends.
bool CShortcutDlg::Accept() {
    const FunctionResult result = Result();
    if (!result.label.isEmpty() && m_target)
        m_target->SendMessage(ButtonMessages::kKeyboardResult, 0, reinterpret_cast<intptr_t>(&result));
    return true;
}

// --- fire --------------------------------------------------------------------------------------

CFireKeyDlg::CFireKeyDlg(CDlgBase* target, const TextTable& texts)
    : CAssignDlgBase(target, texts, QStringLiteral("skins\\Frame_common.bmp"), kTextFireTitle) {
    // Only the handler is set here; the timer starts once both edit boxes exist.
    MapTimer(kCheckTimer, [this] { CheckValues(); });
    // Enter and Escape neither accept nor close the dialog.
    InputHooks().AddKeyHook([](const KeyMessage& key) {
        // Qt::Key_Return is the main Enter key and Qt::Key_Enter the keypad one, so both are
        // tested. key.down is not looked at, so releases are taken too.
        return key.key == Qt::Key_Return || key.key == Qt::Key_Enter || key.key == Qt::Key_Escape;
    });
}

void CFireKeyDlg::CreateDialogControls() {
    CreateLabel(*this, ScaledRect(20, 40, 200, 70), m_texts.Text(kTextFireValues));
    // Both boxes are 70 wide on the same row, 230 to 300 and 320 to 390. The presets already lie
    // within the allowed ranges, so OK works without typing.
    const auto edit = [&](unsigned id, int left, const char* preset) {
        auto* box = new CEditBox(this, id, ScaledRect(left, 45, left + 70, 65));
        box->setAlignment(Qt::AlignCenter);
        box->SetDigitsOnly(true);
        box->SetEnterMessage(0);
        box->SetRefusedHandler([this](const QString&) { Notice(m_texts.Text(kTextDigitsOnly)); });
        box->SetTextAtEnd(QString::fromLatin1(preset));
        return box;
    };
    m_first = edit(kFirstEdit, 230, "50");
    m_second = edit(kSecondEdit, 320, "0");
    m_first->TakeFocus();
    SetTimer(kCheckTimer, kCheckPeriodMs);
}

// Does nothing before the controls exist. When both values are too high, the user gets two
// messages in turn.
void CFireKeyDlg::CheckValues() {
    if (!m_first || !m_second)
        return;
    if (m_first->Number() > kFireMaximum) {
        // The text is corrected before the message: 300 becomes 255 first, so a timer tick while
        // the message is open finds a valid value and does not tell again.
        m_first->SetTextAtEnd(QString::number(kFireMaximum));
        Notice(m_texts.Text(kTextFirstValue));
    }
    if (m_second->Number() > kFireMaximum) {
        m_second->SetTextAtEnd(QString::number(kFireMaximum));
        Notice(m_texts.Text(kTextSecondValue));
    }
}

// Needs the edit boxes to exist. The check runs again here because a click can come before the
// next timer tick; 300 is capped to 255 and then accepted, while 4 is refused and the dialog stays
// open.
bool CFireKeyDlg::Accept() {
    CheckValues();
    const qint64 first = m_first->Number();
    if (first < kFireFirstMinimum) {
        Notice(m_texts.Text(kTextFirstValue));
        return false;
    }
    // Both numbers must fit a byte: without the caps 300 would be sent as 44. The presets give
    // FN_FIRE, 50, 0.
    const FunctionResult result{m_texts.Text(kTextFireKey),
                                {FN_FIRE, static_cast<uint8_t>(first),
                                 static_cast<uint8_t>(std::min(m_second->Number(), kFireMaximum))}};
    if (m_target)
        m_target->SendMessage(ButtonMessages::kFireResult, 0, reinterpret_cast<intptr_t>(&result));
    return true;
}

// --- launch ------------------------------------------------------------------------------------

QString ChooseProgramFile(QWidget* parent, const QString& title, const TextTable& texts) {
    // The filter lets every name through, as programs need no particular extension; Browse checks
    // the chosen file afterwards with ProgramFileProblem.
    QFileDialog dialog(parent, title, QDir::currentPath(),
                       texts.Text(kTextProgramsFilter) + QStringLiteral(" (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly);
    // Cancelling gives an empty text, which Browse takes as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString ProgramFileProblem(const QString& path, const TextTable& texts) {
    const QFileInfo info(path);
    // Existence is tested first so that a missing file gets its own message. A link whose target
    // is gone also counts as missing.
    if (!info.exists())
        return texts.Text(kTextNoSuchFile).arg(path);
    // isFile is needed as well, because directories usually carry the execute permission too.
    if (!info.isFile() || !info.isExecutable())
        return texts.Text(kTextNotAProgram).arg(path);
    return {};
}

CQuickLaunchDlg::CQuickLaunchDlg(CDlgBase* target, const TextTable& texts)
    : CAssignDlgBase(target, texts, QStringLiteral("skins\\Frame_launch.bmp"), kTextLaunchTitle),
      m_chooser([this](QWidget* parent) {
          // The default chooser, which SetFileChooser can replace; Browse treats the answer of
          // either one the same way.
          return ChooseProgramFile(parent, m_texts.Text(kTextLaunchTitle), m_texts);
      }) {
    MapClick(kBrowse, [this] { Browse(); });
}

void CQuickLaunchDlg::CreateDialogControls() {
    auto* browse = Create<CImageButton>(0, kBrowse, ScaledRect(20, 50, 89, 70), QString());
    browse->LoadImageFile(kSlotNormal, QStringLiteral("skins\\Launch_nr.png"));
    browse->LoadImageFile(kSlotHover, QStringLiteral("skins\\Launch_ov.png"));
    m_fileName = Create<CStaticText>(0, kFileName, ScaledRect(100, 50, 409, 70), QString(), kTextWhite,
                                     DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS);
}

// Cancelling or picking an unsuitable file leaves the earlier path and label as they were.
void CQuickLaunchDlg::Browse() {
    const QString path = m_chooser ? m_chooser(this) : QString();
    if (path.isEmpty())
        return;
    if (const QString problem = ProgramFileProblem(path, m_texts); !problem.isEmpty()) {
        Notice(problem);
        return;
    }
    // Path and label change together: /usr/bin/env is kept whole as the path and gives the label
    // env.
    m_path = path;
    m_label = QFileInfo(path).fileName();
    if (m_fileName) {
        m_fileName->SetDisplayText(m_label);
        InvalidateAll(false);
    }
}

bool CQuickLaunchDlg::Accept() {
    // The dialog is gone before the window assigns the function.
    EndDialog(IDOK);
    // The message points to locals, not members. Members are still read after EndDialog, so the
    // object must outlive that call.
    const FunctionResult result{m_label, {FN_LAUNCH, 0x05, 0x00}};
    const QString path = m_path;
    if (m_target)
        m_target->SendMessage(ButtonMessages::kLaunchResult, reinterpret_cast<uintptr_t>(&path),
                              reinterpret_cast<intptr_t>(&result));
    return true;
}
