#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "rules/PointsSystem.h"
#include "rules/RecordLink.h"
#include "ship/ShipClass.h"

// A points system built in code, one fleet and one hull of it, freed at the end.
// Rounding is off in both places so a test sees the plain sum unless it says
// otherwise.
class CostRules {
  public:
    CostRules() {
        system->firepowerRounding = NoRounding;
        system->pointsRounding = NoRounding;
        fleet->name = "Vessari Reach";
        AppendRecord(fleet, system->fleets);
        hull->name = "Frigate";
        hull->hullClass = Escort;
        AppendRecord(hull, fleet->hulls);
    }
    ~CostRules() {
        for (FleetRules& each : Records(system->fleets)) {
            FreeList(each.hulls);
            FreeList(each.weaponTypes);
        }
        FreeList(system->fleets);
        FreeList(system->weaponTypes);
        delete system;
    }
    CostRules(const CostRules&) = delete;
    CostRules& operator=(const CostRules&) = delete;

    WeaponType& AddWeapon(std::string_view code, std::string_view name) {
        auto* weapon = new WeaponType{};
        weapon->code = code;
        weapon->name = name;
        AppendRecord(weapon, system->weaponTypes);
        AddFleetWeapon(*fleet, *weapon);
        return *weapon;
    }

    void AddHeavyRule(std::string_view code, std::string_view threshold, std::int32_t points) {
        HeavyWeaponRule& rule = system->heavyWeapons[system->heavyWeaponCount++];
        rule.weaponCode = code;
        rule.threshold = threshold;
        rule.points = points;
    }

    PointsSystem* system = new PointsSystem{};
    FleetRules* fleet = new FleetRules{};
    HullType* hull = new HullType{};
};

inline void AddRating(WeaponType& weapon, std::string_view name, std::string_view firepower) {
    RatingRow& row = weapon.ratings[weapon.ratingCount++];
    row.name = name;
    row.firepower = firepower;
}

inline void AddRange(WeaponType& weapon, std::string_view rangeSpeed, std::string_view minRating,
                     std::string_view maxRating, std::string_view cost,
                     std::array<std::int32_t, kHullClassCount> allowed = {1, 1, 1, 1}) {
    RangeRow& row = weapon.ranges[weapon.rangeCount++];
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
    ArcRow& row = weapon.arcs[weapon.arcCount++];
    row.name = name;
    row.facing = facing;
    row.cost = cost;
}

inline WeaponSystem Mounted(std::string_view weaponType, std::string_view fireArc,
                            std::string_view range, std::string_view strength) {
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
