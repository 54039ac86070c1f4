// One full repaint of a main-window-sized dialog (1127 x 740 design pixels) holding 150 image controls,
// at scale 2, with the decoded pictures cached.
#include "ui/dlg_base.h"
#include "ui/image_button.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

class BenchDialog : public CDlgBase {
public:
    BenchDialog() : CDlgBase(nullptr, false) { SetDesignSize(1127, 740); }

protected:
    void CreateControls(const CRect&) override {
        static const char* const kPictures[] = {"skins\\button2_nr.png", "skins\\combo2_nr.png",
                                                "skins\\check_dn.png",   "skins\\header_nr.png",
                                                "skins\\menu_ov.png",    "skins\\mouse\\serial_number3.png"};
        for (int i = 0; i < 150; ++i) {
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

void BM_FullRepaintScale2(benchmark::State& state) {
    g_uiScale = 2.0f;
    ApplyUiFontForLanguage(QStringLiteral("English"));
    BenchDialog dialog;
    dialog.OnInitDialog();
    dialog.SetFrameBitmap(364);
    QImage target(dialog.WindowSize(), QImage::Format_ARGB32_Premultiplied);
    dialog.RenderTo(target); // the first paint decodes and scales the pictures once
    for (auto _ : state) {
        dialog.RenderTo(target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["controls"] = 150;
}
BENCHMARK(BM_FullRepaintScale2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitModuleDir();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
