#include "ship/PointsCost.h"

#include <algorithm>
#include <limits>

#include "rules/Lookups.h"
#include "rules/TextConventions.h"
#include "ship/CostBreakdown.h"

namespace {

constexpr std::int64_t kFivePoints = 5 * Currency::kScale;

// A field's text. The weapon texts are short and read for every weapon system
// on every recomputation: walking them is cheaper than a call into the C library.
template <std::size_t N>
std::string_view Text(const FixedText<N>& field) {
    std::size_t length = 0;
    while (length < FixedText<N>::capacity && field.data[length] != '\0') {
        ++length;
    }
    return {field.data, length};
}

// A code of one to eight characters as one number, A-Z folded, so that the
// heavy-weapon rules compare each weapon system's code in one step; 0 for any
// other code, which is compared as text.
std::uint64_t PackedCode(std::string_view code) {
    if (code.empty() || code.size() > sizeof(std::uint64_t)) {
        return 0;
    }
    std::uint64_t packed = 0;
    for (const char c : code) {
        packed = packed << 8 | static_cast<unsigned char>(AsciiLower(c));
    }
    return packed;
}

// (position - index) x mod as a whole number of points. The rules multiply
// 32-bit numbers; a product that leaves that range is an overflow, so the amount
// is invalid rather than wrapped to some other price.
Currency WholeProduct(std::int64_t position, std::int64_t index, std::int64_t factor) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(position - index, factor, &product) ||
        product > std::numeric_limits<std::int32_t>::max() ||
        product < std::numeric_limits<std::int32_t>::min()) {
        return Currency::Invalid();
    }
    return Currency::FromWhole(product);
}

// `multiple` x 5 points, invalid when that does not fit.
Currency FivePoints(std::int64_t multiple) {
    std::int64_t units = 0;
    if (__builtin_mul_overflow(multiple, kFivePoints, &units)) {
        return Currency::Invalid();
    }
    return Currency::FromUnits(units);
}

// A positive sum with a fraction goes up to the next whole point.
Currency RaiseFraction(Currency sum) {
    if (!sum.IsValid() || sum.Units() <= 0 || sum.Units() % Currency::kScale == 0) {
        return sum;
    }
    return Currency::FromWhole(sum.Units() / Currency::kScale + 1);
}

void ApplyOperator(Currency& result, char op, Currency base, std::string_view number) {
    const Currency value = ParseAmount(number);
    switch (op) {
        case '*':
            result += base * value;
            break;
        case '+':
            result += value;
            break;
        case '-':
            result -= value;
            break;
        default:  // a number before any operator counts for nothing
            break;
    }
}

// Facings of an arc as bits, so each rule only sums. "All Round" is a fifth
// test of its own: a facing text that also names a direction ("Front All Round")
// gives that direction the firepower twice.
constexpr unsigned kLeft = 1, kRight = 2, kFront = 4, kRear = 8, kAllRound = 16;

unsigned Facings(std::string_view facing) {
    // One pass: each word is tried only where its first letter stands.
    unsigned bits = 0;
    for (std::size_t i = 0; i < facing.size(); ++i) {
        const std::string_view rest = facing.substr(i);
        switch (facing[i]) {
            case 'L':
                bits |= rest.starts_with("Left") ? kLeft : 0;
                break;
            case 'R':
                bits |= rest.starts_with("Right") ? kRight : rest.starts_with("Rear") ? kRear : 0;
                break;
            case 'F':
                bits |= rest.starts_with("Front") ? kFront : 0;
                break;
            case 'A':
                bits |= rest.starts_with("All Round") ? kAllRound : 0;
                break;
            default:
                break;
        }
    }
    return bits;
}

// A mounted weapon system with the rules rows it names, found once per
// calculation and shared by the weapons sum and the heavy-weapon rules.
struct ResolvedWeapon {
    const WeaponType* type;  // null: the weapon system costs nothing
    const RatingRow* rating;
    const ArcRow* arc;
    const WeaponSystem* mounted;
};

struct ResolvedWeapons {
    ResolvedWeapon entries[kMaxWeaponSystems];
    int count = 0;
};

