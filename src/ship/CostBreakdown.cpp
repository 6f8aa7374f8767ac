/*
 * Explains a ship's price term by term by running the same price calculation with a recording
 * sink. ExplainShipPoints prices a copy of the ship through ComputeShipPoints, and TermRecorder
 * turns each callback into a named CostTerm with a detail text. The terms are then stably sorted
 * into the order of CostTermKind, and Reconcile makes their amounts add up to the returned points
 * even where the calculation's counts overflowed. The remaining helpers format terms and compare
 * two breakdowns group by group.
 */
#include "ship/CostBreakdown.h"

#include <algorithm>
#include <limits>

#include "rules/Lookups.h"
#include "ship/PointsCost.h"

namespace {

// Singular for 1 and -1 only, so a zero reads "0 points".
std::string Plural(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 || count == -1 ? one : many);
}

// Any mode other than the three named ones is reported as NoRounding.
const char* RoundingName(std::int32_t mode) {
    switch (mode) {
        case RoundUp:
            return "RoundUp";
        case RoundDown:
            return "RoundDown";
        case RoundNearest:
            return "RoundNearest";
        default:
            return "NoRounding";
    }
}

// "27.5 rounded up to 30 (RoundUp)": the direction the amount actually moved.
std::string RoundingText(Currency before, Currency after, const char* rule) {
    std::string text = before.ToString();
    if (after > before) {
        text += " rounded up to " + after.ToString();
    } else if (after < before) {
        text += " rounded down to " + after.ToString();
    } else {
        text += " stays";
    }
    if (rule != nullptr) {
        text += std::string(" (") + rule + ")";
    }
    return text;
}

// Where a choice stands on a fleet's scale against the hull's own position.
template <std::size_t N, std::size_t Rows>
std::string ScaleText(std::string_view chosen, const char* unit, int position, int hullIndex,
                      std::int32_t perStep, const FixedText<N> (&scale)[Rows]) {
    // The scale's used length runs up to its first empty entry, and positions at or past that are
    // off the scale.
    int count = 0;
    while (count < static_cast<int>(Rows) && !scale[count].empty()) {
        ++count;
    }
    std::string text = chosen.empty() ? std::string("none chosen") : std::string(chosen) + unit;
    if (position >= count) {
        text += " (not on the fleet's scale: counted after its last entry)";
    }
    // Computed in 64 bits, so the difference of two ints cannot overflow. Example: speeds 10, 15,
    // 20, 25, hull index 1, chosen "25" at position 3 and 5 points a step give "25 cm, 2 positions
    // after the hull's 15 cm, 5 points each".
    const std::int64_t steps = static_cast<std::int64_t>(position) - hullIndex;
    if (steps == 0) {
        return text + ", the hull's own";
    }
    // A hull index outside the used scale is named by its one-based position instead of a scale
    // entry.
    const std::string hullChoice = hullIndex >= 0 && hullIndex < count
                                       ? "the hull's " + scale[hullIndex].str() + unit
                                       : "the hull's position " + std::to_string(hullIndex + 1);
    return text + ", " + Plural(steps < 0 ? -steps : steps, "position", "positions") +
           (steps > 0 ? " after " : " before ") + hullChoice + ", " +
           Plural(perStep, "point", "points") + " each";
}

std::string RowCostText(const char* what, std::string_view cost, Currency amount) {
    return std::string(what) + " " + std::string(cost) + " = " + amount.ToString();
}

constexpr const char* kUncounted = "Beyond counting";

std::string UncountedText(Currency points) {
    return "the amounts leave the range a price can hold; the price counts as " + points.ToString();
}

// Keeps one CostTerm per callback, in the order the calculation calls them. It holds references,
// so the ship, rules and hull passed in must outlive it; ExplainShipPoints gives it the same copy
// it prices.
class TermRecorder final : public CostTermSink {
  public:
    TermRecorder(const ShipClass& ship, const PointsSystem& system, const FleetRules& fleet,
                 const HullType& hull)
        : ship_(ship), system_(system), fleet_(fleet), hull_(hull) {}

