// The start-up load: language file, a macro library of 3,600 full macros, config.ini and five profile
// files, and the DPI table. Goal: under 150 ms.
// "startup_bench --write-library DIR" only writes that library into the data folder DIR (for
// tests/bench/startup_bench.sh, which measures the window's first frame with it).

#include "app/app_state.h"
#include "app/startup_sequence.h"
#include "macros/macro_library_file.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <filesystem>
#include <string_view>

namespace {

const QString kShippedLanguages = QString::fromStdString(
    (std::filesystem::path(__FILE__).parent_path() / "../../resources/lang/").string());

// 60 folders of 60 macros with 250 actions each.
void WriteLargeLibrary(const DataFolder& folder) {
    MacroLibrary library;
    for (int f = 0; f < MacroLibrary::kPositions; ++f) {
        MacroLocation where;
        library.AddFolder(MacroLocation::None(), QStringLiteral("Folder %1").arg(f), &where);
        for (int m = 0; m < MacroLibrary::kPositions; ++m) {
            MacroLocation at;
            library.AddMacro(where, QStringLiteral("Macro %1").arg(m), &at);
            MacroRecord& macro = *library.Locate(at)->macro;
            for (uint32_t a = 0; a < MacroRecord::kMaxActions; ++a)
                macro.actions[a] = MacroAction::FromValue(a * 2654435761u + uint32_t(m));
            macro.actionCount = MacroRecord::kMaxActions;
        }
    }
    if (!SaveMacroLibrary(MacroLibraryPath(folder), library, MacroLocation::None()))
        std::abort(); // the benchmark would measure an empty library
}

void BM_StartupLoad(benchmark::State& state) {
    QTemporaryDir dir;
    const DataFolder folder = DataFolder::Below(dir.path());
    {
        AppState first(folder);
        StartupSequence startup(first, kShippedLanguages);
        startup.PrepareDataFolder();
        static_cast<void>(startup.LoadModel()); // a new folder: writes config.ini and the five profile files
        WriteLargeLibrary(folder);
    }
    size_t macros = 0;
    for (auto _ : state) {
        AppState app(folder);
        StartupSequence startup(app, kShippedLanguages);
        const bool read = startup.LoadModel();
        benchmark::DoNotOptimize(read);
        macros = app.macros.Count();
    }
    state.counters["library_items"] = static_cast<double>(macros);
}

} // namespace

BENCHMARK(BM_StartupLoad)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--write-library") {
        const DataFolder folder = DataFolder::At(QString::fromLocal8Bit(argv[2]));
        folder.Create();
        WriteLargeLibrary(folder);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
