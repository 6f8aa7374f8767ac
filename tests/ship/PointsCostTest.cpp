/*
 * Tests how a ship's point price is built from the CostRules tables. This covers rounding to
 * multiples of five, the small cost expressions evaluated on a base amount, and the weapon,
 * heavy-weapon, shield, turret and armor terms. It also covers ComputeShipPoints, which sums every
 * term, rounds the sum and also stores the price in ship.points. CostTest builds one weapon type
 * and an escort ship; HeavyWeaponTest adds heavy-weapon arcs, and ShipPointsTest adds speed and
 * turn tables and a hull. All amounts are Currency values, and the overflow suite checks that a
 * term leaving the range makes the ship cost 0. It also checks that ExplainShipPoints then ends
 * its terms with an Uncounted one that keeps their sum equal to the price.
 */
#include "ship/PointsCost.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "ship/CostBreakdown.h"
#include "ship/CostRules.h"

namespace {

// Compares amounts as decimal text so that table rows read as written numbers.
std::string Text(Currency amount) {
    return amount.ToString();
}

// --- Rounding -------------------------------------------------------------------

struct RoundingCase {
    // The input amount as text; the three fields after it are the expected texts under RoundUp,
    // RoundDown and RoundNearest.
    const char* amount;
    const char* up;
    const char* down;
    const char* nearest;
};

void PrintTo(const RoundingCase& c, std::ostream* out) {
    *out << c.amount;
}

class RoundingTest : public testing::TestWithParam<RoundingCase> {};

// Any mode other than the three rounding ones returns the amount unchanged, NoRounding as well as
// an unknown value such as 7.
TEST_P(RoundingTest, RoundsToMultiplesOfFive) {
    const RoundingCase& c = GetParam();
    const Currency amount = ParseAmount(c.amount, ".");
    EXPECT_EQ(Text(ApplyRounding(amount, RoundUp)), c.up);
    EXPECT_EQ(Text(ApplyRounding(amount, RoundDown)), c.down);
    EXPECT_EQ(Text(ApplyRounding(amount, RoundNearest)), c.nearest);
    EXPECT_EQ(ApplyRounding(amount, NoRounding), amount);
    EXPECT_EQ(ApplyRounding(amount, 7), amount);
}

// Nearest moves up once the remainder above a multiple of five reaches 3: 13 goes to 15 and 18 to
// 20, but 12.5 goes to 10 and 2.9999 to 0. A negative amount such as −3 gives 0 in every mode.
INSTANTIATE_TEST_SUITE_P(
    Table, RoundingTest,
    testing::Values(RoundingCase{"12", "15", "10", "10"}, RoundingCase{"13", "15", "10", "15"},
                    // Exactly 9 rounds down to 10, 9.5 to 5: price lists depend on it.
                    RoundingCase{"9", "10", "10", "10"}, RoundingCase{"9.5", "10", "5", "10"},
                    RoundingCase{"-3", "0", "0", "0"}, RoundingCase{"0", "0", "0", "0"},
                    RoundingCase{"5", "5", "5", "5"}, RoundingCase{"5.0001", "10", "5", "5"},
                    RoundingCase{"4.9999", "5", "0", "5"}, RoundingCase{"2.9999", "5", "0", "0"},
                    RoundingCase{"3", "5", "0", "5"}, RoundingCase{"12.5", "15", "10", "10"},
                    RoundingCase{"17.9999", "20", "15", "15"},
                    RoundingCase{"18", "20", "15", "20"}));

// Raising LLONG_MAX counts to the next multiple of five needs a count past the 64-bit range, so
// RoundUp is invalid, while RoundDown stays valid.
TEST(RoundingTest, InvalidStaysInvalidAndOverflowIsInvalid) {
    EXPECT_FALSE(ApplyRounding(Currency::Invalid(), RoundDown).IsValid());
    EXPECT_FALSE(ApplyRounding(Currency::Invalid(), NoRounding).IsValid());
    const Currency top = Currency::FromUnits(LLONG_MAX);
    EXPECT_FALSE(ApplyRounding(top, RoundUp).IsValid());
    EXPECT_TRUE(ApplyRounding(top, RoundDown).IsValid());
}

// --- Cost expressions -------------------------------------------------------------

struct ExpressionCase {
    // The base amount, the expression text and the expected cost, all as decimal text.
    const char* base;
    const char* text;
    const char* cost;
};

void PrintTo(const ExpressionCase& c, std::ostream* out) {
    *out << c.base << " " << c.text;
}

class ExpressionTest : public testing::TestWithParam<ExpressionCase> {};

TEST_P(ExpressionTest, Evaluates) {
    const ExpressionCase& c = GetParam();
    EXPECT_EQ(Text(EvaluateCostExpression(ParseAmount(c.base, "."), c.text)), c.cost);
}

// Evaluation starts from 0: "*x" adds base × x, "+x" adds x and "-x" subtracts x. With base 3, " *
// 1.5 + 1 " gives 4.5 + 1 = 5.5, and "+4" gives 4, not 7. Blanks are skipped, a repeated star acts
// as one, and a line end stops the reading. A number that does not read, like "two" or "1,5" with
// the point as separator, counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpressionTest,
    testing::Values(ExpressionCase{"3", "*2", "6"}, ExpressionCase{"3", "*0.5+2", "3.5"},
                    ExpressionCase{"3", "5", "0"},  // a number without operator counts nothing
                    ExpressionCase{"3", "", "0"},
                    ExpressionCase{"3", "*-2", "-2"},  // the minus replaces the star
                    ExpressionCase{"3", "-1", "-1"}, ExpressionCase{"3", "+4", "4"},
                    ExpressionCase{"3", "+2+3-1", "4"}, ExpressionCase{"3", "**2", "6"},
                    ExpressionCase{"2.5", "*0.3333", "0.8332"},
                    ExpressionCase{"3", " * 1.5 + 1 ", "5.5"},
                    ExpressionCase{"3", "*2\r\n+9", "6"},  // the line end ends it
                    ExpressionCase{"3", "*2\n+9", "6"},
                    ExpressionCase{"3", "*two+1", "1"},  // garbage reads as 0
                    ExpressionCase{"3", "+1,5", "0"}));

