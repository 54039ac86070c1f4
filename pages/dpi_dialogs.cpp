/*
 * Runs the dialogs that set one DPI value, or separate X and Y values, as steps of the sensor's
 * DPI table. Each axis keeps its step in m_axes, and slider, arrow keys, typed text and the sync
 * box all change it through SetIndex, which clamps the step and then brings that axis's controls
 * into line. The base class does this for one or two axes; the derived dialogs choose the number
 * of axes, and the two-value one adds the sync box. Typed text counts only once ParseEdits has
 * turned it into a step, on Enter or OK.
 */
#include "pages/dpi_dialogs.h"

#include "app/dpi_levels.h"
#include "settings/sensor_dpi_table.h"
#include "settings/text_numbers.h"
#include "settings/text_table.h"
#include "ui/check_button.h"
#include "ui/dialog_frame.h"
#include "ui/edit_box.h"
#include "ui/image_button.h"
#include "ui/slider_controls.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kTextTitle = 273;

constexpr int kDesignWidth = 429;
constexpr int kOneValueHeight = 140;
constexpr int kTwoValuesHeight = 217;

// Rows of the X and Y blocks, design pixels: the slider's top and the value line's top.
struct AxisRows {
    int slider;
    int label;
    int value;
};
// The first row is X, or the single value, and the second is Y; the index is the axis number used
// throughout.
constexpr std::array<AxisRows, 2> kRows{{{67, 68, 90}, {161, 157, 179}}};
constexpr int kSliderLeft = 69;
constexpr int kSliderRight = 359;
constexpr int kSliderHeight = 8;
// Half the thumb picture's width: the first and last stops sit that far inside the track.
constexpr int kThumbHalf = 7;
// The edit box sits over the middle of the value line.
constexpr int kEditLeft = 179;
constexpr int kEditRight = 249;

constexpr const char* kAxisLabels[] = {"X:%1", "Y:%1"};

} // namespace

QString DpiText(const SensorDpiTable& table, uint32_t index) {
    return QString::number(table.Dpi(index));
}

// Both steps are clamped here, even when only one axis is shown, so m_axes holds usable steps
// before any control exists. The OK row sits 30 design pixels above the bottom in both layouts:
// 140 - 110 and 217 - 187.
CDPIValueDlgBase::CDPIValueDlgBase(const SensorDpiTable& table, uint32_t indexX, uint32_t indexY, int axes,
                                   const TextTable& texts, QWidget* owner)
    : CDlgBase(owner, true), m_table(table), m_texts(texts), m_nAxes(axes), m_nOkTop(axes == 1 ? 110 : 187) {
    m_axes[0].index = table.ClampStep(indexX);
    m_axes[1].index = table.ClampStep(indexY);
    SetDesignSize(kDesignWidth, axes == 1 ? kOneValueHeight : kTwoValuesHeight);
    MapDialogMessages();
    InputHooks().AddKeyHook([this](const KeyMessage& key) { return key.down && HandleKey(key.key); });
    // A drag that leaves the slider keeps moving its thumb.
    InputHooks().AddMouseHook([this](const MouseMessage& mouse) {
        if (mouse.kind != MouseMessage::Move || !(mouse.buttons & Qt::LeftButton))
            return false;
        // Moves inside the slider's own rectangle are left out here, and the hook returns false in
        // every case, so it never claims the move for itself.
        for (int axis = 0; axis < m_nAxes; ++axis) {
            CSliderControl* slider = m_axes[size_t(axis)].slider;
            if (slider && slider->IsDragging() && !slider->GetRect().Contains(mouse.point))
                slider->DragTo(mouse.point.x());
        }
        return false;
    });
}

void CDPIValueDlgBase::MapDialogMessages() {
    // Builds the handler shared by OK, Cancel and close, which differ only in the result code.
    const auto end = [this](int result) {
        return [this, result](uintptr_t, intptr_t event) -> intptr_t {
            if (event != CtrlEvent_Clicked)
                return 0;
            // Text typed without pressing Enter still counts on OK. It has to be parsed before the
            // dialog ends, because SetIndex works on the controls; Cancel and close leave it
            // unread.
            if (result == IDOK)
                ParseEdits();
            FreeAllImages();
            EndDialog(result);
            return 0;
        };
    };
    MapMessage(kOk, end(IDOK));
    MapMessage(kCancel, end(IDCANCEL));
    MapMessage(kClose, end(IDCANCEL));
    for (int axis = 0; axis < 2; ++axis) {
        // A value change carries the new step in wParam, while a click does not, so there the step
        // is read from the slider. The Y handler is mapped in the one-value dialog too, where no
        // such slider is created.
        MapMessage(axis == 0 ? kSliderX : kSliderY,
                   [this, axis](uintptr_t wParam, intptr_t event) -> intptr_t {
                       if (event == CtrlEvent_ValueChanged)
                           SetIndex(axis, uint32_t(wParam));
                       else if (event == CtrlEvent_Clicked)
                           SetIndex(axis, uint32_t(m_axes[size_t(axis)].slider->Index()));
                       return 0;
                   });
    }
}

