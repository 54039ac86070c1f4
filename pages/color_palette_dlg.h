#pragma once

#include "settings/profile_record.h"
#include "ui/dlg_base.h"

#include <QImage>

#include <optional>

class CStaticText;
class TextTable;

// Which profile field the palette edits.
enum class PaletteMode { Lighting = 0, Dpi = 1 };

// The colour palette dialog: two colour fields on a dark ground. A press on a field chooses the colour
// of the picture the dialog draws at that point (never the ground colour); its red, green and blue
// are shown as numbers beside a swatch. OK writes the colour into the profile field of the mode: the
// DPI level's indicator colour, or a colour slot of a lighting effect.
class CColorPaletteDlg final : public CDlgBase {
public:
    enum ControlId : unsigned { kClose = 2004, kOk = 2010, kRed = 2011, kGreen = 2012, kBlue = 2013 };
    static constexpr int kDesignWidth = 500;
    static constexpr int kDesignHeight = 291;
    static constexpr ColorRef kGround = RgbColor(0x0F, 0x0F, 0x0F);

    // index: the DPI level (DPI mode) or the lighting effect (lighting mode); slot: the effect's colour
    // slot (lighting mode only).
    CColorPaletteDlg(ProfileRecord& profile, PaletteMode mode, int index, int slot, const TextTable& texts,
                     QWidget* owner = nullptr);

    ColorRef Chosen() const { return m_chosen; }
    // A press at a client point: chooses the colour drawn there when the point lies on a colour field
    // and is not the ground. Returns whether the colour was taken.
    bool PickAt(QPoint point);
    // The colour the dialog's palette picture shows at a client point.
    ColorRef PictureColorAt(QPoint point);

    // The profile field the dialog edits.
    static ColorRef& FieldOf(ProfileRecord& profile, PaletteMode mode, int index, int slot);

protected:
    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;

private:
    void ShowChosen();
    CRect SwatchRect() const;

    ProfileRecord& m_profile;
    PaletteMode m_mode;
    int m_nIndex;
    int m_nSlot;
    const TextTable& m_texts;
    ColorRef m_chosen;
    // The frame and palette as drawn, at window pixels; colours are read from it.
    QImage m_picture;
    std::array<CStaticText*, 3> m_values{};
};

// The colour a press at a point takes from the palette picture (window pixels): the picture's colour
// when the point lies on one of the two colour fields and is not the ground colour, else nothing.
std::optional<ColorRef> PaletteChoiceAt(const QImage& picture, QPoint point);

// Opens the palette for a profile field; true when the user chose OK (the field then holds the colour).
class ColorEditor {
public:
    virtual ~ColorEditor() = default;
    virtual bool EditColor(ProfileRecord& profile, PaletteMode mode, int index, int slot) = 0;
};

// The palette shown modally over a window.
class PaletteColorEditor final : public ColorEditor {
public:
    PaletteColorEditor(const TextTable& texts, QWidget* owner) : m_texts(texts), m_owner(owner) {}
    bool EditColor(ProfileRecord& profile, PaletteMode mode, int index, int slot) override;

private:
    const TextTable& m_texts;
    QWidget* m_owner;
};
