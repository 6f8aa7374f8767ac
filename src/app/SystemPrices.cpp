/*
 * Prices one design under each loaded points system, and words a saved price that the rules no
 * longer give.
 */
#include "app/SystemPrices.h"

#include "app/ShipChoices.h"

namespace {

// Only 1 and -1 are singular: "1 point", "0 points", "-5 points".
std::string Points(std::int32_t points) {
    return std::to_string(points) + (points == 1 || points == -1 ? " point" : " points");
}

}  // namespace

std::vector<SystemPrice> PricesUnderEverySystem(const ShipClass& fresh,
                                                const PointsSystems& systems) {
    std::vector<SystemPrice> prices;
    // Each system by its record, not its name: two files may give the same name.
    for (const PointsSystem& system : systems) {
        const LoadedShip loaded = ResolveUnder(fresh, &system);
        SystemPrice price{&system, std::nullopt, {}};
        if (loaded.priced) {
            price.points = loaded.design.points;
        } else {
            // An unpriced result with a fleet record means the fleet was found but has no ship
            // types; without one, the fleet name is unknown there.
            price.why = "it has no fleet \"" + fresh.fleet.str() + "\"";
            if (loaded.fleet != nullptr) {
                price.why = "its fleet \"" + fresh.fleet.str() + "\" has no ship types";
            }
        }
        prices.push_back(price);
    }
    return prices;
}

bool IsStalePrice(const SavedPoints& saved, std::int32_t now) {
    // A file with no saved price, or saved with 0, is never stale; saved 120 and now 125 is stale.
    return saved.present && saved.points != 0 && saved.points != now;
}

std::string StalePriceText(std::int32_t saved, std::int32_t now, std::string_view system) {
    // Only the saved figure carries its unit: "Saved at 120 points; 125 under ... now".
    return "Saved at " + Points(saved) + "; " + std::to_string(now) + " under " +
           std::string(system) + " now";
}