ResolvedWeapons Resolve(const ShipClass& ship, const FleetRules& fleet) {
    ResolvedWeapons resolved;
    resolved.count = InUse(ship.weaponCount, ship.weapons);
    for (int i = 0; i < resolved.count; ++i) {
        const WeaponSystem& mounted = ship.weapons[i];
        ResolvedWeapon& entry = resolved.entries[i];
        entry = {FindWeaponType(fleet, Text(mounted.weaponType)), nullptr, nullptr, &mounted};
        if (entry.type != nullptr) {
            entry.rating = FindRating(*entry.type, Text(mounted.strength));
            entry.arc = FindArc(*entry.type, Text(mounted.fireArc));
        }
    }
    return resolved;
}

// The plain price: every hook is empty and compiles to nothing.
struct NoTerms {
    void Term(CostTermKind, int, Currency) {}
    void Weapon(int, const WeaponType*, const RatingRow*, const RangeRow*, const ArcRow*, Currency,
                Currency, Currency) {}
    void HeavyWeapon(int, std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                     Currency) {}
    void Rounding(CostTermKind, Currency, Currency) {}
};

// Watches the last step only: whole points dropped with the fraction, or an
// amount that left the count, mean the total did not fit.
struct OverflowWatch : NoTerms {
    void Rounding(CostTermKind kind, Currency before, Currency after) {
        if (kind != CostTermKind::FractionDropped) {
            return;
        }
        const Currency dropped = after - before;
        overflowed = !before.IsValid() || !dropped.IsValid() ||
                     dropped.Units() <= -Currency::kScale || dropped.Units() >= Currency::kScale;
    }
    bool overflowed = false;
};

template <class Terms>
Currency SumWeapons(const ResolvedWeapons& resolved, std::int32_t hullClass, Terms& terms) {
    Currency sum;
    for (int i = 0; i < resolved.count; ++i) {
        const ResolvedWeapon& weapon = resolved.entries[i];
        if (weapon.type == nullptr) {
            terms.Weapon(i, nullptr, nullptr, nullptr, nullptr, {}, {}, {});
            continue;
        }
        const Currency base =
            weapon.rating == nullptr ? Currency{} : ParseAmount(Text(weapon.rating->firepower));
        sum += base;
        const RangeRow* range = FindRange(*weapon.type, Text(weapon.mounted->range),
                                          Text(weapon.mounted->strength), hullClass);
        Currency rangeCost;
        Currency arcCost;
        if (range != nullptr) {
            rangeCost = EvaluateCostExpression(base, Text(range->cost));
            sum += rangeCost;
        }
        if (weapon.arc != nullptr) {
            arcCost = EvaluateCostExpression(base, Text(weapon.arc->cost));
            sum += arcCost;
        }
        terms.Weapon(i, weapon.type, weapon.rating, range, weapon.arc, base, rangeCost, arcCost);
    }
    const Currency raised = RaiseFraction(sum);
    terms.Rounding(CostTermKind::WeaponFractions, sum, raised);
    return raised;
}

template <class Terms>
Currency SumHeavyWeapons(const ResolvedWeapons& resolved, const PointsSystem& system,
                         Terms& terms) {
    const int rules = static_cast<int>(system.heavyWeapons.size());
    if (rules == 0) {
        return Currency{};
    }
    // What each weapon system brings to a rule of its code.
    struct Share {
        std::string_view code;
        std::uint64_t packed;
        std::int64_t firepower;
        unsigned facings;
    };
    Share shares[kMaxWeaponSystems];
    int shareCount = 0;
    for (int i = 0; i < resolved.count; ++i) {
        const ResolvedWeapon& weapon = resolved.entries[i];
        if (weapon.type != nullptr && weapon.rating != nullptr && weapon.arc != nullptr) {
            const std::string_view code = Text(weapon.type->code);
            shares[shareCount++] = {code, PackedCode(code),
                                    ParseWholeNumber(Text(weapon.rating->firepower)),
                                    Facings(Text(weapon.arc->facing))};
        }
    }

    Currency cost;
    for (int r = 0; r < rules; ++r) {
        const HeavyWeaponRule& rule = system.heavyWeapons[static_cast<std::size_t>(r)];
        const std::string_view code = Text(rule.weaponCode);
        const std::uint64_t packed = PackedCode(code);
        // Ten 32-bit firepowers cannot overflow 64 bits.
        std::int64_t left = 0, right = 0, front = 0, rear = 0;
        for (int s = 0; s < shareCount; ++s) {
            const Share& share = shares[s];
            const bool same = packed != 0 && share.packed != 0 ? packed == share.packed
                                                               : EqualsNoCase(share.code, code);
            if (!same) {
                continue;
            }
            const std::int64_t all = (share.facings & kAllRound) != 0 ? share.firepower : 0;
            left += ((share.facings & kLeft) != 0 ? share.firepower : 0) + all;
            right += ((share.facings & kRight) != 0 ? share.firepower : 0) + all;
            front += ((share.facings & kFront) != 0 ? share.firepower : 0) + all;
            rear += ((share.facings & kRear) != 0 ? share.firepower : 0) + all;
        }
        const std::int64_t threshold = ParseWholeNumber(Text(rule.threshold));
        if (left >= threshold || right >= threshold || front >= threshold || rear >= threshold) {
            const Currency points = Currency::FromWhole(rule.points);
            cost += points;
            terms.HeavyWeapon(r, left, right, front, rear, threshold, points);
        }
    }
    return cost;
}

