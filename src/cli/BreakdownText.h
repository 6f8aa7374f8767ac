#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

#include "app/ShipChoices.h"
#include "ship/CostBreakdown.h"

// The breakdown of a priced ship as Load Ship leaves it.
CostBreakdown BreakdownOf(const LoadedShip& loaded);

// One line per term, the amount first and aligned, then "Points"; each line
// starts with two blanks.
void PrintBreakdown(std::ostream& out, const CostBreakdown& breakdown);

// [{"term": text, "amount": decimal text}, ...]; the amounts sum to the points.
nlohmann::json BreakdownJson(const CostBreakdown& breakdown);

// Two breakdowns side by side: a row per term (matched by kind and name), the
// amounts of A and B, their difference, and what each design chose.
void PrintComparison(std::ostream& out, const CostBreakdown& a, const CostBreakdown& b);
