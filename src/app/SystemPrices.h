#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/PointsSystem.h"
#include "ship/ShipClass.h"
#include "ship/ShipFile.h"

// A design's price under one loaded system; no points when the system cannot
// price it (its fleet or ship type is unknown there).
struct SystemPrice {
    const PointsSystem* system = nullptr;
    std::optional<std::int32_t> points;
    std::string why;  // no points: why not, without a full stop
};

// `fresh` priced under every loaded system in order, each as Load Ship prices it
// when that system is the one the file names.
std::vector<SystemPrice> PricesUnderEverySystem(const ShipClass& fresh,
                                                const PointsSystems& systems);

// A saved price that no longer holds: the file says one figure, the rules now
// give another. A file saved with 0 (never priced) is never stale.
bool IsStalePrice(const SavedPoints& saved, std::int32_t now);
// "Saved at 120 points; 125 under Tidewake Concord now".
std::string StalePriceText(std::int32_t saved, std::int32_t now, std::string_view system);
