#include "ship/PointsCost.h"

#include <algorithm>
#include <limits>

#include "rules/Lookups.h"
#include "rules/TextConventions.h"

namespace {

constexpr std::int64_t kFivePoints = 5 * Currency::kScale;

int InUse(std::int32_t count, int capacity) {
    return std::clamp<int>(count, 0, capacity);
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

// Facings of an arc as bits, so each rule only sums.
enum Facing : unsigned { kLeft = 1, kRight = 2, kFront = 4, kRear = 8 };

unsigned Facings(std::string_view facing) {
    unsigned bits = 0;
    if (facing.find("Left") != std::string_view::npos) {
        bits |= kLeft;
    }
    if (facing.find("Right") != std::string_view::npos) {
        bits |= kRight;
    }
    if (facing.find("Front") != std::string_view::npos) {
        bits |= kFront;
    }
    if (facing.find("Rear") != std::string_view::npos) {
        bits |= kRear;
    }
    if (facing.find("All Round") != std::string_view::npos) {
        bits = kLeft | kRight | kFront | kRear;
    }
    return bits;
}

// What a mounted weapon system brings to the heavy-weapon rules.
struct HeavyShare {
    std::string_view code;
    std::int64_t firepower;
    unsigned facings;
};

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
    Currency sum;
    const int weapons = InUse(ship.weaponCount, kMaxWeaponSystems);
    for (int i = 0; i < weapons; ++i) {
        const WeaponSystem& mounted = ship.weapons[i];
        const WeaponType* weapon = FindWeaponType(fleet, mounted.weaponType.view());
        if (weapon == nullptr) {
            continue;
        }
        const RatingRow* rating = FindRating(*weapon, mounted.strength.view());
        const Currency base =
            rating == nullptr ? Currency{} : ParseAmount(rating->firepower.view());
        const RangeRow* range =
            FindRange(*weapon, mounted.range.view(), mounted.strength.view(), ship.hullClass);
        const ArcRow* arc = FindArc(*weapon, mounted.fireArc.view());
        sum += base;
        if (range != nullptr) {
            sum += EvaluateCostExpression(base, range->cost.view());
        }
        if (arc != nullptr) {
            sum += EvaluateCostExpression(base, arc->cost.view());
        }
    }
    return RaiseFraction(sum);
}

Currency HeavyWeaponsCost(const ShipClass& ship, const PointsSystem& system,
                          const FleetRules& fleet) {
    const int rules = InUse(system.heavyWeaponCount, kMaxHeavyWeapons);
    if (rules == 0) {
        return Currency{};
    }
    // Each weapon system is looked up once, not once per rule.
    HeavyShare shares[kMaxWeaponSystems];
    int shareCount = 0;
    const int weapons = InUse(ship.weaponCount, kMaxWeaponSystems);
    for (int i = 0; i < weapons; ++i) {
        const WeaponSystem& mounted = ship.weapons[i];
        const WeaponType* weapon = FindWeaponType(fleet, mounted.weaponType.view());
        if (weapon == nullptr) {
            continue;
        }
        const RatingRow* rating = FindRating(*weapon, mounted.strength.view());
        const ArcRow* arc = FindArc(*weapon, mounted.fireArc.view());
        if (rating == nullptr || arc == nullptr) {
            continue;
        }
        shares[shareCount++] = {weapon->code.view(), ParseWholeNumber(rating->firepower.view()),
                                Facings(arc->facing.view())};
    }

    Currency cost;
    for (int r = 0; r < rules; ++r) {
        const HeavyWeaponRule& rule = system.heavyWeapons[r];
        // Ten 32-bit firepowers cannot overflow 64 bits.
        std::int64_t left = 0, right = 0, front = 0, rear = 0;
        for (int s = 0; s < shareCount; ++s) {
            const HeavyShare& share = shares[s];
            if (!EqualsNoCase(share.code, rule.weaponCode.view())) {
                continue;
            }
            left += (share.facings & kLeft) != 0 ? share.firepower : 0;
            right += (share.facings & kRight) != 0 ? share.firepower : 0;
            front += (share.facings & kFront) != 0 ? share.firepower : 0;
            rear += (share.facings & kRear) != 0 ? share.firepower : 0;
        }
        const std::int64_t threshold = ParseWholeNumber(rule.threshold.view());
        if (left >= threshold || right >= threshold || front >= threshold || rear >= threshold) {
            cost += Currency::FromWhole(rule.points);
        }
    }
    return cost;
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
    Currency total = Currency::FromWhole(hull.points);
    total += WholeProduct(SpeedPosition(ship, fleet), hull.speedIndex, hull.speedMod);
    total += WholeProduct(TurnPosition(ship, fleet), hull.turnIndex, hull.turnMod);
    total += ShieldsCost(ship, system);
    total += TurretsCost(ship, system);
    total += ArmorCost(ship, system);
    total += ApplyRounding(WeaponsCost(ship, fleet) + HeavyWeaponsCost(ship, system, fleet),
                           system.firepowerRounding);
    const int specials = InUse(ship.specialCount, kMaxSpecials);
    for (int i = 0; i < specials; ++i) {
        total += Currency::FromWhole(ship.specials[i].points);
    }
    total += Currency::FromWhole(ship.fudge);
    total += WholeProduct(ship.hits, hull.baseHits, hull.pointsPerExtraHit);
    ship.points = ApplyRounding(total, system.pointsRounding).ToWholePoints();
    return ship.points;
}
