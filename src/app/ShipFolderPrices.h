#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/PointsSystem.h"

// One ship file's price; nullopt when the rules cannot price it.
struct ShipFilePrice {
    std::string file;  // name in the folder
    std::optional<std::int32_t> points;
    bool standsIn = false;  // priced on what its rules lack, or on an overflowed total
};

// A ship file whose price differs between two sets of rules.
struct ShipPriceChange {
    std::string file;
    std::optional<std::int32_t> before;
    std::optional<std::int32_t> after;
    bool standsIn = false;  // the new price stands on what the rules lack: no true price
};

// The files whose price differs, or that came to stand on what the rules lack,
// gained or lost prices first, then by the size
// of the change (largest first), then by file name.
std::vector<ShipPriceChange> PriceChanges(const std::vector<ShipFilePrice>& before,
                                          const std::vector<ShipFilePrice>& after);

// The ship files of a folder priced as Load Ship prices them, which a reload
// compares before and after. The fleet layer's ShipPriceBook is the one cache
// of a folder's ship files and gives these.
class ShipFolderPrices {
  public:
    virtual ~ShipFolderPrices() = default;
    // Every ship file of the folder in file-name order, priced under `systems`
    // (`active` for a file that names no system).
    virtual std::vector<ShipFilePrice> Prices(const PointsSystems& systems,
                                              const PointsSystem* active) = 0;
};
