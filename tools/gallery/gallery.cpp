// The skin gallery: every control of the skin framework in each look, and every popup.
//   korvex_gallery                       shows the gallery window
//   korvex_gallery --screenshot A.png    writes the gallery to A.png and exits
//   korvex_gallery --popups B.png        writes the popups and the message box to B.png and exits
//   --scale 1|1.5|2                      overrides the scale taken from the screen
// With QT_QPA_PLATFORM=offscreen no display is needed.
#include "gallery_dialog.h"
#include "gallery_popups.h"
#include "settings/gui/language_font.h"
#include "settings/language.h"
#include "ui/ui_metrics.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QImage>
#include <QScreen>

#include <cstdio>

namespace {

bool Save(const QImage& image, const QString& file) {
    if (image.save(file))
        return true;
    std::fprintf(stderr, "Cannot write the screenshot %s\n", qPrintable(file));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Skin UI gallery"));
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Write the gallery to FILE."), QStringLiteral("FILE"));
    const QCommandLineOption popups(QStringLiteral("popups"), QStringLiteral("Write the popups to FILE."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("UI scale 1, 1.5 or 2."),
                                   QStringLiteral("SCALE"));
    parser.addOptions({screenshot, popups, scale});
    parser.process(app);

    InitModuleDir();
    if (!QDir(g_moduleDir + QStringLiteral("skins")).exists())
        std::fprintf(stderr, "No skins folder beside the program (%s): pictures will be missing.\n",
                     qPrintable(g_moduleDir));
    InitUiMetrics(QGuiApplication::primaryScreen());
    if (parser.isSet(scale) && !SetUiScale(parser.value(scale).toFloat())) {
        std::fprintf(stderr, "The scale must be 1, 1.5 or 2.\n");
        return 2;
    }

    TextTable texts;
    FillGalleryTexts(texts);
    ApplyLanguageFont(FontForLanguage(texts, g_uiScale));
    CGalleryDlg gallery(texts);
    gallery.OnInitDialog();
    gallery.ApplyLooks();

    if (parser.isSet(screenshot) || parser.isSet(popups)) {
        bool ok = true;
        if (parser.isSet(screenshot))
            ok = Save(gallery.Render(), parser.value(screenshot)) && ok;
        if (parser.isSet(popups))
            ok = Save(RenderPopupSheet(gallery, texts), parser.value(popups)) && ok;
        return ok ? 0 : 1;
    }
    ConnectGalleryPopups(gallery, texts);
    gallery.show();
    return app.exec();
}
