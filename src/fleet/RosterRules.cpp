#include "fleet/RosterRules.h"

#include <algorithm>
#include <optional>

#include "rules/DefinitionFile.h"
#include "rules/TextConventions.h"
#include "ship/ShipFile.h"

namespace {

std::string Quote(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}

template <class Record>
const Record* FindByName(const Record* head, std::string_view name) {
    for (const Record& record : Records(head)) {
        if (EqualsNoCase(record.name.view(), name)) {
            return &record;
        }
    }
    return nullptr;
}

bool GroupTakes(const FleetListGroup& group, std::string_view type) {
    const int count = std::clamp<int>(group.shipCount, 0, kMaxGroupShips);
    for (int i = 0; i < count; ++i) {
        if (EqualsNoCase(group.ships[i].view(), type)) {
            return true;
        }
    }
    return false;
}

std::string GroupShipTypes(const FleetListGroup& group) {
    std::string types;
    const int count = std::clamp<int>(group.shipCount, 0, kMaxGroupShips);
    for (int i = 0; i < count; ++i) {
        types += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + group.ships[i].str();
    }
    return types.empty() ? "no ship types" : types;
}

// How many entries before and including `index` have the same name as it, and
// how many there are in all, names compared without regard to case.
template <class Entry, class Name>
std::pair<int, int> Ordinal(const std::vector<Entry>& entries, std::size_t index, Name name) {
    int before = 0;
    int all = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (EqualsNoCase(name(entries[i]), name(entries[index]))) {
            ++all;
            if (i <= index) {
                ++before;
            }
        }
    }
    return {before, all};
}

int CountNamed(const std::vector<RosterCommander>& commanders, std::string_view rank) {
    return static_cast<int>(std::count_if(commanders.begin(), commanders.end(), [&](const auto& c) {
        return EqualsNoCase(c.rank, rank);
    }));
}

int CountNamed(const std::vector<RosterSquadron>& squadrons, std::string_view group) {
    return static_cast<int>(std::count_if(squadrons.begin(), squadrons.end(), [&](const auto& s) {
        return EqualsNoCase(s.group, group);
    }));
}

