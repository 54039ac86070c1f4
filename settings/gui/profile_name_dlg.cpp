/*
 * Runs the modal dialog that asks for a profile name; adding and renaming differ only in title and
 * starting text. The constructor maps the buttons and the key hook, CreateControls builds the edit
 * box later, and OK goes through Accept, the one place that stores the text and ends with IDOK.
 * m_name is both the starting text and the result, so after a cancel Name() still gives the
 * starting text.
 */
#include "settings/gui/profile_name_dlg.h"

#include "settings/text_numbers.h"
#include "settings/text_table.h"
#include "ui/dialog_frame.h"
#include "ui/edit_box.h"
#include "ui/notice.h"
#include "ui/ui_metrics.h"

#include <QPainter>

namespace {

constexpr int kTextAddTitle = 141;
constexpr int kTextRenameTitle = 144;
constexpr int kTextEmptyName = 147;
constexpr int kTextWarningTitle = 340;

constexpr int kButtonTop = 110;

} // namespace

CProfileNameDlg::CProfileNameDlg(int titleText, QString initialName, const TextTable& texts, QWidget* owner)
    : CDlgBase(owner, true), m_titleText(titleText), m_name(std::move(initialName)), m_texts(texts) {
    SetDesignSize(kDesignWidth, kDesignHeight);
    m_warn = [this](const QString& title, const QString& message) {
        ShowNotice(this, {title, m_texts.Text(kTextOk)}, message);
    };
    // Makes the click handler for one button. OK is handed to Accept because it may refuse to end
    // the dialog, while the other results end it directly.
    const auto end = [this](int result) {
        return [this, result](uintptr_t, intptr_t event) -> intptr_t {
            if (event != CtrlEvent_Clicked)
                return 0;
            if (result == IDOK) {
                Accept();
                return 0;
            }
            FreeAllImages();
            EndDialog(result);
            return 0;
        };
    };
    MapMessage(kOk, end(IDOK));
    MapMessage(kCancel, end(IDCANCEL));
    MapMessage(kClose, end(IDCANCEL));
    // Escape would close a plain dialog; this one stays open.
    InputHooks().AddKeyHook([](const KeyMessage& key) { return key.down && key.key == Qt::Key_Escape; });
}

// Without an edit box, before CreateControls has run, the starting name is checked and accepted
// instead, so this can be called on a dialog that was never shown.
bool CProfileNameDlg::Accept() {
    const QString text = m_edit ? m_edit->text() : m_name;
    if (text.isEmpty()) {
        m_warn(m_texts.Text(kTextWarningTitle), m_texts.Text(kTextEmptyName));
        // Returns the focus to the box after the warning so that typing can go on.
        if (m_edit)
            m_edit->TakeFocus();
        return false;
    }
    m_name = text;
    // Images are released before the dialog ends, in the same order as on the cancel path.
    FreeAllImages();
    EndDialog(IDOK);
    return true;
}

void CProfileNameDlg::CreateControls(const CRect&) {
    CreateCloseButton(*this, kClose, 405);
    CreateDialogTitle(*this, kTitle, {20, 3, 380, 27}, m_texts.Text(m_titleText));

    const auto button = [&](unsigned id, int left, int textNumber) {
        CreateCaptionButton(*this, id, {left, kButtonTop, left + 69, kButtonTop + 20},
                            m_texts.Text(textNumber));
    };
    button(kOk, 270, kTextOk);
    button(kCancel, 350, kTextCancel);

    m_edit = new CEditBox(this, kEdit, ScaledRect(90, 58, 339, 82));
    m_edit->setAlignment(Qt::AlignCenter);
    // Empty when adding, the present name when renaming.
    m_edit->SetTextAtEnd(m_name);
    m_edit->TakeFocus();
}

// The frame is painted first because the controls are drawn over it.
void CProfileNameDlg::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, QStringLiteral("skins\\Frame_common.bmp"));
    DrawControls(dc, client);
}

CAddProfileDlg::CAddProfileDlg(const TextTable& texts, QWidget* owner)
    : CProfileNameDlg(kTextAddTitle, QString(), texts, owner) {}

CEditProfileDlg::CEditProfileDlg(const QString& name, const TextTable& texts, QWidget* owner)
    : CProfileNameDlg(kTextRenameTitle, name, texts, owner) {}
