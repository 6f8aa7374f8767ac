#pragma once

#include <cstdint>
#include <string_view>

#include "rules/PointsSystem.h"
#include "ship/Currency.h"
#include "ship/ShipClass.h"

class CostTermSink;

// The ship's points under `system`; `fleet` and `hull` are the records the ship's
// fleet and type name, and ship.hullClass already equals hull.hullClass. Stores
// the result in ship.points and returns it.
std::int32_t ComputeShipPoints(ShipClass& ship, const PointsSystem& system, const FleetRules& fleet,
                               const HullType& hull);
// The same, telling `terms` each term as it is added (see ExplainShipPoints).
std::int32_t ComputeShipPoints(ShipClass& ship, const PointsSystem& system, const FleetRules& fleet,
                               const HullType& hull, CostTermSink& terms);

// ComputeShipPoints, also telling whether the total left the range a price
// holds: its points are then 0, which is no price.
struct CheckedPoints {
    std::int32_t points = 0;
    bool overflowed = false;
};
CheckedPoints ComputeCheckedShipPoints(ShipClass& ship, const PointsSystem& system,
                                       const FleetRules& fleet, const HullType& hull);

// ComputeShipPoints in two steps, for prices of one design that differ only in
// what the firepower does not depend on (speed, turn, shields, turrets, armor,
// specials, fudge, hits): the rounded firepower, then the points with it.
Currency FirepowerCost(const ShipClass& ship, const PointsSystem& system, const FleetRules& fleet);
std::int32_t PointsWithFirepower(ShipClass& ship, const PointsSystem& system,
                                 const FleetRules& fleet, const HullType& hull, Currency firepower);

Currency EvaluateCostExpression(Currency base, std::string_view text);
Currency ApplyRounding(Currency amount, std::int32_t mode);

Currency WeaponsCost(const ShipClass& ship, const FleetRules& fleet);
Currency HeavyWeaponsCost(const ShipClass& ship, const PointsSystem& system,
                          const FleetRules& fleet);
Currency ShieldsCost(const ShipClass& ship, const PointsSystem& system);
Currency TurretsCost(const ShipClass& ship, const PointsSystem& system);
Currency ArmorCost(const ShipClass& ship, const PointsSystem& system);
