#pragma once

#include "firmware/pairing_flow.h"
#include "ui/dlg_base.h"

#include <functional>
#include <memory>

class CStaticText;
class TextTable;
class Timer;

// The pairing dialog: a pair button (also the Space key), a status text that animates while the
// receiver looks for the mouse, and two close buttons. Enter does nothing; Escape closes it.
class CParingDlg : public CDlgBase {
public:
    static constexpr int kDesignWidth = 429;
    static constexpr int kDesignHeight = 160;
    enum ControlId : unsigned {
        kClose = 2004,
        kPair = 2010,
        kCloseButton = 2011,
        kTitle = 2012,
        kStatus = 2013
    };
    // What the dialog sends its owner (the main window) to have the pairing request sent.
    static constexpr unsigned kPairRequestMessage = 1174;

    struct Parts {
        std::unique_ptr<Timer> timer;      // the one-second tick
        std::function<bool()> linked;      // the receiver's link flag
        std::function<void()> requestPair; // has the pairing request sent
    };

    CParingDlg(const TextTable& texts, Parts parts, QWidget* owner);
    ~CParingDlg() override;

    const PairingFlow& Flow() const { return *m_flow; }
    CStaticText* Status() const { return m_status; }

protected:
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;

private:
    void ShowStatus(int text);
    void Close();

    const TextTable& m_texts;
    std::unique_ptr<Timer> m_timer;
    std::unique_ptr<PairingFlow> m_flow;
    CStaticText* m_status = nullptr;
};
