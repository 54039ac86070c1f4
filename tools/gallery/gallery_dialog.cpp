/*
 * Builds the skin gallery, a dialog that shows controls with sample values in titled boxes, and a
 * separate sheet with the popups side by side. The text table is filled first, because button
 * captions are read from it while the controls are created. CreateControls notes in m_looks which
 * controls should look hovered or pressed; ApplyLooks must run after it, and sends them mouse
 * events and sets the globals that several controls share. Drawing puts the frame and boxes under
 * the controls. The popup sheet uses the dialog only as the popups' owner.
 */
#include "gallery_dialog.h"

#include "macros/gui/function_menus.h"
#include "macros/gui/show_lists.h"
#include "pages/lighting_effect_menu.h"
#include "ui/attention_dlg.h"
#include "ui/battery.h"
#include "ui/check_button.h"
#include "ui/color_select_buttons.h"
#include "ui/combo_button.h"
#include "ui/combo_popups.h"
#include "ui/image_button.h"
#include "ui/link_button.h"
#include "ui/radio_buttons.h"
#include "ui/sector_controls.h"
#include "ui/slider_controls.h"
#include "ui/static_controls.h"
#include "ui/tab_control.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"
#include "ui/vscroll_bar.h"

#include <QPainter>

#include <memory>

namespace {

// Gallery ids live above the program's own so nothing collides with the fixed-id controls.
unsigned g_nextId = 9000;
// Ids follow the order of creation, so adding a control shifts those after it. A control that has
// to be found again by id therefore gets a fixed number instead.
unsigned NextId() {
    return g_nextId++;
}

// Red is in the low byte, as in a COLORREF: red 0x35, green 0xA0, blue 0xDE, a light blue.
constexpr ColorRefValue kHeadingColor = 0x00DEA035;

// The library is built on the first call and lives until the program ends, so the pointer handed
// to the list control stays valid for as long as the dialog. It holds a folder with two macros, an
// empty folder and one macro outside any folder.
MacroLibrary& GalleryLibrary() {
    static MacroLibrary library = [] {
        MacroLibrary lib;
        MacroLocation folder;
        // AddFolder fills in folder, which the next two calls need to place their macros, so it
        // has to come first.
        lib.AddFolder(MacroLocation::None(), QStringLiteral("Shooter"), &folder);
        lib.AddMacro(folder, QStringLiteral("Burst fire"));
        lib.AddMacro(folder, QStringLiteral("Reload"));
        lib.AddFolder(MacroLocation::None(), QStringLiteral("Office"));
        lib.AddMacro(MacroLocation::None(), QStringLiteral("Copy line"));
        // Only the first folder is marked open. If its location cannot be resolved, it simply
        // stays as it is.
        if (MacroLibraryItem* item = lib.Locate(folder))
            item->isOpen = 1;
        return lib;
    }();
    return library;
}

// Like the library, this macro is built once and outlives the control that points to it. Each
// Insert index equals the number of actions already there, so the actions keep the order of the
// calls; a new one in the middle means renumbering the rest.
const MacroRecord& GalleryMacro() {
    static MacroRecord macro = [] {
        MacroRecord m;
        m.Insert(0, MacroAction::Key(0x41, false));
        m.Insert(1, MacroAction::Delay(50));
        m.Insert(2, MacroAction::Key(0x41, true));
        m.Insert(3, MacroAction::Key(0xE5, false, 12));
        m.Insert(4, MacroAction::Key(0xE6, false, 0xFB));
        m.Insert(5, MacroAction::Key(0xE7, false, 2));
        m.Insert(6, MacroAction::Delay(120));
        return m;
    }();
    return macro;
}

// Puts a control into a look by sending it the events a real mouse would cause. The steps add up:
// 0 sends nothing, 1 moves the mouse over the control, 2 moves and then presses. The point is 2
// pixels in from the top left corner, so it also lies inside the smallest controls here.
void Looks(CControlBase* control, int look) {
    const CRect r = control->GetRect();
    const int x = r.left + 2;
    const int y = r.top + 2;
    if (look >= 1)
        control->OnMouseMove(0, x, y);
    // No button release follows, so the control is left in the middle of a press.
    if (look >= 2)
        control->OnLButtonDown(MK_LBUTTON, x, y);
}

// The stem "exit" gives skins\exit_nr.png and skins\exit_ov.png. The results of the loads are
// ignored, so a missing file does not stop the gallery from being built.
void LoadPair(CSkinnedButton* button, const QString& stem) {
    button->LoadImageFile(kSlotNormal, QStringLiteral("skins\\%1_nr.png").arg(stem));
    button->LoadImageFile(kSlotHover, QStringLiteral("skins\\%1_ov.png").arg(stem));
}

void LoadTriple(CSkinnedButton* button, const QString& stem, const QString& third = QStringLiteral("dn")) {
    LoadPair(button, stem);
    button->LoadImageFile(kSlotPressed, QStringLiteral("skins\\%1_%2.png").arg(stem, third));
}

} // namespace

