#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "rules/FixedText.h"
#include "rules/Records.h"

enum RoundingMode : std::int32_t {
    RoundUp = 0,
    RoundDown = 1,
    RoundNearest = 2,
    NoRounding = 3,
};

enum HullClass : std::int32_t {
    Defense = 0,
    Escort = 1,
    Cruiser = 2,
    Battleship = 3,
};
inline constexpr int kHullClassCount = 4;

struct ShieldRow {
    FixedText<16> name;
    FixedText<16> cost;
};

struct TurretRow {
    FixedText<16> count;
    FixedText<16> cost;
};

struct ArmorRow {
    FixedText<32> name;
    FixedText<32> cost;  // per-hit amount "+" four "/"-separated amounts by hull class
};

struct HeavyWeaponRule {
    FixedText<8> weaponCode;
    FixedText<32> threshold;
    std::int32_t points = 0;
};

struct RatingRow {
    FixedText<16> name;
    FixedText<16> firepower;
};

struct RangeRow {
    FixedText<32> rangeSpeed;
    FixedText<32> minRating;
    FixedText<32> maxRating;
    FixedText<32> cost;
    std::int32_t allowed[kHullClassCount] = {};  // 1 or 0, by HullClass
};

struct ArcRow {
    FixedText<32> name;
    FixedText<32> facing;
    FixedText<32> cost;
};

// The most rows a definition file gives each table; the reader reports the rest.
inline constexpr int kMaxShieldRows = 8;
inline constexpr int kMaxTurretRows = 7;
inline constexpr int kMaxArmorRows = 8;
inline constexpr int kMaxHeavyWeapons = 10;
inline constexpr int kMaxSpeeds = 10;
inline constexpr int kMaxTurns = 6;
inline constexpr int kMaxHullArcs = 8;
inline constexpr int kMaxRatings = 30;
inline constexpr int kMaxRanges = 30;
inline constexpr int kMaxWeaponArcs = 8;

struct HullType {
    std::int32_t hullClass = 0;
    FixedText<32> name;
    std::int32_t points = 0;
    std::int32_t baseHits = 0;
    std::int32_t maxHits = 0;
    std::int32_t pointsPerExtraHit = 0;
    std::int32_t turnIndex = 0;
    std::int32_t turnMod = 0;
    std::int32_t speedIndex = 0;
    std::int32_t speedMod = 0;
    std::vector<FixedText<64>> arcs;
};

struct WeaponType {
    FixedText<8> code;
    FixedText<64> name;
    std::vector<RatingRow> ratings;
    std::vector<RangeRow> ranges;
    std::vector<ArcRow> arcs;
};

struct FleetRules {
    FixedText<32> name;
    // Scales end at their first empty entry.
    FixedText<64> turns[kMaxTurns];
    FixedText<64> speeds[kMaxSpeeds];
    std::vector<HullType> hulls;
    // Every fleet a weapon section names mounts the same weapon type: the points
    // system owns the types, a fleet refers to them. Range-for gives the types:
    // `for (const WeaponType& weapon : fleet.weaponTypes)`.
    std::vector<std::reference_wrapper<const WeaponType>> weaponTypes;
};

// Fleets refer to the system's own weapon types, so a system moves but is never
// copied: a copy's fleets would refer to the original's types.
struct PointsSystem {
    PointsSystem() = default;
    PointsSystem(const PointsSystem&) = delete;
    PointsSystem& operator=(const PointsSystem&) = delete;
    PointsSystem(PointsSystem&&) = default;
    PointsSystem& operator=(PointsSystem&&) = default;

    FixedText<64> name;
    FixedText<256> author;
    // Where it was read from: the file name in the program directory, and the
    // line of its (last) Name= outside the sections; for the window and reports.
    std::string fileName;
    std::int32_t nameLine = 0;
    // Tables end at their first row without a name (count).
    ShieldRow shields[kMaxShieldRows];
    TurretRow turrets[kMaxTurretRows];
    ArmorRow armor[kMaxArmorRows];
    std::int32_t firepowerRounding = 0;
    std::int32_t pointsRounding = 0;
    std::vector<HeavyWeaponRule> heavyWeapons;
    std::vector<FleetRules> fleets;
    // Every weapon type that reaches a fleet, in file order; a list, so the
    // types stay where the fleets refer to them.
    std::list<WeaponType> weaponTypes;
};

// Every loaded system, one per definition file in file-name order.
using PointsSystems = std::vector<PointsSystem>;

// Lets `fleet` mount `type`, after the types it has. The type must outlive the
// fleet: loaded rules keep theirs in PointsSystem::weaponTypes.
inline void AddFleetWeapon(FleetRules& fleet, const WeaponType& type) {
    fleet.weaponTypes.push_back(std::cref(type));
}
