/*
 * Prices a roster and checks it against its fleet list and points system. RosterPricer::Run makes
 * a single pass in a fixed order. It finds the system and list, prices each commander with its
 * extras, checks rank maxima, then prices each squadron ship by ship through the ShipPriceBook.
 * After that it checks required ship types, group counts and the points limit, and last it notes
 * per-points limits it could not check. Each problem is stored in RosterCosts with the place it is
 * about. Limits on ranks, groups and squadron sizes are built as CountLimit values, so the same
 * values both judge what the roster holds and, through BrokenByOneMore, explain why an Add choice
 * is not offered. The other free functions turn a roster and its costs into lines, choices and
 * text to show.
 */
#include "fleet/RosterRules.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/Unresolved.h"
#include "fleet/Quote.h"
#include "rules/Lookups.h"
#include "rules/TextConventions.h"
#include "ship/ShipFile.h"

namespace {

// Returns the first record whose name matches without regard to case. A later record with the same
// name is never found.
template <class Record>
const Record* FindByName(const std::vector<Record>& records, std::string_view name) {
    for (const Record& record : records) {
        if (EqualsNoCase(record.name.view(), name)) {
            return &record;
        }
    }
    return nullptr;
}

bool GroupTakes(const FleetListGroup& group, std::string_view type) {
    for (const FixedText<64>& ship : group.ships) {
        if (EqualsNoCase(ship.view(), type)) {
            return true;
        }
    }
    return false;
}

// Ships A, B, C give "A, B or C"; A, B give "A or B"; a group with no ships gives "no ship types".
std::string GroupShipTypes(const FleetListGroup& group) {
    std::string types;
    const std::size_t count = group.ships.size();
    for (std::size_t i = 0; i < count; ++i) {
        types += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + group.ships[i].str();
    }
    return types.empty() ? "no ship types" : types;
}

// How many entries before and including `index` have the same name as it, and
// how many there are in all, names compared without regard to case.
template <class Entry, class Name>
std::pair<int, int> Ordinal(const std::vector<Entry>& entries, std::size_t index, Name name) {
    // With commanders Admiral, Captain, Admiral, index 2 gives {2, 2} and index 1 gives {1, 1}.
    // Each call scans every entry, so labelling all entries takes time quadratic in their number.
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

// The ships a squadron holds, as the total counts them.
int SquadronShips(const RosterSquadron& squadron) {
    // Ships with no class name add nothing. The sum is taken in 64 bits and clamped to INT32_MAX
    // before the narrowing cast.
    std::int64_t ships = 0;
    for (const RosterShip& ship : squadron.ships) {
        if (!ship.shipClass.empty()) {
            ships += CountedShips(ship.count);
        }
    }
    return static_cast<int>(std::min<std::int64_t>(ships, INT32_MAX));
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

// Plural(1, "ship", "ships") gives "1 ship", and 0 gives "0 ships".
std::string Plural(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// A limit of the list on how many of something there may be. Each is asked one
// question, Breaks: the problem lines ask it of what the roster holds, the Add
// choices of what the roster would hold with one more.
struct CountLimit {
    bool most = true;  // false: a least
    int bound = 0;
    // A limit that scales: `step` for every full `per` points of `pointsLimit`.
    int step = 0;
    int per = 0;
    int pointsLimit = 0;

    // "At most 2" is broken by 3 but not by 2. "At least 1" is broken only by 0.
    bool Breaks(int count) const { return most ? count > bound : count < bound; }
    // "at most 2", "at least 1 per full 500 points of a 1200-point limit"
    std::string Text() const {
        // A scaled limit shows its step and base, not the bound worked out from them.
        std::string text =
            (most ? "at most " : "at least ") + std::to_string(per > 0 ? step : bound);
        if (per > 0) {
            text += " per full " + std::to_string(per) + " points of a " +
                    std::to_string(pointsLimit) + "-point limit";
        }
        return text;
    }
};

// "Commodore: 2 in the fleet, at most 1": what breaks a limit and how.
std::string BreachText(std::string_view what, std::string_view held, const CountLimit& limit) {
    // A plain limit reads "Commodore: 2 in the fleet, at most 1". A scaled one uses "; " because
    // its own text has no comma to clash with: "Escort: no squadron; at least 1 per full 500
    // points of a 1200-point limit".
    return std::string(what) + ": " + std::string(held) + (limit.per > 0 ? "; " : ", ") +
           limit.Text();
}

// N per full P points of the roster's limit; none without a limit to scale with.
std::optional<CountLimit> ScaledLimit(bool most, const PerPoints& perPoints, int pointsLimit) {
    // The bound counts only full steps. 1 per 500 points with a 1200-point limit gives 1 × (1200 /
    // 500) = 2. Below one full step the bound is 0, so "at most" then forbids any, and "at least
    // 0" is never broken. The product is taken in 64 bits and clamped to INT32_MAX.
    if (perPoints.per <= 0 || pointsLimit <= 0) {
        return std::nullopt;
    }
    const std::int64_t bound =
        static_cast<std::int64_t>(perPoints.count) * (pointsLimit / perPoints.per);
    return CountLimit{most, static_cast<int>(std::min<std::int64_t>(bound, INT32_MAX)),
                      perPoints.count, perPoints.per, pointsLimit};
}

// A rank's maxima in a fleet: Max= (none when 0 or less) and MaxPerPoints=.
std::vector<CountLimit> RankLimits(const FleetListCommander& rank, int pointsLimit) {
    // Both a fixed and a scaled maximum can apply at once, and each is checked on its own.
    std::vector<CountLimit> limits;
    if (rank.max > 0) {
        limits.push_back({true, rank.max});
    }
    if (auto scaled = ScaledLimit(true, rank.maxPerPoints, pointsLimit)) {
        limits.push_back(*scaled);
    }
    return limits;
}

// A group's squadrons: at most Max= (none when 0 or less), at least Min=, and
// the same per full points of the limit.
std::vector<CountLimit> GroupLimits(const FleetListGroup& group, int pointsLimit) {
    // The order is fixed maximum, fixed minimum, scaled maximum, scaled minimum. BrokenByOneMore
    // reports the first maximum that one more breaks, so this order decides which one an Add
    // choice names.
    std::vector<CountLimit> limits;
    if (group.max > 0) {
        limits.push_back({true, group.max});
    }
    if (group.min > 0) {
        limits.push_back({false, group.min});
    }
    for (auto scaled : {ScaledLimit(true, group.maxPerPoints, pointsLimit),
                        ScaledLimit(false, group.minPerPoints, pointsLimit)}) {
        if (scaled) {
            limits.push_back(*scaled);
        }
    }
    return limits;
}

// The ships one squadron of the group holds, counted as the total counts them.
std::vector<CountLimit> SquadronSizeLimits(const FleetListGroup& group) {
    // A limit of 0 or less on either side means none.
    std::vector<CountLimit> limits;
    if (group.minShips > 0) {
        limits.push_back({false, group.minShips});
    }
    if (group.maxShips > 0) {
        limits.push_back({true, group.maxShips});
    }
    return limits;
}

bool HasScaledLimits(const FleetListCommander& rank) {
    return rank.maxPerPoints.per > 0;
}

bool HasScaledLimits(const FleetListGroup& group) {
    return group.maxPerPoints.per > 0 || group.minPerPoints.per > 0;
}

// A class of ship in a squadron, as far as it is known.
struct ShipKind {
    std::string shipClass;
    std::string type;  // empty when the class could not be read
};

// Only ships the group may field can mix: one of another fleet or type, or
// that cannot be priced, or counted as none, is a problem of its own.
void AddKind(std::vector<ShipKind>& kinds, const RosterShip& ship, const ClassPrice& price,
             const FleetList& list, const FleetListGroup& group) {
    // A ship is left out of the mix check when it is unpriced, counted as none, of another fleet,
    // or of a type the group does not take. Such ships already get a problem of their own.
    if (price.priced() && CountedShips(ship.count) > 0 &&
        EqualsNoCase(price.fleet, list.fleet.view()) && GroupTakes(group, price.type)) {
        kinds.push_back({ship.shipClass, price.type});
    }
}

// Two kinds a squadron of the group may not hold together: the first kind and
// the first that differs from it in class (or type), for each of the two the
// group keeps to one; a squadron can break both.
struct Mix {
    const char* aspect;  // "class" or "type"
    const char* aspects;
    std::string first;
    std::string other;
};
// Each kept aspect compares every kind against the first one with a non-empty value, records only
// the first mismatch, and stops. With sameClass set and classes A, A, B, C this gives one Mix, "A"
// and "B".
std::vector<Mix> FindMixes(const FleetListGroup& group, const std::vector<ShipKind>& kinds) {
    std::vector<Mix> mixes;
    const auto find = [&](bool keeps, const char* aspect, const char* aspects,
                          std::string ShipKind::*name) {
        if (!keeps) {
            return;
        }
        const std::string* first = nullptr;
        for (const ShipKind& kind : kinds) {
            const std::string& each = kind.*name;
            if (each.empty()) {
                continue;
            }
            if (first == nullptr) {
                first = &each;
            } else if (!EqualsNoCase(*first, each)) {
                mixes.push_back({aspect, aspects, *first, each});
                return;
            }
        }
    };
    find(group.sameClass, "class", "classes", &ShipKind::shipClass);
    find(group.sameType, "type", "types", &ShipKind::type);
    return mixes;
}

// How many extras a commander of the rank may take.
CountLimit ExtrasLimit(const FleetListCommander& rank) {
    // A negative extra count is read as 0, so such a rank may take no extras.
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
        // The order matters. CheckRankMaxima runs after all commanders are read.
        // CheckRequiredTypes reads costs_.squadrons, so it must follow the squadron pass.
        // CheckLimit needs the finished total. costs_ is moved out at the end, so Run is called
        // only once on each pricer.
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
        NoteUncheckedScaledLimits();
        return std::move(costs_);
    }

  private:
    void Problem(RosterPlace place, std::string text) {
        costs_.problems.push_back({place, std::move(text)});
    }

    std::string ListName() const { return Quote(costs_.list->name.view()); }

    void CheckList() {
        // Each missing piece gives one problem and stops, so fleetRules stays null whenever the
        // list or the system is missing.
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
        // A number is added only when the rank occurs more than once, as in "Admiral 2".
        cost.label = all > 1 ? commander.rank + " " + std::to_string(nth) : commander.rank;
        const RosterPlace place = RosterPlace::Commander(static_cast<int>(i));
        if (costs_.list != nullptr) {
            cost.rank = FindByName(costs_.list->commanders, commander.rank);
            if (cost.rank == nullptr) {
                Problem(place, cost.label + ": " + ListName() + " has no such rank");
            }
        }
        // A rank that is not found keeps CommanderCost's default points, and the total takes that.
        if (cost.rank != nullptr) {
            cost.points = cost.rank->points;
        }
        costs_.total += cost.points;

        for (std::size_t j = 0; j < commander.extras.size(); ++j) {
            const RosterExtra& extra = commander.extras[j];
            const RosterPlace extraPlace =
                RosterPlace::Extra(static_cast<int>(i), static_cast<int>(j));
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
            // taken counts this extra's name among extras 0 to j. The condition holds only when
            // taken is 2, so the second copy is reported and a third is not reported again.
            const auto [taken, ignored] =
                Ordinal(commander.extras, j, [](const RosterExtra& e) { return e.name; });
            // Said once, at the first time too many.
            if (kOncePerCommander.Breaks(taken) && !kOncePerCommander.Breaks(taken - 1)) {
                Problem(extraPlace, cost.label + ": " + extra.name + " is taken twice");
            }
            costs_.total += extraCost.points;
            cost.extras.push_back(extraCost);
        }
        // Every extra counts against the rank's limit, including unknown ones and duplicates.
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
            // Counts of ranks use the roster's points limit, so scaled maxima scale with the limit
            // the roster sets.
            for (const CountLimit& limit : RankLimits(rank, roster_.limit)) {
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
        // With "at most 1" and three commanders of the rank, the second one is returned.
        // RankLimits yields only maxima, so a broken limit always finds a commander. The default
        // place is returned only if none is found.
        int seen = 0;
        for (std::size_t i = 0; i < roster_.commanders.size(); ++i) {
            if (EqualsNoCase(roster_.commanders[i].rank, rank.name.view()) &&
                limit.Breaks(++seen)) {
                return RosterPlace::Commander(static_cast<int>(i));
            }
        }
        return {};
    }

    void PriceSquadron(std::size_t s) {
        const RosterSquadron& squadron = roster_.squadrons[s];
        SquadronCost cost;
        const auto [nth, all] =
            Ordinal(roster_.squadrons, s, [](const RosterSquadron& q) { return q.group; });
        // Unlike commanders, a squadron's label always carries its number, as in "Escort, squadron
        // 1".
        cost.label = squadron.group + ", squadron " + std::to_string(nth);
        const RosterPlace place = RosterPlace::Squadron(static_cast<int>(s));
        if (costs_.list != nullptr) {
            cost.group = FindByName(costs_.list->groups, squadron.group);
            if (cost.group == nullptr) {
                Problem(place, cost.label + ": " + ListName() + " has no such group");
            }
        }
        // An empty squadron is reported, and it skips the size and mix checks below.
        if (squadron.ships.empty()) {
            Problem(place, cost.label + ": no ships");
        }
        for (std::size_t k = 0; k < squadron.ships.size(); ++k) {
            cost.ships.push_back(
                PriceShip(squadron.ships[k], cost,
                          RosterPlace::Ship(static_cast<int>(s), static_cast<int>(k))));
            cost.points += cost.ships.back().points;
        }
        if (cost.group != nullptr && !squadron.ships.empty()) {
            CheckSquadron(squadron, cost, place);
        }
        costs_.total += cost.points;
        costs_.squadrons.push_back(std::move(cost));
    }

    ShipCost PriceShip(const RosterShip& ship, const SquadronCost& squadron,
                       const RosterPlace& place) {
        ShipCost cost;
        // A ship with no class is reported by its 1-based position and is never looked up in the
        // price book.
        if (ship.shipClass.empty()) {
            Problem(place, squadron.label + ": ship " + std::to_string(place.ship + 1) +
                               " names no ship class");
            return cost;
        }
        cost.price = prices_.Price(ship.shipClass, app_.pointsSystems, costs_.system);
        const ClassPrice& price = cost.price;
        const std::string where = squadron.label + ": " + ship.shipClass;
        // A count is wrong whether or not the class can be priced.
        const int counted = CountedShips(ship.count);
        // A count that RosterCount changes lies outside 1 to kMaxRosterShipCount. The points use
        // `counted` whether or not this problem is raised.
        if (RosterCount(ship.count) != ship.count) {
            Problem(place, where + " count " + std::to_string(ship.count) + " is outside 1 to " +
                               std::to_string(kMaxRosterShipCount) + "; the total counts " +
                               Plural(counted, "ship", "ships"));
        }
        if (price.state == ClassPrice::State::Unpriced) {
            Problem(place, where + " cannot be priced: " + price.why);
            return cost;
        }
        if (!price.priced()) {
            // The reason names the file already.
            Problem(place, squadron.label + ": " + price.why);
            return cost;
        }
        // The ship's points are the counted ships times the per-ship price, taken in 64 bits.
        cost.points = static_cast<std::int64_t>(counted) * price.points;
        if (!price.standIns.empty()) {
            Problem(place, where + " is not priced as designed: " + StandInsText(price.standIns));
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

    // How many ships the squadron holds, and whether it mixes what its group keeps apart.
    void CheckSquadron(const RosterSquadron& squadron, const SquadronCost& cost,
                       const RosterPlace& place) {
        // Size limits use SquadronShips, so unnamed classes do not count, and counts outside the
        // allowed range count as CountedShips makes them.
        const int ships = SquadronShips(squadron);
        for (const CountLimit& limit : SquadronSizeLimits(*cost.group)) {
            if (limit.Breaks(ships)) {
                Problem(place, BreachText(cost.label, Plural(ships, "ship", "ships"), limit));
            }
        }
        std::vector<ShipKind> kinds;
        // Both lengths bound the loop, so the prices line up with the ships they were made for.
        for (std::size_t k = 0; k < squadron.ships.size() && k < cost.ships.size(); ++k) {
            AddKind(kinds, squadron.ships[k], cost.ships[k].price, *costs_.list, *cost.group);
        }
        for (const Mix& mix : FindMixes(*cost.group, kinds)) {
            Problem(place, cost.label + ": ship " + mix.aspects + " " + mix.first + " and " +
                               mix.other + " mixed; " + cost.group->name.str() + " takes one " +
                               mix.aspect + " to a squadron");
        }
    }

    void CheckRequiredTypes() {
        for (std::size_t i = 0; i < costs_.commanders.size(); ++i) {
            const FleetListCommander* rank = costs_.commanders[i].rank;
            // Fields reads costs_.squadrons, so this works only after every squadron has been
            // priced.
            if (rank == nullptr || rank->required.empty() || Fields(rank->required.view())) {
                continue;
            }
            Problem(RosterPlace::Commander(static_cast<int>(i)),
                    costs_.commanders[i].label + ": needs a ship of type " + rank->required.str() +
                        " in the fleet");
        }
    }

    // Whether any ship of the roster is of ship type `type`.
    bool Fields(std::string_view type) const {
        // Any ship whose state is not NoFile counts, even one of another fleet or one not fully
        // priced, so long as its type matches.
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
        // position counts every group of the list in order, so each Group place follows the list's
        // order of groups.
        int position = 0;
        for (const FleetListGroup& group : Records(costs_.list->groups)) {
            const RosterPlace place = RosterPlace::Group(position++);
            const int count = CountNamed(roster_.squadrons, group.name.view());
            const std::string held =
                count == 0 ? "no squadron" : Plural(count, "squadron", "squadrons");
            for (const CountLimit& limit : GroupLimits(group, roster_.limit)) {
                if (limit.Breaks(count)) {
                    Problem(place, BreachText(group.name.view(), held, limit));
                }
            }
        }
    }

    // Without a points limit a per-points limit means nothing; say so rather
    // than pass the roster silently.
    void NoteUncheckedScaledLimits() {
        // This runs only when the roster sets no limit. The problem is marked as a notice, so
        // BreaksRules does not count it.
        if (costs_.list == nullptr || roster_.limit > 0) {
            return;
        }
        std::vector<std::string> names;
        for (const FleetListCommander& rank : Records(costs_.list->commanders)) {
            if (HasScaledLimits(rank)) {
                names.push_back(rank.name.str());
            }
        }
        for (const FleetListGroup& group : Records(costs_.list->groups)) {
            if (HasScaledLimits(group)) {
                names.push_back(group.name.str());
            }
        }
        if (names.empty()) {
            return;
        }
        std::string text = "No points limit is set, so the per-points limits of ";
        for (std::size_t i = 0; i < names.size(); ++i) {
            text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
        }
        costs_.problems.push_back({{RosterPlace::Kind::Limit}, text + " are not checked", true});
    }

    void CheckLimit() {
        // A limit of 0 or less means no limit, so the total is never too high then.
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

// Only problems that are not notices count. An empty list gives false.
bool BreaksRules(const std::vector<RosterProblem>& problems) {
    return std::any_of(problems.begin(), problems.end(),
                       [](const RosterProblem& problem) { return !problem.notice; });
}

// The order of choice is the roster's own system if it is loaded, then the active one, then the
// first one loaded, then null. A named system that is not loaded falls through with no sign of it
// here.
const PointsSystem* RosterSystem(const Roster& roster, const AppState& app) {
    const PointsSystems& systems = app.pointsSystems;
    if (!roster.system.empty()) {
        if (const PointsSystem* named = FindPointsSystem(roster.system, systems)) {
            return named;
        }
    }
    if (app.activeSystem != nullptr) {
        return app.activeSystem;
    }
    return systems.empty() ? nullptr : &systems.front();
}

const FleetList* FindFleetList(std::string_view name, const FleetLists& lists) {
    return FindByName(lists, name);
}

RosterCosts PriceRoster(const Roster& roster, const AppState& app, ShipPriceBook& prices) {
    return RosterPricer(roster, app, prices).Run();
}

// Each loop is bounded by both the roster and the costs. Squadrons get no line of their own: their
// points appear on their ship lines as "3 x Cruiser", using the counted count. A commander's line
// holds only the rank's points.
std::vector<RosterLine> RosterLines(const Roster& roster, const RosterCosts& costs) {
    std::vector<RosterLine> lines;
    for (std::size_t i = 0; i < roster.commanders.size() && i < costs.commanders.size(); ++i) {
        const CommanderCost& commander = costs.commanders[i];
        lines.push_back(
            {commander.points, commander.label, RosterPlace::Commander(static_cast<int>(i))});
        const auto& extras = roster.commanders[i].extras;
        for (std::size_t j = 0; j < extras.size() && j < commander.extras.size(); ++j) {
            lines.push_back({commander.extras[j].points, commander.label + ": " + extras[j].name,
                             RosterPlace::Extra(static_cast<int>(i), static_cast<int>(j))});
        }
    }
    for (std::size_t s = 0; s < roster.squadrons.size() && s < costs.squadrons.size(); ++s) {
        const SquadronCost& squadron = costs.squadrons[s];
        const auto& ships = roster.squadrons[s].ships;
        for (std::size_t k = 0; k < ships.size() && k < squadron.ships.size(); ++k) {
            lines.push_back({squadron.ships[k].points,
                             squadron.label + ": " + std::to_string(CountedShips(ships[k].count)) +
                                 " x " + ships[k].shipClass,
                             RosterPlace::Ship(static_cast<int>(s), static_cast<int>(k))});
        }
    }
    return lines;
}

std::vector<RosterChoice> RankChoices(const Roster& roster, const FleetList& list) {
    std::vector<RosterChoice> choices;
    for (const FleetListCommander& rank : Records(list.commanders)) {
        RosterChoice choice{rank.name.str(), rank.points, {}, {}};
        const int count = CountNamed(roster.commanders, rank.name.view());
        if (const std::optional<CountLimit> limit =
                BrokenByOneMore(RankLimits(rank, roster.limit), count)) {
            // A plain limit becomes "at most 1 in a fleet". A scaled one already names its points
            // base.
            choice.whyNot = limit->per > 0 ? limit->Text() : limit->Text() + " in a fleet";
        }
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::vector<RosterChoice> ExtraChoices(const Roster& roster, const FleetList& list, int commander) {
    std::vector<RosterChoice> choices;
    // A commander index out of range gives no choices at all.
    if (commander < 0 || commander >= static_cast<int>(roster.commanders.size())) {
        return choices;
    }
    const RosterCommander& taker = roster.commanders[static_cast<std::size_t>(commander)];
    const FleetListCommander* rank = FindByName(list.commanders, taker.rank);
    const int extras = static_cast<int>(taker.extras.size());
    for (const FleetListExtra& extra : Records(list.extras)) {
        RosterChoice choice{extra.name.str(), extra.points, {}, {}};
        const int taken = static_cast<int>(
            std::count_if(taker.extras.begin(), taker.extras.end(),
                          [&](const auto& e) { return EqualsNoCase(e.name, extra.name.view()); }));
        // Only the first reason found is given, in this order: unknown rank, extra already taken,
        // rank full of extras, then limit level too low.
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
        // A group has no price of its own, so its choice shows 0 points.
        RosterChoice choice{group.name.str(), 0, {}, {}};
        const int count = CountNamed(roster.squadrons, group.name.view());
        if (const std::optional<CountLimit> limit =
                BrokenByOneMore(GroupLimits(group, roster.limit), count)) {
            choice.whyNot = limit->per > 0
                                ? limit->Text()
                                : "at most " + Plural(limit->bound, "squadron", "squadrons");
        }
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::vector<RosterChoice> ShipClassChoices(const FleetList& list, const FleetListGroup& group,
                                           const AppState& app, const PointsSystem* system,
                                           ShipPriceBook& prices, const RosterSquadron* squadron) {
    std::vector<RosterChoice> choices;
    std::vector<ShipKind> kinds;
    int ships = 0;
    // The squadron's current kinds are gathered once. Each candidate is pushed, checked and
    // popped, so FindMixes always compares the candidate against the ships the squadron holds.
    if (squadron != nullptr) {
        ships = SquadronShips(*squadron);
        for (const RosterShip& ship : squadron->ships) {
            AddKind(kinds, ship, prices.Price(ship.shipClass, app.pointsSystems, system), list,
                    group);
        }
    }
    // Any class adds one ship, so whether the squadron is full is worked out once for all
    // candidates.
    const std::optional<CountLimit> full = BrokenByOneMore(SquadronSizeLimits(group), ships);
    for (const ClassPrice& price : prices.AllClasses(app.pointsSystems, system)) {
        if (!price.priced() || !EqualsNoCase(price.fleet, list.fleet.view()) ||
            !GroupTakes(group, price.type)) {
            continue;
        }
        // The choice shows the price of a single ship of the class.
        RosterChoice choice{price.shipClass, price.points, {}, price.type};
        kinds.push_back({price.shipClass, price.type});
        if (full) {
            choice.whyNot = full->Text() + " ships in a squadron";
        } else if (const std::vector<Mix> mixes = FindMixes(group, kinds); !mixes.empty()) {
            choice.whyNot = group.name.str() + " takes one ship " + mixes.front().aspect +
                            " to a squadron, this one holds " + mixes.front().first;
        }
        kinds.pop_back();
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::vector<const FleetList*> ListsForSystem(const FleetLists& lists, const PointsSystem* system) {
    std::vector<const FleetList*> found;
    for (const FleetList& list : Records(lists)) {
        // A null system gives an empty list.
        if (system != nullptr && FindFleetRules(system, list.fleet.view()) != nullptr) {
            found.push_back(&list);
        }
    }
    return found;
}

std::string SavedTotalNote(const Roster& roster, std::int64_t total) {
    // No note is given when no total was saved or when the saved total equals the current one.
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
            // Each missing ship file is named once, in roster order. When no file is missing, the
            // general reason below is given instead.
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
    // A total of 950 with a limit of 1000 reads "950 / 1000 points"; with no limit it reads "950
    // points".
    return std::to_string(total) +
           (roster.limit > 0 ? " / " + std::to_string(roster.limit) : std::string()) + " points";
}

std::string PointsLeftText(const Roster& roster, std::int64_t total) {
    if (roster.limit <= 0) {
        return {};
    }
    // A limit of 1000 and a total of 950 give "50 left"; a total of 1020 gives "20 over".
    const std::int64_t left = roster.limit - total;
    return left >= 0 ? std::to_string(left) + " left" : std::to_string(-left) + " over";
}

std::string NoListForSystemText(const FleetLists& lists, const PointsSystems& systems,
                                const PointsSystem* active) {
    // Empty when there is no active system or when some list is for it. The other systems that do
    // have lists are offered in their place.
    if (active == nullptr || !ListsForSystem(lists, active).empty()) {
        return {};
    }
    const std::string head = "No fleet list is for " + Quote(active->name.view()) + ". ";
    std::vector<std::string> names;
    for (const PointsSystem& system : Records(systems)) {
        if (&system != active && !ListsForSystem(lists, &system).empty()) {
            names.push_back(Quote(system.name.view()));
        }
    }
    if (names.empty()) {
        return head + "Put a fleet list (.fls) for one of its fleets in the program directory.";
    }
    std::string which;
    for (std::size_t i = 0; i < names.size(); ++i) {
        which += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    }
    return head +
           (names.size() == 1 ? "There is one for " + which + ": choose it"
                              : "There are some for " + which + ": choose one") +
           " with the Points System menu.";
}

std::string RosterText(const Roster& roster, const RosterCosts& costs) {
    std::string text = "Fleet list: " + roster.list + "\n";
    if (costs.system != nullptr) {
        text += "Points system: " + costs.system->name.str() + "\n";
    }
    text += "\n";
    const std::vector<RosterLine> lines = RosterLines(roster, costs);
    // The points column is right-aligned to the widest number. The width is at least 1.
    std::size_t width = 1;
    for (const RosterLine& line : lines) {
        width = std::max(width, std::to_string(line.points).size());
    }
    for (const RosterLine& line : lines) {
        const std::string points = std::to_string(line.points);
        text += std::string(width - points.size(), ' ') + points + "  " + line.what + "\n";
    }
    text += "\nTotal: " + TotalText(roster, costs.total) + "\n";
    // "No problems." is printed even when notices follow, since notices are listed after it, each
    // as a "Note:" line.
    if (!BreaksRules(costs.problems)) {
        text += "No problems.\n";
    } else {
        text += "\nProblems:\n";
        for (const RosterProblem& problem : costs.problems) {
            if (!problem.notice) {
                text += "- " + problem.text + "\n";
            }
        }
    }
    for (const RosterProblem& problem : costs.problems) {
        if (problem.notice) {
            text += "Note: " + problem.text + ".\n";
        }
    }
    return text;
}
