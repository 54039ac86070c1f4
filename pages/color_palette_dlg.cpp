/*
 * Lets the user pick a colour from a drawn palette and stores it in one field of a profile. The
 * dialog works on a copy, m_chosen, taken from the field at construction. A press goes through the
 * mouse hook to PickAt, which reads the pixel from an off-screen drawing of the dialog, and
 * ShowChosen then brings the numbers and the swatch up to date. The profile is written in the OK
 * handler alone, so closing with the close button leaves it as it was.
 */
#include "pages/color_palette_dlg.h"

#include "settings/text_numbers.h"
#include "settings/text_table.h"
#include "ui/dialog_frame.h"
#include "ui/skin_image.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include <QPainter>

namespace {

// The constructor, OnDraw and PictureColorAt must use the same picture, or a press would take a
// colour other than the one seen under the pointer.
constexpr int kPaletteResource = 287;

// The two colour fields, design pixels.
constexpr std::array<CRect, 2> kFields{{{18, 26, 222, 270}, {244, 26, 473, 190}}};
// The chosen colour's swatch, left of its three numbers.
constexpr CRect kSwatch{244, 212, 306, 276};
// Each number is 18 design pixels high, so the rows cover 212-230, 235-253 and 258-276, the last
// ending level with the swatch.
constexpr std::array<int, 3> kValueTops{212, 235, 258};

CRect Scaled(const CRect& design) {
    return ScaledRect(design.left, design.top, design.right, design.bottom);
}

} // namespace

CColorPaletteDlg::CColorPaletteDlg(ProfileRecord& profile, PaletteMode mode, int index, int slot,
                                   const TextTable& texts, QWidget* owner)
    : CDlgBase(owner, true), m_profile(profile), m_mode(mode), m_nIndex(index), m_nSlot(slot), m_texts(texts),
      m_chosen(FieldOf(profile, mode, index, slot)) {
    SetDesignSize(kDesignWidth, kDesignHeight);
    SetFrameBitmap(kPaletteResource);
    MapClick(kOk, [this] {
        FieldOf(m_profile, m_mode, m_nIndex, m_nSlot) = m_chosen;
        FreeAllImages();
        EndDialog(IDOK);
    });
    MapClick(kClose, [this] {
        FreeAllImages();
        EndDialog(IDCANCEL);
    });
    InputHooks().AddMouseHook([this](const MouseMessage& mouse) {
        return mouse.kind == MouseMessage::Press && mouse.button == Qt::LeftButton && PickAt(mouse.point);
    });
}

// The reference points into the profile, so writing to it changes the profile at once. In lighting
// mode an effect or slot out of range falls back to 0: effect -1 edits effect 0.
ColorRef& CColorPaletteDlg::FieldOf(ProfileRecord& profile, PaletteMode mode, int index, int slot) {
    if (mode == PaletteMode::Dpi)
        return profile.dpiLevelIndication[size_t(ProfileRecord::LevelIndex(index))];
    LightingSetting& l = profile.m_lighting;
    const size_t effect = index >= 0 && index < LightingSetting::kEffects ? size_t(index) : 0;
    const size_t colour = slot >= 0 && slot < LightingSetting::kColorSlots ? size_t(slot) : 0;
    return l.lighting1FixedColor[effect][colour];
}

void CColorPaletteDlg::CreateControls(const CRect&) {
    CreateCloseButton(*this, kClose, 480, 6);
    CreateCaptionButton(*this, kOk, {391, 234, 460, 254}, m_texts.Text(kTextOk));
    for (size_t i = 0; i < m_values.size(); ++i) {
        const int top = kValueTops[i];
        // The ids count up from kRed, which relies on kRed, kGreen and kBlue staying consecutive
        // and in the order of the parts in ShowChosen.
        m_values[i] = Create<CStaticText>(0, unsigned(kRed + i), ScaledRect(320, top, 373, top + 18),
                                          QString(), kTextGrey, DT_LEFT | DT_SINGLELINE);
        m_values[i]->SetFont(::Scaled(14), QStringLiteral("Tahoma"));
    }
    ShowChosen();
}

CRect CColorPaletteDlg::SwatchRect() const {
    return Scaled(kSwatch);
}

void CColorPaletteDlg::ShowChosen() {
    const std::array<int, 3> parts{RedOf(m_chosen), GreenOf(m_chosen), BlueOf(m_chosen)};
    for (size_t i = 0; i < m_values.size(); ++i) {
        // The pointers are null until CreateControls has run; a colour picked earlier is still
        // kept in m_chosen.
        if (m_values[i])
            m_values[i]->SetDisplayText(QString::number(parts[i]));
    }
    InvalidateRect(SwatchRect(), false);
}

ColorRef CColorPaletteDlg::PictureColorAt(QPoint point) {
    // The image starts out null with size 0x0, so the first call draws it; later calls redraw only
    // after the window size has changed.
    if (m_picture.size() != WindowSize()) {
        m_picture = QImage(WindowSize(), QImage::Format_RGB32);
        m_picture.fill(Qt::black);
        QPainter painter(&m_picture);
        DrawSubDialogFrame(painter, ClientRect(), ResourceImageName(kPaletteResource));
    }
    if (!m_picture.rect().contains(point))
        return kGround;
    const QRgb pixel = m_picture.pixel(point);
    return RgbColor(uint8_t(qRed(pixel)), uint8_t(qGreen(pixel)), uint8_t(qBlue(pixel)));
}

bool CColorPaletteDlg::PickAt(QPoint point) {
    // PaletteChoiceAt only reads the image it is given, so without this call the first press would
    // meet an empty image and choose nothing.
    PictureColorAt(point); // draws the picture once
    const std::optional<ColorRef> colour = PaletteChoiceAt(m_picture, point);
    if (!colour)
        return false;
    m_chosen = *colour;
    ShowChosen();
    return true;
}

std::optional<ColorRef> PaletteChoiceAt(const QImage& picture, QPoint point) {
    bool onField = false;
    for (const CRect& field : kFields)
        onField = onField || Scaled(field).Contains(point);
    if (!onField || !picture.rect().contains(point))
        return std::nullopt;
    const QRgb pixel = picture.pixel(point);
    const ColorRef colour = RgbColor(uint8_t(qRed(pixel)), uint8_t(qGreen(pixel)), uint8_t(qBlue(pixel)));
    // Only an exact match with the ground is refused; a pixel one step away in any channel counts
    // as a colour.
    if (colour == CColorPaletteDlg::kGround)
        return std::nullopt;
    return colour;
}

void CColorPaletteDlg::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, ResourceImageName(kPaletteResource));
    const CRect swatch = SwatchRect();
    dc.fillRect(swatch.ToQRect(), FromColorRef(m_chosen));
    dc.setPen(FromColorRef(kTextGrey));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so shrinking it
    // keeps the line inside the area ShowChosen invalidates.
    dc.drawRect(swatch.ToQRect().adjusted(0, 0, -1, -1));
    DrawControls(dc, client);
}

bool PaletteColorEditor::EditColor(ProfileRecord& profile, PaletteMode mode, int index, int slot) {
    CColorPaletteDlg dialog(profile, mode, index, slot, m_texts, m_owner);
    return dialog.DoModal() == IDOK;
}
