/*
 * Edits three program entries of a profile in a dialog. The constructor maps control ids to
 * handlers, which reach the edit boxes through m_edits; those pointers stay null until
 * CreateControls fills them from m_programs. Browse and clear change only the text in a box. The
 * OK handler alone copies the boxes back into m_programs, so cancel and close leave the stored
 * entries as they were.
 */
#include "settings/gui/profile_programs_dlg.h"

#include "settings/text_numbers.h"
#include "settings/text_table.h"
#include "ui/dialog_frame.h"
#include "ui/edit_box.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

constexpr int kTextTitle = 442;
constexpr int kTextHint = 490;
constexpr int kTextBrowse = 444;
constexpr int kTextClear = 491;
constexpr int kTextChooseProgram = 446;

// Design rows: the first entry's top, the step between entries, the buttons' top.
constexpr int kFirstRowTop = 84;
// Entries start at 84, 118 and 152; the last box ends at 176, 16 above the buttons at 192.
constexpr int kRowStep = 34;
constexpr int kButtonTop = 192;
constexpr int kButtonWidth = 69;
// The browse column spans 312 to 381 and the clear column 391 to 460; OK and Cancel reuse both.
constexpr int kBrowseLeft = 312;
constexpr int kClearLeft = 391;

// Where the file dialog opens: the entry's folder when it names an existing one, else the programs.
QString StartFolder(const QString& current) {
    const QFileInfo info(current);
    // A bare program name is relative, and its folder would be the working directory, which
    // exists; the absolute test sends such names to the default folder.
    if (info.isAbsolute() && info.dir().exists())
        return info.absolutePath();
    return QStringLiteral("/usr/bin");
}

} // namespace

CProfileProgramsDlg::CProfileProgramsDlg(const QString& profileName, Programs programs,
                                         const TextTable& texts, QWidget* owner)
    : CDlgBase(owner, true), m_profileName(profileName), m_programs(std::move(programs)), m_texts(texts) {
    SetDesignSize(kDesignWidth, kDesignHeight);
    // The default file dialog; SetBrowse can replace it with another function of the same
    // contract.
    m_browse = [this](const QString& title, const QString& current) {
        return QFileDialog::getOpenFileName(this, title, StartFolder(current));
    };
    // Wraps an action as a message handler that runs it on a click and ignores the control's other
    // events.
    const auto clicked = [](std::function<void()> run) {
        return [run = std::move(run)](uintptr_t, intptr_t event) -> intptr_t {
            if (event == CtrlEvent_Clicked)
                run();
            return 0;
        };
    };
    MapMessage(kOk, clicked([this] {
                   m_programs = Entries();
                   FreeAllImages();
                   EndDialog(IDOK);
               }));
    const auto cancel = clicked([this] {
        FreeAllImages();
        EndDialog(IDCANCEL);
    });
    MapMessage(kCancel, cancel);
    MapMessage(kClose, cancel);
    // The id ranges adjoin (edits 2017..2019, browse 2020..2022, clear 2023..2025), so raising
    // kEntries needs new ids too. The handlers capture entry by value because they outlive the
    // loop.
    for (int entry = 0; entry < kEntries; ++entry) {
        MapMessage(kFirstBrowse + unsigned(entry), clicked([this, entry] { BrowseFor(entry); }));
        MapMessage(kFirstClear + unsigned(entry), clicked([this, entry] {
                       if (CEditBox* edit = m_edits[size_t(entry)])
                           edit->SetTextAtEnd(QString());
                   }));
    }
}

CProfileProgramsDlg::Programs CProfileProgramsDlg::Entries() const {
    // Starting from the stored entries keeps the text of an entry that has no edit box yet.
    Programs programs = m_programs;
    for (int entry = 0; entry < kEntries; ++entry)
        if (const CEditBox* edit = m_edits[size_t(entry)])
            programs[size_t(entry)] = edit->text().trimmed();
    return programs;
}

void CProfileProgramsDlg::BrowseFor(int entry) {
    CEditBox* edit = m_edits[size_t(entry)];
    if (!edit || !m_browse)
        return;
    // An empty path means the choice was cancelled, and the entry keeps its text.
    const QString path = m_browse(m_texts.Text(kTextChooseProgram), edit->text().trimmed());
    if (!path.isEmpty())
        edit->SetTextAtEnd(path);
}

void CProfileProgramsDlg::CreateControls(const CRect&) {
    CreateCloseButton(*this, kClose, 456);
    CreateDialogTitle(*this, kTitle, {20, 3, 440, 27},
                      m_texts.Text(kTextTitle) + QStringLiteral(": ") + m_profileName);
    Create<CStaticText>(0, kHint, ScaledRect(20, 52, 460, 74), QString(), 0x00C8C8C8, DT_LEFT | DT_SINGLELINE)
        ->SetDisplayText(m_texts.Text(kTextHint));

    const auto button = [&](unsigned id, int left, int top, int textNumber) {
        CreateCaptionButton(*this, id, {left, top, left + kButtonWidth, top + 20}, m_texts.Text(textNumber));
    };
    for (int entry = 0; entry < kEntries; ++entry) {
        const int top = kFirstRowTop + entry * kRowStep;
        auto* edit = new CEditBox(this, kFirstEdit + unsigned(entry), ScaledRect(20, top, 302, top + 24));
        edit->SetTextAtEnd(m_programs[size_t(entry)]);
        m_edits[size_t(entry)] = edit;
        button(kFirstBrowse + unsigned(entry), kBrowseLeft, top + 2, kTextBrowse);
        button(kFirstClear + unsigned(entry), kClearLeft, top + 2, kTextClear);
    }
    button(kOk, kBrowseLeft, kButtonTop, kTextOk);
    button(kCancel, kClearLeft, kButtonTop, kTextCancel);
    // Needs the loop above to have filled m_edits.
    m_edits[0]->TakeFocus();
}

// The frame is drawn first so that it does not cover the controls.
void CProfileProgramsDlg::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, QStringLiteral("skins\\Frame_common.bmp"));
    DrawControls(dc, client);
}