    // The amount is stored as reported, and the switch only supplies the name and the detail of
    // what the design chose. Any other kind keeps an empty name and detail.
    void Term(CostTermKind kind, int index, Currency amount) override {
        CostTerm term{kind, index, {}, {}, amount};
        switch (kind) {
            case CostTermKind::Hull:
                term.name = "Hull";
                term.detail = hull_.name.str();
                break;
            case CostTermKind::Speed:
                term.name = "Speed";
                term.detail =
                    ScaleText(ship_.speed.view(), " cm", SpeedPosition(ship_.speed.view(), fleet_),
                              hull_.speedIndex, hull_.speedMod, fleet_.speeds);
                break;
            case CostTermKind::Turn:
                term.name = "Turn";
                term.detail =
                    ScaleText(ship_.turn.view(), "", TurnPosition(ship_.turn.view(), fleet_),
                              hull_.turnIndex, hull_.turnMod, fleet_.turns);
                break;
            case CostTermKind::Shields:
                term.name = "Shields";
                term.detail = ship_.shields.empty() ? "none chosen" : ship_.shields.str();
                break;
            case CostTermKind::Turrets:
                term.name = "Turrets";
                // A negative turret count stands for none chosen.
                term.detail = ship_.turrets < 0 ? "none chosen" : std::to_string(ship_.turrets);
                break;
            case CostTermKind::Armor:
                term.name = "Armor";
                term.detail =
                    (ship_.armor.empty() ? std::string("none chosen") : ship_.armor.str()) + ", " +
                    Plural(ship_.hits, "hit", "hits");
                break;
            case CostTermKind::Special:
                // Names number specials and weapons from 1, while index stays zero-based.
                term.name = "Special " + std::to_string(index + 1);
                term.detail = ship_.specials[index].name.str();
                break;
            case CostTermKind::Fudge:
                term.name = "Fudge";
                break;
            case CostTermKind::ExtraHits:
                term.name = "Extra hits";
                term.detail = Plural(ship_.hits, "hit", "hits") + " against the hull's " +
                              std::to_string(hull_.baseHits) + ", " +
                              Plural(hull_.pointsPerExtraHit, "point", "points") + " each";
                break;
            default:
                break;
        }
        terms.push_back(std::move(term));
    }

    // When the fleet has no such weapon type, only the mounted texts are shown and the amount
    // keeps its default. Otherwise the amount is base plus range cost plus arc cost.
    void Weapon(int index, const WeaponType* type, const RatingRow* rating, const RangeRow* range,
                const ArcRow* arc, Currency base, Currency rangeCost, Currency arcCost) override {
        const WeaponSystem& mounted = ship_.weapons[index];
        CostTerm term{CostTermKind::Weapon, index, "Weapon " + std::to_string(index + 1), {}, {}};
        std::string& detail = term.detail;
        detail = type != nullptr ? type->name.str() : mounted.weaponType.str();
        detail += ", " + mounted.strength.str() + ", " + mounted.range.str() + ", " +
                  mounted.fireArc.str();
        if (type == nullptr) {
            detail += ": not a weapon of this fleet";
            terms.push_back(std::move(term));
            return;
        }
        // A missing rating row is named in place of the firepower, but base still enters the sum.
        detail += ": firepower " + (rating != nullptr ? base.ToString() : "0 (strength not rated)");
        detail += range != nullptr ? "; " + RowCostText("range", range->cost.view(), rangeCost)
                                   : "; no range row";
        detail +=
            arc != nullptr ? "; " + RowCostText("arc", arc->cost.view(), arcCost) : "; no arc row";
        // The calculation adds the three in this order.
        term.amount = base + rangeCost + arcCost;
        terms.push_back(std::move(term));
    }

