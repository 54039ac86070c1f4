#include "ui/attention_dlg.h"

#include "settings/text_table.h"
#include "ui/image_button.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

CAttentionDlg::CAttentionDlg(const QString& caption, const QString& message, QWidget* owner,
                             const QString& okCaption)
    : CDlgBase(owner, true), m_caption(caption), m_message(message), m_okCaption(okCaption) {
    SetDesignSize(kDesignWidth, kDesignHeight);
    MapMessage(kOk, [this](uintptr_t, intptr_t event) {
        if (event == CtrlEvent_Clicked) {
            FreeAllImages();
            EndDialog(IDOK);
        }
        return 0;
    });
    MapMessage(kClose, [this](uintptr_t, intptr_t event) {
        if (event == CtrlEvent_Clicked) {
            FreeAllImages();
            EndDialog(IDCANCEL);
        }
        return 0;
    });
}

CAttentionDlg::CAttentionDlg(const QString& caption, const QString& message, QWidget* owner,
                             const TextTable& texts)
    : CAttentionDlg(caption, message, owner, texts.Text(4)) {}

void CAttentionDlg::CreateControls(const CRect&) {
    auto* close = Create<CImageButton>(0, kClose, ScaledRect(300, 4, 315, 19), QString());
    close->LoadImageFile(kSlotNormal, QStringLiteral("skins\\exit_nr.png"));
    close->LoadImageFile(kSlotHover, QStringLiteral("skins\\exit_ov.png"));

    auto* ok = Create<CImageButton>(0, kOk, ScaledRect(240, 70, 309, 90), m_okCaption, DT_CENTER);
    ok->LoadImageFile(kSlotNormal, QStringLiteral("skins\\button2_nr.png"));
    ok->LoadImageFile(kSlotHover, QStringLiteral("skins\\button2_ov.png"));

    auto* title = Create<CStaticText>(0, kTitle, ScaledRect(21, 11, 175, 31), QString(), 0x00FE9252,
                                      DT_LEFT | DT_SINGLELINE);
    title->SetDisplayText(m_caption);
    auto* message = Create<CStaticText>(0, kMessage, ScaledRect(0, 40, 319, 60), QString(), kTextGrey,
                                        DT_CENTER | DT_WORDBREAK);
    message->SetDisplayText(m_message);
}

void CAttentionDlg::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, QStringLiteral("skins\\Frame_warning.bmp"));
    DrawControls(dc, client);
}
