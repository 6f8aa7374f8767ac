// From a changed definition file to the new prices: 1,000 ship files in the
// program directory and a roster of 200 entries open, the rules read again, the
// open design and roster found again by name and priced, and every ship file of
// the folder priced before and after for the Price Changes view.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "RandomDesign.h"
#include "ScratchFolder.h"
#include "app/AppState.h"
#include "app/RulesReload.h"
#include "fleet/RosterFile.h"
#include "fleet/RosterRules.h"
#include "fleet/ShipPrices.h"
#include "platform/ProgramDirectory.h"
#include "rules/Lookups.h"
#include "ship/ShipFile.h"
#include "specials/SpecialsCatalogue.h"

namespace {

constexpr int kShipFiles = 1000;
constexpr int kSquadrons = 20;
constexpr int kClassesPerSquadron = 10;

// The bundled rules, fleet list and specials, 1,000 ship files of the list's
// fleet and a roster fielding 200 of them, loaded as start-up loads them.
struct Fixture {
    ScratchFolder scratch;
    const std::string& directory = scratch.Path();
    std::string definitionFile;  // the file each pass changes
    std::string rules;           // its text as bundled
    AppState app;
    ShipClass design{};
    Roster roster;
    std::string error;

    static Fixture& Get() {
        static Fixture fixture;
        return fixture;
    }

  private:
    Fixture() {
        if (!scratch.CopyBundled({".fdf", ".fls", ".txt"}, error)) {
            return;
        }
        app.programDirectory = directory;
        if (StartUp(app) != StartUpResult::Ready || app.fleetLists.empty()) {
            error = "no bundled rules and fleet list in " + ScratchFolder::BundledFolder();
            return;
        }
        const FleetList* list = &app.fleetLists.front();
        const FleetRules* fleet = FindFleetRules(app.activeSystem, list->fleet.view());
        if (fleet == nullptr) {
            error = "the bundled fleet list's fleet is not in the first system";
            return;
        }
        definitionFile = directory + ListFilesWithExtension(directory, ".fdf").front();
        std::ifstream in(definitionFile, std::ios::binary);
        rules.assign(std::istreambuf_iterator<char>(in), {});

        std::mt19937 random(20261216);
        const std::vector<const HullType*> hulls = All(fleet->hulls);
        std::vector<std::string> classes;
        for (int i = 0; i < kShipFiles; ++i) {
            const std::string name = "Class " + std::to_string(i);
            const ShipClass ship =
                MakeListShip(*app.activeSystem, *fleet, *Pick(hulls, random), name, random);
            std::ofstream(directory + name + kShipFileExtension, std::ios::binary)
                << FormatShipFile(ship);
            if (i == 0) {
                design = ship;
            }
            classes.push_back(name);
        }
        roster.list = list->name.view();
        roster.system = app.activeSystem->name.view();
        const std::vector<const FleetListGroup*> groups = All(list->groups);
        for (int s = 0; s < kSquadrons; ++s) {
            RosterSquadron squadron{groups[static_cast<std::size_t>(s) % groups.size()]->name.str(),
                                    {}};
            for (int k = 0; k < kClassesPerSquadron; ++k) {
                squadron.ships.push_back({classes[static_cast<std::size_t>(s * 10 + k)], 1});
            }
            roster.squadrons.push_back(std::move(squadron));
        }
    }
};

// Every hull dearer, or back as bundled: a change that moves every price.
void ChangeRules(const Fixture& fixture, int pass) {
    std::ofstream(fixture.definitionFile, std::ios::binary | std::ios::trunc)
        << (pass % 2 == 0 ? WithDearerHulls(fixture.rules) : fixture.rules);
}

// What the window does on a change: reload with the design and the roster
// watched, the folder's ship files priced before and after, then the pages'
// work: the design resolved by name and priced, the roster priced anew.
void Reload(Fixture& fixture, ShipPriceBook& folder, ShipPriceBook& book) {
    const std::vector<WatchedPrice> watched{
        {"design", [&](const AppState& state) { return DesignPrice(fixture.design, state); }},
        {"roster", [&](const AppState& state) {
             ShipPriceBook fresh(fixture.directory);
             return std::optional<std::int64_t>(PriceRoster(fixture.roster, state, fresh).total);
         }}};
    ReloadResult result = ReloadRules(fixture.app, watched, &folder);
    const LoadedShip loaded =
        ResolveLoadedShip(fixture.design, fixture.app.pointsSystems, fixture.app.activeSystem);
    book.Forget();
    const RosterCosts costs = PriceRoster(fixture.roster, fixture.app, book);
    benchmark::DoNotOptimize(loaded.design.points);
    benchmark::DoNotOptimize(costs.total);
    result.retired.Free();
}

// The folder's ship files already read at an earlier reload.
void BM_ReloadAndReprice(benchmark::State& state) {
    Fixture& fixture = Fixture::Get();
    if (!fixture.error.empty()) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    ShipPriceBook folder(fixture.directory);
    ShipPriceBook book(fixture.directory);
    folder.Prices(fixture.app.pointsSystems, fixture.app.activeSystem);
    int pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeRules(fixture, pass++);
        state.ResumeTiming();
        Reload(fixture, folder, book);
    }
}

// The first reload of a session, which reads the 1,000 ship files once.
void BM_FirstReload(benchmark::State& state) {
    Fixture& fixture = Fixture::Get();
    if (!fixture.error.empty()) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    int pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeRules(fixture, pass++);
        ShipPriceBook folder(fixture.directory);
        ShipPriceBook book(fixture.directory);
        state.ResumeTiming();
        Reload(fixture, folder, book);
    }
}

}  // namespace

BENCHMARK(BM_ReloadAndReprice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FirstReload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
