// The roster reader on arbitrary bytes. Whatever it reads must survive a save:
// writing the roster and reading it back gives the same roster. The roster is
// then priced against small fixed rules: one cost per entry, a total that is
// the sum of the entries, and every problem about a place the roster has.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "app/AppState.h"
#include "fleet/RosterFile.h"
#include "fleet/RosterRules.h"
#include "rules/DefinitionFile.h"

namespace {

namespace fs = std::filesystem;

// Fixed rules with one fleet, Home, holding two hulls, Warden and Skiff.
constexpr std::string_view kRules =
    "Name=Fuzz Rules\r\nShields=None,0\r\nTurrets=0,0\r\nArmor=None,0+0/0/0/0\r\n"
    "[Fleets]\r\nFleet=Home\r\nSpeed=10\r\nTurn=90\r\nHull=2\r\nName=Warden\r\nPoints=50\r\n"
    "Hits=4,0,8,5\r\nHull=1\r\nName=Skiff\r\nPoints=20\r\nHits=2,0,4,5\r\n[EndFleets]\r\n";
// A fleet list for Home. It has a commander that requires a Warden and may take one extra, the
// extra Flag, and one group, Line, of one to two Wardens. Being the only group, Line is the group
// 0 that CheckCosts accepts.
constexpr std::string_view kList =
    "Name=Home List\r\nFleet=Home\r\n"
    "[CommanderBegin]\r\nName=Captain\r\nMax=1\r\nExtras=1\r\nRequired=Warden\r\nPoints=10\r\n"
    "[CommanderEnd]\r\n[ExtraBegin]\r\nName=Flag\r\nLimitLevel=1\r\nPoints=5\r\n[ExtraEnd]\r\n"
    "[GroupBegin]\r\nName=Line\r\nMin=1\r\nMax=2\r\nShip=Warden\r\n[GroupEnd]\r\n";
// Ship files the roster can name: Warden, which sets hits; Skiff; and Stranger, which claims the
// fleet Away that the rules do not define.
constexpr std::string_view kWarden = "[Fleet]=Home\r\n[Type]=Warden\r\n[Hits]=5\r\n";
constexpr std::string_view kSkiff = "[Fleet]=Home\r\n[Type]=Skiff\r\n";
constexpr std::string_view kStranger = "[Fleet]=Away\r\n[Type]=Warden\r\n";

// Builds a temporary program directory holding the fixed files above and loads the systems and
// fleet lists from it; the destructor frees both and removes the directory.
struct Rules {
    std::string directory;
    AppState app;