// Fills the ids used by the gallery and its popups: 20 to 39 for functions and 100 to 111 for
// effects, in array order. "Macro", at index 8, becomes text 28. Reordering the names therefore
// changes which id each one has.
void FillGalleryTexts(TextTable& texts) {
    const char* const functions[] = {"Left click", "Right click", "Middle click", "Forward", "Back",
                                     "DPI",        "Fire key",    "Triple click", "Macro",   "Keyboard",
                                     "Multimedia", "Office",      "Windows",      "Disable", "Reset",
                                     "Profile",    "DPI lock",    "Quick launch", "Scroll",  "Launch"};
    // The bound must equal the number of names above, as a larger one would read past the end of
    // the array. The same holds for the 12 effects below.
    for (int i = 0; i < 20; ++i)
        texts.SetText(20 + i, QString::fromLatin1(functions[i]));
    const char* const effects[] = {"Off",      "Steady", "Breathing", "Neon",  "Wave",  "Ripple",
                                   "Reactive", "Flash",  "Spectrum",  "Cycle", "Trail", "Pulse"};
    for (int i = 0; i < 12; ++i)
        texts.SetText(100 + i, QString::fromLatin1(effects[i]));
    // Of these, the dialog takes 4 and 8 as button captions, and the attention box on the popup
    // sheet uses 4 as well.
    texts.SetText(1, QStringLiteral("Profile"));
    texts.SetText(4, QStringLiteral("OK"));
    texts.SetText(6, QStringLiteral("Apply"));
    texts.SetText(7, QStringLiteral("Reset"));
    texts.SetText(8, QStringLiteral("Macro manager"));
}

// Only the design size is set here. No control exists until CreateControls has run, which is why
// the looks are applied by a separate call.
CGalleryDlg::CGalleryDlg(const TextTable& texts) : CDlgBase(nullptr, false), m_texts(texts) {
    SetDesignSize(kDesignWidth, kDesignHeight);
}

// Takes design pixels and scales them itself, so callers must not pass values that are already
// scaled. The text is centred in a strip 16 design pixels high.
void CGalleryDlg::Label(int x, int y, int width, const QString& text) {
    auto* label = Create<CStaticText>(0, NextId(), ScaledRect(x, y, x + width, y + 16), QString(), kTextGrey,
                                      DT_CENTER | DT_SINGLELINE);
    label->SetDisplayText(text);
}

// Takes design pixels. The box is only remembered, already scaled, for OnDraw to paint, while the
// title becomes a control of its own inside the top edge.
void CGalleryDlg::Section(int x, int y, int width, int height, const QString& title) {
    m_sections.push_back({ScaledRect(x, y, x + width, y + height)});
    auto* heading = Create<CStaticText>(0, NextId(), ScaledRect(x + 8, y + 4, x + width, y + 22), QString(),
                                        kHeadingColor, DT_LEFT | DT_SINGLELINE);
    heading->SetDisplayText(title);
}

