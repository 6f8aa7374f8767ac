#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "rules/FixedText.h"
#include "rules/PointsSystem.h"
#include "specials/ShipSpecial.h"

inline constexpr int kMaxWeaponSystems = 10;
inline constexpr int kMaxSpecials = 10;

struct WeaponSystem {
    FixedText<32> weaponType;
    FixedText<16> fireArc;
    FixedText<32> range;
    FixedText<32> strength;
    std::int32_t alternate;  // kept in memory only
};

struct ShipClass {
    FixedText<32> fleet;
    FixedText<32> name;
    FixedText<256> system;
    FixedText<32> type;
    std::int32_t hullClass;
    FixedText<8> turn;
    FixedText<16> speed;
    std::int32_t hits;
    std::int32_t turrets;  // the number the chosen Turrets entry reads, -1 when none
    FixedText<32> armor;
    FixedText<32> shields;
    std::int32_t weaponCount;
    WeaponSystem weapons[kMaxWeaponSystems];
    std::int32_t specialCount;
    ShipSpecial specials[kMaxSpecials];
    std::int32_t fudge;
    FixedText<2049> notes;
    std::int32_t points;
};

// The entries of `entries` in use by `count`, never beyond the table, whatever a
// record's count says: InUse(ship.weaponCount, ship.weapons).
template <class Entry, std::size_t N>
int InUse(std::int32_t count, const Entry (&)[N]) {
    return std::clamp<int>(count, 0, static_cast<int>(N));
}

// Every text empty, every number 0.
void ResetShipClass(ShipClass& ship);

// False (nothing changes) when the ship already has the maximum.
bool AppendWeaponSystem(ShipClass& ship, const WeaponSystem& weapon);
bool ReplaceWeaponSystem(ShipClass& ship, int index, const WeaponSystem& weapon);
bool RemoveWeaponSystem(ShipClass& ship, int index);
bool AppendSpecial(ShipClass& ship, const ShipSpecial& special);
bool RemoveSpecial(ShipClass& ship, int index);
