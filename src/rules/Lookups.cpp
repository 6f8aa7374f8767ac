#include "rules/Lookups.h"

#include <algorithm>

#include "rules/TextConventions.h"
#include "ship/ShipClass.h"

namespace {

// Rows in use, never beyond the table, whatever the count says.
int RowsInUse(std::int32_t count, int capacity) {
    return std::clamp<int>(count, 0, capacity);
}

// A text right-aligned in a field of `width` blanks ("%*s"); a longer text
// stands as it is.
struct RightAligned {
    std::string_view text;
    std::size_t width;

    std::size_t Size() const { return std::max(text.size(), width); }
    char At(std::size_t i) const {
        const std::size_t pad = Size() - text.size();
        return i < pad ? ' ' : text[i - pad];
    }
};

// Character by character with A-Z folded to lower case, a prefix sorting first.
int CompareNoCase(const RightAligned& a, const RightAligned& b) {
    const std::size_t common = std::min(a.Size(), b.Size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiLower(a.At(i)));
        const auto cb = static_cast<unsigned char>(AsciiLower(b.At(i)));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.Size() == b.Size()) {
        return 0;
    }
    return a.Size() < b.Size() ? -1 : 1;
}

bool StrengthWithin(const RangeRow& row, std::string_view strength) {
    const std::string_view min = row.minRating.view();
    const std::string_view max = row.maxRating.view();
    RightAligned lower{min, 0};
    if (min.size() < max.size()) {
        lower.width = max.size();
    } else if (min.size() < strength.size()) {
        lower.width = strength.size();
    }
    const RightAligned upper{max, max.size() < strength.size() ? strength.size() : 0};
    const RightAligned value{strength, strength.size() < max.size() ? max.size() : 0};
    return CompareNoCase(value, lower) >= 0 && CompareNoCase(value, upper) <= 0;
}

template <std::size_t N>
int ScalePosition(const FixedText<N>* scale, int capacity, std::string_view wanted) {
    int position = 0;
    for (; position < capacity && !scale[position].empty(); ++position) {
        if (EqualsNoCase(scale[position].view(), wanted)) {
            return position;
        }
    }
    return position;
}

}  // namespace

const WeaponType* FindWeaponType(const FleetRules& fleet, std::string_view name) {
    for (const WeaponType& weapon : Records(fleet.weaponTypes)) {
        if (EqualsNoCase(weapon.name.view(), name)) {
            return &weapon;
        }
    }
    return nullptr;
}

const RatingRow* FindRating(const WeaponType& weapon, std::string_view strength) {
    const int rows = RowsInUse(weapon.ratingCount, kMaxRatings);
    for (int i = 0; i < rows; ++i) {
        if (EqualsNoCase(weapon.ratings[i].name.view(), strength)) {
            return &weapon.ratings[i];
        }
    }
    return nullptr;
}

const ArcRow* FindArc(const WeaponType& weapon, std::string_view arc) {
    const int rows = RowsInUse(weapon.arcCount, kMaxWeaponArcs);
    for (int i = 0; i < rows; ++i) {
        if (EqualsNoCase(weapon.arcs[i].name.view(), arc)) {
            return &weapon.arcs[i];
        }
    }
    return nullptr;
}

const RangeRow* FindRange(const WeaponType& weapon, std::string_view rangeSpeed,
                          std::string_view strength, int hullClass) {
    // Any other class is open to no row.
    if (hullClass < 0 || hullClass >= kHullClassCount) {
        return nullptr;
    }
    const int rows = RowsInUse(weapon.rangeCount, kMaxRanges);
    for (int i = 0; i < rows; ++i) {
        const RangeRow& row = weapon.ranges[i];
        if (EqualsNoCase(row.rangeSpeed.view(), rangeSpeed) && StrengthWithin(row, strength) &&
            row.allowed[hullClass] != 0) {
            return &row;
        }
    }
    return nullptr;
}

int SpeedPosition(const ShipClass& ship, const FleetRules& fleet) {
    return ScalePosition(fleet.speeds, kMaxSpeeds, ship.speed.view());
}

int TurnPosition(const ShipClass& ship, const FleetRules& fleet) {
    return ScalePosition(fleet.turns, kMaxTurns, ship.turn.view());
}