// The base is 9e14 points, 9e18 counts, just inside the range. Multiplying it by 9e14, or adding
// 9e14 twice (1.8e19 counts), leaves the range, so the result is invalid rather than wrapped.
TEST(ExpressionTest, OverflowIsInvalid) {
    const Currency base = ParseAmount("900000000000000", ".");
    EXPECT_FALSE(EvaluateCostExpression(base, "*900000000000000").IsValid());
    EXPECT_FALSE(EvaluateCostExpression(base, "+900000000000000+900000000000000").IsValid());
}

// --- Weapons --------------------------------------------------------------------

class CostTest : public testing::Test {
  protected:
    // Lance, with code LS, gets rating rows that map a mounted strength to a base value. Its range
    // rows cover strengths 1 to 10, each with an expression, and its arc rows map an arc name to
    // facing words and an expression. The extra list on the Battle row keeps it from the escort
    // class the ship is given.
    CostTest() {
        WeaponType& lance = rules.AddWeapon("LS", "Lance");
        AddRating(lance, "2", "2");
        AddRating(lance, "3", "3");
        AddRating(lance, "4", "0.25");
        AddRating(lance, "5", "0");
        AddRange(lance, "Long", "1", "10", "*1");
        AddRange(lance, "Short", "1", "10", "+4");
        AddRange(lance, "Battle", "1", "10", "+1", {0, 0, 0, 1});
        AddArc(lance, "Fore", "Front", "+0.5");
        AddArc(lance, "Back", "Rear", "-0.5");
        ship.hullClass = Escort;
    }

    // ASSERT_TRUE sits in a void helper, so a failed append ends only this helper and the calling
    // test goes on.
    void Mount(const char* type, const char* arc, const char* range, const char* strength) {
        ASSERT_TRUE(AppendWeaponSystem(ship, Mounted(type, arc, range, strength)));
    }
    // Prices every mounted weapon system against the fleet rules.
    Currency Weapons() const { return WeaponsCost(ship, *rules.fleet); }

    CostRules rules;
    ShipClass ship{};
};

// One mounted system, given by type, arc, range and strength, and the expected weapons cost.
struct WeaponCase {
    const char* type;
    const char* arc;
    const char* range;
    const char* strength;
    const char* cost;
};

