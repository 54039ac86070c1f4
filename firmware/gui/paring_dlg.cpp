#include "firmware/gui/paring_dlg.h"

#include "settings/text_table.h"
#include "ui/dialog_frame.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include <QPainter>

namespace {

constexpr int kTextClose = 5;
constexpr int kTextTitle = 275;
constexpr int kButtonTop = 130;

} // namespace

CParingDlg::CParingDlg(const TextTable& texts, Parts parts, QWidget* owner)
    : CDlgBase(owner, true), m_texts(texts), m_timer(std::move(parts.timer)) {
    SetDesignSize(kDesignWidth, kDesignHeight);
    m_flow = std::make_unique<PairingFlow>(PairingFlow::Parts{*m_timer, std::move(parts.linked),
                                                              std::move(parts.requestPair),
                                                              [this](int text) { ShowStatus(text); }});

    MapClick(kPair, [this] { m_flow->PressPair(); });
    for (unsigned id : {kClose, kCloseButton}) {
        MapClick(id, [this] { Close(); });
    }
    InputHooks().AddKeyHook([this](const KeyMessage& key) {
        if (!key.down)
            return key.key == Qt::Key_Space || key.key == Qt::Key_Return || key.key == Qt::Key_Enter ||
                   key.key == Qt::Key_Escape;
        switch (key.key) {
        case Qt::Key_Space:
            // A held key repeats; only its first press counts as a press of the button.
            if (!key.autoRepeat)
                m_flow->PressPair();
            return true;
        case Qt::Key_Escape:
            Close();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return true;
        default:
            return false;
        }
    });
}

CParingDlg::~CParingDlg() {
    // Stopped while the members used by its callbacks are still alive.
    m_flow->Stop();
}

void CParingDlg::Close() {
    m_flow->Stop();
    FreeAllImages();
    EndDialog(IDCANCEL);
}

void CParingDlg::ShowStatus(int text) {
    if (!m_status)
        return;
    m_status->SetDisplayText(m_texts.Text(text));
    InvalidateRect(m_status->GetRect());
}

void CParingDlg::CreateControls(const CRect&) {
    CreateCloseButton(*this, kClose, 405);
    CreateDialogTitle(*this, kTitle, {20, 3, 380, 27}, m_texts.Text(kTextTitle));

    m_status = Create<CStaticText>(0, kStatus, ScaledRect(20, 50, 409, 100), QString(), kTextWhite,
                                   DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    // Reads the flow's current text, since a status reported before the label existed was dropped.
    m_status->SetDisplayText(m_texts.Text(m_flow->StatusText()));

    // Each button is 69 wide, so the two span 270 to 339 and 350 to 419.
    const auto button = [&](unsigned id, int left, int textNumber) {
        CreateCaptionButton(*this, id, {left, kButtonTop, left + 69, kButtonTop + 20},
                            m_texts.Text(textNumber));
    };
    button(kPair, 270, PairingFlow::kTextPairButton);
    button(kCloseButton, 350, kTextClose);
}

void CParingDlg::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, QStringLiteral("skins\\Frame_pairing.bmp"));
    DrawControls(dc, client);
}
