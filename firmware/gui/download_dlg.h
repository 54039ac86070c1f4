#pragma once

#include "firmware/gui/verified_download.h"
#include "ui/dlg_base.h"

#include <memory>

class CImageButton;
class CStaticText;
class TextTable;
class Timer;

// The download dialog of an offered update: the offer's message, a download button and two close
// buttons. While the installer and its checksum download, a one-second timer animates the status
// text, and below it how much of the installer has arrived. A verified installer ends the dialog with
// IDOK; a failed or unverified download shows why and may be tried again; closing or Cancel stops a
// running download (nothing is kept).
class CDownloadDlg : public CDlgBase {
public:
    static constexpr int kDesignWidth = 429;
    static constexpr int kDesignHeight = 140;
    enum ControlId : unsigned {
        kClose = 2004,
        kDownload = 2010,
        kCancel = 2011,
        kTitle = 2012,
        kStatus = 2013
    };
    static constexpr int kTextOffer = 334;
    static constexpr int kTextDownloading0 = 336; // counter mod 3 == 0
    static constexpr int kTextDownloading1 = 337;
    static constexpr int kTextDownloading2 = 338;
    static constexpr int kTextReceivedMiB = 356;   // "%1 MiB" when no length was announced
    static constexpr int kTextReceivedOfMiB = 357; // "%1 of %2 MiB (%3%)"

    CDownloadDlg(const TextTable& texts, InstallerOffer offer, VerifiedDownload& download,
                 std::unique_ptr<Timer> timer, QWidget* owner);
    ~CDownloadDlg() override;

    // The download button: starts the download unless one runs.
    void StartDownload();
    CStaticText* Status() const { return m_status; }
    int AnimationCount() const { return m_count; }

    // The animation text after count ticks.
    static int DownloadingText(int count);
    // "3.5 of 80.0 MiB (4%)", or "3.5 MiB" when the length is unknown (total < 0).
    static QString ProgressText(const TextTable& texts, qint64 received, qint64 total);

protected:
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;

private:
    void SetStatus(const QString& text);
    void ShowDownloading();
    void Close();

    const TextTable& m_texts;
    InstallerOffer m_offer;
    VerifiedDownload& m_download;
    std::unique_ptr<Timer> m_timer;
    int m_count = 0;
    QString m_progress;
    CStaticText* m_status = nullptr;
    CImageButton* m_start = nullptr;
};
