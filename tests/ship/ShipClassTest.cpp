/*
 * Tests the fixed-size weapon and special tables of ShipClass through append, replace, remove and
 * reset. WeaponTypes and SpecialNames read only the entries below weaponCount and specialCount, so
 * most checks compare what lies inside the counts. Slots past a count are checked by indexing the
 * arrays directly, to show no old entry is left behind. ShipWithThreeOfEach builds the shared
 * start: three weapons and three specials, named A, B and C in that order.
 */
#include "ship/ShipClass.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ship/CostRules.h"

namespace {

// Reads entries 0 to weaponCount-1 only, so anything left in a slot past the count never shows in
// the result.
std::vector<std::string> WeaponTypes(const ShipClass& ship) {
    std::vector<std::string> names;
    for (int i = 0; i < ship.weaponCount; ++i) {
        names.push_back(ship.weapons[i].weaponType.str());
    }
    return names;
}

std::vector<std::string> SpecialNames(const ShipClass& ship) {
    std::vector<std::string> names;
    for (int i = 0; i < ship.specialCount; ++i) {
        names.push_back(ship.specials[i].name.str());
    }
    return names;
}

// Weapons and specials get the same names, so one expected vector checks both tables after a
// remove.
ShipClass ShipWithThreeOfEach() {
    ShipClass ship{};
    for (const char* name : {"A", "B", "C"}) {
        AppendWeaponSystem(ship, Mounted(name, "Fore", "30", "2"));
        AppendSpecial(ship, Special(name, 5));
    }
    return ship;
}

TEST(ShipClassTest, ResetEmptiesEveryFieldAndEntry) {
    ShipClass ship = ShipWithThreeOfEach();
    ship.name = "Thornwake";
    ship.system = "Standard";
    ship.hullClass = Battleship;
    ship.hits = 7;
    ship.turrets = -1;
    ship.fudge = 15;
    ship.points = 240;
    ship.notes = "notes";
    // Sets a weapon field that the append helpers leave alone, to show the reset clears more than
    // the fields they fill.
    ship.weapons[0].alternate = 1;

    ResetShipClass(ship);

    EXPECT_TRUE(ship.name.empty());
    EXPECT_TRUE(ship.system.empty());
    EXPECT_TRUE(ship.notes.empty());
    EXPECT_EQ(ship.hullClass, 0);
    EXPECT_EQ(ship.hits, 0);
    EXPECT_EQ(ship.turrets, 0);
    EXPECT_EQ(ship.fudge, 0);
    EXPECT_EQ(ship.points, 0);
    EXPECT_EQ(ship.weaponCount, 0);
    EXPECT_EQ(ship.specialCount, 0);
    // Entries beyond the counts are cleared too, so nothing old resurfaces.
    EXPECT_TRUE(ship.weapons[0].weaponType.empty());
    EXPECT_EQ(ship.weapons[0].alternate, 0);
    EXPECT_TRUE(ship.specials[2].name.empty());
    EXPECT_EQ(ship.specials[2].points, 0);
}

// Ten appends of each succeed; the eleventh returns false and leaves the count at 10, with entry 9
// still the last one appended.
TEST(ShipClassTest, AppendsUpToTenOfEachThenRefuses) {
    ShipClass ship{};
    for (int i = 0; i < kMaxWeaponSystems; ++i) {
        EXPECT_TRUE(AppendWeaponSystem(ship, Mounted(std::to_string(i), "", "", "")));
        EXPECT_TRUE(AppendSpecial(ship, Special(std::to_string(i), i)));
    }
    EXPECT_FALSE(AppendWeaponSystem(ship, Mounted("extra", "", "", "")));
    EXPECT_FALSE(AppendSpecial(ship, Special("extra", 1)));
    EXPECT_EQ(ship.weaponCount, 10);
    EXPECT_EQ(ship.specialCount, 10);
    EXPECT_EQ(ship.weapons[9].weaponType.str(), "9");
    EXPECT_EQ(ship.specials[9].name.str(), "9");
}

TEST(ShipClassTest, ReplaceOverwritesInPlace) {
    ShipClass ship = ShipWithThreeOfEach();
    EXPECT_TRUE(ReplaceWeaponSystem(ship, 1, Mounted("X", "Aft", "15", "4")));
    EXPECT_EQ(WeaponTypes(ship), (std::vector<std::string>{"A", "X", "C"}));
    EXPECT_EQ(ship.weapons[1].fireArc.str(), "Aft");

    // With three entries, index 3 is one past the end and -1 is negative; both are refused and
    // leave the table unchanged, and slot 3 stays empty.
    EXPECT_FALSE(ReplaceWeaponSystem(ship, 3, Mounted("Y", "", "", "")));
    EXPECT_FALSE(ReplaceWeaponSystem(ship, -1, Mounted("Y", "", "", "")));
    EXPECT_EQ(WeaponTypes(ship), (std::vector<std::string>{"A", "X", "C"}));
    EXPECT_TRUE(ship.weapons[3].weaponType.empty());
}

// One removal case: the index to remove, whether RemoveWeaponSystem and RemoveSpecial should
// report success, and the names expected to remain in order.
struct RemoveCase {
    int index;
    bool removed;
    std::vector<std::string> left;
};

class RemoveEntryTest : public testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveEntryTest, LaterEntriesMoveUpInOrder) {
    const RemoveCase& c = GetParam();
    ShipClass ship = ShipWithThreeOfEach();
    EXPECT_EQ(RemoveWeaponSystem(ship, c.index), c.removed);
    EXPECT_EQ(RemoveSpecial(ship, c.index), c.removed);
    EXPECT_EQ(WeaponTypes(ship), c.left);
    EXPECT_EQ(SpecialNames(ship), c.left);
    // The freed slot holds nothing that a later append could mistake for data.
    if (c.removed) {
        EXPECT_TRUE(ship.weapons[2].weaponType.empty());
        EXPECT_TRUE(ship.specials[2].name.empty());
    }
}

