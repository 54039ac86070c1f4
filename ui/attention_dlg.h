#pragma once

#include "ui/dlg_base.h"

class TextTable;

// The skinned message box: a title, a centred message, an OK and a close button. Used modally, or
// modeless and topmost while work goes on.
class CAttentionDlg : public CDlgBase {
public:
    static constexpr int kDesignWidth = 319;
    static constexpr int kDesignHeight = 102;
    enum ControlId : unsigned { kClose = 2004, kOk = 2010, kTitle = 2012, kMessage = 2013 };

    // okCaption: the OK button's caption (language text #4).
    CAttentionDlg(const QString& caption, const QString& message, QWidget* owner,
                  const QString& okCaption = {});
    CAttentionDlg(const QString& caption, const QString& message, QWidget* owner, const TextTable& texts);

protected:
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;

private:
    QString m_caption;
    QString m_message;
    QString m_okCaption;
};
