// Every text the window and its dialogs draw fits its rectangle whole, in each of the three shipped
// languages and at scale 1 and 2, with the fonts the package installs: nothing elided, no wrapped text
// running out of its box, no caption in a font smaller than the UI font.
#include "app/app_state.h"
#include "app/section_layout.h"
#include "pages/main_window.h"
#include "settings/language.h"
#include "shell/korvex_app.h"
#include "shell/screenshots/screenshot_dialogs.h"
#include "tests/support/case_name.h"
#include "ui/control_text.h"
#include "ui/ui_metrics.h"

#include <QDir>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

struct FitCase {
    const char* name;
    const char* code; // the language selector's code
    int scale;
    const char* family; // what the UI font resolves to with the package's fonts
};

class CaptionFit : public ::testing::TestWithParam<FitCase> {
protected:
    void TearDown() override {
        SetDrawnTextObserver({});
        if (app)
            app->Shutdown();
        app.reset();
        g_moduleDir = savedModuleDir;
    }

    QTemporaryDir dir;
    QString savedModuleDir = g_moduleDir;
    std::unique_ptr<KorvexApp> app;
};

const SectionId kEverySection[] = {SectionId::Dpi,     SectionId::Lighting,      SectionId::PollingRate,
                                   SectionId::LiftOff, SectionId::Debounce,      SectionId::Pointer,
                                   SectionId::Pairing, SectionId::SensorOptions, SectionId::Updates};

TEST_P(CaptionFit, EveryCaptionOfTheWindowAndItsDialogsFitsWhole) {
    const FitCase& c = GetParam();
    ASSERT_TRUE(dir.isValid());
    g_moduleDir = QStringLiteral(KORVEX_SKIN_DIR) + QStringLiteral("/../");
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("config"))));
    ASSERT_TRUE(
        WriteLanguageSelector(DataFolder::At(dir.path() + QLatin1Char('/')), QString::fromLatin1(c.code)));
    WindowOptions options;
    options.dataDir = dir.path();
    options.showWindow = false;
    options.scale = c.scale;
    options.simulate = true;
    options.allSections = true;
    options.simKinds = {ConnectionKind::Wired};
    app = std::make_unique<KorvexApp>(options);
    app->SetQuitHandler([] {});
    ASSERT_TRUE(app->Start().isEmpty());
    app->WaitForLink(1500);

    // The package's fonts: DejaVu Sans for the Latin and Cyrillic texts, WenQuanYi Micro Hei for the
    // Chinese glyphs (fontconfig falls back to it glyph by glyph).
    const QFont uiFont = MakeUiFont();
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QLatin1String(c.family))) {
        const std::string missing = std::string(c.family) + " is not installed (scripts/setup.sh installs "
                                                            "fonts-dejavu-core and fonts-wqy-microhei)";
        if (qgetenv("CI") == "true")
            FAIL() << missing;
        GTEST_SKIP() << missing;
    }

    QString where;
    std::set<QString> failures;
    SetDrawnTextObserver([&](const DrawnText& drawn) {
        // Captions are words; numbers and values ("12000", "100%") are left to their own controls.
        if (std::none_of(drawn.text.begin(), drawn.text.end(), [](QChar ch) { return ch.isLetter(); }))
            return;
        if (where.isEmpty())
            return;
        QString problem;
        if (!drawn.fits)
            problem = QStringLiteral("does not fit %1x%2").arg(drawn.rect.Width()).arg(drawn.rect.Height());
        else if (drawn.font.pixelSize() > 0 && drawn.font.pixelSize() < uiFont.pixelSize())
            problem = QStringLiteral("font %1 px under the UI font's %2 px")
                          .arg(drawn.font.pixelSize())
                          .arg(uiFont.pixelSize());
        if (!problem.isEmpty())
            failures.insert(QStringLiteral("%1: \"%2\" %3").arg(where, drawn.text, problem));
    });

    CKorvexDlg& window = app->Window();
    for (SectionId id : kEverySection) {
        if (!window.Sections().IsOpen(id))
            window.ClickHeader(id);
        where = QStringLiteral("window, section %1").arg(unsigned(id));
        window.Render();
    }
    // The lighting section shows other controls for each effect.
    if (!window.Sections().IsOpen(SectionId::Lighting))
        window.ClickHeader(SectionId::Lighting);
    ASSERT_TRUE(window.Sections().IsOpen(SectionId::Lighting));
    ProfileRecord& profile = app->State().settings.Current();
    for (int effect = 0; effect < LightingSetting::kEffects; ++effect) {
        profile.m_lighting.lighting1ModeValue[0] = uint8_t(effect);
        window.RefreshAll();
        where = QStringLiteral("window, lighting effect %1").arg(effect);
        window.Render();
    }
    where.clear();
    const QImage windowPicture = window.Render();
    for (const ScreenshotDialog& dialog : ScreenshotDialogs()) {
        where = QString::fromLatin1(dialog.name);
        QImage picture = windowPicture;
        EXPECT_TRUE(RenderWithDialog(*app, where, picture).isEmpty()) << dialog.name;
    }
    SetDrawnTextObserver({});
    std::string all;
    for (const QString& failure : failures)
        all += "\n  " + failure.toStdString();
    EXPECT_TRUE(failures.empty()) << failures.size() << " texts do not fit:" << all;
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionFit,
                         ::testing::Values(FitCase{"English at 1", "EN", 1, "DejaVu Sans"},
                                           FitCase{"English at 2", "EN", 2, "DejaVu Sans"},
                                           FitCase{"Russian at 1", "RU", 1, "DejaVu Sans"},
                                           FitCase{"Russian at 2", "RU", 2, "DejaVu Sans"},
                                           FitCase{"Chinese at 1", "CN", 1, "WenQuanYi Micro Hei"},
                                           FitCase{"Chinese at 2", "CN", 2, "WenQuanYi Micro Hei"}),
                         CaseName{});

} // namespace
