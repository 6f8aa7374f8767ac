#pragma once

#include <string>
#include <vector>

#include "rules/PointsSystem.h"
#include "ship/ShipClass.h"

// What in a design its rules cannot price as the player meant: a weapon's type,
// strength, range or arc the fleet's weapon types do not have (it costs 0 for
// that part), a weapon the hull may not mount, more hits than the hull allows.
// The price stays what the cost calculation makes of it; these say why.
struct ShipProblem {
    // "hits", or "weapon N type|strength|range|arc|mount" with N from 1.
    std::string field;
    std::string value;    // what the design holds there
    std::string message;  // "weapon 1: type 'Railgun' is not a weapon type of fleet ..."
    int weapon = -1;      // the weapon's position (from 0), -1 for the hull
};

// The problems of `ship` priced in `fleet` on `hull`, weapons in order, then the hits.
std::vector<ShipProblem> DesignProblems(const ShipClass& ship, const FleetRules& fleet,
                                        const HullType& hull);

// "1 problem: weapon 2 type 'RGX' ...; ..." for a status or problems line; empty
// when there is none.
std::string ProblemsLine(const std::vector<ShipProblem>& problems);