// Positions are written in design pixels and pass through ScaledRect, Label or Section on the way
// to a control; lengths given to a control directly need Scaled. Pictures are loaded right after
// each control is created, except for the report-rate dials, which get theirs in ApplyLooks.
void CGalleryDlg::CreateControls(const CRect&) {
    const QString lookNames[] = {QStringLiteral("normal"), QStringLiteral("hover"),
                                 QStringLiteral("pressed")};

    // --- buttons -------------------------------------------------------------------------------
    Section(12, 40, 540, 180, QStringLiteral("Buttons"));
    // Each pass builds the same set of buttons in one column, at x = 24, 104 and 184. The column
    // number is also the look that the set receives later.
    for (int look = 0; look < 3; ++look) {
        const int x = 24 + look * 80;
        auto* button = Create<CImageButton>(0, NextId(), ScaledRect(x, 68, x + 69, 88), m_texts.Text(4));
        LoadPair(button, QStringLiteral("button2"));
        Label(x - 5, 90, 80, lookNames[look]);
        auto* exitButton = Create<CImageButton>(0, NextId(), ScaledRect(x + 20, 112, x + 35, 127), QString());
        LoadPair(exitButton, QStringLiteral("exit"));
        auto* minButton = Create<CImageButton>(0, NextId(), ScaledRect(x + 40, 112, x + 55, 127), QString());
        LoadPair(minButton, QStringLiteral("min"));
        auto* check = Create<CCheckButton>(0, NextId(), ScaledRect(x, 140, x + 15, 155), QString());
        LoadTriple(check, QStringLiteral("check"));
        auto* dpiCheck = Create<CCheckButton>(0, NextId(), ScaledRect(x + 24, 142, x + 35, 153), QString());
        LoadTriple(dpiCheck, QStringLiteral("check_button_dpi"));
        auto* radio = Create<CRadioButton>(0, 3034 + look, ScaledRect(x + 44, 140, x + 59, 155));
        LoadTriple(radio, QStringLiteral("radio"));
        // Only the third column gives this button the fixed id 3240. NextId is not called in that
        // case, so no running number is used up.
        auto* up = Create<CRadioButton>(0, look == 2 ? 3240 : NextId(), ScaledRect(x, 170, x + 20, 190));
        LoadTriple(up, QStringLiteral("up"), QStringLiteral("check"));
        auto* down = Create<CRadioButton>(0, NextId(), ScaledRect(x + 26, 170, x + 46, 190));
        LoadTriple(down, QStringLiteral("down"), QStringLiteral("check"));
        // The casts give the list a single element type; a braced list of different pointer types
        // would not compile in this loop.
        for (CSkinnedButton* shown :
             {static_cast<CSkinnedButton*>(button), static_cast<CSkinnedButton*>(exitButton),
              static_cast<CSkinnedButton*>(minButton), static_cast<CSkinnedButton*>(check),
              static_cast<CSkinnedButton*>(dpiCheck), static_cast<CSkinnedButton*>(radio),
              static_cast<CSkinnedButton*>(up), static_cast<CSkinnedButton*>(down)}) {
            m_looks.push_back({shown, look});
        }
    }
    // This button is not added to m_looks and so stays normal, while its twin below gets the hover
    // look.
    auto* wide = Create<CImageButton>(0, NextId(), ScaledRect(270, 68, 500, 93), m_texts.Text(8));
    LoadPair(wide, QStringLiteral("button1"));
    auto* wideHover = Create<CImageButton>(0, NextId(), ScaledRect(270, 100, 500, 125), m_texts.Text(8));
    LoadPair(wideHover, QStringLiteral("button1"));
    m_looks.push_back({wideHover, 1});
    for (int i = 0; i < 4; ++i) {
        const int x = 270 + i * 58;
        // Doubling from 125 gives 125, 250, 500 and 1000, which are also the numbers in the
        // picture names.
        const int rate = 125 << i;
        auto* pill = Create<CRadioButton>(0, 3030 + i, ScaledRect(x, 140, x + 50, 160));
        pill->LoadImageFile(kSlotNormal, QStringLiteral("skins\\%1hz_nr.png").arg(rate));
        // The hover slot gets the normal picture again, so these buttons do not change under the
        // mouse.
        pill->LoadImageFile(kSlotHover, QStringLiteral("skins\\%1hz_nr.png").arg(rate));
        pill->LoadImageFile(kSlotPressed, QStringLiteral("skins\\%1hz_dn.png").arg(rate));
    }
    Create<CLinkButton>(0, NextId(), ScaledRect(270, 172, 400, 190), QStringLiteral("Product page"));
    Create<CLinkButton>(0, NextId(), ScaledRect(400, 172, 530, 190), QStringLiteral("User manual"));

    // --- combos, tabs, headers -----------------------------------------------------------------
    Section(12, 228, 540, 200, QStringLiteral("Combos, profile tabs and section headers"));
    // The words describe the state ApplyLooks gives each combo by id: 2014 is hovered, 2015 is
    // open, 2016 is locked and 2017, with the empty text, has the disabled look. Changing the
    // order here would leave words and states out of step.
    const char* const comboLooks[] = {"Left click", "Right click", "Open", "Locked", ""};
    for (int i = 0; i < 5; ++i) {
        const int y = 256 + i * 28;
        auto* combo = Create<CComboButton>(0, 2013 + i, ScaledRect(24, y, 186, y + 21), QString(), 1028);
        LoadPair(combo, QStringLiteral("combo2"));
        combo->SetSelectedText(QString::fromLatin1(comboLooks[i]));
    }
    for (int i = 0; i < 4; ++i) {
        const int y = 256 + i * 25;
        auto* tab = Create<CTabControl>(0, 2049 + i, ScaledRect(200, y, 362, y + 21),
                                        QStringLiteral("  Profile %1").arg(i + 1), DT_LEFT);
        LoadPair(tab, QStringLiteral("profile_slot"));
        // A selected tab has its own normal and hover pictures, so four slots are filled instead
        // of the usual two or three.
        tab->LoadImageFile(kSlotPressed, QStringLiteral("skins\\profile_slot_nr2.png"));
        tab->LoadImageFile(kSlotPressedHover, QStringLiteral("skins\\profile_slot_ov2.png"));
    }
    const char* const headers[] = {"DPI", "Polling rate", "Pointer settings"};
    for (int i = 0; i < 3; ++i) {
        const int y = 256 + i * 30;
        // The offset of 76 leaves room for the two headers created below at 256 and 286, so these
        // three start at 332, 362 and 392.
        auto* header = Create<CCheckButton>(0, NextId(), ScaledRect(376, y + 76, 538, y + 101),
                                            QString::fromLatin1(headers[i]), DT_LEFT);
        LoadTriple(header, QStringLiteral("header"));
        header->SetCheckedTextWhite();
        header->SetTextMargins(Scaled(12));
        header->SetChecked(i == 0);
        // Together with the line before, this shows three states: the first is checked, the second
        // hovered and the third plain.
        m_looks.push_back({header, i == 1 ? 1 : 0});
    }
    auto* header2 =
        Create<CCheckButton>(0, NextId(), ScaledRect(376, 256, 538, 281), QStringLiteral("Buttons"));
    LoadPair(header2, QStringLiteral("header2"));
    header2->SetTextMargins(Scaled(12));
    m_looks.push_back({header2, 1});
    auto* header2b =
        Create<CCheckButton>(0, NextId(), ScaledRect(376, 286, 538, 311), QStringLiteral("Power"));
    LoadPair(header2b, QStringLiteral("header2"));
    header2b->SetTextMargins(Scaled(12));

    // --- sliders and bars ----------------------------------------------------------------------
    Section(12, 436, 540, 150, QStringLiteral("Sliders, DPI levels, progress"));
    // The track is a separate picture with the same rectangle as the slider created next, so the
    // two must be moved together. The second slider is built the same way.
    Create<CStaticImage>(0, NextId(), ScaledRect(24, 466, 314, 480))
        ->LoadImageFile(kSlotNormal, QStringLiteral("skins\\Slider_bar.png"));
    auto* slider = Create<CSliderControl>(0, NextId(), ScaledRect(24, 466, 314, 480), QString(), 4, Scaled(7),
                                          Scaled(7));
    slider->LoadThumb();
    slider->SetIndex(1);
    Create<CStaticImage>(0, NextId(), ScaledRect(24, 496, 314, 510))
        ->LoadImageFile(kSlotNormal, QStringLiteral("skins\\Slider_bar.png"));
    auto* debounce = Create<CSliderControl>(0, NextId(), ScaledRect(24, 496, 314, 510), QString(), 31,
                                            Scaled(7), Scaled(7));
    debounce->LoadThumb();
    debounce->LoadFill();
    debounce->SetIndex(20);
    auto* progress = Create<CStaticProgressBar>(0, NextId(), ScaledRect(24, 530, 314, 544));
    progress->LoadImages(QStringLiteral("skins\\Slider_bar.png"), QStringLiteral("skins\\Slider_bar2.png"));
    progress->SetMaximum(100);
    progress->SetValue(65);
    // One global serves all the bars rather than a setting on each. The value sets the three
    // lowest bits, while six bars are created.
    g_dpiLevelBarMask = 0x07;
    for (int k = 0; k < 6; ++k) {
        const int x = 340 + 34 * k;
        auto* bar =
            Create<CDPIValueShowControl>(0, 3300 + k, ScaledRect(x + 9, 446, x + 16, 530), QString(), 6);
        bar->LoadBarImages();
        // The six bars get the values 0 to 5, so each step can be seen side by side.
        bar->SetValue(k);
        auto* level = Create<CDPIRadioButton>(0, 3290 + k, ScaledRect(x, 536, x + 26, 547));
        level->LoadImageFile(kSlotPressed, QStringLiteral("skins\\dpi_value.png"));
        // The levels read 16, 32 and so on up to 96.
        level->SetValue(16 * (k + 1));
        level->SetTextColor(kTextWhite);
        level->SetFont(Scaled(11), g_uiFontFace);
        auto* on = Create<CCheckButton>(0, NextId(), ScaledRect(x + 7, 552, x + 18, 563), QString());
        LoadTriple(on, QStringLiteral("check_button_dpi"));
        // The first five boxes are checked and the last is left unchecked for comparison.
        on->SetChecked(k < 5);
    }

    // --- dials and the power gauge --------------------------------------------------------------
    Section(564, 40, 551, 360,
            QStringLiteral("Report-rate dials (hover on 1000, 4000, 8000), power-down gauge"));
    // No id is passed for the dials; ApplyLooks finds them under 3041 to 3045. Each is a square of
    // 150 design pixels, a size that the hover point chosen there relies on.
    Create<CPollingRate1000Button>(0, ScaledRect(576, 66, 726, 216));
    Create<CPollingRate4000Button>(0, ScaledRect(756, 66, 906, 216));
    Create<CPollingRate8000Button>(0, ScaledRect(936, 66, 1086, 216));
    Create<CPollingRate250Button>(0, ScaledRect(576, 230, 726, 380));
    Create<CPollingRate2000Button>(0, ScaledRect(756, 230, 906, 380));
    auto* gauge = Create<CPowerManageButton>(0, ScaledRect(941, 262, 1081, 346));
    gauge->LoadDefaultImages();
    gauge->SetValue(4);
    auto* gaugeText = Create<CStaticText>(0, NextId(), ScaledRect(916, 350, 1106, 368), QString(), kTextGrey,
                                          DT_CENTER | DT_SINGLELINE);
    // This text is fixed and does not follow the gauge, so a change of the value above needs a
    // change here too.
    gaugeText->SetDisplayText(QStringLiteral("Power down after 6 min"));

    // --- battery, connection, colours, lists, mouse ----------------------------------------------
    Section(564, 408, 551, 320, QStringLiteral("Battery, connection, colours, macro lists, mouse"));
    // The three batteries differ only in their mode. Both levels are set on each of them, so the
    // same numbers can be compared across the modes.
    for (int mode = 0; mode < 3; ++mode) {
        auto* battery = Create<CBattery>(0, ScaledRect(576 + mode * 44, 434, 606 + mode * 44, 495));
        battery->LoadDefaultImages();
        battery->SetMode(mode);
        battery->SetLevel(60);
        battery->SetChargingLevel(40);
    }
    const char* const dots[] = {"green", "orange", "red"};
    const char* const dotTexts[] = {"Battery high", "Battery medium", "Battery low"};
    for (int i = 0; i < 3; ++i) {
        const int y = 440 + i * 21;
        Create<CStaticImage>(0, NextId(), ScaledRect(716, y + 2, 724, y + 10))
            ->LoadImageFile(kSlotNormal, QStringLiteral("skins\\battery_%1.png").arg(QLatin1String(dots[i])));
        auto* text = Create<CStaticText>(0, NextId(), ScaledRect(730, y - 3, 846, y + 15), QString(),
                                         kTextGrey, DT_LEFT | DT_SINGLELINE);
        text->SetDisplayText(QString::fromLatin1(dotTexts[i]));
    }
    const char* const status[] = {"Wired", "Wireless", "BLE"};
    for (int i = 0; i < 3; ++i) {
        Create<CStaticImage>(0, NextId(), ScaledRect(852 + i * 28, 452, 876 + i * 28, 476))
            ->LoadImageFile(kSlotNormal,
                            QStringLiteral("skins\\Status_%1.png").arg(QLatin1String(status[i])));
    }
    // With red in the low byte, 0x0000FF is red and 0xFF0000 is blue, so the selected third slot
    // is the blue one.
    const ColorRefValue colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFFFF};
    for (int i = 0; i < 6; ++i) {
        const int x = 576 + i * 28;
        auto* slot =
            Create<CColorSelectCheckButton>(0, 3180 + i, ScaledRect(x, 508, x + 22, 530), QString(), CRect{});
        slot->LoadImageFile(kSlotNormal, QStringLiteral("skins\\color_select_nr.png"));
        slot->LoadImageFile(kSlotPressed, QStringLiteral("skins\\color_select_check.png"));
        slot->SetColor(colours[i]);
        slot->SetSelected(i == 2);
    }
    auto* swatch = Create<CColorSelectButton>(0, NextId(), ScaledRect(748, 508, 790, 530), QString(),
                                              ScaledRect(748, 508, 790, 530));
    swatch->SetColor(0x00DEA035);
    auto* tree = Create<CEditShowList>(0, ScaledRect(576, 542, 716, 702));
    tree->LoadDefaultImages();
    // The list is given a pointer, so the library must outlive it; the static object in
    // GalleryLibrary does.
    tree->SetLibrary(&GalleryLibrary());
    auto* scroll = Create<CVScrollBar>(0, NextId(), ScaledRect(718, 542, 730, 702));
    scroll->LoadDefaultImages();
    // These are fixed sample numbers. The bar is not connected here to the list on its left, so
    // neither moves the other.
    scroll->SetScrollInfo(1, 4, 10);
    auto* actions = Create<CImageShowList>(0, ScaledRect(740, 542, 880, 702));
    actions->LoadDefaultImages();
    actions->SetMacro(&GalleryMacro());
    actions->SelectRow(1);
    Create<CStaticImage>(0, NextId(), ScaledRect(896, 520, 1000, 713))
        ->LoadImageFile(kSlotNormal, QStringLiteral("skins\\mouse\\mouse_nr.png"));
    Create<CStaticImage>(0, NextId(), ScaledRect(1006, 520, 1110, 713))
        ->LoadImageFile(kSlotNormal, QStringLiteral("skins\\mouse\\mouse_wt.png"));

    // --- the bottom of the left column: button numbers and the logo -----------------------------
    Section(12, 594, 540, 134, QStringLiteral("Button numbers, logo, disabled controls"));
    auto* note = Create<CStaticText>(0, NextId(), ScaledRect(12, 700, 552, 720), QString(), kTextGrey,
                                     DT_CENTER | DT_SINGLELINE);
    note->SetDisplayText(QStringLiteral("Columns: normal, hover, pressed or checked."));
    for (int i = 0; i < 9; ++i) {
        // The picture names count from 1, so i = 0 loads serial_number1.png and i = 8 loads
        // serial_number9.png.
        Create<CStaticImage>(0, NextId(), ScaledRect(24 + 30 * i, 616, 45 + 30 * i, 635))
            ->LoadImageFile(kSlotNormal, QStringLiteral("skins\\mouse\\serial_number%1.png").arg(i + 1));
    }
    Create<CStaticImage>(0, NextId(), ScaledRect(340, 604, 508, 647))
        ->LoadImageFile(kSlotNormal, QStringLiteral("skins\\Logo pic.png"));

    Label(24, 663, 70, QStringLiteral("disabled"));
    // None of the controls in this row is added to m_looks, so ApplyLooks sends them no mouse
    // events. The check button is checked right here instead, to show both states together.
    auto* offButton = Create<CImageButton>(0, NextId(), ScaledRect(100, 661, 169, 681), m_texts.Text(4),
                                           DT_CENTER, true, true, true);
    LoadPair(offButton, QStringLiteral("button2"));
    auto* offCheck = Create<CCheckButton>(0, NextId(), ScaledRect(182, 664, 197, 679), QString(), DT_LEFT,
                                          true, true, true);
    LoadTriple(offCheck, QStringLiteral("check"));
    offCheck->SetChecked(true);
    auto* offCombo = Create<CComboButton>(0, NextId(), ScaledRect(210, 660, 372, 681), QString(), 1028,
                                          DT_CENTER, true, true, true);
    LoadPair(offCombo, QStringLiteral("combo2"));
    offCombo->SetSelectedText(QStringLiteral("Middle click"));
    auto* offHeader = Create<CCheckButton>(0, NextId(), ScaledRect(384, 658, 540, 683),
                                           QStringLiteral("Lighting"), DT_LEFT, true, true, true);
    LoadTriple(offHeader, QStringLiteral("header"));
    offHeader->SetTextMargins(Scaled(12));
}

