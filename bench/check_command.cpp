// `orvalis-cli check` over a program directory, in process, beside reading the
// same files as the program loads them: over the bundled data (which check also
// prices: seven ships and a roster), over 1,000 generated definition files and
// over 1,000 ship files.
// The goal is at most 3x the loading ("vs_read").
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GeneratedDefinition.h"
#include "MeasureAgainstBaseline.h"
#include "ScratchFolder.h"
#include "app/AppState.h"
#include "cli/CheckCommand.h"
#include "fleet/RosterFile.h"
#include "fleetlists/FleetList.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "ship/ShipFile.h"
#include "specials/SpecialsCatalogue.h"

namespace {

constexpr int kFileCount = 1000;

// A program directory with the app state check runs on, started once; `error`
// says why there is none.
struct Folder {
    ScratchFolder scratch;
    AppState app;
    std::string error;

    void Start() {
        if (!error.empty() || !app.pointsSystems.empty()) {
            return;
        }
        app.programDirectory = scratch.Path();
        if (StartUp(app) != StartUpResult::Ready) {
            error = "start-up found no points system";
        }
    }
};

struct Generated : Folder {
    Generated() {
        if (scratch.Path().empty()) {
            error = "cannot make a temporary directory";
            return;
        }
        setenv("XDG_CONFIG_HOME", scratch.Path().c_str(), 1);
        for (int k = 0; k < kFileCount; ++k) {
            std::ofstream(scratch.Path() + "system" + std::to_string(k) + ".fdf", std::ios::binary)
                << GeneratedDefinition(k);
        }
    }
    static Generated& Get() {
        static Generated folder;
        return folder;
    }
};

struct Bundled : Folder {
    Bundled() { scratch.CopyBundled({".fdf", ".fls", ".txt", ".osf", ".ofr"}, error); }
    static Bundled& Get() {
        static Bundled folder;
        return folder;
    }
};

// The bundled data with 1,000 ship files, copies of the bundled ones under new
// names: checking ships prices each, where loading only reads it.
struct Ships : Folder {
    Ships() {
        if (!scratch.CopyBundled({".fdf", ".fls", ".txt", ".osf", ".ofr"}, error)) {
            return;
        }
        const std::vector<std::string> bundled =
            ListFilesWithExtension(scratch.Path(), kShipFileExtension);
        for (int k = 0; k < kFileCount; ++k) {
            const std::string& source = bundled[static_cast<std::size_t>(k) % bundled.size()];
            std::filesystem::copy_file(scratch.Path() + source,
                                       scratch.Path() + "ship" + std::to_string(k) + ".osf");
        }
    }
    static Ships& Get() {
        static Ships folder;
        return folder;
    }
};

// Reading every file check reads, as the program's readers read them, without
// a report: the rules, the fleet lists, the specials, the ships and rosters.
template <class Fixture>
void Load(benchmark::State& state) {
    MeasureAgainstBaseline<Fixture>(state, true, 1, [](Fixture& folder) {
        const std::string& directory = folder.scratch.Path();
        PointsSystems systems = LoadPointsSystems(directory);
        FleetLists lists = LoadFleetLists(directory);
        SpecialsCatalogue specials;
        LoadSpecials(specials, directory);
        for (const std::string& name : ListFilesWithExtension(directory, kShipFileExtension)) {
            ShipClass ship{};
            ReadShipFile(directory + name, ship);
            benchmark::DoNotOptimize(ship.points);
        }
        for (const std::string& name : ListFilesWithExtension(directory, kRosterFileExtension)) {
            Roster roster;
            ReadRosterFile(directory + name, roster);
            benchmark::DoNotOptimize(roster.limit);
        }
        benchmark::DoNotOptimize(systems.data());
        benchmark::DoNotOptimize(lists.data());
    });
}

// The whole command after start-up: every file of the folder read with its
// report, names compared across files, ships and rosters priced.
template <class Fixture>
void Check(benchmark::State& state) {
    Fixture::Get().Start();
    std::size_t lines = 0;
    MeasureAgainstBaseline<Fixture>(state, false, 1, [&lines](Fixture& folder) {
        std::ostringstream out;
        std::ostringstream err;
        RunCheck(folder.app, {}, out, err);
        const std::string text = out.str();
        lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    });
    // The files are clean: a line here means the benchmark checks junk.
    state.counters["lines"] = static_cast<double>(lines);
}

BENCHMARK_TEMPLATE(Load, Generated)->Name("LoadGenerated")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Check, Generated)->Name("CheckGenerated")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Load, Ships)->Name("LoadShips")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Check, Ships)->Name("CheckShips")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Load, Bundled)->Name("LoadBundled")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Check, Bundled)->Name("CheckBundled")->Unit(benchmark::kMillisecond);

}  // namespace
