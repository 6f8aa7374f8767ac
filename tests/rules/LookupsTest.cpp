/*
 * Tests the rule lookups: FindRange choosing a weapon's range row, the find-by-name helpers for
 * weapon types, ratings and arcs, and a speed's or turn's position on a fleet's scale. AddRange
 * appends a row whose cost is its 1-based number. RowFound turns FindRange's pointer back into
 * that number, so each case can name the row it expects. RangeBoundsTest runs parameter tables for
 * the strength bounds. RangeRowsTest builds four overlapping rows to check band, bounds and hull
 * class together.
 */
#include "rules/Lookups.h"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <memory>
#include <string>

#include "ship/ShipClass.h"

namespace {

using Allowed = std::array<std::int32_t, kHullClassCount>;
constexpr Allowed kAll = {1, 1, 1, 1};

// Unless given otherwise, every hull class is open to the row. The flags are copied one by one for
// each of the kHullClassCount classes.
void AddRange(WeaponType& weapon, const char* rangeSpeed, const char* min, const char* max,
              Allowed allowed = kAll) {
    RangeRow& row = weapon.ranges.emplace_back();
    row.rangeSpeed = rangeSpeed;
    row.minRating = min;
    row.maxRating = max;
    row.cost = std::to_string(int(weapon.ranges.size()));  // tells the rows apart
    for (int c = 0; c < kHullClassCount; ++c) {
        row.allowed[c] = allowed[c];
    }
}

// Which row FindRange picks, by its number from 1; 0 for none.
int RowFound(const WeaponType& weapon, const char* range, const char* strength, int hullClass) {
    const RangeRow* row = FindRange(weapon, range, strength, hullClass);
    // Subtracting &weapon.ranges[0] assumes the rows are stored contiguously; adding 1 keeps 0
    // free to mean no match.
    return row == nullptr ? 0 : static_cast<int>(row - &weapon.ranges[0]) + 1;
}

struct BoundsCase {
    const char* min;
    const char* max;
    const char* strength;
    bool accepted;
};

// GoogleTest finds this PrintTo through argument-dependent lookup and uses it to show a failing
// parameter as its strength and bounds.
void PrintTo(const BoundsCase& c, std::ostream* out) {
    *out << '"' << c.strength << "\" in \"" << c.min << "\"..\"" << c.max << '"';
}

class RangeBoundsTest : public testing::TestWithParam<BoundsCase> {};

TEST_P(RangeBoundsTest, ComparesRightAlignedWithoutCase) {
    const BoundsCase& c = GetParam();
    auto weapon = std::make_unique<WeaponType>();
    AddRange(*weapon, "Long", c.min, c.max);
    // Bounds and strength are padded on the left to the longest of the three. "5" in "1".."10" is
    // compared as " 5" between " 1" and "10" and passes; "100" is above " 10" and fails. An empty
    // strength is never accepted.
    EXPECT_EQ(FindRange(*weapon, "Long", c.strength, Escort) != nullptr, c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, RangeBoundsTest,
    testing::Values(BoundsCase{"1", "10", "1", true}, BoundsCase{"1", "10", "5", true},
                    BoundsCase{"1", "10", "9", true}, BoundsCase{"1", "10", "10", true},
                    BoundsCase{"1", "10", "12", false}, BoundsCase{"1", "10", "0", false},
                    BoundsCase{"1", "10", "100", false}, BoundsCase{"1", "10", "", false},
                    BoundsCase{"2", "5", "3", true}, BoundsCase{"2", "5", "1", false},
                    // A strength longer than both bounds pads them both.
                    BoundsCase{"1", "5", "20", false}, BoundsCase{"10", "99", "100", false},
                    BoundsCase{"10", "99", "9", false}, BoundsCase{"10", "99", "50", true},
                    // Ratings written after ", " keep their blank (" 2"): both bounds are
                    // padded to the strength, so the blank lines up.
                    BoundsCase{"1", "3", " 2", true}, BoundsCase{"1", "3", " 4", false}));

INSTANTIATE_TEST_SUITE_P(
    Letters, RangeBoundsTest,
    testing::Values(BoundsCase{"A", "C", "a", true}, BoundsCase{"A", "C", "B", true},
                    BoundsCase{"A", "C", "c", true}, BoundsCase{"a", "c", "C", true},
                    BoundsCase{"A", "C", "D", false}, BoundsCase{"B", "C", "A", false}));

class RangeRowsTest : public testing::Test {
  protected:
    RangeRowsTest() {
        AddRange(*weapon, "Long", "1", "4", {0, 0, 0, 0});    // 1: open to no class
        AddRange(*weapon, "Long", "1", "6", {0, 0, 1, 0});    // 2: cruisers only
        AddRange(*weapon, "long", "3", "8");                  // 3
        AddRange(*weapon, "Short", "1", "10", {1, 0, 0, 0});  // 4
    }
    std::unique_ptr<WeaponType> weapon = std::make_unique<WeaponType>();
};

TEST_F(RangeRowsTest, FirstRowOfTheBandOpenToTheClass) {
    struct Case {
        const char* range;
        const char* strength;
        int hullClass;
        int row;
    };
    // Row 3 is spelled "long" but serves "Long" and "LONG", so the band compares without case. For
    // Long 4 Battleship, rows 1 and 2 are closed to battleships, so row 3 is the first that fits.
    const Case cases[] = {
        {"Long", "2", Defense, 0},       // row 1 is closed to all, row 2 to defense
        {"Long", "2", Cruiser, 2},       //
        {"LONG", "4", Cruiser, 2},       // overlapping rows: the first wins
        {"Long", "4", Battleship, 3},    //
        {"Long", "9", Battleship, 0},    // above every Long row
        {"Medium", "2", Battleship, 0},  // no such band, though the strength fits
        {"Short", "2", Defense, 4},      //
        {"Short", "2", Escort, 0},       //
        {"Long", "4", 4, 0},             // classes outside 0..3 are open to nothing
        {"Long", "4", -1, 0},            //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowFound(*weapon, c.range, c.strength, c.hullClass), c.row)
            << c.range << " " << c.strength << " class " << c.hullClass;
    }
}

TEST(FindByNameTest, WeaponTypeByNameNeverByCode) {
    FleetRules fleet{};
    std::list<WeaponType> types;
    for (const auto& [code, name] :
         {std::pair{"LS", "Lance"}, std::pair{"TP", "LS"}, std::pair{"L2", "lance"}}) {
        // A std::list keeps earlier elements in place as more are added. The pointer comparison
        // with &types.front() below shows the fleet refers to these objects, not to copies.
        WeaponType& weapon = types.emplace_back();
        weapon.code = code;
        weapon.name = name;
        AddFleetWeapon(fleet, weapon);
    }
    const WeaponType* first = &types.front();
    EXPECT_EQ(FindWeaponType(fleet, "LANCE"), first);
    EXPECT_EQ(FindWeaponType(fleet, "ls")->code.str(), "TP");  // the name that equals it
    // L2 is only a code, and no name equals it, so the lookup finds nothing.
    EXPECT_EQ(FindWeaponType(fleet, "L2"), nullptr);
    EXPECT_EQ(FindWeaponType(fleet, ""), nullptr);
    fleet.weaponTypes.clear();
    EXPECT_EQ(FindWeaponType(fleet, "Lance"), nullptr);
}

TEST(FindByNameTest, RatingAndArcTakeTheFirstMatch) {
    auto weapon = std::make_unique<WeaponType>();
    for (const char* name : {"Light", "Heavy", "heavy"}) {
        weapon->ratings.emplace_back().name = name;
        weapon->arcs.emplace_back().name = name;
    }

    // Only whole names match, compared without case, and "Heavy" is returned because it comes
    // before "heavy".
    EXPECT_EQ(FindRating(*weapon, "HEAVY"), &weapon->ratings[1]);
    EXPECT_EQ(FindArc(*weapon, "HEAVY"), &weapon->arcs[1]);
    EXPECT_EQ(FindRating(*weapon, "Lighter"), nullptr);
    EXPECT_EQ(FindRating(*weapon, "Heav"), nullptr);
    EXPECT_EQ(FindArc(*weapon, ""), nullptr);
}

class ScalePositionTest : public testing::Test {
  protected:
    int Speed(const char* speed) {
        ship.speed = speed;
        return SpeedPosition(ship.speed.view(), fleet);
    }
    int Turn(const char* turn) {
        ship.turn = turn;
        return TurnPosition(ship.turn.view(), fleet);
    }
    FleetRules fleet{};
    ShipClass ship{};
};

TEST_F(ScalePositionTest, PositionOfTheEntryOrTheCountOfEntries) {
    const char* speeds[] = {"10", "15", "20", "25"};
    for (int i = 0; i < 4; ++i) {
        fleet.speeds[i] = speeds[i];
    }
    fleet.speeds[5] = "30";  // after the empty entry: not part of the scale
    EXPECT_EQ(Speed("10"), 0);
    EXPECT_EQ(Speed("25"), 3);
    // A value not on the scale gets the number of entries before the first empty one, here 4. "30"
    // and "" get the same result.
    EXPECT_EQ(Speed("99"), 4);
    EXPECT_EQ(Speed("30"), 4);
    EXPECT_EQ(Speed(""), 4);

    fleet.turns[0] = "Sharp";
    fleet.turns[1] = "Wide";
    EXPECT_EQ(Turn("WIDE"), 1);
    // Slow is not on the two-entry turn scale, so it gets 2.
    EXPECT_EQ(Turn("Slow"), 2);
}

TEST_F(ScalePositionTest, FullScalesStopAtTheirSize) {
    // With no empty entry the whole array is the scale, so "45" sits at index 9.
    for (int i = 0; i < kMaxSpeeds; ++i) {
        fleet.speeds[i] = std::to_string(5 * i);
    }
    for (int i = 0; i < kMaxTurns; ++i) {
        fleet.turns[i] = std::to_string(i);
    }
    EXPECT_EQ(Speed("45"), 9);
    EXPECT_EQ(Speed("50"), 10);
    EXPECT_EQ(Turn("5"), 5);
    EXPECT_EQ(Turn("6"), 6);
}

}  // namespace
