#pragma once

#include "ui/skinned_button.h"

// A button that opens a popup list. It talks to its dialog under its combo message number
// (wParam = its id): up to five hover-enters per visit, one hover-leave when it is left while closed,
// and the click that opens the popup. A press still reports under its own id.
class CComboButton : public CSkinnedButton {
public:
    ControlRole DefaultRole() const override { return ControlRole::ComboBox; }
    ControlStates States() const override;
    QString ValueText() const override { return m_selectedText; }
    static constexpr int kMaxHoverEnters = 5;

    CComboButton(CDlgBase* parent, unsigned id, const CRect& rect, const QString& text, unsigned comboMessage,
                 uint32_t format = DT_CENTER, bool shown = true, bool visible = true, bool disabled = false);

    void Draw(QPainter& dc, const CRect& clip) override;
    int OnMouseMove(unsigned flags, int x, int y) override;
    int OnLButtonDown(unsigned flags, int x, int y) override;
    int OnLButtonUp(unsigned flags, int x, int y) override;

    void SetSelectedText(const QString& text);
    const QString& SelectedText() const { return m_selectedText; }
    void SetOpen(bool open) { m_bOpen = open; }
    bool IsOpen() const { return m_bOpen; }
    void SetLocked(bool locked) { m_bLocked = locked; }
    bool IsLocked() const { return m_bLocked; }
    void SetDisableLook(bool disable) { m_bDisableLook = disable; }
    unsigned ComboMessage() const { return m_nComboMessage; }
    int HoverCount() const { return m_nHoverCount; }

private:
    unsigned m_nComboMessage;
    QString m_selectedText;
    bool m_bOpen = false;
    bool m_bLocked = false;
    bool m_bDisableLook = false;
    bool m_bInside = false;
    int m_nHoverCount = 0;
};
