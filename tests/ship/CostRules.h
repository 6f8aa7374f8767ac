/*
 * Builds the smallest points system a cost test needs, in code. One owned PointsSystem holds one
 * fleet named "Vessari Reach", which holds one Escort hull named "Frigate", and both roundings are
 * NoRounding. AddWeapon and AddHeavyRule extend the system. Free helpers add rating, range and arc
 * rows to a weapon type and build mounted weapons and specials for a ShipClass. Copying is deleted
 * because `fleet` and `hull` point into the owned system.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "rules/PointsSystem.h"
#include "ship/ShipClass.h"

// A points system built in code, one fleet and one hull of it, freed at the end.
// Rounding is off in both places so a test sees the plain sum unless it says
// otherwise.
class CostRules {
  public:
    CostRules() {
        system->firepowerRounding = NoRounding;
        system->pointsRounding = NoRounding;
        fleet = &system->fleets.emplace_back();
        fleet->name = "Vessari Reach";
        hull = &fleet->hulls.emplace_back();
        hull->name = "Frigate";
        hull->hullClass = Escort;
    }
    CostRules(const CostRules&) = delete;
    CostRules& operator=(const CostRules&) = delete;

    // The type goes into the system's list and is also passed to AddFleetWeapon with the fleet. A
    // weapon type never added this way, such as Rail in the cost test, prices 0 as not a weapon of
    // the fleet.
    WeaponType& AddWeapon(std::string_view code, std::string_view name) {
        WeaponType& weapon = system->weaponTypes.emplace_back();
        weapon.code = code;
        weapon.name = name;
        AddFleetWeapon(*fleet, weapon);
        return weapon;
    }

    // The threshold is stored as text and compared with a weapon's strength; points are whole.
    void AddHeavyRule(std::string_view code, std::string_view threshold, std::int32_t points) {
        HeavyWeaponRule& rule = system->heavyWeapons.emplace_back();
        rule.weaponCode = code;
        rule.threshold = threshold;
        rule.points = points;
    }

    // `owned` is declared before `system`, so members initialise in that order and `system` takes
    // the pointer of an already built object.
    std::unique_ptr<PointsSystem> owned = std::make_unique<PointsSystem>();
    PointsSystem* system = owned.get();
    FleetRules* fleet = nullptr;  // the one fleet, which holds the one hull
    HullType* hull = nullptr;
};

inline void AddRating(WeaponType& weapon, std::string_view name, std::string_view firepower) {
    RatingRow& row = weapon.ratings.emplace_back();
    row.name = name;
    row.firepower = firepower;
}

inline void AddRange(WeaponType& weapon, std::string_view rangeSpeed, std::string_view minRating,
                     std::string_view maxRating, std::string_view cost,
                     std::array<std::int32_t, kHullClassCount> allowed = {1, 1, 1, 1}) {
    RangeRow& row = weapon.ranges.emplace_back();
    row.rangeSpeed = rangeSpeed;
    row.minRating = minRating;
    row.maxRating = maxRating;
    row.cost = cost;
    for (int c = 0; c < kHullClassCount; ++c) {
        row.allowed[c] = allowed[c];
    }
}

inline void AddArc(WeaponType& weapon, std::string_view name, std::string_view facing,
                   std::string_view cost) {
    ArcRow& row = weapon.arcs.emplace_back();
    row.name = name;
    row.facing = facing;
    row.cost = cost;
}

inline WeaponSystem Mounted(std::string_view weaponType, std::string_view fireArc,
                            std::string_view range, std::string_view strength) {
    // Value-initialised, so fields not set here start empty.
    WeaponSystem weapon{};
    weapon.weaponType = weaponType;
    weapon.fireArc = fireArc;
    weapon.range = range;
    weapon.strength = strength;
    return weapon;
}

inline ShipSpecial Special(std::string_view name, std::int32_t points) {
    ShipSpecial special{};
    special.name = name;
    special.points = points;
    return special;
}
