/*
 * Caches, for one folder, the price of each ship class under one points system, and separately a
 * snapshot of the folder's ship files. Price serves from the cache, which is cleared whenever a
 * different system pointer is asked for. On a miss it reads the class's file with ReadAndPrice and
 * prices it with PriceShipUnder, which imposes the given system on the class. Forget and
 * ForgetMissing drop cached results so later calls reread. RefreshFolder rereads a ship file only
 * when its write time or size changes, and Prices and Ships are built from that snapshot.
 */
#include "fleet/ShipPrices.h"

#include <filesystem>
#include <set>

#include "app/ShipChoices.h"
#include "app/Unresolved.h"
#include "fleet/Quote.h"
#include "fleet/Roster.h"
#include "platform/ProgramDirectory.h"
#include "rules/TextConventions.h"
#include "ship/ShipFile.h"

namespace {

std::string_view Stem(std::string_view fileName) {
    // Cuts the extension's length from the end; callers pass names listed by that extension.
    return fileName.substr(0, fileName.size() - std::string_view(kShipFileExtension).size());
}

}  // namespace

ShipPriceBook::ShipPriceBook(const std::string& directory)
    : directory_(DirectoryWithSlash(directory)) {}

void ShipPriceBook::Forget() {
    // Resetting system_ as well means the next Price call starts empty under any system.
    prices_.clear();
    files_.reset();
    system_ = nullptr;
}

void ShipPriceBook::ForgetMissing() {
    // Priced and unpriced entries stay; missing and unreadable ones are dropped so they are
    // retried.
    const auto erased = std::erase_if(prices_, [](const auto& known) {
        return known.second.state == ClassPrice::State::NoFile ||
               known.second.state == ClassPrice::State::Unreadable;
    });
    if (erased > 0) {
        // The file list is reset only when something was dropped, so a newly added file can be
        // found by the case-insensitive search.
        files_.reset();
    }
}

// A file whose name differs from the class's only in letter case, as rosters
// written where file names ignore case expect; empty when there is none.
std::string ShipPriceBook::FindFileIgnoringCase(std::string_view shipClass) {
    if (!files_) {
        // The listing is read once and reused until Forget or ForgetMissing resets it.
        files_ = ListFilesWithExtension(directory_, kShipFileExtension);
    }
    for (const std::string& file : *files_) {
        // The first match in listing order wins.
        if (EqualsNoCase(Stem(file), shipClass)) {
            return file;
        }
    }
    return {};
}

// Reads the class's file (its own name first, else one differing in letter
// case) and prices it.
ClassPrice ShipPriceBook::ReadAndPrice(std::string_view shipClass, const PointsSystems& systems,
                                       const PointsSystem* system) {
    ClassPrice price;
    price.shipClass = shipClass;
    ShipClass fresh{};
    const std::string exact = std::string(shipClass) + kShipFileExtension;
    price.file = exact;
    bool read = ReadShipFile(directory_ + exact, fresh);
    if (!read) {
        // The fallback runs only when the exact name fails and a differently spelt file matches
        // ignoring case.
        if (std::string other = FindFileIgnoringCase(shipClass); !other.empty() && other != exact) {
            price.file = std::move(other);
            read = ReadShipFile(directory_ + price.file, fresh);
        }
    }
    if (!read) {
        std::error_code error;
        // This tells a file that exists but fails to read apart from no file at all. The
        // error_code overload does not throw; on a filesystem error it reports the file as absent.
        if (std::filesystem::exists(directory_ + price.file, error)) {
            price.state = ClassPrice::State::Unreadable;
            price.why = Quote(price.file) + " cannot be read";
        } else {
            // NoFile carries no file name, and the message names the exact file it looked for.
            price.file.clear();
            price.state = ClassPrice::State::NoFile;
            price.why = "no ship file " + Quote(exact);
        }
        return price;
    }
    PriceShipUnder(fresh, systems, system, price);
    return price;
}

void PriceShipUnder(ShipClass& fresh, const PointsSystems& systems, const PointsSystem* system,
                    ClassPrice& price) {
    // Fleet and type are taken from the file first, so unpriced results still carry them.
    price.fleet = fresh.fleet.str();
    price.type = fresh.type.str();
    if (system == nullptr) {
        price.state = ClassPrice::State::Unpriced;
        price.why = "no points system is loaded";
        return;
    }
    // The roster's system prices every class, whatever system its file names.
    fresh.system = system->name.view();
    const LoadedShip loaded = ResolveLoadedShip(fresh, systems, system);
    if (!loaded.priced) {
        price.state = ClassPrice::State::Unpriced;
        // The wording depends on whether the system knows the fleet at all.
        price.why = "fleet " + Quote(price.fleet) +
                    (loaded.fleet == nullptr ? " is not in " : " has no ship types in ") +
                    SystemInWords(*system);
        return;
    }
    price.state = ClassPrice::State::Priced;
    price.points = loaded.design.points;
    price.standIns = StandIns(loaded, fresh);
    // Once priced, fleet and type come from the resolved design, which may differ from the file's
    // own.
    price.fleet = loaded.design.fleet.str();
    price.type = loaded.design.type.str();
}

