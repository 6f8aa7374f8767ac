#include "app/ShipFolderPrices.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/ShipChoices.h"
#include "platform/ProgramDirectory.h"
#include "ship/ShipFile.h"

std::optional<std::int32_t> PriceUnderSystem(const ShipClass& fresh, const PointsSystem& system) {
    const LoadedShip loaded = ResolveUnder(fresh, &system);
    return loaded.priced ? std::optional<std::int32_t>(loaded.design.points) : std::nullopt;
}

std::vector<ShipPriceChange> PriceChanges(const std::vector<ShipFilePrice>& before,
                                          const std::vector<ShipFilePrice>& after) {
    std::map<std::string, std::optional<std::int32_t>> old;
    for (const ShipFilePrice& price : before) {
        old[price.file] = price.points;
    }
    std::vector<ShipPriceChange> changes;
    for (const ShipFilePrice& price : after) {
        const auto found = old.find(price.file);
        // A file new to the folder has no price before the reload to compare with.
        if (found != old.end() && found->second != price.points) {
            changes.push_back({price.file, found->second, price.points});
        }
    }
    const auto size = [](const ShipPriceChange& change) {
        return change.before && change.after
                   ? std::llabs(static_cast<long long>(*change.after) - *change.before)
                   : -1LL;
    };
    std::stable_sort(changes.begin(), changes.end(),
                     [&](const ShipPriceChange& a, const ShipPriceChange& b) {
                         const long long sizeA = size(a);
                         const long long sizeB = size(b);
                         if ((sizeA < 0) != (sizeB < 0)) {
                             return sizeA < 0;
                         }
                         if (sizeA != sizeB) {
                             return sizeA > sizeB;
                         }
                         return a.file < b.file;
                     });
    return changes;
}

ShipFolderPrices::ShipFolderPrices(std::string directory) : directory_(std::move(directory)) {
    if (!directory_.empty() && directory_.back() != '/') {
        directory_ += '/';
    }
}

std::vector<std::string> ShipFolderPrices::Refresh() {
    const std::vector<std::string> names = ListFilesWithExtension(directory_, kShipFileExtension);
    const std::set<std::string> present(names.begin(), names.end());
    std::erase_if(ships_, [&](const auto& entry) { return !present.contains(entry.first); });
    for (const std::string& name : names) {
        const std::string path = directory_ + name;
        std::error_code error;
        const auto time = std::filesystem::last_write_time(path, error);
        const std::uintmax_t size = error ? 0 : std::filesystem::file_size(path, error);
        const auto found = ships_.find(name);
        if (found != ships_.end() && found->second.time == time && found->second.size == size) {
            continue;
        }
        Entry& entry = ships_[name];
        entry.time = time;
        entry.size = size;
        entry.readable = ReadShipFile(path, entry.ship);
    }
    return names;
}

std::vector<ShipFilePrice> ShipFolderPrices::Prices(const PointsSystems& systems,
                                                    const PointsSystem* active) {
    const std::vector<std::string> names = Refresh();
    std::vector<ShipFilePrice> prices;
    prices.reserve(names.size());
    for (const std::string& name : names) {
        const Entry& entry = ships_.at(name);
        ShipFilePrice price{name, std::nullopt};
        if (entry.readable) {
            const LoadedShip loaded = ResolveLoadedShip(entry.ship, systems, active);
            if (loaded.priced) {
                price.points = loaded.design.points;
            }
        }
        prices.push_back(std::move(price));
    }
    return prices;
}

std::vector<ShipFolderPrices::FolderShip> ShipFolderPrices::Ships() {
    const std::vector<std::string> names = Refresh();
    std::vector<FolderShip> ships;
    ships.reserve(names.size());
    for (const std::string& name : names) {
        const Entry& entry = ships_.at(name);
        ships.push_back({name, entry.readable ? &entry.ship : nullptr});
    }
    return ships;
}
