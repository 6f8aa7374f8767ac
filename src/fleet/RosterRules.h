#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "fleet/Roster.h"
#include "fleet/ShipPrices.h"
#include "fleetlists/FleetList.h"

// What a problem is about, so a reader can point at it: the roster's list, its
// points limit, indexes into the roster's commanders (and their extras) or
// squadrons (and their ships), or a group of the list.
struct RosterPlace {
    enum class Kind { Roster, Limit, Commander, Extra, Group, Squadron, Ship };
    Kind kind = Kind::Roster;
    int commander = -1;
    int extra = -1;
    int group = -1;  // position in the list's groups
    int squadron = -1;
    int ship = -1;

    static RosterPlace Commander(int commander) { return {Kind::Commander, commander}; }
    static RosterPlace Extra(int commander, int extra) { return {Kind::Extra, commander, extra}; }
    static RosterPlace Group(int group) { return {Kind::Group, -1, -1, group}; }
    static RosterPlace Squadron(int squadron) { return {Kind::Squadron, -1, -1, -1, squadron}; }
    static RosterPlace Ship(int squadron, int ship) {
        return {Kind::Ship, -1, -1, -1, squadron, ship};
    }

    friend bool operator==(const RosterPlace&, const RosterPlace&) = default;
};

struct RosterProblem {
    RosterPlace place;
    std::string text;     // names what breaks and where; no full stop
    bool notice = false;  // what was not checked, and why; breaks no rule
};

// Whether any of the problems breaks a rule (not only notices).
bool BreaksRules(const std::vector<RosterProblem>& problems);

struct ExtraCost {
    const FleetListExtra* extra = nullptr;  // null: the list has no such extra
    std::int32_t points = 0;
};

struct CommanderCost {
    const FleetListCommander* rank = nullptr;  // null: the list has no such rank
    std::string label;                         // the rank, numbered when it is there twice
    std::int32_t points = 0;                   // the rank's own
    std::vector<ExtraCost> extras;
};

struct ShipCost {
    ClassPrice price;         // one ship
    std::int64_t points = 0;  // count x price; 0 when not priced
};

struct SquadronCost {
    const FleetListGroup* group = nullptr;  // null: the list has no such group
    std::string label;                      // "Line of Battle, squadron 2"
    std::vector<ShipCost> ships;
    std::int64_t points = 0;
};

// A roster priced and checked: one entry per roster entry, in the same order.
struct RosterCosts {
    const FleetList* list = nullptr;         // null: no loaded list has the roster's name
    const PointsSystem* system = nullptr;    // what priced it
    const FleetRules* fleetRules = nullptr;  // the list's fleet in that system
    std::vector<CommanderCost> commanders;
    std::vector<SquadronCost> squadrons;
    std::int64_t total = 0;
    std::vector<RosterProblem> problems;
};

// The points system a roster is priced under: the one it names, else the active one.
const PointsSystem* RosterSystem(const Roster& roster, const AppState& app);

// The loaded fleet list of that name (case ignored); null when none.
const FleetList* FindFleetList(std::string_view name, const FleetLists& lists);

// Prices every entry and checks the list's rules: rank maxima, extras per
// commander and their limit levels, required ship types, squadrons per group,
// ships per squadron and the classes or types it may not mix, the fleet and
// ship types of every class, the points limit. Limits per full points of the
// points limit are checked when it is set; a notice says when it is not.
RosterCosts PriceRoster(const Roster& roster, const AppState& app, ShipPriceBook& prices);

// One line of text per entry: what it is, and its points.
struct RosterLine {
    std::int64_t points = 0;
    std::string what;  // "Commodore", "Commodore: Signal Kites", "Line of Battle, squadron 1: 2 x
                       // Lamplighter"
    RosterPlace place;
};
std::vector<RosterLine> RosterLines(const Roster& roster, const RosterCosts& costs);

// What the page's commands may add, each with why not when it cannot be.
struct RosterChoice {
    std::string name;
    std::int64_t points = 0;
    std::string whyNot;  // empty: it can be added
    std::string type;    // a ship class's ship type; empty for other choices
};
// Ranks of the list; one at its maximum cannot be added.
std::vector<RosterChoice> RankChoices(const Roster& roster, const FleetList& list);
// Extras of the list for the commander: not above its limit level, not taken
// already, and none once it has as many as it may take.
std::vector<RosterChoice> ExtraChoices(const Roster& roster, const FleetList& list, int commander);
// Groups of the list; one at its maximum of squadrons cannot take another.
std::vector<RosterChoice> GroupChoices(const Roster& roster, const FleetList& list);
// The priced ship classes of the directory whose fleet is the list's and whose
// ship type the group takes; for a squadron, those that would make it too
// large or mix what the group keeps apart cannot be added.
std::vector<RosterChoice> ShipClassChoices(const FleetList& list, const FleetListGroup& group,
                                           const AppState& app, const PointsSystem* system,
                                           ShipPriceBook& prices,
                                           const RosterSquadron* squadron = nullptr);

// The fleet lists whose fleet the system has, in load order.
std::vector<const FleetList*> ListsForSystem(const FleetLists& lists, const PointsSystem* system);

// What loading says when the file's [Points]= differs from the total now
// ("saved at 1245 points, 1260 now"); empty when it matches or was not saved.
std::string SavedTotalNote(const Roster& roster, std::int64_t total);

// Why the total differs from the saved one, as a sentence without a full stop:
// the ship files that are missing, by name, else that rules or classes changed.
std::string SavedTotalReason(const Roster& roster, const RosterCosts& costs);

// The roster as plain text for a player to paste: the list and system, one line
// per entry with its points, the total against the limit, then the problems.
std::string RosterText(const Roster& roster, const RosterCosts& costs);

// "1190 / 1200 points", or "1190 points" without a limit.
std::string TotalText(const Roster& roster, std::int64_t total);

// What the limit leaves: "10 left", "0 left", "15 over"; empty without a limit.
std::string PointsLeftText(const Roster& roster, std::int64_t total);

// With no fleet list for the active system, which systems have one and how to
// choose one; empty when the active system has a list.
std::string NoListForSystemText(const FleetLists& lists, const PointsSystems& systems,
                                const PointsSystem* active);
