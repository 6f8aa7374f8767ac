/*
 * Checks, for every ship file in the bundled data and the test fixture folders, that the cost
 * breakdown and the what-if prices agree with the ship's computed points. ForEveryPricedShip
 * builds a temporary directory per folder holding the bundled .fdf systems plus that folder's own.
 * It loads the systems from there and resolves each .osf file under each system the way Load Ship
 * does, then passes each priced result to a check callback. One test sums the breakdown terms
 * against the points. The other reprices every what-if entry and the one-hit changes by applying
 * them to a copy of the design.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ShipChoices.h"
#include "app/WhatIfPrices.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "ship/CostBreakdown.h"
#include "ship/PointsCost.h"
#include "ship/ShipFile.h"
#include "specials/SpecialsCatalogue.h"
#include "support/TestDirectory.h"

namespace {

// Every ship file we keep, bundled or for tests, beside the bundled points
// systems and those of its own folder.
const char* const kShipFolders[] = {ORVALIS_DATA "/", ORVALIS_FIXTURES "/cli/",
                                    ORVALIS_FIXTURES "/ui/", ORVALIS_FIXTURES "/turrets/",
                                    ORVALIS_FIXTURES "/ship/"};

// Calls `check` for each of those ships under each system that can price it, as
// Load Ship leaves it; returns how many there were.
int ForEveryPricedShip(const std::function<void(const LoadedShip&)>& check) {
    int priced = 0;
    // For the first folder the source and the folder are the same, so each bundled .fdf name is
    // written twice with the same content.
    for (const std::string folder : kShipFolders) {
        // A fresh directory per folder, so the systems of one fixture folder never join those of
        // another.
        TestDirectory dir;
        for (const std::string& source : {std::string(ORVALIS_DATA "/"), folder}) {
            for (const std::string& name : ListFilesWithExtension(source, ".fdf")) {
                dir.Write(name, ReadWholeFile(source + name));
            }
        }
        PointsSystems systems = LoadPointsSystems(dir.Path());
        for (const std::string& name : ListFilesWithExtension(folder, ".osf")) {
            ShipClass fresh{};
            EXPECT_TRUE(ReadShipFile(folder + name, fresh)) << name;
            // Clearing the file's system name makes the system passed to ResolveLoadedShip price
            // it, rather than the one the file names.
            fresh.system = "";
            for (PointsSystem& system : systems) {
                // Every failure raised inside the check then names the file and the system.
                SCOPED_TRACE(folder + name + " under " + system.name.str());
                const LoadedShip loaded = ResolveLoadedShip(fresh, systems, &system);
                // Records a system cannot price are skipped and left out of the count.
                if (loaded.priced) {
                    check(loaded);
                    ++priced;
                }
            }
        }
    }
    return priced;
}

TEST(CostBreakdownData, TermsSumToThePointsOfEveryShipFileUnderEverySystem) {
    const int priced = ForEveryPricedShip([](const LoadedShip& loaded) {
        const CostBreakdown breakdown =
            ExplainShipPoints(loaded.design, *loaded.system, *loaded.fleet, *loaded.hull);
        // The breakdown must carry the ship's points, and its terms, summed as Currency, must be
        // valid and equal those whole points.
        EXPECT_EQ(breakdown.points, loaded.design.points);
        const Currency sum = SumOfTerms(breakdown.terms);
        EXPECT_TRUE(sum.IsValid());
        EXPECT_EQ(sum, Currency::FromWhole(loaded.design.points));
        for (const CostTerm& term : breakdown.terms) {
            // A term left uncounted would let the terms hide part of the price.
            EXPECT_NE(term.kind, CostTermKind::Uncounted) << TermText(term);
        }
    });
    // Every bundled ship, and most fixtures, under at least one system.
    EXPECT_GE(priced, 15);
}

TEST(CostBreakdownData, WhatIfPricesAreThePricesAfterChoosing) {
    ForEveryPricedShip([](const LoadedShip& loaded) {
        const PriceExplanation explanation =
            ExplainPrice(loaded.design, *loaded.system, *loaded.fleet, *loaded.hull);
        EXPECT_EQ(explanation.breakdown.points, loaded.design.points);
        // Every priced ship is expected to get six what-if lists.
        ASSERT_EQ(explanation.lists.size(), 6u);
        for (const WhatIfList& list : explanation.lists) {
            int chosen = 0;
            for (const WhatIfEntry& entry : list.entries) {
                // Each entry is checked independently: copy the design, apply that one choice,
                // price the copy from scratch.
                ShipClass chosenDesign = loaded.design;
                ApplyChoice(chosenDesign, list.list, entry.entry);
                EXPECT_EQ(entry.points, ComputeShipPoints(chosenDesign, *loaded.system,
                                                          *loaded.fleet, *loaded.hull))
                    << ChoiceListTitle(list.list) << " " << entry.entry;
                // The entry marked chosen is the ship's current choice, so its price must be the
                // ship's own; a list may have none.
                if (entry.chosen) {
                    EXPECT_EQ(entry.points, loaded.design.points) << ChoiceListTitle(list.list);
                    ++chosen;
                }
            }
            EXPECT_LE(chosen, 1);
        }
        // Both one-hit prices are optional; when present, only the hits of a copy change before it
        // is repriced.
        for (const auto& hits : {explanation.oneHitMore, explanation.oneHitFewer}) {
            if (hits) {
                ShipClass changed = loaded.design;
                changed.hits = hits->hits;
                EXPECT_EQ(hits->points,
                          ComputeShipPoints(changed, *loaded.system, *loaded.fleet, *loaded.hull));
            }
        }
    });
}

}  // namespace
