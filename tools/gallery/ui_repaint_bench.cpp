// Repaints of a main-window-sized dialog (1127 x 740 design pixels) holding 150 image controls, at
// scale 2, with the decoded pictures cached: one full repaint, and the repaint a hover change from one
// control to its neighbour causes (only the two controls' rectangles are invalidated and painted).
#include "settings/gui/language_font.h"
#include "settings/language.h"
#include "settings/text_table.h"
#include "ui/dlg_base.h"
#include "ui/image_button.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include <QApplication>
#include <QPainter>
#include <QWindow>

#include <cstdio>

#include <benchmark/benchmark.h>

namespace {

constexpr int kControls = 150;

class BenchDialog : public CDlgBase {
public:
    BenchDialog() : CDlgBase(nullptr, false) { SetDesignSize(1127, 740); }

protected:
    void CreateControls(const CRect&) override {
        static const char* const kPictures[] = {"skins\\button2_nr.png", "skins\\combo2_nr.png",
                                                "skins\\check_dn.png",   "skins\\header_nr.png",
                                                "skins\\menu_ov.png",    "skins\\mouse\\serial_number3.png"};
        for (int i = 0; i < kControls; ++i) {
            const int x = 20 + (i % 15) * 72;
            const int y = 40 + (i / 15) * 68;
            const CRect rect = ScaledRect(x, y, x + 66, y + 24);
            if (i % 2 == 0) {
                auto* image = Create<CStaticImage>(i % 10, 5000 + i, rect);
                image->LoadImageFile(kSlotNormal, QString::fromLatin1(kPictures[i % 6]));
            } else {
                auto* button = Create<CImageButton>(i % 10, 5000 + i, rect, QStringLiteral("Item %1").arg(i));
                button->LoadImageFile(kSlotNormal, QString::fromLatin1(kPictures[i % 6]));
                button->LoadImageFile(kSlotHover, QStringLiteral("skins\\button2_ov.png"));
            }
        }
    }
    void OnDraw(QPainter& dc, const CRect& client) override {
        DrawSubDialogFrame(dc, client, ResourceImageName(364));
        DrawControls(dc, client);
    }
};

// A shown dialog at scale 2 that has painted once, so pictures are decoded and scaled.
struct ShownDialog {
    ShownDialog() {
        SetUiScale(2.0f);
        ApplyLanguageFont(FontForLanguage(TextTable(), g_uiScale));
        dialog.OnInitDialog();
        dialog.SetFrameBitmap(364);
        dialog.show();
        // A window paints only once the platform has exposed it.
        for (int i = 0; i < 100 && !(dialog.windowHandle() && dialog.windowHandle()->isExposed()); ++i)
            QCoreApplication::processEvents();
        if (!dialog.windowHandle() || !dialog.windowHandle()->isExposed())
            std::fprintf(stderr, "The dialog was not exposed: the repaints below measure nothing.\n");
        dialog.repaint();
    }
    BenchDialog dialog;
};

QPoint Centre(const CControlBase* control) {
    return control->GetRect().ToQRect().center();
}

// The whole window through the widget's paint path.
void BM_FullRepaintScale2(benchmark::State& state) {
    ShownDialog shown;
    for (auto _ : state)
        shown.dialog.repaint();
    state.counters["controls"] = kControls;
}
BENCHMARK(BM_FullRepaintScale2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The pointer moves between two neighbouring image buttons; each move repaints the region the
// dialog invalidated: the old and the new hot control.
void BM_HoverRepaintScale2(benchmark::State& state) {
    ShownDialog shown;
    const CControlBase* first = shown.dialog.FindControl(5001);
    const CControlBase* second = shown.dialog.FindControl(5003);
    const QRegion both = QRegion(first->PaintRect().ToQRect()) + QRegion(second->PaintRect().ToQRect());
    bool onFirst = false;
    for (auto _ : state) {
        onFirst = !onFirst;
        shown.dialog.HandleMouseMove(0, Centre(onFirst ? first : second));
        shown.dialog.repaint(both);
    }
    state.counters["controls"] = kControls;
}
BENCHMARK(BM_HoverRepaintScale2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The off-screen render of the whole window alone, without the copy to the window.
void BM_FullRenderScale2(benchmark::State& state) {
    ShownDialog shown;
    QImage target(shown.dialog.WindowSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        shown.dialog.RenderTo(target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["controls"] = kControls;
}
BENCHMARK(BM_FullRenderScale2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The benchmark needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitModuleDir();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