// Indices 0, 1 and 2 cover each position of the three-entry table; 3 and -1 fall outside it and
// leave all three entries.
INSTANTIATE_TEST_SUITE_P(Cases, RemoveEntryTest,
                         testing::Values(RemoveCase{0, true, {"B", "C"}},
                                         RemoveCase{1, true, {"A", "C"}},
                                         RemoveCase{2, true, {"A", "B"}},
                                         RemoveCase{3, false, {"A", "B", "C"}},
                                         RemoveCase{-1, false, {"A", "B", "C"}}));

// Counts are set outside 0..10 by hand. With weaponCount 25 the append is refused and index 20 is
// out of range, yet index 9 is removed and the count becomes 9, so a count above the table acts as
// 10. With specialCount -3 the append lands in slot 0 and the count becomes 1, as if it had been
// 0.
TEST(ShipClassTest, CountsOutsideTheTableNeverReachBeyondIt) {
    ShipClass ship{};
    ship.weaponCount = 25;
    ship.specialCount = -3;
    EXPECT_FALSE(AppendWeaponSystem(ship, Mounted("A", "", "", "")));
    EXPECT_FALSE(RemoveWeaponSystem(ship, 20));
    EXPECT_TRUE(AppendSpecial(ship, Special("S", 1)));
    EXPECT_EQ(ship.specialCount, 1);
    EXPECT_TRUE(RemoveWeaponSystem(ship, 9));
    EXPECT_EQ(ship.weaponCount, 9);
}

TEST(ShipClassTest, SpecialCopiedFromACatalogueOutlivesIt) {
    auto catalogue = std::make_unique<std::list<ShipSpecial>>(2);
    ShipSpecial& first = catalogue->front();
    first.name = "Cloak";
    first.effect = "Hidden until it fires";
    first.points = 12;

    ShipClass ship{};
    ASSERT_TRUE(AppendSpecial(ship, first));
    // The list that held the special is destroyed here; the reads below show the ship kept its own
    // copy of the texts and points.
    catalogue.reset();

    EXPECT_EQ(ship.specials[0].name.str(), "Cloak");
    EXPECT_EQ(ship.specials[0].effect.str(), "Hidden until it fires");
    EXPECT_EQ(ship.specials[0].points, 12);
}

}  // namespace
