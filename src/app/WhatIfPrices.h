#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/PointsSystem.h"
#include "rules/TextConventions.h"
#include "ship/CostBreakdown.h"
#include "ship/ShipClass.h"

// The lists of the Ships page that choose one value of the design.
enum class ChoiceList { Speed, Turn, Shields, Turrets, Armor, Fudge };

// What choosing `entry` in `list` puts into the design, as the page's
// recomputation reads its lists: the text, or for Turrets and Fudge the number
// the entry reads ("+5" is 5).
void ApplyChoice(ShipClass& design, ChoiceList list, std::string_view entry);

// The entry into the choice it belongs to, for the record and for a document
// holding the design by names alike.
template <class Design>
void SetChoice(Design& design, ChoiceList list, std::string_view entry) {
    switch (list) {
        case ChoiceList::Speed:
            design.speed = entry;
            break;
        case ChoiceList::Turn:
            design.turn = entry;
            break;
        case ChoiceList::Shields:
            design.shields = entry;
            break;
        case ChoiceList::Armor:
            design.armor = entry;
            break;
        // The number the entry reads, not its position: a Turrets list need not
        // count up from 0, and "+5" is 5.
        case ChoiceList::Turrets:
            design.turrets = ParseWholeNumber(entry);
            break;
        case ChoiceList::Fudge:
            design.fudge = ParseWholeNumber(entry);
            break;
    }
}

// "Speed", "Turn", ...: the page's label of the list.
const char* ChoiceListTitle(ChoiceList list);

// An entry of a list and the price the design would have with it chosen.
struct WhatIfEntry {
    std::string entry;
    std::int32_t points = 0;
    bool chosen = false;  // the entry the design holds now
};

struct WhatIfList {
    ChoiceList list;
    std::vector<WhatIfEntry> entries;
};

// The price one hit more or fewer would give; only where the hits spin goes.
struct WhatIfHits {
    std::int32_t hits = 0;
    std::int32_t points = 0;
};

struct PriceExplanation {
    CostBreakdown breakdown;
    std::vector<WhatIfList> lists;  // Speed, Turn, Shields, Turrets, Armor, Fudge
    std::optional<WhatIfHits> oneHitMore;
    std::optional<WhatIfHits> oneHitFewer;
};

// The design's price term by term, and the price with each entry of each list
// chosen instead, priced by the calculation the page prices with. `design` is
// as the page holds it: its fleet and type are `fleet` and `hull`.
PriceExplanation ExplainPrice(const ShipClass& design, const PointsSystem& system,
                              const FleetRules& fleet, const HullType& hull);