void PrintTo(const WeaponCase& c, std::ostream* out) {
    *out << c.type << "/" << c.arc << "/" << c.range << "/" << c.strength;
}

class WeaponCostTest : public CostTest, public testing::WithParamInterface<WeaponCase> {};

TEST_P(WeaponCostTest, PricesOneWeaponSystem) {
    const WeaponCase& c = GetParam();
    Mount(c.type, c.arc, c.range, c.strength);
    EXPECT_EQ(Text(Weapons()), c.cost);
}

// Per system, the cost is the rating's value plus the range and arc expressions, each evaluated on
// that value, and the total is raised to a whole number. Lance/Fore/Long/3 is 3 + 3 × 1 + 0.5 =
// 6.5, raised to 7. Names match in any case, the code LS matches no name, and a row that is not
// there adds 0.
INSTANTIATE_TEST_SUITE_P(
    Table, WeaponCostTest,
    testing::Values(WeaponCase{"Lance", "Fore", "Long", "3", "7"},     // 3 + 3 + 0.5, raised
                    WeaponCase{"lance", "FORE", "LONG", "2", "5"},     // 2 + 2 + 0.5, any case
                    WeaponCase{"Lance", "Back", "Long", "5", "-0.5"},  // a negative sum stays
                    WeaponCase{"Lance", "Back", "Long", "4", "0"},     // 0.25 + 0.25 - 0.5
                    WeaponCase{"LS", "Fore", "Long", "3", "0"},        // the code is not a name
                    WeaponCase{"Rail", "Fore", "Long", "3", "0"},
                    // A missing rating leaves the base 0 but the range row still adds.
                    WeaponCase{"Lance", "Aft", "Short", "9", "4"},
                    WeaponCase{"Lance", "Fore", "Far", "2", "3"},      // no range row: 2 + 0.5
                    WeaponCase{"Lance", "Fore", "Battle", "2", "3"},   // row closed to escorts
                    WeaponCase{"Lance", "Fore", "Long", "12", "1"}));  // 12 is above 10: arc only

// The raise acts on the sum over all systems: two 4.5 give 9, where raising each would give 10. An
// empty arc adds nothing, so the last system brings 0.5, and 10.5 is raised to 11.
TEST_F(CostTest, OnlyTheWholeSumIsRaised) {
    Mount("Lance", "Fore", "Long", "2");  // 4.5
    Mount("Lance", "Fore", "Long", "2");  // 4.5
    EXPECT_EQ(Text(Weapons()), "9");
    Mount("Lance", "Fore", "Long", "4");  // 0.25 + 0.25 + 0.5 = 1
    EXPECT_EQ(Text(Weapons()), "10");
    Mount("Lance", "", "Long", "4");  // 0.5
    EXPECT_EQ(Text(Weapons()), "11");
}

// --- Heavy weapons ----------------------------------------------------------------

class HeavyWeaponTest : public CostTest {
  protected:
    // Heavy Lance arcs name one or more directions in their facing words, some with All Round, and
    // Torpedo has code TP. Every arc expression is empty, so the arcs add no cost of their own.
    HeavyWeaponTest() {
        WeaponType& heavy = rules.AddWeapon("HL", "Heavy Lance");
        AddRating(heavy, "3", "3");
        AddRating(heavy, "3.9", "3.9");
        AddRating(heavy, "2.9", "2.9");
        AddArc(heavy, "FL", "Front/Left", "");
        AddArc(heavy, "F", "Front", "");
        AddArc(heavy, "L", "Left", "");
        AddArc(heavy, "R", "Rear", "");
        AddArc(heavy, "AR", "All Round", "");
        AddArc(heavy, "FAR", "Front All Round", "");
        AddArc(heavy, "ARR", "All Round Rear", "");
        AddArc(heavy, "Low", "front", "");  // the facing words are matched with their case
        WeaponType& torpedo = rules.AddWeapon("TP", "Torpedo");
        AddRating(torpedo, "3", "3");
        AddArc(torpedo, "F", "Front", "");
    }
    // Sums the points of the heavy-weapon rules for this ship.
    Currency Heavy() const { return HeavyWeaponsCost(ship, *rules.system, *rules.fleet); }
};

// The rule's threshold text, the systems mounted, and the expected heavy cost.
struct HeavyCase {
    const char* threshold;
    std::vector<WeaponSystem> mounted;
    const char* cost;
};

