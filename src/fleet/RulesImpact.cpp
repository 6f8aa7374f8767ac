#include "fleet/RulesImpact.h"

#include <algorithm>
#include <cstdlib>

#include "app/RulesState.h"
#include "app/ShipChoices.h"
#include "fleet/Quote.h"
#include "fleet/RosterFile.h"
#include "fleet/RosterRules.h"
#include "platform/AsciiCase.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "ship/CostBreakdown.h"

namespace {

struct SystemPricing {
    std::optional<std::int32_t> points;
    std::string why;
};

// As the Fleets page words a class it cannot price.
SystemPricing PriceUnder(const ShipClass& fresh, const PointsSystem* system) {
    if (system == nullptr) {
        return {std::nullopt, "the points system is not there"};
    }
    const LoadedShip loaded = ResolveUnder(fresh, system);
    if (loaded.priced) {
        return {loaded.design.points, {}};
    }
    return {std::nullopt, "fleet " + Quote(fresh.fleet.view()) +
                              (loaded.fleet == nullptr ? " is not in " : " has no ship types in ") +
                              SystemInWords(*system)};
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && EqualsNoCase(text.substr(text.size() - end.size()), end);
}

// The price of `fresh` under `system` alone, term by term; none when it does
// not price it.
std::optional<CostBreakdown> BreakdownUnder(const ShipClass& fresh, const PointsSystem* system) {
    if (system == nullptr) {
        return std::nullopt;
    }
    const LoadedShip loaded = ResolveUnder(fresh, system);
    if (!loaded.priced || loaded.fleet == nullptr || loaded.hull == nullptr) {
        return std::nullopt;
    }
    return ExplainShipPoints(loaded.design, *system, *loaded.fleet, *loaded.hull);
}

std::string Count(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Figure(const std::optional<std::int64_t>& points) {
    return points ? std::to_string(*points) : std::string("no total");
}

}  // namespace

ShipImpact ImpactOnShip(const ShipClass& fresh, const PointsSystem* before,
                        const PointsSystem* after) {
    ShipImpact impact;
    impact.shipClass = fresh.name.str();
    SystemPricing old = PriceUnder(fresh, before);
    SystemPricing now = PriceUnder(fresh, after);
    impact.before = old.points;
    impact.after = now.points;
    impact.whyBefore = std::move(old.why);
    impact.whyAfter = std::move(now.why);
    return impact;
}

bool AboutEither(const ShipClass& ship, const PointsSystem* before, const PointsSystem* after) {
    const auto names = [&](const PointsSystem* system) {
        return system != nullptr && EqualsNoCase(ship.system.view(), system->name.view());
    };
    return ship.system.empty() || names(before) || names(after);
}

std::string MovedTerms(const ShipClass& fresh, const PointsSystem* before,
                       const PointsSystem* after) {
    const std::optional<CostBreakdown> old = BreakdownUnder(fresh, before);
    const std::optional<CostBreakdown> now = BreakdownUnder(fresh, after);
    return old && now ? MovedTermGroups(*old, *now) : std::string();
}

std::vector<RosterImpact> ImpactOnRosters(const std::string& directory, const AppState& before,
                                          const AppState& after) {
    const std::string folder = DirectoryWithSlash(directory);
    std::vector<RosterImpact> rosters;
    ShipPriceBook booksBefore(folder);
    ShipPriceBook booksAfter(folder);
    for (const std::string& file : ListFilesWithExtension(folder, kRosterFileExtension)) {
        RosterImpact& impact = rosters.emplace_back();
        impact.file = file;
        impact.name = file.substr(0, file.size() - std::string_view(kRosterFileExtension).size());
        Roster roster;
        if (!ReadRosterFile(folder + file, roster)) {
            impact.why = "cannot be read";
            continue;
        }
        impact.limit = roster.limit;
        impact.before = PriceRoster(roster, before, booksBefore).total;
        impact.after = PriceRoster(roster, after, booksAfter).total;
    }
    return rosters;
}

void SortByChange(std::vector<ShipImpact>& ships) {
    // 0: gained or lost a price, 1: changed (by size), 2: unchanged.
    const auto rank = [](const ShipImpact& ship) {
        if (!ship.changed()) {
            return std::pair(2, 0LL);
        }
        if (!ship.before || !ship.after) {
            return std::pair(0, 0LL);
        }
        return std::pair(1, -std::llabs(static_cast<long long>(*ship.after) - *ship.before));
    };
    std::stable_sort(ships.begin(), ships.end(), [&](const ShipImpact& a, const ShipImpact& b) {
        const auto rankA = rank(a);
        const auto rankB = rank(b);
        return rankA != rankB ? rankA < rankB : a.file < b.file;
    });
}

std::string ImpactSummary(const RulesImpact& impact) {
    std::size_t dearer = 0;
    std::size_t cheaper = 0;
    std::size_t lost = 0;
    std::size_t gained = 0;
    for (const ShipImpact& ship : impact.ships) {
        if (!ship.changed()) {
            continue;
        }
        if (ship.before && ship.after) {
            ++(*ship.after > *ship.before ? dearer : cheaper);
        } else {
            ++(ship.before ? lost : gained);
        }
    }
    std::vector<std::string> shipParts;
    if (dearer > 0) {
        shipParts.push_back(Count(dearer, "ship dearer", "ships dearer"));
    }
    if (cheaper > 0) {
        shipParts.push_back(Count(cheaper, dearer > 0 ? "cheaper" : "ship cheaper",
                                  dearer > 0 ? "cheaper" : "ships cheaper"));
    }
    if (lost > 0) {
        shipParts.push_back(
            Count(lost, shipParts.empty() ? "ship no longer priced" : "no longer priced",
                  shipParts.empty() ? "ships no longer priced" : "no longer priced"));
    }
    if (gained > 0) {
        shipParts.push_back(Count(gained, shipParts.empty() ? "ship newly priced" : "newly priced",
                                  shipParts.empty() ? "ships newly priced" : "newly priced"));
    }
    std::string text;
    for (const std::string& part : shipParts) {
        text.append(text.empty() ? "" : ", ").append(part);
    }
    for (const RosterImpact& roster : impact.rosters) {
        if (!roster.changed()) {
            continue;
        }
        text.append(text.empty() ? "" : "; ")
            .append(roster.name)
            .append(" ")
            .append(Figure(roster.before))
            .append(" \u2192 ")
            .append(Figure(roster.after));
        if (roster.overLimit()) {
            text.append(", over its limit");
        }
    }
    return text.empty() ? "No price changes" : text;
}

RulesEditImpact ImpactOfEdit(const RulesEdit& edit, ShipPriceBook& ships) {
    RulesEditImpact result;
    const std::string folder = DirectoryWithSlash(edit.directory);
    const FileInMemory edited{edit.fileName, edit.text};
    const AppState before = ReadRulesState(folder, edit.activeName);
    ReadReport report;
    const AppState after = ReadRulesState(folder, edit.activeName, &edited, &report);
    for (ReadIssue& issue : report.issues) {
        if (issue.file == edit.fileName) {
            result.problems.push_back(std::move(issue));
        }
    }
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const ReadIssue& a, const ReadIssue& b) { return a.line < b.line; });

    if (EndsWith(edit.fileName, ".fdf")) {
        // The edited system alone, as saved and as edited: `impact OLD NEW`.
        PointsSystem saved;
        const std::vector<std::string> files = ListFilesWithExtension(folder, ".fdf");
        const bool exists = std::ranges::find(files, edit.fileName) != files.end();
        if (exists) {
            ParseDefinitionFile(saved, folder, edit.fileName);
        }
        PointsSystem edited;
        ParseDefinitionText(edited, edit.text, edit.fileName);
        result.readsAsSystem = !edited.name.empty() || !edited.fleets.empty();
        const PointsSystem* old = exists ? &saved : nullptr;
        for (const ShipPriceBook::FolderShip& ship : ships.Ships()) {
            if (ship.ship == nullptr || !AboutEither(*ship.ship, old, &edited)) {
                continue;
            }
            ShipImpact impact = ImpactOnShip(*ship.ship, old, &edited);
            impact.file = ship.file;
            result.impact.ships.push_back(std::move(impact));
        }
        SortByChange(result.impact.ships);
    }
    result.impact.rosters = ImpactOnRosters(folder, before, after);
    for (const WatchedPrice& price : edit.watched) {
        result.impact.watched.push_back({price.label, price.price(before), price.price(after)});
    }
    return result;
}