const PointsSystem* PriceShipAsOpened(const ShipClass& fresh, const PointsSystems& systems,
                                      const PointsSystem* active, ClassPrice& price) {
    // The system is chosen as opening the file would resolve it. A copy is priced because
    // PriceShipUnder overwrites the class's system.
    const PointsSystem* system = ResolveLoadedShip(fresh, systems, active).system;
    ShipClass copy = fresh;
    PriceShipUnder(copy, systems, system, price);
    return system;
}

const ClassPrice& ShipPriceBook::Price(std::string_view shipClass, const PointsSystems& systems,
                                       const PointsSystem* system) {
    // The cache holds prices for one system pointer only.
    if (system != system_) {
        prices_.clear();
        system_ = system;
    }
    if (const auto known = prices_.find(shipClass); known != prices_.end()) {
        return known->second;
    }
    ClassPrice price;
    // A name that cannot be a file name is cached as BadName without touching the disk.
    if (!ShipFileNameProblem(shipClass).empty()) {
        price.shipClass = shipClass;
        price.state = ClassPrice::State::BadName;
        price.why = Quote(shipClass) + " cannot name a ship file";
    } else {
        price = ReadAndPrice(shipClass, systems, system);
    }
    // Every outcome is cached, so a missing file is not looked for again until ForgetMissing or
    // Forget.
    return prices_.emplace(std::string(shipClass), std::move(price)).first->second;
}

std::vector<ClassPrice> ShipPriceBook::AllClasses(const PointsSystems& systems,
                                                  const PointsSystem* system) {
    std::vector<ClassPrice> all;
    for (const std::string& file : ListFilesWithExtension(directory_, kShipFileExtension)) {
        const std::string_view shipClass = Stem(file);
        // A file whose name a roster cannot hold is no class it could field.
        if (shipClass.size() > kRosterClassNameBytes || !ShipFileNameProblem(shipClass).empty()) {
            continue;
        }
        all.push_back(Price(shipClass, systems, system));
    }
    return all;
}

std::vector<std::string> ShipPriceBook::RefreshFolder() {
    const std::vector<std::string> names = ListFilesWithExtension(directory_, kShipFileExtension);
    const std::set<std::string> present(names.begin(), names.end());
    // Entries for files no longer in the folder are dropped.
    std::erase_if(folder_, [&](const auto& entry) { return !present.contains(entry.first); });
    for (const std::string& name : names) {
        const std::string path = directory_ + name;
        std::error_code error;
        const auto time = std::filesystem::last_write_time(path, error);
        // When the write time cannot be read, size is taken as 0 without asking for it.
        const std::uintmax_t size = error ? 0 : std::filesystem::file_size(path, error);
        const auto found = folder_.find(name);
        // An unchanged time and size keep the earlier read.
        if (found != folder_.end() && found->second.time == time && found->second.size == size) {
            continue;
        }
        FolderEntry& entry = folder_[name];
        entry.time = time;
        entry.size = size;
        // An unreadable file keeps its entry, so it is not reread until its time or size changes.
        entry.readable = ReadShipFile(path, entry.ship);
    }
    return names;
}

std::vector<ShipFilePrice> ShipPriceBook::Prices(const PointsSystems& systems,
                                                 const PointsSystem* active) {
    const std::vector<std::string> names = RefreshFolder();
    std::vector<ShipFilePrice> prices;
    prices.reserve(names.size());
    for (const std::string& name : names) {
        // After RefreshFolder, every listed name has an entry, so at() finds it.
        const FolderEntry& entry = folder_.at(name);
        ShipFilePrice price{name, std::nullopt};
        if (entry.readable) {
            // Unlike Price, the class's own system field is left as saved when it is resolved
            // here.
            const LoadedShip loaded = ResolveLoadedShip(entry.ship, systems, active);
            if (loaded.priced) {
                price.points = loaded.design.points;
                price.standsIn = !StandIns(loaded, entry.ship).empty();
            }
        }
        prices.push_back(std::move(price));
    }
    return prices;
}

std::vector<ShipPriceBook::FolderShip> ShipPriceBook::Ships() {
    const std::vector<std::string> names = RefreshFolder();
    std::vector<FolderShip> ships;
    ships.reserve(names.size());
    for (const std::string& name : names) {
        const FolderEntry& entry = folder_.at(name);
        // An unreadable file comes with a null ship.
        ships.push_back({name, entry.readable ? &entry.ship : nullptr});
    }
    return ships;
}
