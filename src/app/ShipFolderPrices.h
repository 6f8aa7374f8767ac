#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rules/PointsSystem.h"
#include "ship/ShipClass.h"

// One ship file's price; nullopt when the rules cannot price it.
struct ShipFilePrice {
    std::string file;  // name in the folder
    std::optional<std::int32_t> points;
};

// A ship file whose price differs between two sets of rules.
struct ShipPriceChange {
    std::string file;
    std::optional<std::int32_t> before;
    std::optional<std::int32_t> after;
};

// `fresh` priced under `system` alone, whatever system the file names: what
// Load Ship gives when that system is the one the file names.
std::optional<std::int32_t> PriceUnderSystem(const ShipClass& fresh, const PointsSystem& system);

// The files whose price differs, gained or lost prices first, then by the size
// of the change (largest first), then by file name.
std::vector<ShipPriceChange> PriceChanges(const std::vector<ShipFilePrice>& before,
                                          const std::vector<ShipFilePrice>& after);

// The ship files of a folder, read once and priced as Load Ship prices them, so
// that new rules reprice them without reading them again; a file changed on
// disk since is read anew, a file gone is dropped.
class ShipFolderPrices {
  public:
    explicit ShipFolderPrices(std::string directory);

    // Every ship file of the folder in file-name order, priced under `systems`
    // (`active` for a file that names no system).
    std::vector<ShipFilePrice> Prices(const PointsSystems& systems, const PointsSystem* active);

    // A ship file of the folder as read; `ship` is null when it could not be read.
    struct FolderShip {
        std::string file;
        const ShipClass* ship = nullptr;
    };
    // Every ship file of the folder in file-name order, read anew only when it
    // changed; the records stay valid until the next call.
    std::vector<FolderShip> Ships();

  private:
    struct Entry {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool readable = false;
        ShipClass ship{};
    };
    // Reads what is new or changed; the folder's ship files in file-name order.
    std::vector<std::string> Refresh();

    std::string directory_;
    std::map<std::string, Entry> ships_;
};
