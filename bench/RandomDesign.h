#pragma once

#include <random>
#include <string>
#include <vector>

#include "app/ShipChoices.h"
#include "rules/PointsSystem.h"
#include "ship/ShipClass.h"

// Every record of a list, for picking from.
template <class List>
std::vector<const typename List::value_type*> All(const List& list) {
    std::vector<const typename List::value_type*> records;
    for (const auto& record : list) {
        records.push_back(&record);
    }
    return records;
}

template <class T>
const T& Pick(const std::vector<T>& items, std::mt19937& random) {
    return items[random() % items.size()];
}

// Up to `count` weapon systems of the fleet's weapon types, each with an arc,
// range and strength the hull may choose, as the weapon system dialog offers.
inline void AppendRandomWeapons(ShipClass& ship, const FleetRules& fleet, const HullType& hull,
                                int count, std::mt19937& random) {
    std::vector<const WeaponType*> weapons;
    for (const WeaponType& type : fleet.weaponTypes) {
        weapons.push_back(&type);
    }
    for (int i = 0; i < count && !weapons.empty(); ++i) {
        const WeaponType& type = *Pick(weapons, random);
        WeaponSystem weapon{};
        weapon.weaponType = type.name.view();
        const std::vector<std::string> arcs = AllowedArcs(type, hull);
        const std::vector<std::string> ranges = RangeEntries(type, hull.hullClass);
        const std::vector<std::string> strengths = StrengthEntries(type);
        weapon.fireArc = arcs.empty() ? "" : Pick(arcs, random);
        weapon.range = ranges.empty() ? "" : Pick(ranges, random);
        weapon.strength = strengths.empty() ? "" : Pick(strengths, random);
        AppendWeaponSystem(ship, weapon);
    }
}
