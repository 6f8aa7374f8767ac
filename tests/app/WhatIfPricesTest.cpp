/*
 * Checks ExplainPrice, which prices a design and then, for every choice list, each entry the
 * design could take instead, plus one hit more and one fewer. It also checks ApplyChoice, which
 * writes a list entry's text into a design. The fixture parses one rules file into a system and
 * turns its rounding off. It then builds a 124-point Warden on the fleet's first hull, and each
 * test may change that design before calling Explain.
 */
#include "app/WhatIfPrices.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/ShipChoices.h"
#include "rules/DefinitionFile.h"
#include "rules/Lookups.h"

namespace {

// The Turrets list does not count up from 0.
constexpr const char* kRules = R"(Name=Step Rules
Shields=None,0
Shields=Screen,10
Turrets=1,5
Turrets=3,20
Turrets=2,10
Armor=Plate,1+0/0/0/0
Armor=Mesh,0+3/3/3/3
[Fleets]
Fleet=Alpha
Speed=10
Speed=15
Speed=20
Turn=45
Turn=90
Hull=2
Name=Warden
Points=100
Hits=4,0,6,10
SpeedIndex=1
SpeedMod=5
TurnIndex=0
TurnMod=2
[EndFleets]
)";

class WhatIfPricesTest : public testing::Test {
  protected:
    WhatIfPricesTest() {
        std::istringstream in(kRules);
        ParseDefinitionStream(system, in, "rules.fdf");
        // A file always rounds the points; unrounded, every difference shows as it is.
        system.pointsRounding = NoRounding;
        fleet = FindFleetRules(&system, "Alpha");
        hull = HullAt(*fleet, 0);
        design.system = "Step Rules";
        design.fleet = "Alpha";
        design.type = "Warden";
        design.hullClass = hull->hullClass;
        design.speed = "15";
        design.turn = "45";
        design.hits = 4;
        design.shields = "None";
        design.turrets = 3;
        design.armor = "Plate";
    }
    PriceExplanation Explain() const { return ExplainPrice(design, system, *fleet, *hull); }

    // "entry points" for each entry, "*" marking the chosen one.
    static std::vector<std::string> Shown(const WhatIfList& list) {
        std::vector<std::string> shown;
        for (const WhatIfEntry& entry : list.entries) {
            shown.push_back((entry.chosen ? "*" : "") + entry.entry + " " +
                            std::to_string(entry.points));
        }
        return shown;
    }

    PointsSystem system;
    const FleetRules* fleet = nullptr;
    const HullType* hull = nullptr;
    ShipClass design{};
};

TEST_F(WhatIfPricesTest, EveryEntryOfEveryListWithItsPrice) {
    // 100 hull + 20 for three turrets + 4 for plate on 4 hits = 124.
    const PriceExplanation explanation = Explain();
    EXPECT_EQ(explanation.breakdown.points, 124);
    // Each listed price changes that one choice alone. Speed one position either way moves 5, the
    // SpeedMod. Turn 90 adds the 2-point TurnMod, and Screen adds 10. Turret entries cost their
    // own 5, 20 or 10. Mesh's flat 3 replaces plate's 4 for four hits, and each fudge step adds 5.
    const std::pair<ChoiceList, std::vector<std::string>> expected[] = {
        {ChoiceList::Speed, {"10 119", "*15 124", "20 129"}},
        {ChoiceList::Turn, {"*45 124", "90 126"}},
        {ChoiceList::Shields, {"*None 124", "Screen 134"}},
        // By the number each entry reads, wherever it stands in the list.
        {ChoiceList::Turrets, {"1 109", "*3 124", "2 114"}},
        {ChoiceList::Armor, {"*Plate 124", "Mesh 123"}},
        {ChoiceList::Fudge,
         {"-20 104", "-15 109", "-10 114", "-5 119", "*0 124", "+5 129", "+10 134", "+15 139",
          "+20 144"}},
    };
    // Exactly these six lists, in this order, Speed first and Fudge last.
    ASSERT_EQ(explanation.lists.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(ChoiceListTitle(expected[i].first));
        EXPECT_EQ(explanation.lists[i].list, expected[i].first);
        EXPECT_EQ(Shown(explanation.lists[i]), expected[i].second);
    }
    // A hit more: 10 points and one more point of plate.
    ASSERT_TRUE(explanation.oneHitMore.has_value());
    EXPECT_EQ(explanation.oneHitMore->hits, 5);
    EXPECT_EQ(explanation.oneHitMore->points, 135);
    // One hit fewer drops 10 for the hit and 1 for plate: 113.
    ASSERT_TRUE(explanation.oneHitFewer.has_value());
    EXPECT_EQ(explanation.oneHitFewer->hits, 3);
    EXPECT_EQ(explanation.oneHitFewer->points, 113);
}

