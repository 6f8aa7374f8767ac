/*
 * Prices one escort design that touches every cost term and checks ExplainShipPoints against
 * hand-priced terms: each label, amount and order, and that the terms sum to the ComputeShipPoints
 * result. It also checks that explaining stores nothing in the design, that a term's kind, index
 * and name identify its row, and that pricing in two steps (FirepowerCost, then
 * PointsWithFirepower) matches the whole calculation. The fixture builds the rules with CostRules.
 */
#include "ship/CostBreakdown.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ship/CostRules.h"
#include "ship/PointsCost.h"

namespace {

// One design that touches every term, priced by hand term by term.
class CostBreakdownTest : public testing::Test {
  protected:
    CostBreakdownTest() {
        PointsSystem& system = *rules.system;
        FleetRules& fleet = *rules.fleet;
        HullType& hull = *rules.hull;
        // Speeds 10/15/20/25 with speedIndex 1 make the hull's speed 15. The ship's 20 is one
        // position later, so 1 × 5 = 5 points.
        fleet.speeds[0] = "10";
        fleet.speeds[1] = "15";
        fleet.speeds[2] = "20";
        fleet.speeds[3] = "25";
        // Turns 1/2/3 with turnIndex 2 make the hull's turn 3. The ship's turn 1 is two positions
        // earlier, so 2 × 3 = -6.
        fleet.turns[0] = "1";
        fleet.turns[1] = "2";
        fleet.turns[2] = "3";
        hull.points = 40;
        hull.speedIndex = 1;
        hull.speedMod = 5;
        hull.turnIndex = 2;
        hull.turnMod = 3;
        hull.baseHits = 4;
        hull.pointsPerExtraHit = 10;
        system.shields[0].name = "Light";
        system.shields[0].cost = "2";
        system.turrets[0].count = "1";
        system.turrets[0].cost = "3";
        system.armor[0].name = "Heavy";
        system.armor[0].cost = "2+5/10/15/20";
        system.firepowerRounding = RoundUp;
        system.pointsRounding = RoundNearest;
        WeaponType& lance = rules.AddWeapon("LS", "Lance");
        AddRating(lance, "3", "3");
        AddRange(lance, "Long", "1", "10", "*1");
        AddArc(lance, "Fore", "Front", "+0.5");
        rules.AddHeavyRule("XX", "1", 50);  // never fires: no weapon of that code
        // Lance's Front strength 3 reaches this rule's threshold 3, which gives the heavy weapon
        // term its 4 points.
        rules.AddHeavyRule("LS", "3", 4);

        ship.hullClass = Escort;
        ship.speed = "20";
        ship.turn = "1";
        // The shield name is lower case while the row says "Light", yet the term prices 2.
        ship.shields = "light";
        ship.turrets = 1;
        ship.armor = "Heavy";
        ship.hits = 6;
        AppendWeaponSystem(ship, Mounted("Lance", "Fore", "Long", "3"));
        // Rail is no weapon type of the fleet, so it prices 0 with its reason in the label.
        AppendWeaponSystem(ship, Mounted("Rail", "Fore", "Long", "3"));
        AppendSpecial(ship, Special("Cloak", 4));
        AppendSpecial(ship, Special("Ram", 6));
        ship.fudge = -5;
    }

    CostBreakdown Explain() const {
        return ExplainShipPoints(ship, *rules.system, *rules.fleet, *rules.hull);
    }