std::string Plural(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// A limit of the list on how many of something there may be. Each is asked one
// question, Breaks: the problem lines ask it of what the roster holds, the Add
// choices of what the roster would hold with one more.
struct CountLimit {
    bool most = true;  // false: a least
    int bound = 0;

    bool Breaks(int count) const { return most ? count > bound : count < bound; }
    // "at most 2", "at least 1"
    std::string Text() const { return (most ? "at most " : "at least ") + std::to_string(bound); }
};

// "Commodore: 2 in the fleet, at most 1": what breaks a limit and how.
std::string BreachText(std::string_view what, std::string_view held, const CountLimit& limit) {
    return std::string(what) + ": " + std::string(held) + ", " + limit.Text();
}

// A rank's maximum in a fleet; none when its Max= is 0 or less.
std::vector<CountLimit> RankLimits(const FleetListCommander& rank) {
    if (rank.max > 0) {
        return {{true, rank.max}};
    }
    return {};
}

// A group's squadrons: at most Max= (none when 0 or less), at least Min=.
std::vector<CountLimit> GroupLimits(const FleetListGroup& group) {
    std::vector<CountLimit> limits;
    if (group.max > 0) {
        limits.push_back({true, group.max});
    }
    if (group.min > 0) {
        limits.push_back({false, group.min});
    }
    return limits;
}

// How many extras a commander of the rank may take.
CountLimit ExtrasLimit(const FleetListCommander& rank) {
    return {true, std::max(rank.extraCount, 0)};
}

// A commander takes each extra once.
constexpr CountLimit kOncePerCommander{true, 1};

// Whether the rank's limit level is below the extra's.
bool AboveLevel(const FleetListExtra& extra, const FleetListCommander& rank) {
    return extra.limitLevel > rank.limitLevel;
}

// The first limit that one more would break; none when one more may be added.
std::optional<CountLimit> BrokenByOneMore(const std::vector<CountLimit>& limits, int count) {
    for (const CountLimit& limit : limits) {
        if (limit.most && limit.Breaks(count + 1)) {
            return limit;
        }
    }
    return std::nullopt;
}

class RosterPricer {
  public:
    RosterPricer(const Roster& roster, const AppState& app, ShipPriceBook& prices)
        : roster_(roster), app_(app), prices_(prices) {}

    RosterCosts Run() {
        prices_.ForgetMissing();
        costs_.system = RosterSystem(roster_, app_);
        costs_.list = FindFleetList(roster_.list, app_.fleetLists);
        CheckList();
        for (std::size_t i = 0; i < roster_.commanders.size(); ++i) {
            PriceCommander(i);
        }
        CheckRankMaxima();
        for (std::size_t s = 0; s < roster_.squadrons.size(); ++s) {
            PriceSquadron(s);
        }
        CheckRequiredTypes();
        CheckGroupSizes();
        CheckLimit();
        return std::move(costs_);
    }

  private:
    void Problem(RosterPlace place, std::string text) {
        costs_.problems.push_back({place, std::move(text)});
    }

    std::string ListName() const { return Quote(costs_.list->name.view()); }

    void CheckList() {
        if (costs_.list == nullptr) {
            Problem({}, roster_.list.empty()
                            ? "No fleet list is chosen"
                            : "No fleet list " + Quote(roster_.list) + " is loaded");
            return;
        }
        if (costs_.system == nullptr) {
            Problem({}, "No points system is loaded");
            return;
        }
        costs_.fleetRules = FindFleetRules(costs_.system, costs_.list->fleet.view());
        if (costs_.fleetRules == nullptr) {
            Problem({}, ListName() + " is a list for fleet " + Quote(costs_.list->fleet.view()) +
                            ", which points system " + Quote(costs_.system->name.view()) +
                            " does not have");
        }
    }

    void PriceCommander(std::size_t i) {
        const RosterCommander& commander = roster_.commanders[i];
        CommanderCost cost;
        const auto [nth, all] =
            Ordinal(roster_.commanders, i, [](const RosterCommander& c) { return c.rank; });
        cost.label = all > 1 ? commander.rank + " " + std::to_string(nth) : commander.rank;
        const RosterPlace place{RosterPlace::Kind::Commander, static_cast<int>(i)};
        if (costs_.list != nullptr) {
            cost.rank = FindByName(costs_.list->commanders, commander.rank);
            if (cost.rank == nullptr) {
                Problem(place, cost.label + ": " + ListName() + " has no such rank");
            }
        }
        if (cost.rank != nullptr) {
            cost.points = cost.rank->points;
        }
        costs_.total += cost.points;

        for (std::size_t j = 0; j < commander.extras.size(); ++j) {
            const RosterExtra& extra = commander.extras[j];
            const RosterPlace extraPlace{RosterPlace::Kind::Extra, static_cast<int>(i),
                                         static_cast<int>(j)};
            ExtraCost extraCost;
            if (costs_.list != nullptr) {
                extraCost.extra = FindByName(costs_.list->extras, extra.name);
                if (extraCost.extra == nullptr) {
                    Problem(extraPlace,
                            cost.label + ": " + ListName() + " has no extra " + Quote(extra.name));
                }
            }
            if (extraCost.extra != nullptr) {
                extraCost.points = extraCost.extra->points;
                CheckExtra(cost, *extraCost.extra, extraPlace);
            }
            const auto [taken, ignored] =
                Ordinal(commander.extras, j, [](const RosterExtra& e) { return e.name; });
            // Said once, at the first time too many.
            if (kOncePerCommander.Breaks(taken) && !kOncePerCommander.Breaks(taken - 1)) {
                Problem(extraPlace, cost.label + ": " + extra.name + " is taken twice");
            }
            costs_.total += extraCost.points;
            cost.extras.push_back(extraCost);
        }
        if (cost.rank != nullptr) {
            const CountLimit limit = ExtrasLimit(*cost.rank);
            const int taken = static_cast<int>(commander.extras.size());
            if (limit.Breaks(taken)) {
                Problem(place, BreachText(cost.label, Plural(taken, "extra", "extras"), limit));
            }
        }
        costs_.commanders.push_back(std::move(cost));
    }

    void CheckExtra(const CommanderCost& commander, const FleetListExtra& extra,
                    const RosterPlace& place) {
        if (commander.rank != nullptr && AboveLevel(extra, *commander.rank)) {
            Problem(place, commander.label + ": " + extra.name.str() + " needs limit level " +
                               std::to_string(extra.limitLevel) + ", " +
                               commander.rank->name.str() + " has " +
                               std::to_string(commander.rank->limitLevel));
        }
    }

    void CheckRankMaxima() {
        if (costs_.list == nullptr) {
            return;
        }
        for (const FleetListCommander& rank : Records(costs_.list->commanders)) {
            const int count = CountNamed(roster_.commanders, rank.name.view());
            for (const CountLimit& limit : RankLimits(rank)) {
                if (limit.Breaks(count)) {
                    Problem(FirstBeyond(rank, limit),
                            BreachText(rank.name.view(), std::to_string(count) + " in the fleet",
                                       limit));
                }
            }
        }
    }

    // About the first commander of the rank beyond the limit.
    RosterPlace FirstBeyond(const FleetListCommander& rank, const CountLimit& limit) const {
        int seen = 0;
        for (std::size_t i = 0; i < roster_.commanders.size(); ++i) {
            if (EqualsNoCase(roster_.commanders[i].rank, rank.name.view()) &&
                limit.Breaks(++seen)) {
                return {RosterPlace::Kind::Commander, static_cast<int>(i)};
            }
        }
        return {};
    }

    void PriceSquadron(std::size_t s) {
        const RosterSquadron& squadron = roster_.squadrons[s];
        SquadronCost cost;
        const auto [nth, all] =
            Ordinal(roster_.squadrons, s, [](const RosterSquadron& q) { return q.group; });
        cost.label = squadron.group + ", squadron " + std::to_string(nth);
        RosterPlace place;
        place.kind = RosterPlace::Kind::Squadron;
        place.squadron = static_cast<int>(s);
        if (costs_.list != nullptr) {
            cost.group = FindByName(costs_.list->groups, squadron.group);
            if (cost.group == nullptr) {
                Problem(place, cost.label + ": " + ListName() + " has no such group");
            }
        }
        if (squadron.ships.empty()) {
            Problem(place, cost.label + ": no ships");
        }
        for (std::size_t k = 0; k < squadron.ships.size(); ++k) {
            RosterPlace shipPlace = place;
            shipPlace.kind = RosterPlace::Kind::Ship;
            shipPlace.ship = static_cast<int>(k);
            cost.ships.push_back(PriceShip(squadron.ships[k], cost, shipPlace));
            cost.points += cost.ships.back().points;
        }
        costs_.total += cost.points;
        costs_.squadrons.push_back(std::move(cost));
    }

    ShipCost PriceShip(const RosterShip& ship, const SquadronCost& squadron,
                       const RosterPlace& place) {
        ShipCost cost;
        if (ship.shipClass.empty()) {
            Problem(place, squadron.label + ": ship " + std::to_string(place.ship + 1) +
                               " names no ship class");
            return cost;
        }
        cost.price = prices_.Price(ship.shipClass, app_.pointsSystems, costs_.system);
        const ClassPrice& price = cost.price;
        const std::string where = squadron.label + ": " + ship.shipClass;
        if (price.state == ClassPrice::State::Unpriced) {
            Problem(place, where + " cannot be priced: " + price.why);
            return cost;
        }
        if (!price.priced()) {
            // The reason names the file already.
            Problem(place, squadron.label + ": " + price.why);
            return cost;
        }
        const int counted = CountedShips(ship.count);
        cost.points = static_cast<std::int64_t>(counted) * price.points;
        if (RosterCount(ship.count) != ship.count) {
            Problem(place, where + " count " + std::to_string(ship.count) + " is outside 1 to " +
                               std::to_string(kMaxRosterShipCount) + "; the total counts " +
                               Plural(counted, "ship", "ships"));
        }
        if (costs_.list == nullptr) {
            return cost;
        }
        // Worded without an article, which no fleet or type name could be sure of.
        if (!EqualsNoCase(price.fleet, costs_.list->fleet.view())) {
            Problem(place, where + " belongs to fleet " + price.fleet + ", the list is for " +
                               costs_.list->fleet.str());
        } else if (squadron.group != nullptr && !GroupTakes(*squadron.group, price.type)) {
            Problem(place, where + " is of ship type " + price.type + "; " +
                               squadron.group->name.str() + " takes " +
                               GroupShipTypes(*squadron.group));
        }
        return cost;
    }

    void CheckRequiredTypes() {
        for (std::size_t i = 0; i < costs_.commanders.size(); ++i) {
            const FleetListCommander* rank = costs_.commanders[i].rank;
            if (rank == nullptr || rank->required.empty() || Fields(rank->required.view())) {
                continue;
            }
            Problem({RosterPlace::Kind::Commander, static_cast<int>(i)},
                    costs_.commanders[i].label + ": needs a ship of type " + rank->required.str() +
                        " in the fleet");
        }
    }

    // Whether any ship of the roster is of ship type `type`.
    bool Fields(std::string_view type) const {
        for (const SquadronCost& squadron : costs_.squadrons) {
            for (const ShipCost& ship : squadron.ships) {
                if (ship.price.state != ClassPrice::State::NoFile &&
                    EqualsNoCase(ship.price.type, type)) {
                    return true;
                }
            }
        }
        return false;
    }

    void CheckGroupSizes() {
        if (costs_.list == nullptr) {
            return;
        }
        int position = 0;
        for (const FleetListGroup& group : Records(costs_.list->groups)) {
            const RosterPlace place{RosterPlace::Kind::Group, -1, -1, position++};
            const int count = CountNamed(roster_.squadrons, group.name.view());
            const std::string held =
                count == 0 ? "no squadron" : Plural(count, "squadron", "squadrons");
            for (const CountLimit& limit : GroupLimits(group)) {
                if (limit.Breaks(count)) {
                    Problem(place, BreachText(group.name.view(), held, limit));
                }
            }
        }
    }

    void CheckLimit() {
        if (roster_.limit > 0 && costs_.total > roster_.limit) {
            Problem({RosterPlace::Kind::Limit}, "Total: " + std::to_string(costs_.total) +
                                                    " points, limit " +
                                                    std::to_string(roster_.limit));
        }
    }

    const Roster& roster_;
    const AppState& app_;
    ShipPriceBook& prices_;
    RosterCosts costs_;
};

}  // namespace

