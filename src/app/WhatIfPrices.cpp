/*
 * Explains a priced design's points: the breakdown, then for each choice list the price with each
 * entry swapped in, and the price with one hit more and one fewer. One trial copy of the design is
 * changed a single value at a time and put back after each list, so every what-if differs from the
 * design in that one value. The helpers map a ChoiceList to its entries, to the entry the design
 * selects, and to the field to restore. In every switch, Fudge breaks out to the code after it.
 */
#include "app/WhatIfPrices.h"

#include <limits>

#include "app/ShipChoices.h"
#include "rules/TextConventions.h"
#include "ship/PointsCost.h"

namespace {

// This order is the order of the explanation's lists.
constexpr ChoiceList kLists[] = {ChoiceList::Speed,   ChoiceList::Turn,  ChoiceList::Shields,
                                 ChoiceList::Turrets, ChoiceList::Armor, ChoiceList::Fudge};

std::vector<std::string> EntriesOf(ChoiceList list, const PointsSystem& system,
                                   const FleetRules& fleet) {
    switch (list) {
        case ChoiceList::Speed:
            return SpeedEntries(fleet);
        case ChoiceList::Turn:
            return TurnEntries(fleet);
        case ChoiceList::Shields:
            return ShieldEntries(system);
        case ChoiceList::Turrets:
            return TurretEntries(system);
        case ChoiceList::Armor:
            return ArmorEntries(system);
        case ChoiceList::Fudge:
            break;
    }
    // Fudge has one fixed set of entries, the same under every system.
    return {kFudgeEntries.begin(), kFudgeEntries.end()};
}

// The entry the design's value selects, as Load Ship would select it.
int ChosenPosition(ChoiceList list, const std::vector<std::string>& entries,
                   const ShipClass& design) {
    switch (list) {
        case ChoiceList::Speed:
            return FindEntry(entries, design.speed.view());
        case ChoiceList::Turn:
            return FindEntry(entries, design.turn.view());
        case ChoiceList::Shields:
            return FindEntry(entries, design.shields.view());
        case ChoiceList::Turrets:
            return FindReadingEntry(entries, design.turrets);
        case ChoiceList::Armor:
            return FindEntry(entries, design.armor.view());
        case ChoiceList::Fudge:
            break;
    }
    // Fudge is found by its number, not by matching text.
    return FudgePosition(design.fudge);
}

// Puts the design's own value of `list` back into `trial`.
void Restore(ShipClass& trial, const ShipClass& design, ChoiceList list) {
    switch (list) {
        case ChoiceList::Speed:
            trial.speed = design.speed;
            break;
        case ChoiceList::Turn:
            trial.turn = design.turn;
            break;
        case ChoiceList::Shields:
            trial.shields = design.shields;
            break;
        case ChoiceList::Turrets:
            trial.turrets = design.turrets;
            break;
        case ChoiceList::Armor:
            trial.armor = design.armor;
            break;
        case ChoiceList::Fudge:
            trial.fudge = design.fudge;
            break;
    }
}

}  // namespace

void ApplyChoice(ShipClass& design, ChoiceList list, std::string_view entry) {
    SetChoice(design, list, entry);
}

const char* ChoiceListTitle(ChoiceList list) {
    switch (list) {
        case ChoiceList::Speed:
            return "Speed";
        case ChoiceList::Turn:
            return "Turn";
        case ChoiceList::Shields:
            return "Shields";
        case ChoiceList::Turrets:
            return "Turrets";
        case ChoiceList::Armor:
            return "Armor";
        case ChoiceList::Fudge:
            break;
    }
    return "Fudge";
}

PriceExplanation ExplainPrice(const ShipClass& design, const PointsSystem& system,
                              const FleetRules& fleet, const HullType& hull) {
    PriceExplanation explanation;
    explanation.breakdown = ExplainShipPoints(design, system, fleet, hull);

    // None of these choices reaches the firepower, so it is worked out once.
    ShipClass trial = design;
    // Computed once and handed to every PointsWithFirepower call below.
    const Currency firepower = FirepowerCost(trial, system, fleet);
    for (const ChoiceList list : kLists) {
        WhatIfList whatIf{list, {}};
        const std::vector<std::string> entries = EntriesOf(list, system, fleet);
        // When the design's value is in no entry, the position matches no index, and no entry is
        // flagged as chosen.
        const int chosen = ChosenPosition(list, entries, design);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            ApplyChoice(trial, list, entries[i]);
            const std::int32_t points = PointsWithFirepower(trial, system, fleet, hull, firepower);
            whatIf.entries.push_back({entries[i], points, static_cast<int>(i) == chosen});
        }
        Restore(trial, design, list);
        explanation.lists.push_back(std::move(whatIf));
    }

    // What the hits spin's arrows would give: never below 1 nor above the hull's
    // maximum, so there may be no hit more (or fewer) to price.
    const auto withHits = [&](std::int64_t wanted) -> std::optional<WhatIfHits> {
        // The wanted count is an int64 so that hits + 1 at INT_MAX (2147483648) is caught here
        // rather than wrapping.
        if (wanted < std::numeric_limits<int>::min() || wanted > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        // The hits are clamped like the spin's arrows, then reset on the trial after pricing.
        trial.hits = ClampHits(static_cast<int>(wanted), hull);
        const WhatIfHits result{trial.hits,
                                PointsWithFirepower(trial, system, fleet, hull, firepower)};
        trial.hits = design.hits;
        return result;
    };
    const std::int64_t hits = design.hits;
    // Kept only if clamping really moved the hits: with a maximum of 10 and hits at 10, 11 clamps
    // back to 10, so no oneHitMore is set.
    if (auto more = withHits(hits + 1); more && more->hits > hits) {
        explanation.oneHitMore = more;
    }
    // Likewise at 1 hit, 0 clamps to 1 and oneHitFewer stays empty.
    if (auto fewer = withHits(hits - 1); fewer && fewer->hits < hits) {
        explanation.oneHitFewer = fewer;
    }
    return explanation;
}
