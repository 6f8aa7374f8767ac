/*
 * Builds the lists that the ship page's choice boxes show from a points system, fleet and hull,
 * and finds entries in them by position (-1 when nothing matches, case ignored). ResolveLoadedShip
 * replays Load Ship: it selects a system, fleet, ship type and the rest in the page's order, and
 * notes each choice it cannot match in `unresolved`. When both fleet and type are found, it
 * rewrites the design from the selections and prices it. The speed, turn, shield, turret and armor
 * lists stop at their table's first empty entry.
 */
#include "app/ShipChoices.h"

#include <algorithm>
#include <string>

#include "rules/DefinitionFile.h"
#include "rules/Lookups.h"
#include "rules/TextConventions.h"
#include "ship/PointsCost.h"

namespace {

template <std::size_t N, std::size_t Rows>
std::vector<std::string> UpToFirstEmpty(const FixedText<N> (&texts)[Rows]) {
    std::vector<std::string> entries;
    for (const FixedText<N>& text : texts) {
        if (text.empty()) {
            break;
        }
        entries.push_back(text.str());
    }
    return entries;
}

template <class Row, std::size_t Rows, class Field>
std::vector<std::string> RowsUpToFirstEmpty(const Row (&rows)[Rows], Field field) {
    std::vector<std::string> entries;
    for (const Row& row : rows) {
        if ((row.*field).empty()) {
            break;
        }
        entries.push_back((row.*field).str());
    }
    return entries;
}

std::string_view FirstWord(std::string_view text) {
    // Returns the text up to the first blank, or all of it when there is none, so "All Round"
    // gives "All".
    return text.substr(0, text.find(' '));
}

}  // namespace

std::vector<std::string> FleetEntries(const PointsSystem& system) {
    std::vector<std::string> entries;
    for (const FleetRules& fleet : Records(system.fleets)) {
        entries.push_back(fleet.name.str());
    }
    return entries;
}

std::vector<std::string> HullEntries(const FleetRules& fleet) {
    std::vector<std::string> entries;
    for (const HullType& hull : Records(fleet.hulls)) {
        entries.push_back(hull.name.str());
    }
    return entries;
}

std::vector<std::string> SpeedEntries(const FleetRules& fleet) {
    return UpToFirstEmpty(fleet.speeds);
}

std::vector<std::string> TurnEntries(const FleetRules& fleet) {
    return UpToFirstEmpty(fleet.turns);
}

std::vector<std::string> ShieldEntries(const PointsSystem& system) {
    return RowsUpToFirstEmpty(system.shields, &ShieldRow::name);
}

std::vector<std::string> TurretEntries(const PointsSystem& system) {
    return RowsUpToFirstEmpty(system.turrets, &TurretRow::count);
}

std::vector<std::string> ArmorEntries(const PointsSystem& system) {
    return RowsUpToFirstEmpty(system.armor, &ArmorRow::name);
}

