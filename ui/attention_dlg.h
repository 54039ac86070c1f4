#pragma once

#include "ui/dlg_base.h"

// The skinned message box: a title, a centred message, an OK button (and a Cancel button when it asks
// a question) and a close button. Used modally, or modeless and topmost while work goes on. The
// message wraps within the box, which grows (wider for a word longer than a line, taller for more
// lines) so that no message is cut. OK is the default: it has the keyboard's focus when the box
// opens, so Enter takes it; Escape cancels.
class CAttentionDlg : public CDlgBase {
public:
    static constexpr int kDesignWidth = 319;
    static constexpr int kDesignHeight = 102;
    // The widest the box grows for a long word, in design pixels.
    static constexpr int kMaxDesignWidth = 640;
    enum ControlId : unsigned { kClose = 2004, kOk = 2010, kTitle = 2012, kMessage = 2013, kCancel = 2014 };

    // okCaption, cancelCaption: the buttons' captions in the window's language; without a Cancel
    // caption the box has no Cancel button.
    CAttentionDlg(const QString& caption, const QString& message, QWidget* owner,
                  const QString& okCaption = {}, const QString& cancelCaption = {});

protected:
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;

private:
    // Sizes the box for the message in the UI font.
    void LayOut();

    QString m_caption;
    QString m_message;
    QString m_okCaption;
    QString m_cancelCaption;
    // The message's height in design pixels (one line: 20).
    int m_nMessageHeight = 20;
    SkinImage m_frame;
};
