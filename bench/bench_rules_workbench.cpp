// The Rules page's work after a pause in typing: a 12 KB definition file's
// edited text read as rules, every one of 1,000 ship files of the folder priced
// under the file as saved and as edited, and a 200-entry roster of the folder
// totalled under both sets of rules.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "RandomDesign.h"
#include "ScratchFolder.h"
#include "app/AppState.h"
#include "fleet/RosterFile.h"
#include "fleet/RulesImpact.h"
#include "platform/ProgramDirectory.h"
#include "rules/Lookups.h"
#include "ship/ShipFile.h"

namespace {

constexpr int kShipFiles = 1000;
constexpr int kSquadrons = 20;
constexpr int kClassesPerSquadron = 10;
constexpr std::size_t kDefinitionFileBytes = 12 * 1024;

struct Fixture {
    ScratchFolder scratch;
    const std::string& directory = scratch.Path();
    std::string fileName;  // the definition file edited
    std::string rules;     // its text as saved
    std::string activeName;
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
        AppState app;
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
        activeName = app.activeSystem->name.str();
        fileName = ListFilesWithExtension(directory, ".fdf").front();
        std::ifstream in(directory + fileName, std::ios::binary);
        rules.assign(std::istreambuf_iterator<char>(in), {});
        // Grown to 12 KB with fleets of its own, as a larger system would be.
        for (int n = 0; rules.size() < kDefinitionFileBytes; ++n) {
            rules += "[Fleets]\r\nFleet=Reserve " + std::to_string(n) +
                     "\r\nSpeed=10\r\nSpeed=20\r\nTurn=45\r\nTurn=90\r\n"
                     "Hull=2\r\nName=Reserve Cruiser\r\nPoints=60\r\nHits=4,0,8,8\r\n"
                     "SpeedIndex=0\r\nSpeedMod=4\r\nTurnIndex=0\r\nTurnMod=3\r\n"
                     "Arc=Forward\r\n[EndFleets]\r\n";
        }
        std::ofstream(directory + fileName, std::ios::binary | std::ios::trunc) << rules;

        std::mt19937 random(20261214);
        const std::vector<const HullType*> hulls = All(fleet->hulls);
        std::vector<std::string> classes;
        for (int i = 0; i < kShipFiles; ++i) {
            const std::string name = "Class " + std::to_string(i);
            std::ofstream(directory + name + kShipFileExtension, std::ios::binary)
                << FormatShipFile(
                       MakeListShip(*app.activeSystem, *fleet, *Pick(hulls, random), name, random));
            classes.push_back(name);
        }
        Roster roster;
        roster.list = list->name.view();
        roster.system = activeName;
        roster.limit = 5000;
        const std::vector<const FleetListGroup*> groups = All(list->groups);
        for (int s = 0; s < kSquadrons; ++s) {
            RosterSquadron squadron{groups[static_cast<std::size_t>(s) % groups.size()]->name.str(),
                                    {}};
            for (int k = 0; k < kClassesPerSquadron; ++k) {
                squadron.ships.push_back({classes[static_cast<std::size_t>(s * 10 + k)], 1});
            }
            roster.squadrons.push_back(std::move(squadron));
        }
        if (!WriteRosterFile(directory + "Bench Roster" + kRosterFileExtension, roster, 0)) {
            error = "cannot write the roster";
        }
        ShutDown(app);
    }
};

// An edit after a pause in typing, the folder's ship files read at an earlier
// reading (as the page keeps them): every hull dearer, or back as saved.
void BM_EditToImpact(benchmark::State& state) {
    Fixture& fixture = Fixture::Get();
    if (!fixture.error.empty()) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    ShipPriceBook ships(fixture.directory);
    ships.Ships();
    const std::string dearer = WithDearerHulls(fixture.rules);
    int pass = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        const RulesEdit edit{fixture.directory,
                             fixture.fileName,
                             pass++ % 2 == 0 ? dearer : fixture.rules,
                             fixture.activeName,
                             {}};
        const RulesEditImpact impact = ImpactOfEdit(edit, ships);
        const std::string summary = ImpactSummary(impact.impact);
        benchmark::DoNotOptimize(summary.data());
        rows = impact.impact.ships.size() + impact.impact.rosters.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["file_KB"] = static_cast<double>(fixture.rules.size()) / 1024.0;
}

}  // namespace

BENCHMARK(BM_EditToImpact)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