// Names a case by its threshold and by each system's arc and strength.
void PrintTo(const HeavyCase& c, std::ostream* out) {
    *out << "threshold \"" << c.threshold << "\"";
    for (const WeaponSystem& weapon : c.mounted) {
        *out << ", " << weapon.fireArc.view() << " " << weapon.strength.view();
    }
}

class HeavyRuleTest : public HeavyWeaponTest, public testing::WithParamInterface<HeavyCase> {};

// A Heavy Lance with no range, so only its arc and strength matter to the rule.
WeaponSystem HeavyLance(const char* arc, const char* strength) {
    return Mounted("Heavy Lance", arc, "", strength);
}

// The rule code "hl" matches the type code HL in any case. Firepower is summed per direction, and
// reaching the threshold in any direction adds the 25 points once.
TEST_P(HeavyRuleTest, AddsThePointsOnceWhenOneFacingReachesTheThreshold) {
    const HeavyCase& c = GetParam();
    rules.AddHeavyRule("hl", c.threshold, 25);
    for (const WeaponSystem& weapon : c.mounted) {
        ASSERT_TRUE(AppendWeaponSystem(ship, weapon));
    }
    EXPECT_EQ(Text(Heavy()), c.cost);
}

// Traced: FL 3 twice gives Front 6 and Left 6, yet 25 is added once; F 3 with L 3 gives 3 each and
// misses 6. All Round feeds every direction, so AR 3 with R 3 gives Rear 6, and FAR 3 alone gives
// Front 3 + 3. At threshold 9, FAR with F reaches Front 9, while FAR with L gives Left only 6.
INSTANTIATE_TEST_SUITE_P(
    Table, HeavyRuleTest,
    testing::Values(HeavyCase{"6", {HeavyLance("FL", "3"), HeavyLance("FL", "3")}, "25"},
                    HeavyCase{"6", {HeavyLance("FL", "3")}, "0"},
                    HeavyCase{"6", {HeavyLance("F", "3"), HeavyLance("L", "3")}, "0"},
                    HeavyCase{"6", {HeavyLance("AR", "3"), HeavyLance("R", "3")}, "25"},
                    HeavyCase{"6", {HeavyLance("Low", "3"), HeavyLance("Low", "3")}, "0"},
                    // "All Round" is a test of its own: a direction named beside it
                    // gets the firepower twice from one weapon system.
                    HeavyCase{"6", {HeavyLance("FAR", "3")}, "25"},
                    HeavyCase{"6", {HeavyLance("ARR", "3")}, "25"},
                    HeavyCase{"7", {HeavyLance("ARR", "3")}, "0"},
                    HeavyCase{"9", {HeavyLance("FAR", "3"), HeavyLance("F", "3")}, "25"},
                    HeavyCase{"9", {HeavyLance("FAR", "3"), HeavyLance("L", "3")}, "0"},
                    // Firepower and threshold count their whole part only.
                    HeavyCase{"6", {HeavyLance("F", "3.9"), HeavyLance("F", "3")}, "25"},
                    HeavyCase{"6", {HeavyLance("F", "3.9"), HeavyLance("F", "2.9")}, "0"},
                    HeavyCase{" 6 shots", {HeavyLance("F", "3"), HeavyLance("F", "3")}, "25"},
                    // Other codes, and systems whose arc or rating is unknown, add nothing.
                    HeavyCase{"6", {HeavyLance("F", "3"), Mounted("Torpedo", "F", "", "3")}, "0"},
                    HeavyCase{"6", {HeavyLance("F", "3"), HeavyLance("Side", "3")}, "0"},
                    HeavyCase{"6", {HeavyLance("F", "3"), HeavyLance("F", "4")}, "0"},
                    // A threshold that reads as 0 always applies.
                    HeavyCase{"0", {}, "25"}, HeavyCase{"", {}, "25"}, HeavyCase{"none", {}, "25"},
                    HeavyCase{"1", {}, "0"}));

