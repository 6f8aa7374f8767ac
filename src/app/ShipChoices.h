#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "rules/PointsSystem.h"
#include "ship/ShipClass.h"
#include "ship/ShipProblems.h"

// The rules of the Ships page and its dialogs that need no widget: what each
// list holds, what a choice selects, and how a loaded ship resolves. The window
// and orvalis-cli both use these, so they can never disagree.

inline constexpr std::array<const char*, 9> kFudgeEntries = {"-20", "-15", "-10", "-5", "0",
                                                             "+5",  "+10", "+15", "+20"};
inline constexpr int kFudgeZeroPosition = 4;

std::vector<std::string> FleetEntries(const PointsSystem& system);
std::vector<std::string> HullEntries(const FleetRules& fleet);
std::vector<std::string> SpeedEntries(
    const FleetRules& fleet);                                   // up to the first empty, at most 10
std::vector<std::string> TurnEntries(const FleetRules& fleet);  // at most 6
std::vector<std::string> ShieldEntries(const PointsSystem& system);
std::vector<std::string> TurretEntries(const PointsSystem& system);
std::vector<std::string> ArmorEntries(const PointsSystem& system);

// Position of the first entry equal to `text` without regard to case; -1 when none.
int FindEntry(const std::vector<std::string>& entries, std::string_view text);
// The same with the decimal text of n ("%d").
int FindNumberEntry(const std::vector<std::string>& entries, int n);
// Position of the first entry that reads as n (like atoi): the Turrets entry a
// design's number of turrets chooses, as TurretsCost prices it; -1 when none.
int FindReadingEntry(const std::vector<std::string>& entries, int n);
// The number of turrets the entry at `selection` reads; -1 when none is chosen.
int TurretsOf(const std::vector<std::string>& entries, int selection);
// The Fudge position whose value equals `fudge` ("+5" for 5); -1 when none.
int FudgePosition(int fudge);

const HullType* HullAt(const FleetRules& fleet, int position);

// The hits spin: n limited to 1 .. hull.maxHits (1 wins when maxHits < 1).
int ClampHits(int n, const HullType& hull);

// What the weapon system dialog offers for a weapon type on a ship type.
bool HullAllowsArc(std::string_view arc, const HullType& hull);
std::vector<std::string> AllowedArcs(const WeaponType& weapon, const HullType& hull);
std::vector<std::string> StrengthEntries(const WeaponType& weapon);
// Range bands open to the hull class, consecutive duplicates listed once.
std::vector<std::string> RangeEntries(const WeaponType& weapon, int hullClass);

// The four cells of a Weapons list row. A weapon whose type or arc the fleet
// doesn't know still shows its own range and strength.
std::array<std::string, 4> WeaponRowTexts(const FleetRules* fleet, const WeaponSystem& weapon);

// The selections of the page's lists: a position in the list, -1 for none.
struct ShipSelections {
    int fleet = -1;
    int hull = -1;
    int speed = -1;
    int turn = -1;
    int shields = -1;
    int turrets = -1;
    int armor = -1;
    int fudge = -1;

    bool operator==(const ShipSelections&) const = default;
};

// Load Ship, without the window: which system the file makes active, what the
// page's lists select for it, and the design and points the page then shows.
struct LoadedShip {
    const PointsSystem* system = nullptr;  // the system that prices it (becomes active)
    const FleetRules* fleet = nullptr;     // null: the fleet is unknown, nothing priced
    const HullType* hull = nullptr;
    ShipSelections selections;
    ShipClass design{};  // as the page holds it after its recomputation
    bool priced = false;
    // The total left the range a price holds: the points are 0, and no price.
    bool overflowed = false;
    // The ship's own values that the rules did not list, by name of field
    // ("system", "fleet", "type", "speed", "turn", "shields", "turrets", "armor", "fudge").
    // An unknown fleet leaves type, speed and turn unchecked: their lists stay
    // unselected (-1) then.
    std::vector<std::string> unresolved;
    // What the rules price otherwise than the design means (DesignProblems):
    // only for a priced ship.
    std::vector<ShipProblem> problems;
};

// `fresh` is the record the file read into; `systems` every loaded system;
// `active` the system active before the load (used when the file names none).
LoadedShip ResolveLoadedShip(const ShipClass& fresh, const PointsSystems& systems,
                             const PointsSystem* active);

// `design` resolved by the names of its choices under `system` itself, whatever
// system it names: by the record, so also where two systems share a name. With
// no `system`, under the first of `systems`.
LoadedShip ResolveUnder(const ShipClass& design, const PointsSystem* system,
                        const PointsSystems& systems = {});