PointsSystem* RosterSystem(const Roster& roster, const AppState& app) {
    if (!roster.system.empty()) {
        if (PointsSystem* named = FindPointsSystem(roster.system, app.pointsSystems)) {
            return named;
        }
    }
    return app.activeSystem != nullptr ? app.activeSystem : app.pointsSystems;
}

const FleetList* FindFleetList(std::string_view name, const FleetList* lists) {
    return FindByName(lists, name);
}

RosterCosts PriceRoster(const Roster& roster, const AppState& app, ShipPriceBook& prices) {
    return RosterPricer(roster, app, prices).Run();
}

std::vector<RosterLine> RosterLines(const Roster& roster, const RosterCosts& costs) {
    std::vector<RosterLine> lines;
    for (std::size_t i = 0; i < roster.commanders.size() && i < costs.commanders.size(); ++i) {
        const CommanderCost& commander = costs.commanders[i];
        lines.push_back({commander.points,
                         commander.label,
                         {RosterPlace::Kind::Commander, static_cast<int>(i)}});
        const auto& extras = roster.commanders[i].extras;
        for (std::size_t j = 0; j < extras.size() && j < commander.extras.size(); ++j) {
            lines.push_back({commander.extras[j].points,
                             commander.label + ": " + extras[j].name,
                             {RosterPlace::Kind::Extra, static_cast<int>(i), static_cast<int>(j)}});
        }
    }
    for (std::size_t s = 0; s < roster.squadrons.size() && s < costs.squadrons.size(); ++s) {
        const SquadronCost& squadron = costs.squadrons[s];
        const auto& ships = roster.squadrons[s].ships;
        for (std::size_t k = 0; k < ships.size() && k < squadron.ships.size(); ++k) {
            RosterPlace place;
            place.kind = RosterPlace::Kind::Ship;
            place.squadron = static_cast<int>(s);
            place.ship = static_cast<int>(k);
            lines.push_back({squadron.ships[k].points,
                             squadron.label + ": " + std::to_string(CountedShips(ships[k].count)) +
                                 " x " + ships[k].shipClass,
                             place});
        }
    }
    return lines;
}

