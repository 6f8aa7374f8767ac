/*
 * RunList looks up an optional named system, asks ListLibrary for the ship and roster rows, then
 * writes them one of two ways. With json it builds one object from ShipJson and RosterJson;
 * otherwise it prints two tab-separated tables, ships then rosters, with a blank line between
 * them. Every text field passes through ForDisplay before it is written. The exit status is
 * kExitError only when the named system cannot be found; ships without points still end in
 * kExitOk.
 */
#include "cli/ListCommand.h"

#include <nlohmann/json.hpp>

#include "cli/CliText.h"
#include "fleet/Library.h"

namespace {

// An empty optional becomes JSON null, so a missing price reads as null and never as 0.
template <class T>
nlohmann::json OrNull(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// An empty system or why becomes null instead of an empty string, so a reader can test for
// presence.
nlohmann::json ShipJson(const LibraryShip& ship) {
    return {
        {"file", ForDisplay(ship.file)},
        {"class", ForDisplay(ship.shipClass)},
        {"fleet", ForDisplay(ship.fleet)},
        {"type", ForDisplay(ship.type)},
        {"points", OrNull(ship.points)},
        {"system",
         ship.system.empty() ? nlohmann::json(nullptr) : nlohmann::json(ForDisplay(ship.system))},
        {"why", ship.why.empty() ? nlohmann::json(nullptr) : nlohmann::json(ForDisplay(ship.why))},
        {"saved", OrNull(ship.savedPoints)},
        {"changed", UtcTimeText(ship.modified)},
    };
}

// "valid" is true exactly when problems is empty; notices never make a roster invalid.
nlohmann::json RosterJson(const LibraryRoster& roster) {
    nlohmann::json problems = nlohmann::json::array();
    for (const std::string& problem : roster.problems) {
        problems.push_back(ForDisplay(problem));
    }
    nlohmann::json notices = nlohmann::json::array();
    for (const std::string& notice : roster.notices) {
        notices.push_back(ForDisplay(notice));
    }
    return {
        {"file", ForDisplay(roster.file)},
        {"name", ForDisplay(roster.name)},
        {"list", ForDisplay(roster.list)},
        {"system", roster.system.empty() ? nlohmann::json(nullptr)
                                         : nlohmann::json(ForDisplay(roster.system))},
        {"total", roster.total},
        {"limit", roster.limit},
        {"valid", roster.problems.empty()},
        {"problems", problems},
        {"notices", notices},
        {"changed", UtcTimeText(roster.modified)},
    };
}

// Eight columns, matching the header. A ship without points shows '-', and the saved column stays
// blank when there are no saved points.
void PrintShips(const std::vector<LibraryShip>& ships, std::ostream& out, std::ostream& err) {
    out << "class\tfleet\ttype\tpoints\tsystem\tsaved\tfile\tchanged\n";
    for (const LibraryShip& ship : ships) {
        out << ForDisplay(ship.shipClass) << '\t' << ForDisplay(ship.fleet) << '\t'
            << ForDisplay(ship.type) << '\t';
        if (ship.points) {
            out << *ship.points;
        } else {
            out << '-';
            // The reason goes to err so that out stays a table with one line per ship.
            err << ForDisplay(ship.file) << ": " << ForDisplay(ship.why) << '\n';
        }
        out << '\t' << ForDisplay(ship.system) << '\t';
        if (ship.savedPoints) {
            out << *ship.savedPoints;
        }
        out << '\t' << ForDisplay(ship.file) << '\t' << UtcTimeText(ship.modified) << '\n';
    }
}

void PrintRosters(const std::vector<LibraryRoster>& rosters, std::ostream& out) {
    out << "roster\tlist\ttotal\tlimit\tstate\tfile\tchanged\n";
    for (const LibraryRoster& roster : rosters) {
        out << ForDisplay(roster.name) << '\t' << ForDisplay(roster.list) << '\t' << roster.total
            << '\t' << roster.limit << '\t' << RosterStateText(roster) << '\t'
            << ForDisplay(roster.file) << '\t' << UtcTimeText(roster.modified) << '\n';
    }
}

}  // namespace

int RunList(const AppState& app, const ListOptions& options, std::ostream& out, std::ostream& err) {
    // chosen starts null and is handed to ListLibrary as FindNamedSystem leaves it; a failed
    // lookup stops the run before anything is listed.
    const PointsSystem* chosen = nullptr;
    if (!FindNamedSystem(app.pointsSystems, options.system, err, chosen)) {
        return kExitError;
    }
    const LibraryRows rows = ListLibrary(app.programDirectory, app, chosen);
    if (options.json) {
        nlohmann::json ships = nlohmann::json::array();
        for (const LibraryShip& ship : rows.ships) {
            ships.push_back(ShipJson(ship));
        }
        nlohmann::json rosters = nlohmann::json::array();
        for (const LibraryRoster& roster : rows.rosters) {
            rosters.push_back(RosterJson(roster));
        }
        // The top-level "system" names the active system, or null, whatever options.system chose.
        const nlohmann::json system =
            app.activeSystem != nullptr ? nlohmann::json(ForDisplay(app.activeSystem->name.view()))
                                        : nlohmann::json(nullptr);
        out << nlohmann::json{{"system", system}, {"ships", ships}, {"rosters", rosters}}.dump(2)
            << '\n';
        return kExitOk;
    }
    // Text mode always ends in kExitOk, even when ship reasons went to err.
    PrintShips(rows.ships, out, err);
    out << '\n';
    PrintRosters(rows.rosters, out);
    return kExitOk;
}