void CDPIValueDlgBase::CreateControls(const CRect&) {
    CreateCloseButton(*this, kClose, 405);
    CreateDialogTitle(*this, kLabel, {20, 3, 230, 27}, m_texts.Text(kTextTitle));

    const auto button = [&](unsigned id, int left, int textNumber) {
        CreateCaptionButton(*this, id, {left, m_nOkTop, left + 69, m_nOkTop + 20}, m_texts.Text(textNumber));
    };
    button(kOk, 350, kTextOk);
    // Cancel sits beside OK, clear of the slider row.
    button(kCancel, 270, kTextCancel);

    for (int axis = 0; axis < m_nAxes; ++axis)
        CreateAxis(axis, kRows[size_t(axis)].slider);
    CreateExtraControls();
    // Fills the controls only after they have all been created, since SetIndex writes to slider,
    // value, label and edit box together.
    for (int axis = 0; axis < m_nAxes; ++axis)
        SetIndex(axis, m_axes[size_t(axis)].index);
    m_axes[0].edit->TakeFocus();
}

void CDPIValueDlgBase::CreateAxis(int axis, int top) {
    Axis& a = m_axes[size_t(axis)];
    const AxisRows rows = kRows[size_t(axis)];
    // An empty table still gives the slider one stop.
    const int stops = std::max<int>(1, int(m_table.stepCount));
    const CRect track = ScaledRect(kSliderLeft, top, kSliderRight, top + kSliderHeight);

    auto* bar = Create<CStaticImage>(0, kBar, track);
    bar->LoadImageFile(kSlotNormal, QStringLiteral("skins\\Slider_bar.png"));
    a.slider = Create<CSliderControl>(0, axis == 0 ? kSliderX : kSliderY, track, QString(), stops,
                                      Scaled(kThumbHalf), Scaled(kThumbHalf));
    a.slider->LoadThumb();

    // The one-value dialog names the lowest and highest DPI; the X and Y blocks name their axis.
    a.label = Create<CStaticText>(0, kLabel, ScaledRect(0, rows.label, 60, rows.label + 18), QString(),
                                  kTextGrey, DT_CENTER | DT_SINGLELINE);
    auto* maxLabel = Create<CStaticText>(0, kLabel, ScaledRect(365, rows.label, 425, rows.label + 18),
                                         QString(), kTextGrey, DT_CENTER | DT_SINGLELINE);
    // stepCount is the number of steps, so the last index is one less; the test for 0 keeps the
    // unsigned subtraction from wrapping round to a huge index.
    maxLabel->SetDisplayText(DpiText(m_table, m_table.stepCount == 0 ? 0 : m_table.stepCount - 1));
    if (m_nAxes == 1)
        a.label->SetDisplayText(DpiText(m_table, 0));

    a.value = Create<CStaticText>(0, axis == 0 ? kValueX : kValueY,
                                  ScaledRect(0, rows.value, kDesignWidth, rows.value + 18), QString(),
                                  kTextGrey, DT_CENTER | DT_SINGLELINE);
    a.value->SetFont(Scaled(14), QStringLiteral("Tahoma"));
    // One design pixel taller than the value line at the top and at the bottom, so the box covers
    // the text beneath it.
    a.edit = new CEditBox(this, axis == 0 ? kEditX : kEditY,
                          ScaledRect(kEditLeft, rows.value - 1, kEditRight, rows.value + 19));
    a.edit->setAlignment(Qt::AlignCenter);
    // Enter takes the typed DPI (the key hook), it does not end the dialog.
    a.edit->SetEnterMessage(0);
}

// With a step of 800 DPI the one-value dialog gives "800", while the two-value dialog gives
// "X:800" or "Y:800".
QString CDPIValueDlgBase::ValueText(int axis) const {
    const uint32_t index = m_axes[size_t(axis)].index;
    if (m_nAxes == 1)
        return DpiText(m_table, index);
    return QString::fromLatin1(kAxisLabels[axis]).arg(DpiText(m_table, index));
}

