#pragma once

#include "ui/dlg_base.h"

#include <array>
#include <cstdint>

class CEditBox;
class CSliderControl;
class CStaticText;
class TextTable;
struct SensorDpiTable;

// The DPI value dialogs of the DPI section: a slider with one stop per sensor step and an edit box
// for typing a DPI, for one value or for X and Y apart. Enter takes the typed DPI, the arrow keys move
// one step, Escape does not close; OK keeps the chosen steps, cancel and close keep nothing.
class CDPIValueDlgBase : public CDlgBase {
public:
    enum ControlId : unsigned {
        kClose = 2004,
        kOk = 2010,
        kCancel = 2011,
        kLabel = 2012,
        kValueX = 2013,
        kValueY = 2014,
        kSyncBox = 2019,
        kBar = 2020,
        kSliderX = 2021,
        kSliderY = 2022,
        kEditX = 2023,
        kEditY = 2024,
    };

    // The step indices chosen (both the same in the one-value dialog).
    uint32_t IndexX() const { return m_axes[0].index; }
    uint32_t IndexY() const { return m_axes[m_nAxes - 1].index; }

    // What the keys do, as the dialog's pre-translation sees them (true: swallowed).
    bool HandleKey(int key);
    // Sets an axis's step (clamped to the table) and brings its slider, texts and edit box in line.
    void SetIndex(int axis, uint32_t index);
    CEditBox* Edit(int axis) const { return m_axes[size_t(axis)].edit; }
    CSliderControl* Slider(int axis) const { return m_axes[size_t(axis)].slider; }
    // The text of an axis's value line.
    QString ValueText(int axis) const;

protected:
    // axes: 1 for one value, 2 for X and Y.
    CDPIValueDlgBase(const SensorDpiTable& table, uint32_t indexX, uint32_t indexY, int axes,
                     const TextTable& texts, QWidget* owner);

    void CreateControls(const CRect& client) override;
    void OnDraw(QPainter& dc, const CRect& client) override;
    virtual QString FrameFile() const = 0;
    virtual void CreateExtraControls() {}

    // Reads every edit box into its axis.
    void ParseEdits();
    // The axis the arrow keys move: the one whose edit box has the focus, X otherwise.
    int KeyAxis() const;

    struct Axis {
        uint32_t index = 0;
        CSliderControl* slider = nullptr;
        CStaticText* value = nullptr;
        CStaticText* label = nullptr;
        CEditBox* edit = nullptr;
    };
    const SensorDpiTable& m_table;
    const TextTable& m_texts;
    int m_nAxes;
    std::array<Axis, 2> m_axes;
    int m_nOkTop;

private:
    void CreateAxis(int axis, int top);
    void MapDialogMessages();
};

// One DPI value for X and Y together.
class CDPIValueSettingDlg final : public CDPIValueDlgBase {
public:
    CDPIValueSettingDlg(const SensorDpiTable& table, uint32_t index, const TextTable& texts,
                        QWidget* owner = nullptr);

protected:
    QString FrameFile() const override { return QStringLiteral("skins\\Frame_DPI.bmp"); }
};

// Separate X and Y values, with "XY Sync" copying X to Y.
class CDPIValueSyncSettingDlg final : public CDPIValueDlgBase {
public:
    CDPIValueSyncSettingDlg(const SensorDpiTable& table, uint32_t indexX, uint32_t indexY,
                            const TextTable& texts, QWidget* owner = nullptr);

    // What a click on "XY Sync" does after the box toggled.
    void SyncClicked();
    bool SyncChecked() const;

protected:
    QString FrameFile() const override { return QStringLiteral("skins\\Frame_DPI_Sync.bmp"); }
    void CreateExtraControls() override;
};

// The DPI a step shows, as the dialogs print it.
QString DpiText(const SensorDpiTable& table, uint32_t index);