// Ignores case; the first match wins when two entries differ only by case.
int FindEntry(const std::vector<std::string>& entries, std::string_view text) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (EqualsNoCase(entries[i], text)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int FindNumberEntry(const std::vector<std::string>& entries, int n) {
    // Compares text, so n 0 matches "0" but not another spelling such as "00".
    return FindEntry(entries, std::to_string(n));
}

// Compares each entry's parsed value with n, so an entry matches whatever its spelling, as long as
// ParseWholeNumber reads it as n.
int FindReadingEntry(const std::vector<std::string>& entries, int n) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (ParseWholeNumber(entries[i]) == n) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TurretsOf(const std::vector<std::string>& entries, int selection) {
    if (selection < 0 || selection >= static_cast<int>(entries.size())) {
        return -1;
    }
    return ParseWholeNumber(entries[static_cast<std::size_t>(selection)]);
}

// Searches kFudgeEntries by parsed value. Gives -1 when no entry reads as `fudge`, which
// ResolveLoadedShip reports as unresolved.
int FudgePosition(int fudge) {
    for (std::size_t i = 0; i < kFudgeEntries.size(); ++i) {
        if (ParseWholeNumber(kFudgeEntries[i]) == fudge) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Counts records in the order Records yields them, the same order as HullEntries. A negative
// position or one past the end gives null.
const HullType* HullAt(const FleetRules& fleet, int position) {
    if (position < 0) {
        return nullptr;
    }
    for (const HullType& hull : Records(fleet.hulls)) {
        if (position-- == 0) {
            return &hull;
        }
    }
    return nullptr;
}

// With maxHits 8, 10 gives 8 and 3 gives 3; with maxHits 0, any n gives 1.
int ClampHits(int n, const HullType& hull) {
    // A hull without a sensible maximum still keeps one hit rather than none.
    return std::max(1, std::min(n, hull.maxHits));
}

bool HullAllowsArc(std::string_view arc, const HullType& hull) {
    for (const FixedText<64>& allowed : hull.arcs) {
        if (EqualsNoCase(allowed.view(), arc)) {
            return true;
        }
    }
    return false;
}

// Keeps the weapon's arcs in the weapon's own order, each only if the hull lists it by name, case
// ignored.
std::vector<std::string> AllowedArcs(const WeaponType& weapon, const HullType& hull) {
    std::vector<std::string> entries;
    for (const ArcRow& row : weapon.arcs) {
        if (HullAllowsArc(row.name.view(), hull)) {
            entries.push_back(row.name.str());
        }
    }
    return entries;
}

std::vector<std::string> StrengthEntries(const WeaponType& weapon) {
    std::vector<std::string> entries;
    for (const RatingRow& row : weapon.ratings) {
        entries.push_back(row.name.str());
    }
    return entries;
}

// Open rows 30, 30, a closed row 60, then an open row 30 give a single "30", because the closed
// row leaves `last` unchanged. A hullClass out of range gives an empty list.
std::vector<std::string> RangeEntries(const WeaponType& weapon, int hullClass) {
    std::vector<std::string> entries;
    if (hullClass < 0 || hullClass >= kHullClassCount) {
        return entries;
    }
    // A band the file splits over consecutive rows (by strength) is listed once;
    // rows closed to the hull class don't break the run.
    std::string_view last;
    for (const RangeRow& row : weapon.ranges) {
        if (row.allowed[hullClass] == 0) {
            continue;
        }
        if (!EqualsNoCase(row.rangeSpeed.view(), last)) {
            entries.push_back(row.rangeSpeed.str());
        }
        last = row.rangeSpeed.view();
    }
    return entries;
}

// When both the weapon type and the arc are found in the fleet, arc "Forward" and type "Lance
// Battery" give "Forward Lance Battery" plus the arc's facing. Otherwise the facing cell is empty.
std::array<std::string, 4> WeaponRowTexts(const FleetRules* fleet, const WeaponSystem& weapon) {
    const WeaponType* type =
        fleet != nullptr ? FindWeaponType(*fleet, weapon.weaponType.view()) : nullptr;
    const ArcRow* arc = type != nullptr ? FindArc(*type, weapon.fireArc.view()) : nullptr;
    std::string armament;
    if (type != nullptr && arc != nullptr) {
        armament = std::string(FirstWord(arc->name.view())) + " " + type->name.str();
    } else {
        // Rules that don't know the weapon: show what the ship itself says.
        const std::string_view arcWord = FirstWord(weapon.fireArc.view());
        const std::string typeName = type != nullptr ? type->name.str() : weapon.weaponType.str();
        armament = arcWord.empty() ? typeName : std::string(arcWord) + " " + typeName;
    }
    return {armament, weapon.range.str(), weapon.strength.str(),
            arc != nullptr ? arc->facing.str() : std::string()};
}

namespace {

// The page's lists while Load Ship runs: the system's, and the fleet's once one
// is selected.
struct PageLists {
    std::vector<std::string> fleets, hulls, speeds, turns, shields, turrets, armor;
};

// What choosing `hull` in the Ship Type list selects (OnShipTypeChanged).
void ChooseHull(const HullType& hull, const PageLists& lists, ShipSelections& selected) {
    const auto position = [](int index, const std::vector<std::string>& entries) {
        return index >= 0 && index < static_cast<int>(entries.size()) ? index : -1;
    };
    selected.speed = position(hull.speedIndex, lists.speeds);
    selected.turn = position(hull.turnIndex, lists.turns);
    // SelectComboNumber leaves the list as it was when nothing reads "0".
    if (const int zero = FindNumberEntry(lists.shields, 0); zero >= 0) {
        selected.shields = zero;
    }
    if (const int zero = FindNumberEntry(lists.turrets, 0); zero >= 0) {
        selected.turrets = zero;
    }
    if (!lists.armor.empty()) {
        selected.armor = 0;
    }
}

// SelectComboText: the match, else the selection stays.
bool Select(int& selection, const std::vector<std::string>& entries, std::string_view text) {
    const int found = FindEntry(entries, text);
    if (found >= 0) {
        selection = found;
    }
    return found >= 0;
}

template <std::size_t N>
void TakeSelected(FixedText<N>& field, int selection, const std::vector<std::string>& entries) {
    if (selection >= 0) {
        field = entries[static_cast<std::size_t>(selection)];
    }
}

}  // namespace

LoadedShip ResolveLoadedShip(const ShipClass& fresh, const PointsSystems& systems,
                             const PointsSystem* active) {
    LoadedShip loaded;
    loaded.design = fresh;
    const PointsSystem* const first = systems.empty() ? nullptr : &systems.front();

    // A file naming a system makes it active (the first one when it isn't
    // loaded); a file naming none keeps the active one.
    if (!fresh.system.empty()) {
        loaded.system = FindPointsSystem(fresh.system.view(), systems);
        if (loaded.system == nullptr) {
            loaded.unresolved.push_back("system");
            loaded.system = first;
        }
    } else {
        loaded.system = active != nullptr ? active : first;
    }
    // With no systems at all, nothing is selected or priced, and only "system" may be reported,
    // when the file named one.
    if (loaded.system == nullptr) {
        return loaded;
    }
    const PointsSystem& system = *loaded.system;

    // Load Ship clears every selection first; only what follows selects.
    PageLists lists;
    lists.fleets = FleetEntries(system);
    lists.shields = ShieldEntries(system);
    lists.turrets = TurretEntries(system);
    lists.armor = ArmorEntries(system);
    ShipSelections& selected = loaded.selections;

    // The fleet record is looked up by the list's spelling of the name, found through the
    // case-insensitive match.
    if (Select(selected.fleet, lists.fleets, fresh.fleet.view())) {
        loaded.fleet = FindFleetRules(&system, lists.fleets[selected.fleet]);
    } else {
        loaded.unresolved.push_back("fleet");
    }
    if (loaded.fleet != nullptr) {
        const FleetRules& fleet = *loaded.fleet;
        lists.hulls = HullEntries(fleet);
        lists.speeds = SpeedEntries(fleet);
        lists.turns = TurnEntries(fleet);
        // The fleet change selects its first ship type; the file's type, when the
        // fleet has it, replaces that choice and its defaults.
        if (!lists.hulls.empty()) {
            selected.hull = 0;
        }
        // When the fleet has ship types but none matches, ship type 0 stays selected. The first
        // hull is then still used and priced, and "type" is reported.
        if (!Select(selected.hull, lists.hulls, fresh.type.view())) {
            loaded.unresolved.push_back("type");
        }
        loaded.hull = HullAt(fleet, selected.hull);
        if (loaded.hull != nullptr) {
            ChooseHull(*loaded.hull, lists, selected);
        }
    }

    // Order matters here: ChooseHull's defaults come first, then the file's own speed, turn,
    // shields, turrets and armor override each default they match. An unmatched one keeps its
    // default and is reported.
    selected.fudge = FudgePosition(fresh.fudge);
    const bool fleetKnown = loaded.fleet != nullptr;
    // Without a fleet the speed and turn lists are empty, so they are skipped, not reported.
    // Shields, turrets and armor come from the system and are always tried.
    if (fleetKnown && !Select(selected.speed, lists.speeds, fresh.speed.view())) {
        loaded.unresolved.push_back("speed");
    }
    if (fleetKnown && !Select(selected.turn, lists.turns, fresh.turn.view())) {
        loaded.unresolved.push_back("turn");
    }
    if (!Select(selected.shields, lists.shields, fresh.shields.view())) {
        loaded.unresolved.push_back("shields");
    }
    // The file holds turrets as a number, so it is matched by value.
    if (const int found = FindReadingEntry(lists.turrets, fresh.turrets); found >= 0) {
        selected.turrets = found;
    } else {
        loaded.unresolved.push_back("turrets");
    }
    if (!Select(selected.armor, lists.armor, fresh.armor.view())) {
        loaded.unresolved.push_back("armor");
    }
    if (selected.fudge < 0) {
        loaded.unresolved.push_back("fudge");
    }

    // The recomputation: without a fleet and a ship type nothing is priced and
    // the design stays as read.
    if (loaded.fleet == nullptr || loaded.hull == nullptr) {
        return loaded;
    }
    // The design is rewritten in the lists' own spelling, so a file's "new cruiser" becomes "New
    // Cruiser", and its system becomes the one it is priced under.
    ShipClass& design = loaded.design;
    design.system = system.name.view();
    design.fleet = loaded.fleet->name.view();
    // selected.hull is in range here, since HullAt returned a hull for it.
    design.type = lists.hulls[selected.hull];
    design.hullClass = loaded.hull->hullClass;
    TakeSelected(design.speed, selected.speed, lists.speeds);
    TakeSelected(design.turn, selected.turn, lists.turns);
    TakeSelected(design.shields, selected.shields, lists.shields);
    TakeSelected(design.armor, selected.armor, lists.armor);
    design.turrets = TurretsOf(lists.turrets, selected.turrets);
    if (selected.fudge >= 0) {
        design.fudge = ParseWholeNumber(kFudgeEntries[selected.fudge]);
    }
    // `priced` is set even when the computation overflowed; `overflowed` tells the two cases
    // apart.
    loaded.overflowed =
        ComputeCheckedShipPoints(design, system, *loaded.fleet, *loaded.hull).overflowed;
    loaded.priced = true;
    loaded.problems = DesignProblems(design, *loaded.fleet, *loaded.hull);
    return loaded;
}

LoadedShip ResolveUnder(const ShipClass& design, const PointsSystem* system,
                        const PointsSystems& systems) {
    // With the name blank, `system` acts as the active one, and a null `system` falls back to the
    // first of `systems`.
    ShipClass unnamed = design;
    // Blank: a name would pick its system by name, the first of that name.
    unnamed.system = "";
    return ResolveLoadedShip(unnamed, systems, system);
}