// Each rule is judged alone. HL at 3 is met (10), TP at 3 is met (7) and HL at 4 is not. The
// resize drops the fourth rule, whose threshold of 0 would always apply, so the total is 10 + 7 =
// 17.
TEST_F(HeavyWeaponTest, EveryRuleInUseCountsOnItsOwn) {
    rules.AddHeavyRule("HL", "3", 10);
    rules.AddHeavyRule("TP", "3", 7);
    rules.AddHeavyRule("HL", "4", 100);
    rules.AddHeavyRule("HL", "0", 1000);
    rules.system->heavyWeapons.resize(3);  // the fourth is not in use
    Mount("Heavy Lance", "F", "", "3");
    Mount("Torpedo", "F", "", "3");
    EXPECT_EQ(Text(Heavy()), "17");
}

// --- Shields, turrets, armor -------------------------------------------------------

TEST(ShieldsCostTest, FirstNameMatchingInAnyCaseUpToTheFirstEmptyRow) {
    // Only the first matching row counts, in any case, so "light" gets 2 from row 0 and never the
    // 99 of row 2. The search stops at the empty row 3, so Hidden costs 0, as do an empty name and
    // an unknown one.
    CostRules rules;
    PointsSystem& system = *rules.system;
    system.shields[0].name = "Light";
    system.shields[0].cost = "2";
    system.shields[1].name = "Heavy";
    system.shields[1].cost = "4.5";
    system.shields[2].name = "light";
    system.shields[2].cost = "99";
    system.shields[4].name = "Hidden";  // after the empty row 3
    system.shields[4].cost = "99";
    const std::pair<const char*, const char*> cases[] = {
        {"light", "2"}, {"HEAVY", "4.5"}, {"Hidden", "0"}, {"", "0"}, {"None", "0"}};
    for (const auto& [shields, cost] : cases) {
        ShipClass ship{};
        ship.shields = shields;
        EXPECT_EQ(Text(ShieldsCost(ship, system)), cost) << shields;
    }
}

TEST(TurretsCostTest, RowWhoseCountReadsAsTheTurretsValue) {
    CostRules rules;
    PointsSystem& system = *rules.system;
    // A row's count text is read as a whole number, so " 2 turrets" matches 2. The search stops at
    // the empty row 2, so row 3 is never reached and 3 turrets cost 0; 0 and −1 have no row.
    system.turrets[0].count = "1";
    system.turrets[0].cost = "3";
    system.turrets[1].count = " 2 turrets";
    system.turrets[1].cost = "5.5";
    system.turrets[3].count = "3";  // after the empty row 2
    system.turrets[3].cost = "9";
    const std::pair<int, const char*> cases[] = {
        {1, "3"}, {2, "5.5"}, {3, "0"}, {0, "0"}, {-1, "0"}};
    for (const auto& [turrets, cost] : cases) {
        ShipClass ship{};
        ship.turrets = turrets;
        EXPECT_EQ(Text(TurretsCost(ship, system)), cost) << turrets;
    }

    // Filling row 2 with "-1" gives a ship with turrets = −1 a row to match.
    system.turrets[2].count = "-1";
    system.turrets[2].cost = "1.5";
    ShipClass none{};
    none.turrets = -1;
    EXPECT_EQ(Text(TurretsCost(none, system)), "1.5");
}

// Armor name, hull class, hit count and expected armor cost.
struct ArmorCase {
    const char* armor;
    int hullClass;
    int hits;
    const char* cost;
};

void PrintTo(const ArmorCase& c, std::ostream* out) {
    *out << c.armor << " class " << c.hullClass << " hits " << c.hits;
}

class ArmorCostTest : public testing::TestWithParam<ArmorCase> {};

// The cost text is a per-hit value, '+', then one value per hull class separated by '/'. A row
// without '+' costs 0, and the name must match in its case. Heavy at Cruiser with 4 hits is 2 × 4
// + 15 = 23; at Defense it is 2 × 4 + 5 = 13.
TEST_P(ArmorCostTest, PerHitTimesHitsPlusTheClassValue) {
    CostRules rules;
    ArmorRow* rows = rules.system->armor;
    const std::pair<const char*, const char*> table[] = {
        {"Heavy", "2+5/10/15/20"}, {"Plate", "10"}, {"Short", "1+4/6"}, {"Odd", "0.5+x/3"}};
    for (int i = 0; i < 4; ++i) {
        rows[i].name = table[i].first;
        rows[i].cost = table[i].second;
    }
    const ArmorCase& c = GetParam();
    ShipClass ship{};
    ship.armor = c.armor;
    ship.hullClass = c.hullClass;
    ship.hits = c.hits;
    EXPECT_EQ(Text(ArmorCost(ship, *rules.system)), c.cost);
}

