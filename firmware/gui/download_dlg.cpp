#include "firmware/gui/download_dlg.h"

#include "settings/text_numbers.h"
#include "settings/text_table.h"
#include "timing/timer.h"
#include "ui/dialog_frame.h"
#include "ui/image_button.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include <QPainter>

#include <chrono>

namespace {

constexpr int kTextTitle = 276;
constexpr int kTextDownload = 335;
constexpr int kButtonTop = 110;
constexpr std::chrono::milliseconds kTick{1000};

} // namespace

CDownloadDlg::CDownloadDlg(const TextTable& texts, InstallerOffer offer, VerifiedDownload& download,
                           std::unique_ptr<Timer> timer, QWidget* owner)
    : CDlgBase(owner, true), m_texts(texts), m_offer(std::move(offer)), m_download(download),
      m_timer(std::move(timer)) {
    SetDesignSize(kDesignWidth, kDesignHeight);
    MapClick(kDownload, [this] { StartDownload(); });
    for (unsigned id : {kClose, kCancel}) {
        MapClick(id, [this] { Close(); });
    }
    InputHooks().AddKeyHook([this](const KeyMessage& key) {
        if (key.key == Qt::Key_Escape) {
            if (key.down)
                Close();
            return true;
        }
        return key.key == Qt::Key_Return || key.key == Qt::Key_Enter;
    });
}

CDownloadDlg::~CDownloadDlg() {
    m_timer->Stop();
    // The download is held by reference and can outlive the dialog, while its callbacks point into
    // it.
    m_download.Cancel();
}

int CDownloadDlg::DownloadingText(int count) {
    static constexpr int kTexts[] = {kTextDownloading0, kTextDownloading1, kTextDownloading2};
    // The second modulo keeps the index in 0 to 2 even for a negative count: -1 % 3 is -1, plus 3
    // is 2, which picks the third text.
    return kTexts[((count % 3) + 3) % 3];
}

QString CDownloadDlg::ProgressText(const TextTable& texts, qint64 received, qint64 total) {
    const auto mib = [](qint64 bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1); };
    // A total of zero is handled here too, which keeps the percentage below from dividing by zero.
    if (total <= 0)
        return texts.Text(kTextReceivedMiB).arg(mib(received));
    // The two-argument call fills the two sizes and leaves the last placeholder for the
    // percentage, which integer division rounds down: 3670016 of 83886080 bytes gives 3.5, 80.0
    // and 4.
    return texts.Text(kTextReceivedOfMiB).arg(mib(received), mib(total)).arg(received * 100 / total);
}

void CDownloadDlg::ShowDownloading() {
    const QString text = m_texts.Text(DownloadingText(m_count));
    SetStatus(m_progress.isEmpty() ? text : text + QLatin1Char('\n') + m_progress);
}

void CDownloadDlg::StartDownload() {
    // Returning before the resets keeps the counter and progress text of the running download.
    if (m_download.Running())
        return;
    m_count = 0;
    m_progress.clear();
    ShowDownloading();
    if (m_start)
        m_start->SetDisabled(true);
    m_timer->StartRepeating(kTick, [this] {
        ++m_count;
        ShowDownloading();
    });
    const auto progress = [this](qint64 received, qint64 total) {
        const QString text = ProgressText(m_texts, received, total);
        // A report whose rounded figures equal those already shown is dropped, which spares a
        // redraw.
        if (text == m_progress)
            return;
        m_progress = text;
        ShowDownloading();
    };
    m_download.Start(
        m_offer,
        [this](const VerifiedDownload::Result& result) {
            // Stopped for each outcome, otherwise the next tick would write the downloading text
            // over the problem text.
            m_timer->Stop();
            if (result.ok) {
                FreeAllImages();
                EndDialog(IDOK);
                return;
            }
            // Close and the destructor cancel while the dialog is going away, so status and button
            // are left alone.
            if (result.cancelled)
                return;
            SetStatus(result.problem);
            if (m_start)
                m_start->SetDisabled(false);
            InvalidateAll();
        },
        progress);
}

void CDownloadDlg::Close() {
    m_timer->Stop();
    m_download.Cancel();
    FreeAllImages();
    EndDialog(IDCANCEL);
}

void CDownloadDlg::SetStatus(const QString& text) {
    // The label exists only after CreateControls; until then a status is dropped.
    if (!m_status)
        return;
    m_status->SetDisplayText(text);
    InvalidateRect(m_status->GetRect());
}

void CDownloadDlg::CreateControls(const CRect&) {
    CreateCloseButton(*this, kClose, 405);
    CreateDialogTitle(*this, kTitle, {20, 3, 380, 27}, m_texts.Text(kTextTitle));
    m_status = Create<CStaticText>(0, kStatus, ScaledRect(20, 45, 409, 95), QString(), kTextWhite,
                                   DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    m_status->SetDisplayText(m_texts.Text(kTextOffer));

    const auto button = [&](unsigned id, int left, int right, int textNumber) {
        return CreateCaptionButton(*this, id, {left, kButtonTop, right, kButtonTop + 20},
                                   m_texts.Text(textNumber));
    };
    // The download caption is longer than the usual button's.
    m_start = button(kDownload, 245, 340, kTextDownload);
    button(kCancel, 350, 419, kTextCancel);
}

void CDownloadDlg::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, QStringLiteral("skins\\Frame_common.bmp"));
    DrawControls(dc, client);
}