// The firepower term: the weapons, the heavy-weapon rules, the firepower rounding.
template <class Terms>
Currency Firepower(const ShipClass& ship, const PointsSystem& system, const FleetRules& fleet,
                   Terms& terms) {
    const ResolvedWeapons weapons = Resolve(ship, fleet);
    const Currency weaponsSum = SumWeapons(weapons, ship.hullClass, terms);
    const Currency firepower = weaponsSum + SumHeavyWeapons(weapons, system, terms);
    const Currency rounded = ApplyRounding(firepower, system.firepowerRounding);
    terms.Rounding(CostTermKind::FirepowerRounding, firepower, rounded);
    return rounded;
}

// Every term in its order, the firepower given, then the points rounding.
template <class Terms>
std::int32_t Total(ShipClass& ship, const PointsSystem& system, const FleetRules& fleet,
                   const HullType& hull, Currency firepower, Terms& terms) {
    const auto add = [&terms](Currency& total, CostTermKind kind, int index, Currency amount) {
        total += amount;
        terms.Term(kind, index, amount);
    };
    Currency total;
    add(total, CostTermKind::Hull, -1, Currency::FromWhole(hull.points));
    add(total, CostTermKind::Speed, -1,
        WholeProduct(SpeedPosition(ship.speed.view(), fleet), hull.speedIndex, hull.speedMod));
    add(total, CostTermKind::Turn, -1,
        WholeProduct(TurnPosition(ship.turn.view(), fleet), hull.turnIndex, hull.turnMod));
    add(total, CostTermKind::Shields, -1, ShieldsCost(ship, system));
    add(total, CostTermKind::Turrets, -1, TurretsCost(ship, system));
    add(total, CostTermKind::Armor, -1, ArmorCost(ship, system));
    total += firepower;
    const int specials = InUse(ship.specialCount, ship.specials);
    for (int i = 0; i < specials; ++i) {
        add(total, CostTermKind::Special, i, Currency::FromWhole(ship.specials[i].points));
    }
    add(total, CostTermKind::Fudge, -1, Currency::FromWhole(ship.fudge));
    add(total, CostTermKind::ExtraHits, -1,
        WholeProduct(ship.hits, hull.baseHits, hull.pointsPerExtraHit));
    const Currency rounded = ApplyRounding(total, system.pointsRounding);
    ship.points = rounded.ToWholePoints();
    terms.Rounding(CostTermKind::PointsRounding, total, rounded);
    terms.Rounding(CostTermKind::FractionDropped, rounded, Currency::FromWhole(ship.points));
    return ship.points;
}

}  // namespace

Currency EvaluateCostExpression(Currency base, std::string_view text) {
    Currency result;
    char pending = '\0';
    std::size_t numberStart = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '\r' && text[i] != '\n'; ++i) {
        const char c = text[i];
        if (c == '*' || c == '+' || c == '-') {
            if (i > numberStart) {
                ApplyOperator(result, pending, base, text.substr(numberStart, i - numberStart));
            }
            pending = c;
            numberStart = i + 1;
        }
    }
    if (i > numberStart) {
        ApplyOperator(result, pending, base, text.substr(numberStart, i - numberStart));
    }
    return result;
}

