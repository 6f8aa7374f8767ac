/*
 * Tests that check the rules data bundled with the program, together with the README example. The
 * fixture copies the bundled data into a fresh temporary folder and loads every points system from
 * it in its constructor, so each test starts from its own load and its own report. The tests then
 * check the load as a whole: the report is empty, two systems appear in a fixed order with fixed
 * rounding and fleets, and every fleet is consistent with its hulls, weapon arcs and heavy weapon
 * codes. A separate test parses the README fixture on its own and checks the values its
 * annotations promise.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "RulesText.h"
#include "rules/DefinitionFile.h"
#include "rules/Lookups.h"
#include "rules/TextConventions.h"
#include "support/TestDirectory.h"

namespace {

class BundledData : public testing::Test {
  protected:
    // Copying must come before loading, because the load reads the folder's path as it stands at
    // that moment.
    BundledData() {
        folder.CopyBundledData();
        // Passing the report collects every note the load makes; ReadsCleanly relies on this to
        // expect an empty description.
        systems.list = LoadPointsSystems(folder.Path(), &report);
    }

    TestDirectory folder;
    ReadReport report;
    OwnedSystems systems;
};

TEST_F(BundledData, ReadsCleanly) {
    EXPECT_EQ(DescribeReport(report), "");
}

TEST_F(BundledData, HoldsTwoSystemsWithDifferentRounding) {
    struct Expected {
        const char* name;
        int firepower;
        int points;
        std::vector<std::string> fleets;
    };
    const Expected expected[] = {
        {"Tidewake Concord",
         RoundUp,
         RoundUp,
         {"Halvren Dominion", "Sable Compact", "Quorin Free Worlds"}},
        {"Ashen Meridian",
         RoundNearest,
         RoundDown,
         {"Vessik Hegemony", "Ember Covenant", "Loomspire Guild"}},
    };
    // The size is asserted first, so the pointer walk below never steps past the end of the list.
    ASSERT_EQ(systems.list.size(), std::size(expected));
    // Walks the loaded list by pointer next to the expected table, so the systems must appear in
    // exactly this order.
    const PointsSystem* system = systems.list.data();
    for (const Expected& e : expected) {
        EXPECT_EQ(system->name.view(), e.name);
        EXPECT_FALSE(system->author.empty());
        EXPECT_EQ(system->firepowerRounding, e.firepower);
        EXPECT_EQ(system->pointsRounding, e.points);
        EXPECT_GT(int(system->heavyWeapons.size()), 0);
        EXPECT_FALSE(system->shields[0].name.empty());
        EXPECT_FALSE(system->turrets[0].count.empty());
        // The second armor row's cost must contain a '+', the form a cost such as "2+5/10/15/20"
        // takes.
        EXPECT_NE(system->armor[1].cost.view().find('+'), std::string_view::npos);
        std::vector<std::string> fleets;
        // Fleet names are compared as an ordered vector, so the fleets must also keep the order in
        // which they were read.
        for (const FleetRules& fleet : Records(system->fleets)) {
            fleets.push_back(fleet.name.str());
        }
        EXPECT_EQ(fleets, e.fleets);
        ++system;
    }
}

// What ship files and the page rely on: every fleet can build every class of hull,
// mounts weapons, and each weapon arc is one some hull of the fleet offers.
TEST_F(BundledData, EveryFleetIsComplete) {
    for (const PointsSystem& system : Records(systems.list)) {
        for (const FleetRules& fleet : Records(system.fleets)) {
            SCOPED_TRACE(fleet.name.str());
            EXPECT_FALSE(fleet.speeds[0].empty());
            EXPECT_FALSE(fleet.turns[0].empty());
            std::set<int> classes;
            std::set<std::string> hullArcs;
            for (const HullType& hull : Records(fleet.hulls)) {
                classes.insert(hull.hullClass);
                EXPECT_FALSE(hull.name.empty());
                // The maximum hits must be strictly above the base hits; equal values fail.
                EXPECT_GT(hull.maxHits, hull.baseHits);
                for (int k = 0; k < int(hull.arcs.size()); ++k) {
                    hullArcs.insert(hull.arcs[k].str());
                }
            }
            // Set equality means all four hull classes must appear and no other class value may.
            EXPECT_EQ(classes, (std::set<int>{Defense, Escort, Cruiser, Battleship}));
            ASSERT_FALSE(fleet.weaponTypes.empty());
            for (const WeaponType& weapon : Records(fleet.weaponTypes)) {
                EXPECT_GT(int(weapon.ratings.size()), 0);
                // The last rating row must carry firepower, because a shorter Firepower= line
                // leaves the later rows empty.
                EXPECT_FALSE(weapon.ratings[int(weapon.ratings.size()) - 1].firepower.empty());
                EXPECT_GT(int(weapon.ranges.size()), 0);
                for (int k = 0; k < int(weapon.arcs.size()); ++k) {
                    // The arc name only has to appear on some hull of the same fleet, not on every
                    // hull.
                    EXPECT_TRUE(hullArcs.count(weapon.arcs[k].name.str()))
                        << weapon.name.view() << " arc " << weapon.arcs[k].name.view();
                }
            }
        }
    }
}

TEST_F(BundledData, WeaponTypesReachTheFleetsTheyName) {
    // ASSERT stops the test here if the system is missing, so the dereferences below never see
    // null.
    const PointsSystem* concord = FindPointsSystem("Tidewake Concord", systems.list);
    ASSERT_NE(concord, nullptr);
    struct Expected {
        const char* fleet;
        std::vector<std::string> codes;
    };
    const Expected expected[] = {
        {"Halvren Dominion", {"LNC", "TOR", "FLK"}},
        {"Sable Compact", {"LNC", "TOR", "GRV"}},
        {"Quorin Free Worlds", {"LNC", "FLK", "GRV", "DRN"}},
    };
    for (const Expected& e : expected) {
        const FleetRules* fleet = FindFleetRules(concord, e.fleet);
        ASSERT_NE(fleet, nullptr) << e.fleet;
        std::vector<std::string> codes;
        // Codes are compared in order, so each fleet's weapon types must keep the order of the
        // file.
        for (const WeaponType& weapon : Records(fleet->weaponTypes)) {
            codes.push_back(weapon.code.str());
        }
        EXPECT_EQ(codes, e.codes) << e.fleet;
    }
}

TEST_F(BundledData, HeavyWeaponRulesNameWeaponTypesAndFacingsUseTheWords) {
    for (const PointsSystem& system : Records(systems.list)) {
        // Codes are gathered per system across all its fleets, so a heavy weapon may name a type
        // from any fleet of the same system, but never one from another system.
        std::set<std::string> codes;
        for (const FleetRules& fleet : Records(system.fleets)) {
            for (const WeaponType& weapon : Records(fleet.weaponTypes)) {
                codes.insert(weapon.code.str());
                for (int k = 0; k < int(weapon.arcs.size()); ++k) {
                    const std::string facing = weapon.arcs[k].facing.str();
                    bool known = false;
                    // This is a substring match, so "Left/Right" passes through "Left"; a facing
                    // that contains none of the five words fails.
                    for (const char* word : {"Left", "Right", "Front", "Rear", "All Round"}) {
                        known = known || facing.find(word) != std::string::npos;
                    }
                    EXPECT_TRUE(known) << facing;
                }
            }
        }
        for (int k = 0; k < int(system.heavyWeapons.size()); ++k) {
            EXPECT_TRUE(codes.count(system.heavyWeapons[k].weaponCode.str()))
                << system.heavyWeapons[k].weaponCode.view();
        }
    }
}

}  // namespace

namespace {

// The example players see in the README must read as it says.
TEST(ReadmeExample, ReadsCleanlyAsAnnotated) {
    ReadReport report;
    OwnedSystems system;
    // Reads one named file from the fixture directory into the system; its report must come out
    // empty.
    ParseDefinitionFile(*system, FixturePath("rules"), "readme_example.fdf", &report);
    EXPECT_EQ(DescribeReport(report), "");
    EXPECT_EQ(system->author.view(), "A. Player, Tidewater Club");
    EXPECT_EQ(system->pointsRounding, RoundNearest);
    const FleetRules* fleet = FindFleetRules(&*system, "harbour league");
    ASSERT_NE(fleet, nullptr);
    ASSERT_FALSE(fleet->hulls.empty());
    EXPECT_EQ(fleet->hulls.front().hullClass, Cruiser);
    EXPECT_EQ(fleet->hulls.front().maxHits, 8);
    ASSERT_FALSE(fleet->weaponTypes.empty());
    // Weapon types are reached through get(), and the range cost stays the text as written rather
    // than a number.
    EXPECT_EQ(fleet->weaponTypes.front().get().ranges[0].cost.view(), "*0.5");
}

}  // namespace