std::vector<RosterChoice> RankChoices(const Roster& roster, const FleetList& list) {
    std::vector<RosterChoice> choices;
    for (const FleetListCommander& rank : Records(list.commanders)) {
        RosterChoice choice{rank.name.str(), rank.points, {}};
        const int count = CountNamed(roster.commanders, rank.name.view());
        if (const std::optional<CountLimit> limit = BrokenByOneMore(RankLimits(rank), count)) {
            choice.whyNot = limit->Text() + " in a fleet";
        }
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::vector<RosterChoice> ExtraChoices(const Roster& roster, const FleetList& list, int commander) {
    std::vector<RosterChoice> choices;
    if (commander < 0 || commander >= static_cast<int>(roster.commanders.size())) {
        return choices;
    }
    const RosterCommander& taker = roster.commanders[static_cast<std::size_t>(commander)];
    const FleetListCommander* rank = FindByName(list.commanders, taker.rank);
    const int extras = static_cast<int>(taker.extras.size());
    for (const FleetListExtra& extra : Records(list.extras)) {
        RosterChoice choice{extra.name.str(), extra.points, {}};
        const int taken = static_cast<int>(
            std::count_if(taker.extras.begin(), taker.extras.end(),
                          [&](const auto& e) { return EqualsNoCase(e.name, extra.name.view()); }));
        if (rank == nullptr) {
            choice.whyNot = "the commander's rank is not in this list";
        } else if (kOncePerCommander.Breaks(taken + 1)) {
            choice.whyNot = "already taken";
        } else if (const CountLimit limit = ExtrasLimit(*rank); limit.Breaks(extras + 1)) {
            choice.whyNot =
                rank->name.str() + " takes at most " + Plural(limit.bound, "extra", "extras");
        } else if (AboveLevel(extra, *rank)) {
            choice.whyNot = "needs limit level " + std::to_string(extra.limitLevel);
        }
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::vector<RosterChoice> GroupChoices(const Roster& roster, const FleetList& list) {
    std::vector<RosterChoice> choices;
    for (const FleetListGroup& group : Records(list.groups)) {
        RosterChoice choice{group.name.str(), 0, {}};
        const int count = CountNamed(roster.squadrons, group.name.view());
        if (const std::optional<CountLimit> limit = BrokenByOneMore(GroupLimits(group), count)) {
            choice.whyNot = "at most " + Plural(limit->bound, "squadron", "squadrons");
        }
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::vector<RosterChoice> ShipClassChoices(const FleetList& list, const FleetListGroup& group,
                                           const AppState& app, PointsSystem* system,
                                           ShipPriceBook& prices) {
    std::vector<RosterChoice> choices;
    for (const ClassPrice& price : prices.AllClasses(app.pointsSystems, system)) {
        if (price.priced() && EqualsNoCase(price.fleet, list.fleet.view()) &&
            GroupTakes(group, price.type)) {
            choices.push_back({price.shipClass, price.points, {}});
        }
    }
    return choices;
}

std::vector<const FleetList*> ListsForSystem(const FleetList* lists, const PointsSystem* system) {
    std::vector<const FleetList*> found;
    for (const FleetList& list : Records(lists)) {
        if (system != nullptr && FindFleetRules(system, list.fleet.view()) != nullptr) {
            found.push_back(&list);
        }
    }
    return found;
}

std::string SavedTotalNote(const Roster& roster, std::int64_t total) {
    if (!roster.savedPoints || *roster.savedPoints == total) {
        return {};
    }
    return "saved at " + std::to_string(*roster.savedPoints) + " points, " + std::to_string(total) +
           " now";
}

std::string SavedTotalReason(const Roster& roster, const RosterCosts& costs) {
    std::vector<std::string> missing;
    for (std::size_t s = 0; s < roster.squadrons.size() && s < costs.squadrons.size(); ++s) {
        const auto& ships = roster.squadrons[s].ships;
        for (std::size_t k = 0; k < ships.size() && k < costs.squadrons[s].ships.size(); ++k) {
            const std::string file = Quote(ships[k].shipClass + kShipFileExtension);
            if (costs.squadrons[s].ships[k].price.state == ClassPrice::State::NoFile &&
                std::find(missing.begin(), missing.end(), file) == missing.end()) {
                missing.push_back(file);
            }
        }
    }
    if (missing.empty()) {
        return "A rules file or a ship class has changed since it was saved";
    }
    std::string files;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        files += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
    }
    return (missing.size() == 1 ? "The ship file " : "The ship files ") + files +
           (missing.size() == 1 ? " is missing" : " are missing");
}

std::string TotalText(const Roster& roster, std::int64_t total) {
    return std::to_string(total) +
           (roster.limit > 0 ? " / " + std::to_string(roster.limit) : std::string()) + " points";
}

std::string RosterText(const Roster& roster, const RosterCosts& costs) {
    std::string text = "Fleet list: " + roster.list + "\n";
    if (costs.system != nullptr) {
        text += "Points system: " + costs.system->name.str() + "\n";
    }
    text += "\n";
    const std::vector<RosterLine> lines = RosterLines(roster, costs);
    std::size_t width = 1;
    for (const RosterLine& line : lines) {
        width = std::max(width, std::to_string(line.points).size());
    }
    for (const RosterLine& line : lines) {
        const std::string points = std::to_string(line.points);
        text += std::string(width - points.size(), ' ') + points + "  " + line.what + "\n";
    }
    text += "\nTotal: " + TotalText(roster, costs.total) + "\n";
    if (costs.problems.empty()) {
        text += "No problems.\n";
        return text;
    }
    text += "\nProblems:\n";
    for (const RosterProblem& problem : costs.problems) {
        text += "- " + problem.text + "\n";
    }
    return text;
}
