#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/PointsSystem.h"
#include "ship/Currency.h"
#include "ship/ShipClass.h"

// The kinds of term a price is made of, in the order the calculation adds them.
enum class CostTermKind {
    Hull,
    Speed,
    Turn,
    Shields,
    Turrets,
    Armor,
    Weapon,             // one per mounted weapon system
    WeaponFractions,    // the weapons' sum raised to a whole point
    HeavyWeapon,        // one per heavy-weapon rule that fired
    FirepowerRounding,  // the firepower rounded by the system's rule
    Special,            // one per special
    Fudge,
    ExtraHits,
    PointsRounding,   // the total rounded by the system's rule
    FractionDropped,  // what is left after the points rounding, dropped
    Uncounted,        // the amounts left the range of a count: the price is 0
};

struct CostTerm {
    CostTermKind kind;
    int index = -1;      // the weapon system, heavy-weapon rule or special; else -1
    std::string name;    // "Speed", "Weapon 2", "Heavy weapon LNC": what a row of a comparison is
    std::string detail;  // what this design chose and how the amount comes about
    Currency amount;
};

// A design's price term by term. The amounts always sum exactly to `points`.
struct CostBreakdown {
    std::vector<CostTerm> terms;
    std::int32_t points = 0;
};

// The terms of ComputeShipPoints for the same arguments, and its points; the
// price is the one ComputeShipPoints gives, computed by the same code.
CostBreakdown ExplainShipPoints(const ShipClass& ship, const PointsSystem& system,
                                const FleetRules& fleet, const HullType& hull);

// "Speed: 25 cm, ..." (the name alone when there is no detail).
std::string TermText(const CostTerm& term);
// The sum of the amounts, in order; invalid when a partial sum leaves the count.
Currency SumOfTerms(const std::vector<CostTerm>& terms);
// "+5", "-2.5", "0": an amount as a change.
std::string SignedAmount(Currency amount);

// The kind of term a player reads a change by: "hull", "weapons" (the weapons'
// sum and what is added to it count as one), "rounding", ...
const char* TermGroup(CostTermKind kind);
// "hull +8, weapons -3": the groups whose sum differs from `before` to `after`,
// in the order the price adds them; empty when none moved.
std::string MovedTermGroups(const CostBreakdown& before, const CostBreakdown& after);

// What the price calculation tells as it adds each term. ComputeShipPoints
// passes a sink that does nothing (and costs nothing); ExplainShipPoints one that
// keeps the terms.
class CostTermSink {
  public:
    virtual ~CostTermSink() = default;
    // hull, speed, turn, shields, turrets, armor, each special, fudge, extra hits
    virtual void Term(CostTermKind kind, int index, Currency amount) = 0;
    // A mounted weapon system: its rules rows (null where none matches) and amounts.
    virtual void Weapon(int index, const WeaponType* type, const RatingRow* rating,
                        const RangeRow* range, const ArcRow* arc, Currency base, Currency rangeCost,
                        Currency arcCost) = 0;
    // A heavy-weapon rule whose threshold one facing reached; the four facing sums.
    virtual void HeavyWeapon(int rule, std::int64_t left, std::int64_t right, std::int64_t front,
                             std::int64_t rear, std::int64_t threshold, Currency amount) = 0;
    // A rounding of `before` to `after`.
    virtual void Rounding(CostTermKind kind, Currency before, Currency after) = 0;
};
