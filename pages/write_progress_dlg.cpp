/*
 * Shows a title, a bar and a percentage in a small frame, fed through SetPercent. A value may
 * arrive before the controls exist: it is then only stored, and CreateControls ends by passing it
 * to SetPercent again.
 */
#include "pages/write_progress_dlg.h"

#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr uint32_t kTitleColour = 0x00FE9252;

} // namespace

CProgressBarDlg::CProgressBarDlg(const QString& text, QWidget* owner) : CDlgBase(owner, true), m_text(text) {
    SetDesignSize(kDesignWidth, kDesignHeight);
    // It only informs: the window keeps the focus, so a drag or a typed value goes on.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The attribute above covers the moment of showing; this flag also keeps a later click from
    // taking the focus.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
}

void CProgressBarDlg::SetPercent(int percent) {
    m_percent = std::clamp(percent, 0, 100);
    if (!ControlsCreated())
        return;
    m_bar->SetValue(m_percent);
    m_percentText->SetDisplayText(QStringLiteral("%1%").arg(m_percent));
    InvalidateAll();
}

void CProgressBarDlg::CreateControls(const CRect&) {
    Create<CStaticText>(0, kTitle, ScaledRect(21, 11, kDesignWidth - 12, 31), QString(), kTitleColour,
                        DT_LEFT | DT_SINGLELINE)
        ->SetDisplayText(m_text);
    m_bar = Create<CStaticProgressBar>(0, kProgress, ScaledRect(21, 60, 245, 72));
    m_bar->LoadImages(QStringLiteral("skins\\Slider_bar.png"), QStringLiteral("skins\\Slider_bar2.png"));
    // With 100 as the maximum, the percentage serves as the bar's value without scaling.
    m_bar->SetMaximum(100);
    m_percentText = Create<CStaticText>(0, kPercent, ScaledRect(250, 56, kDesignWidth - 21, 76), QString(),
                                        kTextGrey, DT_RIGHT | DT_SINGLELINE);
    // Has to come last, since SetPercent uses both control pointers set above.
    SetPercent(m_percent);
}

void CProgressBarDlg::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, QStringLiteral("skins\\Frame_warning.bmp"));
    DrawControls(dc, client);
}