    void HeavyWeapon(int rule, std::int64_t left, std::int64_t right, std::int64_t front,
                     std::int64_t rear, std::int64_t threshold, Currency amount) override {
        CostTerm term{CostTermKind::HeavyWeapon,
                      rule,
                      "Heavy weapon " + system_.heavyWeapons[rule].weaponCode.str(),
                      {},
                      amount};
        // Lists every facing whose sum reaches the threshold, with "reaches" for one facing and
        // "reach" for several. Example: Left 6 and Front 8 with threshold 6 give "Left 6, Front 8
        // reach 6".
        const std::pair<const char*, std::int64_t> facings[] = {
            {"Left", left}, {"Right", right}, {"Front", front}, {"Rear", rear}};
        for (const auto& [facing, sum] : facings) {
            if (sum >= threshold) {
                term.detail += (term.detail.empty() ? "" : ", ") + std::string(facing) + " " +
                               std::to_string(sum);
            }
        }
        term.detail += " reach" +
                       std::string(term.detail.find(',') == std::string::npos ? "es" : "") + " " +
                       std::to_string(threshold);
        terms.push_back(std::move(term));
    }

    void Rounding(CostTermKind kind, Currency before, Currency after) override {
        // The amount is the change the rounding made, after minus before, so rounding up adds and
        // rounding down subtracts.
        CostTerm term{kind, -1, {}, {}, after - before};
        switch (kind) {
            case CostTermKind::WeaponFractions:
                term.name = "Weapon fractions";
                term.detail = RoundingText(before, after, nullptr);
                break;
            case CostTermKind::FirepowerRounding:
                term.name = "Firepower rounding";
                term.detail = RoundingText(before, after, RoundingName(system_.firepowerRounding));
                break;
            case CostTermKind::PointsRounding:
                term.name = "Points rounding";
                term.detail = RoundingText(before, after, RoundingName(system_.pointsRounding));
                break;
            default:
                term.name = "Fraction dropped";
                // Whole points beyond what a price holds are dropped with it.
                if (!term.amount.IsValid() || term.amount.Units() <= -Currency::kScale ||
                    term.amount.Units() >= Currency::kScale) {
                    term.kind = CostTermKind::Uncounted;
                    term.name = kUncounted;
                    term.detail = UncountedText(after);
                }
                break;
        }
        terms.push_back(std::move(term));
    }

    std::vector<CostTerm> terms;

  private:
    const ShipClass& ship_;
    const PointsSystem& system_;
    const FleetRules& fleet_;
    const HullType& hull_;
};

// Where the terms do not add up to the points (an amount or a partial sum left
// the range of a count, so the calculation gave up on it), the terms before
// that are kept and one more brings the sum to the points.
void Reconcile(CostBreakdown& breakdown) {
    std::vector<CostTerm>& terms = breakdown.terms;
    Currency running;
    std::size_t kept = 0;
    // kept counts the leading terms whose amounts and running sum stay valid. The first invalid
    // one ends the walk, and it and every term after it are dropped.
    for (; kept < terms.size(); ++kept) {
        const Currency next = running + terms[kept].amount;
        if (!terms[kept].amount.IsValid() || !next.IsValid()) {
            break;
        }
        running = next;
    }
    const Currency points = Currency::FromWhole(breakdown.points);
    // Nothing changes when every term counted and the terms already sum to the points. When all
    // counted but the sum differs, no term is dropped, and one Uncounted term makes up the
    // difference.
    if (kept == terms.size() && running == points) {
        return;
    }
    terms.erase(terms.begin() + static_cast<std::ptrdiff_t>(kept), terms.end());
    const std::string detail = UncountedText(points);
    const Currency rest = points - running;
    // One balancing term is enough whenever points minus the running sum fits the count.
    if (rest.IsValid()) {
        terms.push_back({CostTermKind::Uncounted, -1, kUncounted, detail, rest});
        return;
    }
    // Only near the ends of the count: take the sum back in two halves.
    const std::int64_t half = running.Units() / 2;
    // The two terms add up to points minus running, and each partial sum stays in the count. With
    // running near the largest count M, running - half is about M/2, and the second term is about
    // points - M/2, which also fits.
    terms.push_back({CostTermKind::Uncounted, -1, kUncounted, detail, Currency::FromUnits(-half)});
    terms.push_back({CostTermKind::Uncounted, -1, kUncounted, detail,
                     points - Currency::FromUnits(running.Units() - half)});
}

}  // namespace

