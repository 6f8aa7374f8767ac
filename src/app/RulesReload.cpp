/*
 * Reloads the definition files, fleet lists and specials into a running AppState and describes
 * what changed. ReloadRules loads the new systems first and returns without touching app when none
 * has a fleet. Otherwise it prices the watched items and the folder's ships under the old rules,
 * swaps the new systems and lists into app, and keeps the old ones alive in the result's
 * RetiredRules before pricing again. ReadRulesReport runs the same loads only to gather findings,
 * and ReloadDetails turns a result into lines.
 */
#include "app/RulesReload.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/ShipChoices.h"
#include "rules/DefinitionFile.h"
#include "rules/Lookups.h"
#include "specials/SpecialsCatalogue.h"

RetiredRules::~RetiredRules() {
    Free();
}

// exchange leaves the source empty, so its destructor frees nothing that now belongs here.
RetiredRules::RetiredRules(RetiredRules&& other) noexcept
    : systems_(std::exchange(other.systems_, {})),
      fleetLists_(std::exchange(other.fleetLists_, {})) {}

RetiredRules& RetiredRules::operator=(RetiredRules&& other) noexcept {
    // Without this guard a self-move would clear the very containers it is about to take.
    if (this != &other) {
        Free();
        systems_ = std::exchange(other.systems_, {});
        fleetLists_ = std::exchange(other.fleetLists_, {});
    }
    return *this;
}

void RetiredRules::Free() {
    systems_.clear();
    fleetLists_.clear();
}

namespace {

std::string PointsFigure(const std::optional<std::int64_t>& points) {
    return points ? std::to_string(*points) : std::string("no price");
}

std::string MoveText(const PriceMove& move) {
    std::string text =
        move.label + " " + PointsFigure(move.before) + " -> " + PointsFigure(move.after);
    // The unit follows only a real price: before 10 and after 1 give "label 10 -> 1 point", and no
    // price after gives "label 10 -> no price".
    if (move.after) {
        text += *move.after == 1 ? " point" : " points";
    }
    return text;
}

// Findings are counted by line: one line may be both cut and skipped.
std::string SkippedText(const ReadReport& report) {
    // Issues a.fdf:3, a.fdf:3 and b.txt:7 give "2 lines skipped".
    std::set<std::pair<std::string, int>> lines;
    for (const ReadIssue& issue : report.issues) {
        lines.emplace(issue.file, issue.line);
    }
    if (lines.empty()) {
        return {};
    }
    return std::to_string(lines.size()) + (lines.size() == 1 ? " line" : " lines") + " skipped";
}

bool HasFleet(const PointsSystems& systems) {
    for (const PointsSystem& system : systems) {
        if (!system.fleets.empty()) {
            return true;
        }
    }
    return false;
}

// Specials.txt read again into the catalogue: a line names a special to add or
// to update. Specials entered or loaded in this session stay, as they would be
// written back at the next save anyway.
void MergeSpecials(SpecialsCatalogue& catalogue, const SpecialsCatalogue& fromFile) {
    for (const ShipSpecial& special : fromFile) {
        // A name already in the catalogue is updated in place; any other name is added.
        StoreSpecial(catalogue, special.name.c_str(), special.effect.c_str(), special.points);
    }
}

// `systems` holds at least one system.
PointsSystem* ChooseActive(PointsSystems& systems, const std::string& wasActive,
                           std::string_view remembered) {
    // The system active before the reload comes first, then the remembered name, then the first
    // system.
    if (PointsSystem* same = FindPointsSystem(wasActive, systems)) {
        return same;
    }
    if (PointsSystem* named = FindPointsSystem(remembered, systems)) {
        return named;
    }
    return &systems.front();
}

}  // namespace