// Short at Battleship with 2 hits is 1 × 2 + 6 = 8. An unreadable per-class value such as x counts
// 0, so Odd at Defense is 0.5 × 4 = 2.
INSTANTIATE_TEST_SUITE_P(Table, ArmorCostTest,
                         testing::Values(ArmorCase{"Heavy", Cruiser, 4, "23"},
                                         ArmorCase{"Heavy", Defense, 4, "13"},
                                         ArmorCase{"Heavy", Battleship, 0, "20"},
                                         ArmorCase{"Heavy", 7, 4, "13"},  // other classes: first
                                         ArmorCase{"Heavy", -1, 4, "13"},
                                         ArmorCase{"heavy", Cruiser, 4, "0"},     // case counts
                                         ArmorCase{"Plate", Cruiser, 9, "0"},     // no '+'
                                         ArmorCase{"Short", Battleship, 2, "8"},  // last value
                                         ArmorCase{"Short", Defense, 2, "6"},
                                         ArmorCase{"Odd", Defense, 4, "2"},
                                         ArmorCase{"None", Cruiser, 4, "0"}));

// --- The whole ship ---------------------------------------------------------------

class ShipPointsTest : public CostTest {
  protected:
    // The fleet lists speeds 10, 15, 20, 25 and turns 1, 2, 3. The hull sits at speed position 1
    // and turn position 2 with 4 base hits, and the ship matches all three, so it prices at the
    // hull's 42 points.
    ShipPointsTest() {
        FleetRules& fleet = *rules.fleet;
        for (const char* speed : {"10", "15", "20", "25"}) {
            // SpeedCount returns the first empty slot, so each speed lands after the last one
            // filled.
            fleet.speeds[SpeedCount()] = speed;
        }
        fleet.turns[0] = "1";
        fleet.turns[1] = "2";
        fleet.turns[2] = "3";
        HullType& hull = *rules.hull;
        hull.points = 42;
        hull.speedIndex = 1;
        hull.speedMod = 5;
        hull.turnIndex = 2;
        hull.turnMod = 3;
        hull.baseHits = 4;
        hull.pointsPerExtraHit = 10;
        // The hull's own speed, turn and hits; nothing else priced.
        ship.speed = "15";
        ship.turn = "3";
        ship.hits = 4;
        ship.turrets = -1;
    }
    int SpeedCount() const {
        int n = 0;
        // Counts filled slots up to the first empty one, or up to kMaxSpeeds.
        while (n < kMaxSpeeds && !rules.fleet->speeds[n].empty()) {
            ++n;
        }
        return n;
    }
    // Prices the ship with all three rule sets; ComputeShipPoints also writes the result into
    // ship.points.
    std::int32_t Points() {
        return ComputeShipPoints(ship, *rules.system, *rules.fleet, *rules.hull);
    }
};

// 42 is raised to the next multiple of five, 45, and the same value lands in ship.points.
TEST_F(ShipPointsTest, BareHullIsItsPointsRounded) {
    rules.system->firepowerRounding = RoundUp;
    rules.system->pointsRounding = RoundUp;
    EXPECT_EQ(Points(), 45);
    EXPECT_EQ(ship.points, 45);
}

TEST_F(ShipPointsTest, SpeedAndTurnArePricedByTheirDistanceFromTheHulls) {
    // A speed's term is (its position − speedIndex) × speedMod: 20 is at position 2, giving (2 −
    // 1) × 5 = +5 and 47. An unlisted or empty speed takes position 4, giving +15. Turns work the
    // same way with turnIndex 2 and turnMod 3, so turn 1 is (0 − 2) × 3 = −6, giving 36.
    const std::pair<const char*, int> speeds[] = {
        {"20", 47}, {"10", 37}, {"25", 52}, {"99", 57} /* past the last: position 4 */, {"", 57}};
    for (const auto& [speed, points] : speeds) {
        ship.speed = speed;
        EXPECT_EQ(Points(), points) << speed;
    }
    ship.speed = "15";
    const std::pair<const char*, int> turns[] = {{"1", 36}, {"2", 39}, {"3", 42}, {"9", 45}};
    for (const auto& [turn, points] : turns) {
        ship.turn = turn;
        EXPECT_EQ(Points(), points) << turn;
    }
}

