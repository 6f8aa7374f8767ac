/*
 * Edits a ship's fixed weapon and special tables through two shared helpers. Both clamp the stored
 * count with InUse and keep entries packed from index 0. On failure they return false and change
 * nothing.
 */
#include "ship/ShipClass.h"

#include <algorithm>

namespace {

template <class Entry, std::size_t N>
bool AppendEntry(Entry (&entries)[N], std::int32_t& count, const Entry& entry) {
    // A stored count below zero or beyond the table is clamped first, so the new count always
    // lands in 1..N.
    const int used = InUse(count, entries);
    if (used >= static_cast<int>(N)) {
        return false;
    }
    entries[used] = entry;
    count = used + 1;
    return true;
}

template <class Entry, std::size_t N>
bool RemoveEntry(Entry (&entries)[N], std::int32_t& count, int index) {
    const int used = InUse(count, entries);
    if (index < 0 || index >= used) {
        return false;
    }
    // Later entries shift down one place and the freed last slot is cleared; removing index 0 of 3
    // moves entries 1 and 2 to slots 0 and 1.
    std::copy(entries + index + 1, entries + used, entries + index);
    entries[used - 1] = Entry{};
    count = used - 1;
    return true;
}

}  // namespace

void ResetShipClass(ShipClass& ship) {
    ship = ShipClass{};
}

bool AppendWeaponSystem(ShipClass& ship, const WeaponSystem& weapon) {
    return AppendEntry(ship.weapons, ship.weaponCount, weapon);
}

bool ReplaceWeaponSystem(ShipClass& ship, int index, const WeaponSystem& weapon) {
    if (index < 0 || index >= InUse(ship.weaponCount, ship.weapons)) {
        return false;
    }
    ship.weapons[index] = weapon;
    return true;
}

bool RemoveWeaponSystem(ShipClass& ship, int index) {
    return RemoveEntry(ship.weapons, ship.weaponCount, index);
}

bool AppendSpecial(ShipClass& ship, const ShipSpecial& special) {
    return AppendEntry(ship.specials, ship.specialCount, special);
}

bool RemoveSpecial(ShipClass& ship, int index) {
    return RemoveEntry(ship.specials, ship.specialCount, index);
}