ReloadResult ReloadRules(AppState& app, const std::vector<WatchedPrice>& watched,
                         ShipFolderPrices* folder) {
    ReloadResult result;
    const std::string& directory = app.programDirectory;
    PointsSystems systems = LoadPointsSystems(directory, &result.report);
    const std::string skipped = SkippedText(result.report);
    // An empty result has no fleet either; the summary gives the reason and any skipped lines, and
    // app stays as it was.
    if (!HasFleet(systems)) {
        const bool none = systems.empty();
        result.summary = std::string("Rules not reloaded: ") +
                         (none ? "there is no definition file (*.fdf) in the program directory"
                               : "no definition file gives a points system with a fleet") +
                         (skipped.empty() ? "" : std::string(" (").append(skipped).append(")")) +
                         "; the rules loaded before stay";
        return result;
    }

    for (const WatchedPrice& price : watched) {
        // prices[i] pairs with watched[i]; its after price is filled once the new rules are in
        // place.
        result.prices.push_back({price.label, price.price(app), std::nullopt});
    }
    std::vector<ShipFilePrice> before;
    if (folder != nullptr) {
        // The folder is priced under the old systems and the old active system, before the swap.
        before = folder->Prices(app.pointsSystems, app.activeSystem);
    }

    // Kept by name, since the new systems are other objects; the active system is found again by
    // this name.
    const std::string wasActive = app.activeSystem != nullptr ? app.activeSystem->name.str() : "";
    FleetLists fleetLists = LoadFleetLists(directory, &result.report);
    for (const FleetList& list : fleetLists) {
        // Fleet lists are checked against the new systems, not those still in app.
        NoteFleetListNames(list, systems, result.report);
    }
    SpecialsCatalogue fromFile;
    // Loaded apart and then merged, so specials from this session stay in the catalogue.
    LoadSpecials(fromFile, directory, &result.report);
    MergeSpecials(app.specials, fromFile);
    // Until the next line, app.activeSystem still points into the retired systems.
    result.retired = RetiredRules(std::exchange(app.pointsSystems, std::move(systems)),
                                  std::exchange(app.fleetLists, std::move(fleetLists)));
    app.activeSystem = ChooseActive(app.pointsSystems, wasActive, app.activeSystemName);
    result.reloaded = true;

    for (std::size_t i = 0; i < watched.size(); ++i) {
        result.prices[i].after = watched[i].price(app);
    }
    if (folder != nullptr) {
        result.ships = PriceChanges(before, folder->Prices(app.pointsSystems, app.activeSystem));
    }

    const std::string activeName = app.activeSystem->name.str();
    std::vector<std::string> parts;
    for (const PriceMove& move : result.prices) {
        if (move.changed()) {
            parts.push_back(MoveText(move));
        }
    }
    // With no watched prices no part is added here.
    if (parts.empty() && !result.prices.empty()) {
        parts.push_back("no price changed");
    }
    // A price on what the rules lack is no true price: said apart, not counted
    // as a change.
    const auto standing = static_cast<std::size_t>(
        std::count_if(result.ships.begin(), result.ships.end(),
                      [](const ShipPriceChange& change) { return change.standsIn; }));
    // Five changes, two of them standing in, give "3 ship files change price, 2 ship files are
    // priced on what the rules lack".
    if (const std::size_t moved = result.ships.size() - standing; moved > 0) {
        parts.push_back(std::to_string(moved) +
                        (moved == 1 ? " ship file changes" : " ship files change") + " price");
    }
    if (standing > 0) {
        parts.push_back(std::to_string(standing) +
                        (standing == 1 ? " ship file is" : " ship files are") +
                        " priced on what the rules lack");
    }
    // This count covers the fleet-list and specials findings too, not only those of the definition
    // files.
    if (const std::string all = SkippedText(result.report); !all.empty()) {
        parts.push_back(all);
    }
    result.summary = activeName + " reloaded";
    // If "Standard" was active and is gone while the remembered "Alt" exists: "Alt reloaded (no
    // points system is named Standard now): ...".
    if (!wasActive.empty() && activeName != wasActive &&
        FindPointsSystem(wasActive, app.pointsSystems) == nullptr) {
        result.summary.append(" (no points system is named ").append(wasActive).append(" now)");
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        result.summary.append(i == 0 ? ": " : ", ").append(parts[i]);
    }
    return result;
}

ReadReport ReadRulesReport(const std::string& directory) {
    ReadReport report;
    const PointsSystems systems = LoadPointsSystems(directory, &report);
    for (const FleetList& list : LoadFleetLists(directory, &report)) {
        NoteFleetListNames(list, systems, report);
    }
    // Only the report is wanted; the loaded specials are dropped and app is not touched.
    SpecialsCatalogue thrownAway;
    LoadSpecials(thrownAway, directory, &report);
    return report;
}

std::string IssueLine(const ReadIssue& issue) {
    std::string line = issue.file;
    if (issue.line > 0) {
        line.append(":").append(std::to_string(issue.line));
    }
    return line.append(issue.severity == Severity::Warning ? ": warning: " : ": ")
        .append(issue.message);
}

std::vector<std::string> ReloadDetails(const ReloadResult& result) {
    // The summary first, then every watched price (changed or not), each ship change and each
    // finding.
    std::vector<std::string> lines{result.summary};
    for (const PriceMove& move : result.prices) {
        lines.push_back(MoveText(move));
    }
    for (const ShipPriceChange& ship : result.ships) {
        lines.push_back(MoveText({ship.file, ship.before, ship.after}));
    }
    for (const ReadIssue& issue : result.report.issues) {
        lines.push_back(IssueLine(issue));
    }
    return lines;
}

std::optional<std::int64_t> DesignPrice(const ShipClass& design, const AppState& app) {
    // By the names of its choices, under the active system whatever the design
    // was last priced under.
    const LoadedShip loaded = ResolveUnder(design, app.activeSystem, app.pointsSystems);
    // An unpriced design gives no price rather than its stale points.
    return loaded.priced ? std::optional<std::int64_t>(loaded.design.points) : std::nullopt;
}