TEST_F(ShipPointsTest, AddsEveryTermThenRounds) {
    PointsSystem& system = *rules.system;
    system.shields[0].name = "Light";
    system.shields[0].cost = "2";
    system.turrets[0].count = "1";
    system.turrets[0].cost = "3";
    system.armor[0].name = "Heavy";
    system.armor[0].cost = "2+5/10/15/20";
    system.firepowerRounding = RoundUp;
    system.pointsRounding = RoundNearest;
    // LS is the Lance's code, and threshold 0 always applies, adding 4.
    rules.AddHeavyRule("LS", "0", 4);
    rules.hull->points = 40;

    ship.speed = "20";                    // +5
    ship.turn = "1";                      // -6
    ship.shields = "light";               // 2
    ship.turrets = 1;                     // 3
    ship.armor = "Heavy";                 // 2 x 6 + 10 = 22
    ship.hits = 6;                        // (6 - 4) x 10 = 20
    Mount("Lance", "Fore", "Long", "3");  // 7 + heavy 4 = 11, rounded up to 15
    AppendSpecial(ship, Special("Cloak", 4));
    AppendSpecial(ship, Special("Ram", 6));
    ship.fudge = -5;

    // 40 + 5 - 6 + 2 + 3 + 22 + 15 + 10 - 5 + 20 = 106, nearest multiple of 5 below 3 away
    EXPECT_EQ(Points(), 105);
    EXPECT_EQ(ship.points, 105);
}

// 42 − 44.5 = −2.5 is cut toward zero to −2; this test sets no rounding mode, so only the fraction
// is dropped.
TEST_F(ShipPointsTest, FractionOfTheTotalIsDropped) {
    rules.system->shields[0].name = "Light";
    rules.system->shields[0].cost = "-44.5";
    ship.shields = "Light";
    EXPECT_EQ(Points(), -2);  // 42 - 44.5
}

// A named setup that pushes one term out of range, and the expected price.
struct OverflowCase {
    const char* name;
    void (*arrange)(CostRules&, ShipClass&);
    std::int32_t points;
};

void PrintTo(const OverflowCase& c, std::ostream* out) {
    *out << c.name;
}

class ShipOverflowTest : public ShipPointsTest, public testing::WithParamInterface<OverflowCase> {};

TEST_P(ShipOverflowTest, AnAmountThatOverflowsCostsNoPoints) {
    // Preset so the test sees the stored points overwritten, even with 0.
    ship.points = 123;
    GetParam().arrange(rules, ship);
    EXPECT_EQ(Points(), GetParam().points);
    EXPECT_EQ(ship.points, GetParam().points);

    // The breakdown still adds up to the price, and says where counting gave up.
    const CostBreakdown breakdown =
        ExplainShipPoints(ship, *rules.system, *rules.fleet, *rules.hull);
    EXPECT_EQ(breakdown.points, GetParam().points);
    // The terms must still sum exactly to the whole price.
    const Currency sum = SumOfTerms(breakdown.terms);
    EXPECT_TRUE(sum.IsValid());
    EXPECT_EQ(sum, Currency::FromWhole(GetParam().points));
    ASSERT_FALSE(breakdown.terms.empty());
    // An Uncounted term ends the list exactly when the ship costs 0.
    EXPECT_EQ(breakdown.terms.back().kind == CostTermKind::Uncounted, GetParam().points == 0)
        << TermText(breakdown.terms.back());
}

