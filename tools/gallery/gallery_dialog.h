#pragma once

#include "settings/text_table.h"
#include "ui/dlg_base.h"

#include <vector>

class QImage;

// A window that shows every control of the skin framework in each of its looks.
class CGalleryDlg : public CDlgBase {
public:
    static constexpr int kDesignWidth = 1127;
    static constexpr int kDesignHeight = 740;

    explicit CGalleryDlg(const TextTable& texts);

    // Puts the controls into the looks the gallery shows (hover, pressed, checked, selected ...).
    void ApplyLooks();

protected:
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;

private:
    void Label(int x, int y, int width, const QString& text);
    void Section(int x, int y, int width, int height, const QString& title);

    struct LookedControl {
        CControlBase* control;
        int look;
    };

    const TextTable& m_texts;
    std::vector<LookedControl> m_looks;
    struct SectionBox {
        CRect rect;
    };
    std::vector<SectionBox> m_sections;
};

// Texts the gallery shows in place of a loaded language file.
void FillGalleryTexts(TextTable& texts);

// Renders the three list popups and the message box side by side.
QImage RenderPopupSheet(CDlgBase& owner, const TextTable& texts);