CostBreakdown ExplainShipPoints(const ShipClass& ship, const PointsSystem& system,
                                const FleetRules& fleet, const HullType& hull) {
    // The calculation stores its result in the ship; the caller's stays as it is.
    ShipClass priced = ship;
    TermRecorder recorder(priced, system, fleet, hull);
    CostBreakdown breakdown;
    breakdown.points = ComputeShipPoints(priced, system, fleet, hull, recorder);
    breakdown.terms = std::move(recorder.terms);
    // The firepower is worked out before the terms it follows.
    std::stable_sort(breakdown.terms.begin(), breakdown.terms.end(),
                     [](const CostTerm& a, const CostTerm& b) { return a.kind < b.kind; });
    // Reconcile runs on the sorted terms, so any cut follows kind order, and the Uncounted terms
    // it appends come last, matching their place among the kinds. The stable sort keeps weapons,
    // heavy weapons and specials of one kind in the order they were reported.
    Reconcile(breakdown);
    return breakdown;
}

std::string TermText(const CostTerm& term) {
    return term.detail.empty() ? term.name : term.name + ": " + term.detail;
}

Currency SumOfTerms(const std::vector<CostTerm>& terms) {
    Currency sum;
    for (const CostTerm& term : terms) {
        sum += term.amount;
    }
    return sum;
}

std::string SignedAmount(Currency amount) {
    const std::string text = amount.ToString();
    // Only a valid amount above zero gets a '+'; zero and invalid amounts print as ToString gives
    // them.
    return amount.IsValid() && amount.Units() > 0 ? "+" + text : text;
}

// Weapon, weapon fractions, heavy weapon and firepower rounding share one group, as do points
// rounding and the dropped fraction. A value outside the enumeration yields "other".
const char* TermGroup(CostTermKind kind) {
    switch (kind) {
        case CostTermKind::Hull:
            return "hull";
        case CostTermKind::Speed:
            return "speed";
        case CostTermKind::Turn:
            return "turn";
        case CostTermKind::Shields:
            return "shields";
        case CostTermKind::Turrets:
            return "turrets";
        case CostTermKind::Armor:
            return "armor";
        case CostTermKind::Weapon:
        case CostTermKind::WeaponFractions:
        case CostTermKind::HeavyWeapon:
        case CostTermKind::FirepowerRounding:
            return "weapons";
        case CostTermKind::Special:
            return "specials";
        case CostTermKind::Fudge:
            return "fudge";
        case CostTermKind::ExtraHits:
            return "extra hits";
        case CostTermKind::PointsRounding:
        case CostTermKind::FractionDropped:
            return "rounding";
        case CostTermKind::Uncounted:
            return "out of range";
    }
    return "other";
}

std::string MovedTermGroups(const CostBreakdown& before, const CostBreakdown& after) {
    // Groups in the order they come, those of either side.
    std::vector<std::string> order;
    std::vector<Currency> change;
    const auto add = [&](const CostBreakdown& breakdown, bool subtract) {
        for (const CostTerm& term : breakdown.terms) {
            const std::string group = TermGroup(term.kind);
            auto found = std::find(order.begin(), order.end(), group);
            if (found == order.end()) {
                order.push_back(group);
                change.emplace_back();
                found = order.end() - 1;
            }
            Currency& sum = change[static_cast<std::size_t>(found - order.begin())];
            sum = subtract ? sum - term.amount : sum + term.amount;
        }
    };
    // Adding after and subtracting before leaves after minus before per group. Example: hull 40
    // and weapons 12 before, hull 48 and weapons 9 after give "hull +8, weapons -3".
    add(after, false);
    add(before, true);
    std::string text;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Groups whose sums are equal on both sides are left out, so two identical breakdowns give
        // an empty text.
        if (change[i] != Currency{}) {
            text.append(text.empty() ? "" : ", ").append(order[i]).append(" ");
            text.append(SignedAmount(change[i]));
        }
    }
    return text;
}
