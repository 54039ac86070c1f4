#include "firmware/gui/firmware_dialog.h"

#include "settings/text_table.h"
#include "ui/dialog_frame.h"
#include "ui/image_button.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include <QPainter>

namespace {

constexpr uint32_t kTextColour = 0x00FE9252;
constexpr int kTextOk = 4;
constexpr int kTextCancel = 5;
constexpr int kTextTitle = 274;

// The format must take exactly one unsigned 32-bit value. With %.8x the number is padded to eight
// digits, so 0x1A2B appears as 00001a2b.
QString ChecksumText(const char* format, uint32_t value) {
    return QString::asprintf(format, value);
}

} // namespace

CCheckFWDlg::CCheckFWDlg(const FirmwareImages& images, FirmwareStarter starter, const TextTable& texts,
                         QWidget* owner)
    : CDlgBase(owner, true), m_images(images), m_starter(std::move(starter)), m_texts(texts) {
    SetDesignSize(kDesignWidth, kDesignHeight);
    // The result of RequestClose is ignored, so a click while m_busy is set has no effect.
    const auto close = [this](uintptr_t, intptr_t event) -> intptr_t {
        if (event == CtrlEvent_Clicked)
            RequestClose();
        return 0;
    };
    MapMessage(kClose, close);
    MapMessage(kCloseButton, close);
    MapTimer(kCheckTimer, [this] { CheckFirmware(); });
    // Enter and Space do nothing; Escape closes only when no flash is being changed.
    InputHooks().AddKeyHook([this](const KeyMessage& key) {
        if (!key.down)
            return false;
        if (key.key == Qt::Key_Return || key.key == Qt::Key_Enter || key.key == Qt::Key_Space)
            return true;
        // When nothing is busy this returns false, which leaves Escape to the handling outside
        // this hook.
        return key.key == Qt::Key_Escape && m_busy;
    });
}

void CCheckFWDlg::OnInitDialog() {
    CDlgBase::OnInitDialog();
    // m_status is used without a null check, so the controls must exist once the base call has
    // returned.
    if (!m_images.ApplicationUsable())
        m_status->SetDisplayText(QStringLiteral("App File is Error! ") + m_images.applicationError);
    SetTimer(kCheckTimer, 100);
}

void CCheckFWDlg::CheckFirmware() {
    // Killing the timer ahead of the guards makes it fire once, even when the check does not
    // start. With an unusable image the error text then stays in place.
    KillTimer(kCheckTimer);
    if (m_started || !m_starter || !m_images.ApplicationUsable())
        return;
    // Set before the call, so that a repeated call cannot start a second update.
    m_started = true;
    m_starter([this](const FirmwareEvent& event) { Handle(event); });
}

bool CCheckFWDlg::RequestClose() {
    if (m_busy)
        return false;
    m_ended = true;
    FreeAllImages();
    EndDialog(IDCANCEL);
    return true;
}

QString CCheckFWDlg::StatusText() const {
    return m_status ? m_status->DisplayText() : QString();
}

QString CCheckFWDlg::PercentText() const {
    return m_percent ? m_percent->DisplayText() : QString();
}

void CCheckFWDlg::Handle(const FirmwareEvent& e) {
    switch (e.kind) {
    case FirmwareEvent::Kind::Status: {
        QString text = e.text ? m_texts.Text(e.text) + QString::fromStdString(e.suffix) : QString();
        QString detail = QString::fromStdString(e.detail);
        if (e.detailText) {
            detail = m_texts.Text(e.detailText);
            for (const std::string& arg : e.detailArgs)
                detail = detail.arg(QString::fromStdString(arg));
        }
        if (!detail.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + detail;
        m_status->SetDisplayText(text);
        if (e.detailText == kFwTextMouseWentAway) {
            // The whole of what to do, over the lines of the status and the checksums, which no longer
            // say anything.
            m_wentAway->SetDisplayText(detail);
            m_wentAway->SetVisible(true);
            m_status->SetVisible(false);
            m_device->SetVisible(false);
            m_fileChecksum->SetVisible(false);
        }
        break;
    }
    case FirmwareEvent::Kind::DeviceChecksum:
        m_device->SetDisplayText(e.checksum ? ChecksumText("Device CS:%.8x", *e.checksum) : QString());
        break;
    case FirmwareEvent::Kind::Progress:
        m_progress->SetMaximum(e.total);
        m_progress->SetValue(std::min(e.position, e.total));
        m_percent->SetDisplayText(QString::fromStdString(e.percent));
        break;
    case FirmwareEvent::Kind::Busy:
        m_busy = e.busy;
        if (onBusy)
            onBusy(e.busy);
        break;
    case FirmwareEvent::Kind::Restarting:
        if (onRestarting)
            onRestarting();
        break;
    case FirmwareEvent::Kind::Finished:
        m_busy = false;
        // Nothing is left to cancel; a written image fills the bar, whatever the rounding of the steps.
        if (m_closeButton)
            m_closeButton->SetText(m_texts.Text(kTextOk));
        if (e.outcome == FirmwareOutcome::Updated)
            m_progress->SetValue(m_progress->Maximum());
        if (onFinished)
            onFinished(e.outcome);
        break;
    }
    InvalidateAll();
}

void CCheckFWDlg::CreateControls(const CRect&) {
    CreateCloseButton(*this, kClose, 405);
    CreateDialogTitle(*this, kTitle, {20, 3, 380, 27}, m_texts.Text(kTextTitle));
    m_status = Create<CStaticText>(0, kStatus, ScaledRect(20, 40, 409, 64), QString(), kTextColour,
                                   DT_LEFT | DT_SINGLELINE);
    m_device = Create<CStaticText>(0, kDeviceChecksum, ScaledRect(20, 70, 210, 90), QString(), kTextColour,
                                   DT_LEFT | DT_SINGLELINE);
    m_fileChecksum = Create<CStaticText>(0, kFileChecksum, ScaledRect(220, 70, 409, 90), QString(),
                                         kTextColour, DT_LEFT | DT_SINGLELINE);
    m_fileChecksum->SetDisplayText(
        m_images.ApplicationUsable() ? ChecksumText("CS1:%.8x", m_images.header.checksum) : QString());
    m_wentAway = Create<CStaticText>(0, kWentAway, ScaledRect(20, 40, 409, 94), QString(), kTextColour,
                                     DT_LEFT | DT_WORDBREAK);
    m_wentAway->SetVisible(false);
    m_progress = Create<CStaticProgressBar>(0, kProgress, ScaledRect(20, 100, 336, 112));
    m_progress->LoadImages(QStringLiteral("skins\\Slider_bar.png"), QStringLiteral("skins\\Slider_bar2.png"));
    m_progress->SetMaximum(FirmwareUpdater::ProgressTotal(m_images.application.size()));
    m_percent = Create<CStaticText>(0, kPercent, ScaledRect(342, 96, 409, 116), QString(), kTextColour,
                                    DT_RIGHT | DT_SINGLELINE);
    // The folder the images were loaded from: the user's, the administrator's or the package's.
    Create<CStaticText>(0, kImageFolder, ScaledRect(20, 138, 330, 156), QString(), kTextColour,
                        DT_LEFT | DT_SINGLELINE | DT_WORD_ELLIPSIS)
        ->SetDisplayText(QStringLiteral("Images: ") + m_images.folder);
    m_closeButton = CreateCaptionButton(*this, kCloseButton, {340, 136, 409, 156}, m_texts.Text(kTextCancel));
}

void CCheckFWDlg::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, QStringLiteral("skins\\Frame_common.bmp"));
    DrawControls(dc, client);
}