    Rules() {
        std::string name = (fs::temp_directory_path() / "orvalis-fuzz-XXXXXX").string();
        FUZZ_CHECK(mkdtemp(name.data()) != nullptr);
        // A trailing slash because Write joins the directory and file name as plain strings.
        directory = name + "/";
        Write("Rules.fdf", kRules);
        Write("Home.fls", kList);
        Write("Warden.osf", kWarden);
        Write("Skiff.osf", kSkiff);
        Write("Stranger.osf", kStranger);
        app.pointsSystems = LoadPointsSystems(directory);
        // The active system is set to the head of the loaded systems.
        app.activeSystem = app.pointsSystems;
        app.fleetLists = LoadFleetLists(directory);
        FUZZ_CHECK(app.pointsSystems != nullptr && app.fleetLists != nullptr);
    }
    ~Rules() {
        FreePointsSystems(app.pointsSystems);
        FreeFleetLists(app.fleetLists);
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }
    void Write(const char* file, std::string_view bytes) const {
        std::ofstream out(directory + file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        FUZZ_CHECK(out.good());
    }
};

// Built on the first call only and kept for the process, so every input is priced against the same
// loaded rules.
Rules& FixedRules() {
    static Rules rules;
    return rules;
}

// Flattens a roster for comparison. The control bytes 0x1f, 0x1e and 0x1d separate fields,
// commanders and squadrons, and an absent saved total is written as a dash.
std::string Describe(const Roster& roster) {
    std::string text = roster.list + '\x1f' + roster.system + '\x1f' +
                       std::to_string(roster.limit) + '\x1f' +
                       (roster.savedPoints ? std::to_string(*roster.savedPoints) : "-");
    for (const RosterCommander& commander : roster.commanders) {
        text += "\x1e" + commander.rank;
        for (const RosterExtra& extra : commander.extras) {
            text += '\x1f' + extra.name;
        }
    }
    for (const RosterSquadron& squadron : roster.squadrons) {
        text += "\x1d" + squadron.group;
        for (const RosterShip& ship : squadron.ships) {
            text += '\x1f' + std::to_string(ship.count) + ',' + ship.shipClass;
        }
    }
    return text;
}

// The three-character string_view is needed to include the NUL; built from the plain literal, the
// search set would end before it.
bool OneLine(const std::string& text, std::size_t limit) {
    return text.size() <= limit &&
           text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

void CheckFields(const Roster& roster) {
    FUZZ_CHECK(OneLine(roster.list, kRosterListNameBytes));
    FUZZ_CHECK(OneLine(roster.system, kRosterSystemNameBytes));
    FUZZ_CHECK(roster.limit >= 0);
    for (const RosterCommander& commander : roster.commanders) {
        FUZZ_CHECK(OneLine(commander.rank, kRosterEntryNameBytes));
        for (const RosterExtra& extra : commander.extras) {
            FUZZ_CHECK(OneLine(extra.name, kRosterEntryNameBytes));
        }
    }
    for (const RosterSquadron& squadron : roster.squadrons) {
        FUZZ_CHECK(OneLine(squadron.group, kRosterEntryNameBytes));
        for (const RosterShip& ship : squadron.ships) {
            // A missing class or an odd count is kept, for the rules to report.
            FUZZ_CHECK(OneLine(ship.shipClass, kRosterClassNameBytes));
        }
    }
}

// Reads the bytes twice, without and with a report, and requires the same roster; report lines
// here must start at 1.
Roster Read(const std::string& bytes) {
    Roster quiet;
    std::istringstream quietIn(bytes, std::ios::binary);
    ReadRosterStream(quietIn, quiet, "Fuzz.ofr");

    Roster roster;
    ReadReport report;
    std::istringstream in(bytes, std::ios::binary);
    ReadRosterStream(in, roster, "Fuzz.ofr", &report);
    FUZZ_CHECK(Describe(roster) == Describe(quiet));
    for (const ReadIssue& issue : report.issues) {
        FUZZ_CHECK(issue.line >= 1);
    }
    return roster;
}

template <class Entries>
bool Holds(const Entries& entries, int index) {
    return index >= 0 && index < static_cast<int>(entries.size());
}

// The cost tables must mirror the roster's shape. The total is the commanders' points plus their
// extras plus each squadron's points; ship entries are counted but not summed. RosterLines gives
// one line per commander, extra and ship: one commander with two extras and a squadron of three
// ships make 6 lines.
void CheckCosts(const Roster& roster, const RosterCosts& costs) {
    FUZZ_CHECK(costs.commanders.size() == roster.commanders.size());
    FUZZ_CHECK(costs.squadrons.size() == roster.squadrons.size());
    std::int64_t sum = 0;
    std::size_t entries = 0;
    for (std::size_t i = 0; i < costs.commanders.size(); ++i) {
        FUZZ_CHECK(costs.commanders[i].extras.size() == roster.commanders[i].extras.size());
        sum += costs.commanders[i].points;
        for (const ExtraCost& extra : costs.commanders[i].extras) {
            sum += extra.points;
        }
        entries += 1 + roster.commanders[i].extras.size();
    }
    for (std::size_t s = 0; s < costs.squadrons.size(); ++s) {
        FUZZ_CHECK(costs.squadrons[s].ships.size() == roster.squadrons[s].ships.size());
        sum += costs.squadrons[s].points;
        entries += roster.squadrons[s].ships.size();
    }
    FUZZ_CHECK(sum == costs.total);
    FUZZ_CHECK(RosterLines(roster, costs).size() == entries);

    // A group problem must come with costs pointing at the fixed list and with group index 0.
    const FleetList* list = FixedRules().app.fleetLists;
    for (const RosterProblem& problem : costs.problems) {
        FUZZ_CHECK(!problem.text.empty());
        const RosterPlace& place = problem.place;
        switch (place.kind) {
            case RosterPlace::Kind::Commander:
                FUZZ_CHECK(Holds(roster.commanders, place.commander));
                break;
            case RosterPlace::Kind::Extra:
                FUZZ_CHECK(Holds(roster.commanders, place.commander));
                FUZZ_CHECK(Holds(roster.commanders[place.commander].extras, place.extra));
                break;
            case RosterPlace::Kind::Squadron:
                FUZZ_CHECK(Holds(roster.squadrons, place.squadron));
                break;
            case RosterPlace::Kind::Ship:
                FUZZ_CHECK(Holds(roster.squadrons, place.squadron));
                FUZZ_CHECK(Holds(roster.squadrons[place.squadron].ships, place.ship));
                break;
            case RosterPlace::Kind::Group:
                FUZZ_CHECK(costs.list == list && place.group == 0);
                break;
            case RosterPlace::Kind::Roster:
            case RosterPlace::Kind::Limit:
                break;
        }
    }
}

}  // namespace

// Reads and checks the fields, prices against the fixed rules, then saves with the priced total
// and reads the saved text back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Roster read = Read(std::string(AsText(data, size)));
    CheckFields(read);

    ShipPriceBook prices(FixedRules().directory);
    const RosterCosts costs = PriceRoster(read, FixedRules().app, prices);
    CheckCosts(read, costs);

    // The saved text goes through Read again, so the read with and without a report is compared on
    // the round trip too.
    const Roster reread = Read(FormatRosterFile(read, costs.total));
    CheckFields(reread);
    // The expected roster is the one read, with its saved total replaced by the one just written.
    Roster expected = read;
    // A total of 0 is saved as no saved total.
    expected.savedPoints =
        costs.total != 0 ? std::optional<std::int64_t>(costs.total) : std::nullopt;
    FUZZ_CHECK(Describe(reread) == Describe(expected));
    return 0;
}
