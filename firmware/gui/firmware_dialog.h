#pragma once

#include "firmware/firmware_image.h"
#include "firmware/firmware_updater.h"
#include "ui/dlg_base.h"

#include <functional>

class CImageButton;
class CStaticProgressBar;
class CStaticText;
class TextTable;

// Starts the check and update on the device I/O thread; every event comes back to the function given,
// on the dialog's thread (see StartFirmwareUpdate).
using FirmwareStarter = std::function<void(std::function<void(const FirmwareEvent&)>)>;

// The firmware dialog: the carried image's checksum, the mouse's, the status line, the percentage and
// the progress bar, under the title "Firmware Update". The check starts 100 ms after the dialog opens.
// The dialog can be closed before and after the update, never while flash is being changed; its
// button reads Cancel until the update has ended, then OK, and a finished update shows a full bar.
class CCheckFWDlg : public CDlgBase {
public:
    static constexpr int kDesignWidth = 429;
    static constexpr int kDesignHeight = 170;
    enum ControlId : unsigned {
        kClose = 2004,
        kNoAction = 2010,
        kCloseButton = 2011,
        kTitle = 2012,
        kStatus = 2101,
        kDeviceChecksum = 2102,
        kFileChecksum = 2103,
        kPercent = 2104,
        kProgress = 2105,
        kImageFolder = 2106, // where the images come from
        kWentAway = 2107,    // in place of the status and checksums: the mouse went away mid-write
    };
    static constexpr unsigned kCheckTimer = 1;

    CCheckFWDlg(const FirmwareImages& images, FirmwareStarter starter, const TextTable& texts,
                QWidget* owner);

    void OnInitDialog() override;
    // Timer 1: starts the check (and the update when needed) once.
    void CheckFirmware();
    // Takes one event of the update into the controls.
    void Handle(const FirmwareEvent& event);

    bool Busy() const { return m_busy; }
    bool Ended() const { return m_ended; }
    QString StatusText() const;
    QString PercentText() const;
    // Told of the restart (the owner keeps the program alive) and of the outcome (the owner resets
    // the profile after a successful update).
    std::function<void()> onRestarting;
    // Flash is being changed (true) or no more (false): the mouse leaving now must not end the program.
    std::function<void(bool busy)> onBusy;
    std::function<void(FirmwareOutcome)> onFinished;
    // Ends the dialog unless flash is being changed; returns whether it ended.
    bool RequestClose();

protected:
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;

private:
    const FirmwareImages& m_images;
    FirmwareStarter m_starter;
    const TextTable& m_texts;
    bool m_busy = false;
    bool m_ended = false;
    bool m_started = false;
    CStaticText* m_status = nullptr;
    CStaticText* m_device = nullptr;
    CStaticText* m_fileChecksum = nullptr;
    CStaticText* m_wentAway = nullptr;
    CStaticText* m_percent = nullptr;
    CStaticProgressBar* m_progress = nullptr;
    CImageButton* m_closeButton = nullptr;
};
