// `orvalis-cli price` over 10,000 generated ship files, beside a baseline that
// only reads them. Each benchmark after the baseline reports `vs_read`: its
// time per pass over the files divided by the baseline's, from the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "MeasureAgainstBaseline.h"
#include "RandomDesign.h"
#include "ScratchFolder.h"
#include "app/ShipChoices.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "ship/ShipFile.h"
#include "specials/SpecialsCatalogue.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kShipFiles = 10000;

// The bundled rules and 10,000 ship files in a temporary program directory,
// made once and removed when the program ends.
struct Fixture {
    ScratchFolder scratch;
    const std::string& directory = scratch.Path();
    std::string bin;                 // where the programs and the bundled data are built
    std::vector<std::string> names;  // relative to the directory
    std::string error;

    static Fixture& Get() {
        static Fixture fixture;
        return fixture;
    }

  private:
    Fixture() {
        bin = ScratchFolder::BundledFolder();
        if (!scratch.CopyBundled({".fdf"}, error)) {
            return;
        }
        WriteVersions(fs::path(bin) / ListFilesWithExtension(bin, ".fdf").front());
        const PointsSystems systems = LoadPointsSystems(directory);
        if (systems.empty()) {
            error = "no bundled definition files in " + ScratchFolder::BundledFolder();
            return;
        }
        std::mt19937 random(20261214);
        const std::vector<const PointsSystem*> all = All(systems);
        for (int i = 0; i < kShipFiles; ++i) {
            const std::string name = "ship" + std::to_string(i) + kShipFileExtension;
            std::ofstream(directory + name, std::ios::binary)
                << FormatShipFile(RandomShip(all, random, i));
            names.push_back(name);
        }
    }
    void WriteVersions(const fs::path& rules);
};

// Two versions of a system for `impact`, beside the ship files: the second
// makes every hull dearer.
void Fixture::WriteVersions(const fs::path& rules) {
    std::ifstream in(rules, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    fs::create_directory(directory + "versions");
    std::ofstream(directory + "versions/old.fdf", std::ios::binary) << text;
    std::ofstream(directory + "versions/new.fdf", std::ios::binary) << WithDearerHulls(text);
}

template <class Pass>
void Measure(benchmark::State& state, bool isBaseline, Pass pass) {
    MeasureAgainstBaseline<Fixture>(state, isBaseline, kShipFiles, pass);
}

void BM_ReadShipFiles(benchmark::State& state) {
    Measure(state, true, [](const Fixture& fixture) {
        ShipClass ship{};
        for (const std::string& name : fixture.names) {
            ReadShipFile(fixture.directory + name, ship);
            benchmark::DoNotOptimize(ship);
        }
    });
}

// What `price` does per file, in process: read, resolve, format the line.
void BM_PriceShipFiles(benchmark::State& state) {
    PointsSystems systems = LoadPointsSystems(Fixture::Get().directory);
    PointsSystem* active = systems.empty() ? nullptr : &systems.front();
    Measure(state, false, [&systems, active](const Fixture& fixture) {
        std::string out;
        for (const std::string& name : fixture.names) {
            ShipClass fresh{};
            ReadShipFile(fixture.directory + name, fresh);
            const LoadedShip loaded = ResolveLoadedShip(fresh, systems, active);
            if (loaded.priced) {
                out += std::to_string(loaded.design.points) + '\t' + name + '\n';
            }
        }
        benchmark::DoNotOptimize(out);
    });
}

// The real command, start-up included, its output thrown away.
void RunCommand(benchmark::State& state, const std::vector<std::string>& command) {
    const std::string cli = Fixture::Get().bin + "/orvalis-cli";
    if (!fs::exists(cli)) {
        state.SkipWithError("orvalis-cli is not built beside the benchmarks");
        return;
    }
    Measure(state, false, [&](const Fixture& fixture) {
        std::vector<std::string> args{cli, "--dir", fixture.directory};
        args.insert(args.end(), command.begin(), command.end());
        args.insert(args.end(), fixture.names.begin(), fixture.names.end());
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addchdir_np(&actions, fixture.directory.c_str());
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
    });
}

void BM_PriceCommand(benchmark::State& state) {
    RunCommand(state, {"price"});
}

// `impact` prices every file under two versions of the first system: its
// `vs_read` halved is the ratio to reading the files twice.
void BM_ImpactCommand(benchmark::State& state) {
    const Fixture& fixture = Fixture::Get();
    RunCommand(state, {"impact", fixture.directory + "versions/old.fdf",
                       fixture.directory + "versions/new.fdf"});
}

}  // namespace

BENCHMARK(BM_ReadShipFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PriceShipFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PriceCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ImpactCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
