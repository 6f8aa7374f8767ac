#pragma once

#include <cstdint>

#include "rules/FixedText.h"
#include "rules/RecordLink.h"
#include "rules/RecordPool.h"
#include "rules/RowTable.h"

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
    std::int32_t points;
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
    std::int32_t allowed[kHullClassCount];  // 1 or 0, by HullClass
};

struct ArcRow {
    FixedText<32> name;
    FixedText<32> facing;
    FixedText<32> cost;
};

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
    RecordLink<HullType> link;
    std::int32_t hullClass;
    FixedText<32> name;
    std::int32_t points;
    std::int32_t baseHits;
    std::int32_t maxHits;
    std::int32_t pointsPerExtraHit;
    std::int32_t turnIndex;
    std::int32_t turnMod;
    std::int32_t speedIndex;
    std::int32_t speedMod;
    std::int32_t arcCount;
    RowTable<FixedText<64>, kMaxHullArcs> arcs;

    ORVALIS_POOLED_RECORD(HullType)
};

struct WeaponType {
    RecordLink<WeaponType> link;
    FixedText<8> code;
    FixedText<64> name;
    std::int32_t ratingCount;
    RowTable<RatingRow, kMaxRatings> ratings;
    std::int32_t rangeCount;
    RowTable<RangeRow, kMaxRanges> ranges;
    std::int32_t arcCount;
    RowTable<ArcRow, kMaxWeaponArcs> arcs;

    ORVALIS_POOLED_RECORD(WeaponType)
};

// One entry of a fleet's weapon list. Every fleet a weapon section names mounts
// the same weapon type: the points system owns the types, a fleet only its entries.
struct FleetWeapon {
    RecordLink<FleetWeapon> link;
    const WeaponType* type;

    ORVALIS_POOLED_RECORD(FleetWeapon)
};

struct FleetRules {
    RecordLink<FleetRules> link;
    FixedText<32> name;
    FixedText<64> turns[kMaxTurns];
    FixedText<64> speeds[kMaxSpeeds];
    HullType* hulls;
    FleetWeapon* weaponTypes;  // walk it with Records(): it yields the weapon types

    ORVALIS_POOLED_RECORD(FleetRules)
};

struct PointsSystem {
    RecordLink<PointsSystem> link;
    FixedText<64> name;
    FixedText<256> author;
    ShieldRow shields[kMaxShieldRows];
    TurretRow turrets[kMaxTurretRows];
    ArmorRow armor[kMaxArmorRows];
    std::int32_t firepowerRounding;
    std::int32_t pointsRounding;
    std::int32_t heavyWeaponCount;
    HeavyWeaponRule heavyWeapons[kMaxHeavyWeapons];
    FleetRules* fleets;
    WeaponType* weaponTypes;  // every weapon type that reaches a fleet, in file order

    ORVALIS_POOLED_RECORD(PointsSystem)
};

// Range-for over a fleet's weapon list gives the weapon types themselves:
// `for (const WeaponType& weapon : Records(fleet.weaponTypes))`. They are shared
// between fleets, so only a const view is handed out.
struct FleetWeaponRange {
    const FleetWeapon* first;
    struct Iterator {
        const FleetWeapon* entry;
        const WeaponType& operator*() const { return *entry->type; }
        Iterator& operator++() {
            entry = entry->link.next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return entry != other.entry; }
    };
    Iterator begin() const { return {first}; }
    Iterator end() const { return {nullptr}; }
};

inline FleetWeaponRange Records(const FleetWeapon* head) {
    return {head};
}
inline FleetWeaponRange Records(FleetWeapon* head) {
    return {head};
}

// Lets `fleet` mount `type`, after the types it has. The type must outlive the
// fleet's list: loaded rules keep theirs in PointsSystem::weaponTypes.
inline void AddFleetWeapon(FleetRules& fleet, const WeaponType& type) {
    auto* entry = new (kZeroedRecord) FleetWeapon;
    entry->type = &type;
    AppendRecord(entry, fleet.weaponTypes);
}