// Needs the controls to exist, because it works through the pointers in m_looks and looks up
// others by the fixed ids from CreateControls. Changing one of those ids means changing it here as
// well, since the results of the lookups are used without a test.
void CGalleryDlg::ApplyLooks() {
    for (const LookedControl& looked : m_looks) {
        Looks(looked.control, looked.look);
        // A press alone does not stand for the checked state, so check buttons in the pressed
        // column are also checked. For other types the cast gives null and the step is skipped.
        if (auto* check = dynamic_cast<CCheckButton*>(looked.control); check && looked.look == 2)
            check->SetChecked(true);
    }
    // Assigning the whole word sets bits 2, 11 and 18 and clears every other bit, whatever it held
    // before.
    g_radioWord = 0x4 | 0x800 | 0x40000;
    Looks(FindControlAs<CComboButton>(2014), 1);
    FindControlAs<CComboButton>(2015)->SetOpen(true);
    FindControlAs<CComboButton>(2016)->SetLocked(true);
    FindControlAs<CComboButton>(2017)->SetDisableLook(true);
    g_profileTabIndex = 2;
    // Two of the four tabs are hovered, with the selected index set just before. The call for 2052
    // has look 0 and sends no event.
    Looks(FindControlAs<CTabControl>(2050), 1);
    Looks(FindControlAs<CTabControl>(2051), 1);
    Looks(FindControlAs<CTabControl>(2052), 0);
    g_pollingRateIndex = 3;
    for (unsigned id : {3042u, 3044u, 3045u}) {
        auto* dial = FindControlAs<CPollingRateButton>(id);
        dial->LoadDefaultImages();
        const CRect r = dial->GetRect();
        // The dial is 150 design pixels wide with its centre at 75, so 120 lies 45 to the right of
        // and 45 below the centre. That is about 64 away, still within the radius of 75, in the
        // lower right part.
        dial->OnMouseMove(0, r.left + Scaled(120), r.top + Scaled(120));
    }
    // The other two dials only get their pictures and no mouse event, so they show the look
    // without hover.
    for (unsigned id : {3041u, 3043u})
        FindControlAs<CPollingRateButton>(id)->LoadDefaultImages();
}

