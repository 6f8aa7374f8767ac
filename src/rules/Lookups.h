#pragma once

#include <string_view>
#include <vector>

#include "rules/PointsSystem.h"

// Lookups over one fleet's rules; names compare without regard to case and the
// first match wins. Null when nothing matches.
const WeaponType* FindWeaponType(const FleetRules& fleet, std::string_view name);
const RatingRow* FindRating(const WeaponType& weapon, std::string_view strength);
const ArcRow* FindArc(const WeaponType& weapon, std::string_view arc);
// The first row of the band `rangeSpeed` whose rating bounds hold `strength`
// (compared right-aligned, so plain numbers compare as numbers) and that is open
// to `hullClass`.
const RangeRow* FindRange(const WeaponType& weapon, std::string_view rangeSpeed,
                          std::string_view strength, int hullClass);
// Whether `strength` lies within a range row's rating bounds, as FindRange compares.
bool StrengthWithin(const RangeRow& row, std::string_view strength);

// Position of a speed (turn) in the fleet's scale; the number of entries when
// it is not there.
int SpeedPosition(std::string_view speed, const FleetRules& fleet);
int TurnPosition(std::string_view turn, const FleetRules& fleet);

// First system whose name equals `name`, case ignored.
PointsSystem* FindPointsSystem(std::string_view name, std::vector<PointsSystem>& systems);
const PointsSystem* FindPointsSystem(std::string_view name,
                                     const std::vector<PointsSystem>& systems);
// First fleet of the system whose name equals `name`, case ignored.
FleetRules* FindFleetRules(PointsSystem* system, std::string_view name);
const FleetRules* FindFleetRules(const PointsSystem* system, std::string_view name);
