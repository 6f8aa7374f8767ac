// The Library page's rows for 1,000 generated ship files, beside a baseline
// that only lists and reads them. `vs_read` is the listing's time per pass over
// the files divided by the baseline's, from the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "MeasureAgainstBaseline.h"
#include "RandomDesign.h"
#include "ScratchFolder.h"
#include "app/AppState.h"
#include "fleet/Library.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "ship/ShipFile.h"

namespace {

constexpr int kShipFiles = 1000;

// The bundled rules and 1,000 ship files in a temporary program directory,
// started up as the window starts.
struct Fixture {
    ScratchFolder scratch;
    const std::string& directory = scratch.Path();
    AppState app;
    std::string error;

    static Fixture& Get() {
        static Fixture fixture;
        return fixture;
    }

  private:
    Fixture() {
        if (!scratch.CopyBundled({".fdf", ".fls"}, error)) {
            return;
        }
        app.programDirectory = directory;
        if (StartUp(app) != StartUpResult::Ready) {
            error = "no bundled definition files in " + ScratchFolder::BundledFolder();
            return;
        }
        std::mt19937 random(20261214);
        const std::vector<const PointsSystem*> all = All(app.pointsSystems);
        for (int i = 0; i < kShipFiles; ++i) {
            std::ofstream(directory + "ship" + std::to_string(i) + kShipFileExtension,
                          std::ios::binary)
                << FormatShipFile(RandomShip(all, random, i));
        }
    }
};

template <class Pass>
void Measure(benchmark::State& state, bool isBaseline, Pass pass) {
    MeasureAgainstBaseline<Fixture>(state, isBaseline, kShipFiles, pass);
}

// The folder listed and every ship file read, as the listing reads them.
void BM_ReadShipFiles(benchmark::State& state) {
    Measure(state, true, [](const Fixture& fixture) {
        ShipClass ship{};
        for (const std::string& name :
             ListFilesWithExtension(fixture.directory, kShipFileExtension)) {
            ReadShipFile(fixture.directory + name, ship);
            benchmark::DoNotOptimize(ship);
        }
    });
}

// Every row of the Library page: read, priced under the active system, the
// saved price compared, the time of the last change.
void BM_ListLibrary(benchmark::State& state) {
    Measure(state, false, [](const Fixture& fixture) {
        LibraryRows rows = ListLibrary(fixture.directory, fixture.app);
        benchmark::DoNotOptimize(rows);
    });
}

}  // namespace

BENCHMARK(BM_ReadShipFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ListLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
