// Pricing a roster of 20 squadrons x 10 ship classes from cold (the roster and
// every ship file read, each class resolved and priced, the list's rules
// checked) beside a baseline that only reads the ship files. Each benchmark
// after the baseline reports `vs_read`: its time per pass divided by the
// baseline's, from the same run.
#include <benchmark/benchmark.h>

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
#include "app/AppState.h"
#include "app/ShipChoices.h"
#include "fleet/RosterFile.h"
#include "fleet/RosterRules.h"
#include "platform/ProgramDirectory.h"
#include "rules/Lookups.h"
#include "ship/ShipFile.h"

namespace {

constexpr int kSquadrons = 20;
constexpr int kClassesPerSquadron = 10;
constexpr const char* kRosterName = "Bench.ofr";

// The bundled rules and fleet list, 200 ship classes of the list's fleet and a
// roster fielding each once, in a temporary program directory made once and
// removed when the program ends.
struct Fixture {
    ScratchFolder scratch;
    const std::string& directory = scratch.Path();
    std::vector<std::string> shipFiles;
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
        const FleetList* list = app.fleetLists.empty() ? nullptr : &app.fleetLists.front();
        const FleetRules* fleet =
            list != nullptr ? FindFleetRules(app.activeSystem, list->fleet.view()) : nullptr;
        if (fleet == nullptr || list->groups.empty()) {
            error = "no bundled rules and fleet list in " + ScratchFolder::BundledFolder();
            return;
        }
        std::mt19937 random(20261215);
        Roster roster;
        roster.list = list->name.view();
        roster.system = app.activeSystem->name.view();
        const std::vector<const FleetListGroup*> groups = All(list->groups);
        for (int s = 0; s < kSquadrons; ++s) {
            const FleetListGroup& group = *groups[static_cast<std::size_t>(s) % groups.size()];
            RosterSquadron squadron{group.name.str(), {}};
            for (int k = 0; k < kClassesPerSquadron; ++k) {
                const std::string name = "Class " + std::to_string(s) + "-" + std::to_string(k);
                const HullType* hull = nullptr;
                if (int(group.ships.size()) > 0) {
                    hull = FindHullType(*fleet,
                                        group.ships[random() % int(group.ships.size())].view());
                }
                if (hull == nullptr) {
                    hull = &fleet->hulls.front();
                }
                std::ofstream(directory + name + kShipFileExtension, std::ios::binary)
                    << FormatShipFile(MakeListShip(*app.activeSystem, *fleet, *hull, name, random));
                shipFiles.push_back(name + kShipFileExtension);
                squadron.ships.push_back({name, 1 + static_cast<int>(random() % 4)});
            }
            roster.squadrons.push_back(std::move(squadron));
        }
        std::ofstream(directory + kRosterName, std::ios::binary) << FormatRosterFile(roster, 0);
    }

    static const HullType* FindHullType(const FleetRules& fleet, std::string_view name) {
        for (const HullType& hull : fleet.hulls) {
            if (hull.name.view() == name) {
                return &hull;
            }
        }
        return nullptr;
    }
};

template <class Pass>
void Measure(benchmark::State& state, bool isBaseline, Pass pass) {
    MeasureAgainstBaseline<Fixture>(state, isBaseline, kSquadrons * kClassesPerSquadron, pass);
}

void BM_ReadRosterShipFiles(benchmark::State& state) {
    Measure(state, true, [](const Fixture& fixture) {
        ShipClass ship{};
        for (const std::string& name : fixture.shipFiles) {
            ReadShipFile(fixture.directory + name, ship);
            benchmark::DoNotOptimize(ship);
        }
    });
}

// What Load Fleet and `orvalis-cli fleet` do: read the roster, price every class
// with nothing remembered, check the rules.
void BM_PriceRosterCold(benchmark::State& state) {
    Measure(state, false, [](const Fixture& fixture) {
        Roster roster;
        ReadRosterFile(fixture.directory + kRosterName, roster);
        ShipPriceBook prices(fixture.directory);
        const RosterCosts costs = PriceRoster(roster, fixture.app, prices);
        benchmark::DoNotOptimize(costs.total);
    });
}

// What every edit on the Fleets page does once the classes are priced.
void BM_RepriceRosterWarm(benchmark::State& state) {
    Fixture& fixture = Fixture::Get();
    Roster roster;
    ReadRosterFile(fixture.directory + kRosterName, roster);
    ShipPriceBook prices(fixture.directory);
    PriceRoster(roster, fixture.app, prices);
    Measure(state, false, [&](const Fixture& f) {
        const RosterCosts costs = PriceRoster(roster, f.app, prices);
        benchmark::DoNotOptimize(costs.total);
    });
}

}  // namespace

BENCHMARK(BM_ReadRosterShipFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PriceRosterCold)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RepriceRosterWarm)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