Currency ApplyRounding(Currency amount, std::int32_t mode) {
    if (!amount.IsValid()) {
        return amount;
    }
    const std::int64_t units = amount.Units();
    const std::int64_t multiples = units / kFivePoints;
    const std::int64_t remainder = units % kFivePoints;
    switch (mode) {
        case RoundUp:
            if (units <= 0) {
                return Currency{};
            }
            return FivePoints(remainder == 0 ? multiples : multiples + 1);
        case RoundDown:
            if (units < kFivePoints) {
                return Currency{};
            }
            // Exactly 9 goes up to 10; players' price lists rely on it.
            if (units == 9 * Currency::kScale) {
                return Currency::FromWhole(10);
            }
            return FivePoints(multiples);
        case RoundNearest:
            if (units <= 0) {
                return Currency{};
            }
            return FivePoints(remainder >= 3 * Currency::kScale ? multiples + 1 : multiples);
        default:
            return amount;
    }
}

Currency WeaponsCost(const ShipClass& ship, const FleetRules& fleet) {
    NoTerms none;
    return SumWeapons(Resolve(ship, fleet), ship.hullClass, none);
}

Currency HeavyWeaponsCost(const ShipClass& ship, const PointsSystem& system,
                          const FleetRules& fleet) {
    NoTerms none;
    return SumHeavyWeapons(Resolve(ship, fleet), system, none);
}

Currency ShieldsCost(const ShipClass& ship, const PointsSystem& system) {
    for (const ShieldRow& row : system.shields) {
        if (row.name.empty()) {
            break;
        }
        if (EqualsNoCase(row.name.view(), ship.shields.view())) {
            return ParseAmount(row.cost.view());
        }
    }
    return Currency{};
}

Currency TurretsCost(const ShipClass& ship, const PointsSystem& system) {
    for (const TurretRow& row : system.turrets) {
        if (row.count.empty()) {
            break;
        }
        if (ParseWholeNumber(row.count.view()) == ship.turrets) {
            return ParseAmount(row.cost.view());
        }
    }
    return Currency{};
}

Currency ArmorCost(const ShipClass& ship, const PointsSystem& system) {
    const ArmorRow* match = nullptr;
    for (const ArmorRow& row : system.armor) {
        if (row.name.empty()) {
            break;
        }
        // Armor names, unlike the others, are matched with their case.
        if (row.name.view() == ship.armor.view()) {
            match = &row;
            break;
        }
    }
    if (match == nullptr) {
        return Currency{};
    }
    const std::string_view cost = match->cost.view();
    const std::size_t plus = cost.find('+');
    if (plus == std::string_view::npos) {
        return Currency{};
    }
    const Currency perHit = ParseAmount(cost.substr(0, plus));

    // The k-th "/" element for hull class k - 1; a short list lends its last one.
    const int wanted = ship.hullClass >= 0 && ship.hullClass < kHullClassCount ? ship.hullClass : 0;
    std::string_view list = cost.substr(plus + 1);
    std::string_view element = list;
    for (int k = 0; k <= wanted; ++k) {
        const std::size_t slash = list.find('/');
        element = list.substr(0, slash);
        if (slash == std::string_view::npos) {
            break;
        }
        list.remove_prefix(slash + 1);
    }
    return perHit * ship.hits + ParseAmount(element);
}

std::int32_t ComputeShipPoints(ShipClass& ship, const PointsSystem& system, const FleetRules& fleet,
                               const HullType& hull) {
    NoTerms none;
    return Total(ship, system, fleet, hull, Firepower(ship, system, fleet, none), none);
}

std::int32_t ComputeShipPoints(ShipClass& ship, const PointsSystem& system, const FleetRules& fleet,
                               const HullType& hull, CostTermSink& terms) {
    return Total(ship, system, fleet, hull, Firepower(ship, system, fleet, terms), terms);
}

CheckedPoints ComputeCheckedShipPoints(ShipClass& ship, const PointsSystem& system,
                                       const FleetRules& fleet, const HullType& hull) {
    OverflowWatch watch;
    const std::int32_t points =
        Total(ship, system, fleet, hull, Firepower(ship, system, fleet, watch), watch);
    return {points, watch.overflowed};
}

Currency FirepowerCost(const ShipClass& ship, const PointsSystem& system, const FleetRules& fleet) {
    NoTerms none;
    return Firepower(ship, system, fleet, none);
}

std::int32_t PointsWithFirepower(ShipClass& ship, const PointsSystem& system,
                                 const FleetRules& fleet, const HullType& hull,
                                 Currency firepower) {
    NoTerms none;
    return Total(ship, system, fleet, hull, firepower, none);
}
