/*
 * Checks a ship design against its fleet's weapon types and its hull, and gathers one ShipProblem
 * for each part the rules cannot price as entered. DesignProblems walks the weapons in use in
 * order and hands each to WeaponProblems, then checks the hits last. WeaponProblems looks up the
 * weapon type first and stops there for that weapon when the fleet lacks it; otherwise it checks
 * the strength, the range band and row, and the fire arc. ProblemsLine joins the messages into one
 * status line. Nothing here changes the design or its price.
 */
#include "ship/ShipProblems.h"

#include <algorithm>

#include "platform/AsciiCase.h"
#include "rules/Lookups.h"
#include "rules/ReadReport.h"
#include "rules/ValueNotes.h"

namespace {

// Indexed by hull class, and read only after the class is checked against kHullClassCount.
const char* const kClassNames[] = {"Defense", "Escort", "Cruiser", "Battleship"};

// Matches the range with case ignored, whatever the row's strength or class, so a missing band can
// be told apart from a band with no row that fits.
bool HasBand(const WeaponType& type, std::string_view range) {
    for (const RangeRow& row : type.ranges) {
        if (EqualsNoCase(row.rangeSpeed.view(), range)) {
            return true;
        }
    }
    return false;
}

// A row of the band holds the strength for some hull class: only the hull's
// own class is shut out.
bool OpenToAnotherClass(const WeaponType& type, std::string_view range, std::string_view strength) {
    // Tries every hull class, so a row that exists only for other classes makes a "mount" problem
    // rather than a "range" one.
    for (int hullClass = 0; hullClass < kHullClassCount; ++hullClass) {
        if (FindRange(type, range, strength, hullClass) != nullptr) {
            return true;
        }
    }
    return false;
}

// Case is ignored, as with the weapon's own arcs.
bool HullHasArc(const HullType& hull, std::string_view arc) {
    for (const FixedText<64>& allowed : hull.arcs) {
        if (EqualsNoCase(allowed.view(), arc)) {
            return true;
        }
    }
    return false;
}

void WeaponProblems(const WeaponSystem& weapon, int index, const FleetRules& fleet,
                    const HullType& hull, std::vector<ShipProblem>& problems) {
    // Messages count weapons from 1; the record keeps `index` from 0.
    const std::string number = std::to_string(index + 1);
    // For example, index 1 and what "range" give the field "weapon 2 range" and a message starting
    // "weapon 2: ".
    const auto add = [&](const char* what, std::string_view value, std::string text) {
        problems.push_back({"weapon " + number + " " + what, std::string(value),
                            "weapon " + number + ": " + std::move(text), index});
    };
    const WeaponType* type = FindWeaponType(fleet, weapon.weaponType.view());
    if (type == nullptr) {
        add("type", weapon.weaponType.view(),
            "type " + QuotedValue(weapon.weaponType.view()) + " is not a weapon type of fleet " +
                QuotedValue(fleet.name.view()) + ": the weapon costs 0");
        // Without a type, no rating, range or arc can be looked up, so an unknown type gives
        // exactly one problem.
        return;
    }
    const std::string typeName = QuotedValue(type->name.view());
    if (FindRating(*type, weapon.strength.view()) == nullptr) {
        add("strength", weapon.strength.view(),
            "strength " + QuotedValue(weapon.strength.view()) + " is not a rating of " + typeName +
                ": its firepower counts 0");
    }
    const std::string_view range = weapon.range.view();
    const int hullClass = hull.hullClass;
    if (!HasBand(*type, range)) {
        add("range", range,
            "range " + QuotedValue(range) + " is not a range of " + typeName + ": it costs 0");
    } else if (FindRange(*type, range, weapon.strength.view(), hullClass) == nullptr) {
        if (OpenToAnotherClass(*type, range, weapon.strength.view())) {
            const std::string className =
                hullClass >= 0 && hullClass < kHullClassCount ? kClassNames[hullClass] : "this";
            add("mount", range,
                typeName + " at range " + QuotedValue(range) + " is not open to " + className +
                    " hulls such as " + QuotedValue(hull.name.view()) + ": its range costs 0");
        } else {
            add("range", range,
                "no range " + QuotedValue(range) + " row of " + typeName + " holds strength " +
                    QuotedValue(weapon.strength.view()) + ": the range costs 0");
        }
    }
    const std::string_view arc = weapon.fireArc.view();
    // The type's arcs are checked before the hull's, so a weapon gets at most one arc problem.
    if (FindArc(*type, arc) == nullptr) {
        add("arc", arc,
            "fire arc " + QuotedValue(arc) + " is not an arc of " + typeName + ": it costs 0");
    } else if (!HullHasArc(hull, arc)) {
        add("mount", arc,
            "fire arc " + QuotedValue(arc) + " is not an arc of hull " +
                QuotedValue(hull.name.view()) + ": the hull may not mount it");
    }
}

}  // namespace

std::vector<ShipProblem> DesignProblems(const ShipClass& ship, const FleetRules& fleet,
                                        const HullType& hull) {
    std::vector<ShipProblem> problems;
    const int weapons = InUse(ship.weaponCount, ship.weapons);
    for (int i = 0; i < weapons; ++i) {
        WeaponProblems(ship.weapons[i], i, fleet, hull, problems);
    }
    // A maxHits of 0 or less sets no limit: for example, hits 12 on a hull with maxHits 0 gives no
    // problem.
    if (ship.hits > hull.maxHits && hull.maxHits > 0) {
        problems.push_back({"hits", std::to_string(ship.hits),
                            "hits " + std::to_string(ship.hits) + " are more than hull " +
                                QuotedValue(hull.name.view()) + " allows (" +
                                std::to_string(hull.maxHits) + ")",
                            -1});
    }
    return problems;
}

std::string ProblemsLine(const std::vector<ShipProblem>& problems) {
    if (problems.empty()) {
        return {};
    }
    // For example, two problems give "2 problems: <first>; <second>".
    std::string line =
        std::to_string(problems.size()) + (problems.size() == 1 ? " problem: " : " problems: ");
    for (std::size_t i = 0; i < problems.size(); ++i) {
        line += (i == 0 ? "" : "; ") + problems[i].message;
    }
    return line;
}