// The one place where a step changes after construction. Callers may pass a step beyond the table,
// as ClampStep brings it into range before it is stored or shown.
void CDPIValueDlgBase::SetIndex(int axis, uint32_t index) {
    Axis& a = m_axes[size_t(axis)];
    a.index = m_table.ClampStep(index);
    // Without a slider the axis has no controls, either because they are not created yet or
    // because it is Y in the one-value dialog; the step is stored all the same.
    if (!a.slider)
        return;
    // When the change came from the slider itself it already stands at this step, so it is not set
    // again.
    if (a.slider->Index() != int(a.index))
        a.slider->SetIndex(int(a.index));
    a.value->SetDisplayText(DpiText(m_table, a.index));
    // In the one-value dialog this label shows the lowest DPI of the table and must not be
    // overwritten.
    if (m_nAxes == 2)
        a.label->SetDisplayText(ValueText(axis));
    a.edit->SetTextAtEnd(DpiText(m_table, a.index));
    InvalidateAll(false);
}

// The typed number is turned into a step of the table, and SetIndex then rewrites the edit box
// with that step's DPI, so the text may change to the value really chosen.
void CDPIValueDlgBase::ParseEdits() {
    for (int axis = 0; axis < m_nAxes; ++axis) {
        if (m_axes[size_t(axis)].edit)
            SetIndex(axis, StepForTypedDpi(m_table, m_axes[size_t(axis)].edit->text()));
    }
}

// The arrow keys move X unless the Y edit box has the focus, so with the focus on any other
// control they also move X.
int CDPIValueDlgBase::KeyAxis() const {
    return (m_nAxes == 2 && m_axes[1].edit && m_axes[1].edit->hasFocus()) ? 1 : 0;
}

bool CDPIValueDlgBase::HandleKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ParseEdits();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int axis = KeyAxis();
        // The arrows go from the stored step, not from text being typed, and SetIndex replaces
        // such text. With 10 steps the last is 9: Right at 9 and Left at 0 change nothing, yet the
        // key still counts as handled.
        const uint32_t index = m_axes[size_t(axis)].index;
        const uint32_t last = m_table.stepCount == 0 ? 0 : m_table.stepCount - 1;
        if (key == Qt::Key_Left && index > 0)
            SetIndex(axis, index - 1);
        else if (key == Qt::Key_Right && index < last)
            SetIndex(axis, index + 1);
        return true;
    }
    // Reported as handled without any action, so this hook does not end the dialog on Escape.
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

void CDPIValueDlgBase::OnDraw(QPainter& dc, const CRect& client) {
    DrawSubDialogFrame(dc, client, FrameFile());
    DrawControls(dc, client);
}

// The single step is passed for both axes, which keeps the hidden second one at a valid value.
CDPIValueSettingDlg::CDPIValueSettingDlg(const SensorDpiTable& table, uint32_t index, const TextTable& texts,
                                         QWidget* owner)
    : CDPIValueDlgBase(table, index, index, 1, texts, owner) {}

CDPIValueSyncSettingDlg::CDPIValueSyncSettingDlg(const SensorDpiTable& table, uint32_t indexX,
                                                 uint32_t indexY, const TextTable& texts, QWidget* owner)
    : CDPIValueDlgBase(table, indexX, indexY, 2, texts, owner) {
    MapClick(kSyncBox, [this] { SyncClicked(); });
}

void CDPIValueSyncSettingDlg::CreateExtraControls() {
    auto* box = Create<CCheckButton>(0, kSyncBox, ScaledRect(335, 42, 346, 53), QString());
    box->LoadImageFile(kSlotNormal, QStringLiteral("skins\\check_nr.png"));
    box->LoadImageFile(kSlotHover, QStringLiteral("skins\\check_ov.png"));
    box->LoadImageFile(kSlotPressed, QStringLiteral("skins\\check_dn.png"));
    auto* caption = Create<CStaticText>(0, kLabel, ScaledRect(350, 40, 410, 58), QString(), kTextGrey,
                                        DT_LEFT | DT_SINGLELINE);
    // In the UI font's size: no caption is smaller than the UI font.
    caption->SetFont(Scaled(16), QStringLiteral("Tahoma"));
    caption->SetDisplayText(QStringLiteral("XY Sync"));
}

// False as long as the box has not been created.
bool CDPIValueSyncSettingDlg::SyncChecked() const {
    const auto* box = FindControlAs<CCheckButton>(kSyncBox);
    return box && box->IsChecked();
}

// X is the leading axis: with X at step 4 and Y at step 9, ticking the box moves Y to 4 and leaves
// X alone. Unticking it changes neither, and equal steps need no update.
void CDPIValueSyncSettingDlg::SyncClicked() {
    if (SyncChecked() && m_axes[0].index != m_axes[1].index)
        SetIndex(1, m_axes[0].index);
}