    CostRules rules;
    ShipClass ship{};
};

TEST_F(CostBreakdownTest, EveryTermInOrderWithWhatItIsMadeOf) {
    // Firepower terms: 6.5 + 0 + 0.5 + 4 make 11, and rounding up to 15 adds 4. The points total
    // is 40 + 5 - 6 + 2 + 3 + 22 + 15 + 4 + 6 - 5 + 20 = 106, and rounding to nearest takes it to
    // 105.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Hull: Frigate", "40"},
        {"Speed: 20 cm, 1 position after the hull's 15 cm, 5 points each", "5"},
        {"Turn: 1, 2 positions before the hull's 3, 3 points each", "-6"},
        {"Shields: light", "2"},
        {"Turrets: 1", "3"},
        {"Armor: Heavy, 6 hits", "22"},  // 2 x 6 + 10 for an escort
        {"Weapon 1: Lance, 3, Long, Fore: firepower 3; range *1 = 3; arc +0.5 = 0.5", "6.5"},
        {"Weapon 2: Rail, 3, Long, Fore: not a weapon of this fleet", "0"},
        {"Weapon fractions: 6.5 rounded up to 7", "0.5"},
        {"Heavy weapon LS: Front 3 reaches 3", "4"},
        {"Firepower rounding: 11 rounded up to 15 (RoundUp)", "4"},
        {"Special 1: Cloak", "4"},
        {"Special 2: Ram", "6"},
        {"Fudge", "-5"},
        {"Extra hits: 6 hits against the hull's 4, 10 points each", "20"},
        {"Points rounding: 106 rounded down to 105 (RoundNearest)", "-1"},
        {"Fraction dropped", "0"},
    };
    const CostBreakdown breakdown = Explain();
    std::vector<std::pair<std::string, std::string>> actual;
    for (const CostTerm& term : breakdown.terms) {
        actual.emplace_back(TermText(term), term.amount.ToString());
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(breakdown.points, 105);
    // The terms add up exactly to the price, so every adjustment, rounding included, appears as
    // its own term.
    EXPECT_EQ(SumOfTerms(breakdown.terms), Currency::FromWhole(105));

    ShipClass priced = ship;
    // The full calculation runs on a copy. `ship.points` stays 0, which shows ExplainShipPoints
    // did not write the price into the design.
    EXPECT_EQ(ComputeShipPoints(priced, *rules.system, *rules.fleet, *rules.hull), 105);
    EXPECT_EQ(ship.points, 0) << "explaining a price stores nothing in the design";
}

TEST_F(CostBreakdownTest, RowsKeepTheirNamesAcrossDesigns) {
    // A comparison matches rows by kind and index; the name stays with the row.
    const CostBreakdown breakdown = Explain();
    // The heavy weapon row is term 9. Its index is 1 because the XX rule at index 0 fires no term.
    const CostTerm& heavy = breakdown.terms[9];
    EXPECT_EQ(heavy.kind, CostTermKind::HeavyWeapon);
    EXPECT_EQ(heavy.index, 1);  // the system's second rule
    EXPECT_EQ(heavy.name, "Heavy weapon LS");
    EXPECT_EQ(breakdown.terms[7].index, 1);
    EXPECT_EQ(breakdown.terms[7].name, "Weapon 2");
}

TEST_F(CostBreakdownTest, TheTwoStepPriceIsThePrice) {
    // What-if prices reuse the firepower; it must give what the whole calculation gives.
    for (int hits : {1, 4, 9}) {
        for (const char* speed : {"10", "25", "99"}) {
            ship.hits = hits;
            ship.speed = speed;
            ShipClass whole = ship;
            ShipClass twoStep = ship;
            const Currency firepower = FirepowerCost(ship, *rules.system, *rules.fleet);
            EXPECT_EQ(
                PointsWithFirepower(twoStep, *rules.system, *rules.fleet, *rules.hull, firepower),
                ComputeShipPoints(whole, *rules.system, *rules.fleet, *rules.hull))
                << hits << " " << speed;
            EXPECT_EQ(twoStep.points, whole.points);
        }
    }
}

TEST(SignedAmount, ShowsTheSignOfAChange) {
    // Positive amounts get a '+', zero shows plain and an invalid amount shows INVALID. -25000
    // units showing as -2.5 puts 10000 units in one point.
    const std::pair<Currency, const char*> cases[] = {{Currency::FromWhole(5), "+5"},
                                                      {Currency::FromUnits(-25000), "-2.5"},
                                                      {Currency{}, "0"},
                                                      {Currency::Invalid(), "INVALID"}};
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(SignedAmount(amount), text);
    }
}

}  // namespace