// Overflow cases come first; the last three check that large values which do fit are still priced.
INSTANTIATE_TEST_SUITE_P(
    Table, ShipOverflowTest,
    testing::Values(OverflowCase{"ExtraHits",
                                 [](CostRules& r, ShipClass& s) {
                                     // (100000 − 0) × 100000 is 1e10 points, which the amount
                                     // holds but the 32-bit price does not.
                                     s.hits = 100000;
                                     r.hull->baseHits = 0;
                                     r.hull->pointsPerExtraHit = 100000;
                                 },
                                 0},
                    OverflowCase{"ExtraHitsBeyond64Bits",
                                 [](CostRules& r, ShipClass& s) {
                                     // (INT_MAX − INT_MIN) × INT_MIN is about −9.2e18 points,
                                     // beyond even the amount's range.
                                     s.hits = INT_MAX;
                                     r.hull->baseHits = INT_MIN;
                                     r.hull->pointsPerExtraHit = INT_MIN;
                                 },
                                 0},
                    // In 32 bits this product wraps to -2; even where the total would fit
                    // again, an overflowed product is no price.
                    OverflowCase{"ExtraHitsBeyond32BitsInAFittingTotal",
                                 [](CostRules& r, ShipClass& s) {
                                     r.hull->points = INT_MIN;
                                     s.fudge = INT_MIN;
                                     s.hits = 6;
                                     r.hull->pointsPerExtraHit = INT_MAX;  // 2 x INT_MAX
                                 },
                                 0},
                    OverflowCase{"SpeedMod",
                                 [](CostRules& r, ShipClass& s) {
                                     // Speed 25 sits two positions above the hull's, so the term
                                     // is 2 × INT_MAX.
                                     s.speed = "25";
                                     r.hull->speedMod = INT_MAX;
                                 },
                                 0},
                    OverflowCase{"TurnIndex",
                                 [](CostRules& r, ShipClass&) {
                                     // The distance 2 − INT_MIN is 2^31 + 2, and times 1 it stays
                                     // past 32 bits.
                                     r.hull->turnIndex = INT_MIN;
                                     r.hull->turnMod = 1;
                                 },
                                 0},
                    OverflowCase{"Firepower",
                                 [](CostRules& r, ShipClass& s) {
                                     // A rating of 9e14 times the range expression's 9e14 leaves
                                     // the amount's range, as in the expression overflow test.
                                     WeaponType& big = r.AddWeapon("BG", "Big");
                                     AddRating(big, "1", "900000000000000");
                                     AddRange(big, "Long", "1", "1", "*900000000000000");
                                     AppendWeaponSystem(s, Mounted("Big", "", "Long", "1"));
                                 },
                                 0},
                    OverflowCase{"ArmorPerHit",
                                 [](CostRules& r, ShipClass& s) {
                                     // A per-hit value of 9e14 times 100000 hits is 9e19 points,
                                     // past the amount's range; baseHits equals hits, so the
                                     // extra-hits term stays 0.
                                     r.system->armor[0].name = "Dense";
                                     r.system->armor[0].cost = "900000000000000+0";
                                     s.armor = "Dense";
                                     s.hits = 100000;
                                     r.hull->baseHits = 100000;
                                 },
                                 0},
                    OverflowCase{"TotalBeyond32Bits",
                                 [](CostRules& r, ShipClass& s) {
                                     // INT_MAX plus a fudge of 1 is one past the 32-bit price.
                                     r.hull->points = INT_MAX;
                                     s.fudge = 1;
                                 },
                                 0},
                    // Numbers that only look large but multiply to a small price are priced.
                    OverflowCase{"ZeroModAtExtremeIndex",
                                 [](CostRules& r, ShipClass&) {
                                     // The distance 1 − INT_MIN does not fit 32 bits, but times 0
                                     // it is 0, so the ship keeps its 42 points: the product
                                     // decides, not the distance.
                                     r.hull->speedIndex = INT_MIN;
                                     r.hull->speedMod = 0;
                                 },
                                 42},
                    // A running total beyond 32 bits is no overflow while the amount holds it.
                    OverflowCase{"LargeTermsCancel",
                                 [](CostRules& r, ShipClass& s) {
                                     // INT_MAX + INT_MAX + INT_MIN + INT_MIN is −2, and −2 + 50 =
                                     // 48, though the partial sums pass 32 bits on the way.
                                     r.hull->points = INT_MAX;
                                     AppendSpecial(s, Special("A", INT_MAX));
                                     AppendSpecial(s, Special("B", INT_MIN));
                                     AppendSpecial(s, Special("C", INT_MIN));
                                     s.fudge = 50;
                                 },
                                 48},
                    OverflowCase{"PointsAtTheTop",
                                 [](CostRules& r, ShipClass&) { r.hull->points = INT_MAX; },
                                 INT_MAX}));

}  // namespace