TEST_F(WhatIfPricesTest, HitsOnlyWhereTheSpinGoes) {
    // Hits=4,0,6,10 allows 1 to 6 hits, and a direction with no legal value has no entry.
    struct Case {
        int hits;
        std::optional<int> more;
        std::optional<int> fewer;
    };
    const Case cases[] = {
        {6, std::nullopt, 5},  // at the hull's maximum
        {1, 2, std::nullopt},  // never below one
        {9, std::nullopt, 6},  // a loaded ship beyond the maximum: the spin brings it back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        design.hits = c.hits;
        const PriceExplanation explanation = Explain();
        EXPECT_EQ(explanation.oneHitMore.has_value(), c.more.has_value());
        // Guarded so a missing value fails the has_value check above instead of dereferencing an
        // empty optional.
        if (c.more && explanation.oneHitMore) {
            EXPECT_EQ(explanation.oneHitMore->hits, *c.more);
        }
        EXPECT_EQ(explanation.oneHitFewer.has_value(), c.fewer.has_value());
        if (c.fewer && explanation.oneHitFewer) {
            EXPECT_EQ(explanation.oneHitFewer->hits, *c.fewer);
        }
    }
}

TEST_F(WhatIfPricesTest, AValueNoEntryHoldsMarksNone) {
    design.speed = "17";  // off the scale, as a hand-edited file may have it
    design.fudge = 7;
    // Neither 17 nor 7 matches any entry's text, so no entry in those two lists may be marked
    // chosen.
    const PriceExplanation explanation = Explain();
    for (const WhatIfList& list : explanation.lists) {
        if (list.list == ChoiceList::Speed || list.list == ChoiceList::Fudge) {
            for (const WhatIfEntry& entry : list.entries) {
                EXPECT_FALSE(entry.chosen) << entry.entry;
            }
        }
    }
}

TEST(ApplyChoice, PutsWhatThePageReadsIntoTheDesign) {
    ShipClass design{};
    ApplyChoice(design, ChoiceList::Speed, "25");
    ApplyChoice(design, ChoiceList::Turn, "90");
    ApplyChoice(design, ChoiceList::Shields, "Screen");
    ApplyChoice(design, ChoiceList::Turrets, "3");
    ApplyChoice(design, ChoiceList::Armor, "Mesh");
    // Text entries are stored as read, turrets as a number, and fudge with its sign: +15 gives 15,
    // and -20 below gives -20.
    ApplyChoice(design, ChoiceList::Fudge, "+15");
    EXPECT_EQ(design.speed.view(), "25");
    EXPECT_EQ(design.turn.view(), "90");
    EXPECT_EQ(design.shields.view(), "Screen");
    EXPECT_EQ(design.turrets, 3);
    EXPECT_EQ(design.armor.view(), "Mesh");
    EXPECT_EQ(design.fudge, 15);
    ApplyChoice(design, ChoiceList::Fudge, "-20");
    EXPECT_EQ(design.fudge, -20);
}

}  // namespace
