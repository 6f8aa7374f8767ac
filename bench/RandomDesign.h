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

// A design of `fleet` on `hull`, as the Ships page could have saved it.
inline ShipClass MakeListShip(const PointsSystem& system, const FleetRules& fleet,
                              const HullType& hull, const std::string& name, std::mt19937& random) {
    ShipClass ship{};
    ship.system = system.name.view();
    ship.fleet = fleet.name.view();
    ship.type = hull.name.view();
    ship.hullClass = hull.hullClass;
    ship.name = name;
    ship.speed = Pick(SpeedEntries(fleet), random);
    ship.turn = Pick(TurnEntries(fleet), random);
    ship.shields = Pick(ShieldEntries(system), random);
    ship.turrets = static_cast<int>(random() % TurretEntries(system).size());
    ship.armor = Pick(ArmorEntries(system), random);
    ship.hits = hull.baseHits + static_cast<int>(random() % 3);
    AppendRandomWeapons(ship, fleet, hull, static_cast<int>(random() % 6), random);
    return ship;
}

// A definition file's text with every `Points=` line's value prefixed with a 1:
// every hull dearer (and another points rounding), a change every price feels.
inline std::string WithDearerHulls(const std::string& rules) {
    std::string text;
    std::size_t from = 0;
    for (std::size_t at = rules.find("\nPoints="); at != std::string::npos;
         at = rules.find("\nPoints=", at + 1)) {
        text.append(rules, from, at + 8 - from).append("1");
        from = at + 8;
    }
    return text.append(rules, from, std::string::npos);
}

// A ship the page could have saved: names taken from the rules, with a few
// values the rules don't list, as hand-edited files have.
inline ShipClass RandomShip(const std::vector<const PointsSystem*>& systems, std::mt19937& random,
                            int number) {
    static const char* const specials[] = {"Signal Relay",  "Reinforced Prow", "Veteran Crew",
                                           "Decoy Beacons", "Boarding Pods",   "Tide Anchor"};
    ShipClass ship{};
    const PointsSystem& system = *Pick(systems, random);
    const FleetRules& fleet = *Pick(All(system.fleets), random);
    const HullType& hull = *Pick(All(fleet.hulls), random);
    ship.system = system.name.view();
    ship.fleet = fleet.name.view();
    ship.type = hull.name.view();
    ship.hullClass = hull.hullClass;
    ship.name = "Generated " + std::to_string(number);
    ship.speed = random() % 20 == 0 ? "17" : Pick(SpeedEntries(fleet), random);
    ship.turn = Pick(TurnEntries(fleet), random);
    ship.shields = Pick(ShieldEntries(system), random);
    ship.turrets = static_cast<int>(random() % (TurretEntries(system).size() + 1));
    ship.armor = Pick(ArmorEntries(system), random);
    ship.hits = hull.baseHits + static_cast<int>(random() % 3);
    ship.fudge = static_cast<int>(random() % 9) * 5 - 20;
    AppendRandomWeapons(ship, fleet, hull, static_cast<int>(random() % 6), random);
    for (int i = static_cast<int>(random() % 3); i > 0; --i) {
        ShipSpecial special{};
        special.name = specials[random() % std::size(specials)];
        special.effect = "As the scenario says";
        special.points = static_cast<int>(random() % 4) * 5;
        AppendSpecial(ship, special);
    }
    return ship;
}
