#include "rules/Lookups.h"

#include <algorithm>

#include "platform/AsciiCase.h"

namespace {

// Whether a record's text equals `text`, case of A-Z ignored, read in place
// rather than measured first.
template <std::size_t N>
bool FieldEquals(const FixedText<N>& field, std::string_view text) {
    constexpr std::size_t capacity = FixedText<N>::capacity;
    if (text.size() > capacity || (text.size() < capacity && field.data[text.size()] != '\0')) {
        return false;
    }
    // Names in one list tend to share their start ("Lance", "Lance II"), so the
    // last character turns most candidates away before the walk.
    if (!text.empty() && AsciiLower(field.data[text.size() - 1]) != AsciiLower(text.back())) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char a = field.data[i];
        const char b = text[i];
        if (a == '\0' || (a != b && AsciiLower(a) != AsciiLower(b))) {
            return false;
        }
    }
    return true;
}

// A field's text; rating bounds are a few characters, shorter to walk than a
// call into the C library.
template <std::size_t N>
std::string_view ShortText(const FixedText<N>& field) {
    std::size_t length = 0;
    while (length < FixedText<N>::capacity && field.data[length] != '\0') {
        ++length;
    }
    return {field.data, length};
}

// A text right-aligned in a field of `width` blanks ("%*s"); a longer text
// stands as it is.
struct RightAligned {
    std::string_view text;
    std::size_t width;

    std::size_t Size() const { return std::max(text.size(), width); }
    std::size_t Padding() const { return Size() - text.size(); }
};

// Character by character with A-Z folded to lower case, a prefix sorting first.
int CompareNoCase(const RightAligned& a, const RightAligned& b) {
    const std::size_t padA = a.Padding();
    const std::size_t padB = b.Padding();
    const std::size_t common = std::min(a.Size(), b.Size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(i < padA ? ' ' : AsciiLower(a.text[i - padA]));
        const auto cb = static_cast<unsigned char>(i < padB ? ' ' : AsciiLower(b.text[i - padB]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.Size() == b.Size()) {
        return 0;
    }
    return a.Size() < b.Size() ? -1 : 1;
}

template <std::size_t N>
int ScalePosition(const FixedText<N>* scale, int capacity, std::string_view wanted) {
    int position = 0;
    for (; position < capacity && !scale[position].empty(); ++position) {
        if (FieldEquals(scale[position], wanted)) {
            return position;
        }
    }
    return position;
}

// The first record of `records` named `name`, case ignored; the same walk for
// the caller's own records and for read-only ones.
template <class Records>
auto FirstNamed(Records& records, std::string_view name) -> decltype(&records.front()) {
    for (auto& record : records) {
        if (EqualsNoCase(record.name.view(), name)) {
            return &record;
        }
    }
    return nullptr;
}

}  // namespace

const WeaponType* FindWeaponType(const FleetRules& fleet, std::string_view name) {
    for (const WeaponType& weapon : fleet.weaponTypes) {
        if (FieldEquals(weapon.name, name)) {
            return &weapon;
        }
    }
    return nullptr;
}

const RatingRow* FindRating(const WeaponType& weapon, std::string_view strength) {
    for (const RatingRow& row : weapon.ratings) {
        if (FieldEquals(row.name, strength)) {
            return &row;
        }
    }
    return nullptr;
}

const ArcRow* FindArc(const WeaponType& weapon, std::string_view arc) {
    for (const ArcRow& row : weapon.arcs) {
        if (FieldEquals(row.name, arc)) {
            return &row;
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
    for (const RangeRow& row : weapon.ranges) {
        if (FieldEquals(row.rangeSpeed, rangeSpeed) && StrengthWithin(row, strength) &&
            row.allowed[hullClass] != 0) {
            return &row;
        }
    }
    return nullptr;
}

int SpeedPosition(std::string_view speed, const FleetRules& fleet) {
    return ScalePosition(fleet.speeds, kMaxSpeeds, speed);
}

int TurnPosition(std::string_view turn, const FleetRules& fleet) {
    return ScalePosition(fleet.turns, kMaxTurns, turn);
}

PointsSystem* FindPointsSystem(std::string_view name, std::vector<PointsSystem>& systems) {
    return FirstNamed(systems, name);
}

const PointsSystem* FindPointsSystem(std::string_view name,
                                     const std::vector<PointsSystem>& systems) {
    return FirstNamed(systems, name);
}

FleetRules* FindFleetRules(PointsSystem* system, std::string_view name) {
    return system != nullptr ? FirstNamed(system->fleets, name) : nullptr;
}

const FleetRules* FindFleetRules(const PointsSystem* system, std::string_view name) {
    return system != nullptr ? FirstNamed(system->fleets, name) : nullptr;
}

bool StrengthWithin(const RangeRow& row, std::string_view strength) {
    const std::string_view min = ShortText(row.minRating);
    const std::string_view max = ShortText(row.maxRating);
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
