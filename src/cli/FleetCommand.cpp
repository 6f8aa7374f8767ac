/*
 * Prices each roster file given to the fleet command and reports it as tab-separated lines or,
 * with --json, as one JSON array written after every file is processed. A single ShipPriceBook is
 * shared across all rosters, and a --system name replaces each roster's own System= before
 * pricing. Unreadable rosters are reported and skipped. The exit status ranks an unreadable file
 * above any rule break, and a rule break above a clean run.
 */
#include "cli/FleetCommand.h"

#include <nlohmann/json.hpp>

#include "cli/CliText.h"
#include "fleet/RosterFile.h"
#include "fleet/RosterRules.h"
#include "rules/Lookups.h"

namespace {

nlohmann::json PointsOrNull(const ClassPrice& price) {
    // Unpriced classes show as JSON null rather than as a number.
    return price.priced() ? nlohmann::json(price.points) : nlohmann::json(nullptr);
}

nlohmann::json RosterJson(const std::string& file, const Roster& roster, const RosterCosts& costs) {
    nlohmann::json problems = nlohmann::json::array();
    nlohmann::json notices = nlohmann::json::array();
    // Problems flagged as notices go to their own array; the text output prints both kinds
    // together.
    for (const RosterProblem& problem : costs.problems) {
        (problem.notice ? notices : problems).push_back(ForDisplay(problem.text));
    }
    nlohmann::json commanders = nlohmann::json::array();
    // Reads costs.commanders and costs.squadrons by the same indices as the roster, so it relies
    // on PriceRoster returning costs in the roster's order and sizes.
    for (std::size_t i = 0; i < roster.commanders.size(); ++i) {
        const RosterCommander& commander = roster.commanders[i];
        nlohmann::json extras = nlohmann::json::array();
        for (std::size_t j = 0; j < commander.extras.size(); ++j) {
            extras.push_back({{"name", ForDisplay(commander.extras[j].name)},
                              {"points", costs.commanders[i].extras[j].points}});
        }
        commanders.push_back({{"rank", ForDisplay(commander.rank)},
                              {"points", costs.commanders[i].points},
                              {"extras", extras}});
    }
    nlohmann::json squadrons = nlohmann::json::array();
    for (std::size_t s = 0; s < roster.squadrons.size(); ++s) {
        const RosterSquadron& squadron = roster.squadrons[s];
        nlohmann::json ships = nlohmann::json::array();
        for (std::size_t k = 0; k < squadron.ships.size(); ++k) {
            const ShipCost& cost = costs.squadrons[s].ships[k];
            ships.push_back({{"class", ForDisplay(squadron.ships[k].shipClass)},
                             {"count", squadron.ships[k].count},
                             {"price", PointsOrNull(cost.price)},
                             {"points", cost.points}});
        }
        squadrons.push_back({{"group", ForDisplay(squadron.group)}, {"ships", ships}});
    }
    return {
        {"file", ForDisplay(file)},
        {"list", ForDisplay(roster.list)},
        {"system", costs.system != nullptr ? nlohmann::json(ForDisplay(costs.system->name.view()))
                                           : nlohmann::json(nullptr)},
        {"limit", roster.limit},
        {"total", costs.total},
        {"saved",
         roster.savedPoints ? nlohmann::json(*roster.savedPoints) : nlohmann::json(nullptr)},
        {"problems", problems},
        {"notices", notices},
        {"commanders", commanders},
        {"squadrons", squadrons},
    };
}

void PrintRoster(const Roster& roster, const RosterCosts& costs, std::ostream& out) {
    for (const RosterLine& line : RosterLines(roster, costs)) {
        out << line.points << '\t' << ForDisplay(line.what) << '\n';
    }
    out << "total\t" << costs.total << '\n';
    out << "limit\t" << roster.limit << '\n';
    for (const RosterProblem& problem : costs.problems) {
        out << ForDisplay(problem.text) << '\n';
    }
}

}  // namespace

int RunFleet(const AppState& app, const FleetOptions& options, std::ostream& out,
             std::ostream& err) {
    // The name is checked once up front, so a bad --system stops the command before any file is
    // read.
    if (!options.system.empty() && FindPointsSystem(options.system, app.pointsSystems) == nullptr) {
        err << "orvalis-cli: no points system named " << Quoted(options.system) << " is loaded\n";
        return kExitError;
    }
    ShipPriceBook prices(app.programDirectory);
    bool unreadable = false;
    bool broken = false;
    bool first = true;
    nlohmann::json results = nlohmann::json::array();
    for (const std::string& file : options.files) {
        Roster roster;
        if (!ReadRosterFileOrSay(file, roster, err)) {
            unreadable = true;
            continue;
        }
        if (!options.system.empty()) {
            roster.system = options.system;
        }
        const RosterCosts costs = PriceRoster(roster, app, prices);
        broken = broken || BreaksRules(costs.problems);
        // The saved-total note goes to `err` only and does not affect the exit status.
        if (const std::string note = SavedTotalNote(roster, costs.total); !note.empty()) {
            err << ForDisplay(file) << ": " << note << "\n";
        }
        if (options.json) {
            results.push_back(RosterJson(file, roster, costs));
            // JSON results are held until all files are done, so the array is written once at the
            // end.
            continue;
        }
        // The file line and the blank separator appear only with several files; with one roster
        // the output has no file line at all.
        if (options.files.size() > 1) {
            out << (first ? "" : "\n") << "file\t" << ForDisplay(file) << '\n';
        }
        first = false;
        PrintRoster(roster, costs, out);
    }
    if (options.json) {
        out << results.dump(2) << '\n';
    }
    // Example: one unreadable file plus one roster that breaks the rules returns kExitError.
    return unreadable ? kExitError : broken ? kExitFindings : kExitOk;
}