// The order matters: the frame covers the background, the boxes go on top of it, and the controls
// come last. Painted later, the filled boxes would hide the controls inside them.
void CGalleryDlg::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, ResourceImageName(364));
    for (const SectionBox& section : m_sections) {
        dc.setPen(QColor(0x41, 0x48, 0x53));
        dc.setBrush(QColor(0x1B, 0x1E, 0x23));
        // Qt draws a one-pixel outline on the far side of a rectangle's right and bottom edges;
        // taking one pixel off keeps it inside the section.
        dc.drawRoundedRect(section.rect.ToQRect().adjusted(0, 0, -1, -1), 6, 6);
    }
    DrawControls(dc, client);
}

// Each popup is drawn without being shown: its items are created, the mouse is moved over one of
// them, and it is rendered to an image. The images are then placed in a row with equal gaps.
QImage RenderPopupSheet(CDlgBase& owner, const TextTable& texts) {
    const int gap = Scaled(16);
    CComboPollingRatePopup polling(&owner);
    polling.CreateItems();
    // The item's position is known only after CreateItems. The point is 2 pixels below the item's
    // top edge, so the hover falls on this item and not on the one above.
    polling.OnItemMouseMove(Scaled(40), polling.Items()[1].rect.top + 2);
    polling.Render();
    // The factory returns a plain pointer, and the unique_ptr takes ownership so that the popup is
    // deleted when the function ends.
    const std::unique_ptr<CMenuListPopup> lighting(NewLightingEffectPopup(&owner, texts));
    lighting->CreateItems();
    lighting->OnItemMouseMove(Scaled(40), lighting->Items()[0].rect.top + 2);
    lighting->Render();
    CFunctionMenuPopup menu(&owner, texts);
    menu.CreateItems();
    menu.OnItemMouseMove(Scaled(40), menu.Items()[5].rect.top + 2);
    menu.Render();
    CAttentionDlg attention(QStringLiteral("Attention"),
                            QStringLiteral("The mouse is not connected by cable."), nullptr, texts.Text(4));
    // The box is a dialog, so like the gallery itself it is initialised before it is rendered.
    attention.OnInitDialog();
    const QImage box = attention.Render();

    // The popups render at the screen's pixel ratio; the sheet keeps the finest one so nothing is
    // scaled down. Positions are in window pixels.
    const QImage parts[] = {polling.Rendered(), lighting->Rendered(), menu.Rendered(), box};
    // Starting from 1 means the sheet never has fewer pixels than its size in window pixels.
    qreal ratio = 1.0;
    for (const QImage& part : parts)
        ratio = std::max(ratio, part.devicePixelRatio());
    // One gap comes first and one follows each part. With a gap of 16 and four parts 100 wide, the
    // width is 16 + 4 x 116 = 480. The height is that of the tallest part plus a gap above and
    // below.
    int width = gap;
    int height = 0;
    for (const QImage& part : parts) {
        // The size is in window pixels: an image 300 pixels wide with ratio 2 counts as 150.
        const QSize size = part.deviceIndependentSize().toSize();
        width += size.width() + gap;
        height = std::max(height, size.height());
    }
    // The image is created with the pixels that the ratio asks for. Setting the same ratio on it
    // afterwards lets the painter use the window-pixel positions worked out above.
    QImage sheet(QSize(width, height + 2 * gap) * ratio, QImage::Format_RGB32);
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(QColor(0x10, 0x12, 0x15));
    QPainter painter(&sheet);
    int x = gap;
    for (const QImage& part : parts) {
        const QSize size = part.deviceIndependentSize().toSize();
        // The target rectangle is the part's size in window pixels, so a part with a lower ratio
        // than the sheet is enlarged to keep its place in the row.
        painter.drawImage(QRect(QPoint(x, gap), size), part);
        x += size.width() + gap;
    }
    return sheet;
}
