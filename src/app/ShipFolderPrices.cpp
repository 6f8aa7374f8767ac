/*
 * Compares two pricings of a folder's ship files, matched by file name, and returns the files
 * whose points changed or that newly came to carry `standsIn`, in display order. Only `after` is
 * walked, so a file missing from the folder after the reload never appears.
 */
#include "app/ShipFolderPrices.h"

#include <algorithm>
#include <cstdlib>
#include <map>

std::vector<ShipPriceChange> PriceChanges(const std::vector<ShipFilePrice>& before,
                                          const std::vector<ShipFilePrice>& after) {
    // Keyed by file name; if `before` names a file twice, the later entry wins. The pointers point
    // into `before`, which outlives this call.
    std::map<std::string, const ShipFilePrice*> old;
    for (const ShipFilePrice& price : before) {
        old[price.file] = &price;
    }
    std::vector<ShipPriceChange> changes;
    for (const ShipFilePrice& price : after) {
        const auto found = old.find(price.file);
        // A file new to the folder has no price before the reload to compare with.
        if (found != old.end() && (found->second->points != price.points ||
                                   (price.standsIn && !found->second->standsIn))) {
            changes.push_back({price.file, found->second->points, price.points, price.standsIn});
        }
    }
    // Widened to long long so that even a swing from INT32_MIN to INT32_MAX (4294967295) fits; -1
    // marks a change with no price on one side.
    const auto size = [](const ShipPriceChange& change) {
        return change.before && change.after
                   ? std::llabs(static_cast<long long>(*change.after) - *change.before)
                   : -1LL;
    };
    // Gained or lost prices come first, then the largest change, then file name: changes of 5, of
    // 12 and a lost price sort as lost, 12, 5.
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
