#pragma once

#include "ui/dlg_base.h"

class CStaticProgressBar;
class CStaticText;

// The progress display of a long write to the mouse: the language text in the title band, a bar and
// the percentage. It has no buttons: it closes by itself when the write is done, and the window stays
// usable meanwhile.
class CProgressBarDlg : public CDlgBase {
public:
    static constexpr int kDesignWidth = 319;
    static constexpr int kDesignHeight = 102;
    enum ControlId : unsigned { kTitle = 2012, kProgress = 2020, kPercent = 2021 };

    CProgressBarDlg(const QString& text, QWidget* owner);

    void SetPercent(int percent);
    int Percent() const { return m_percent; }

protected:
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;

private:
    QString m_text;
    int m_percent = 0;
    CStaticProgressBar* m_bar = nullptr;
    CStaticText* m_percentText = nullptr;
};
