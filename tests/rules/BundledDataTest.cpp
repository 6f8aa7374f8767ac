#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "RulesText.h"
#include "rules/DefinitionFile.h"
#include "rules/TextConventions.h"
#include "support/TestDirectory.h"

namespace {

class BundledData : public testing::Test {
  protected:
    BundledData() {
        folder.CopyBundledData();
        systems.head = LoadPointsSystems(folder.Path(), &report);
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
    const PointsSystem* system = systems.head;
    for (const Expected& e : expected) {
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->name.view(), e.name);
        EXPECT_FALSE(system->author.empty());
        EXPECT_EQ(system->firepowerRounding, e.firepower);
        EXPECT_EQ(system->pointsRounding, e.points);
        EXPECT_GT(system->heavyWeaponCount, 0);
        EXPECT_FALSE(system->shields[0].name.empty());
        EXPECT_FALSE(system->turrets[0].count.empty());
        EXPECT_NE(system->armor[1].cost.view().find('+'), std::string_view::npos);
        std::vector<std::string> fleets;
        for (const FleetRules& fleet : Records(system->fleets)) {
            fleets.push_back(fleet.name.str());
        }
        EXPECT_EQ(fleets, e.fleets);
        system = system->link.next;
    }
    EXPECT_EQ(system, nullptr);
}

// What ship files and the page rely on: every fleet can build every class of hull,
// mounts weapons, and each weapon arc is one some hull of the fleet offers.
TEST_F(BundledData, EveryFleetIsComplete) {
    for (const PointsSystem& system : Records(systems.head)) {
        for (const FleetRules& fleet : Records(system.fleets)) {
            SCOPED_TRACE(fleet.name.str());
            EXPECT_FALSE(fleet.speeds[0].empty());
            EXPECT_FALSE(fleet.turns[0].empty());
            std::set<int> classes;
            std::set<std::string> hullArcs;
            for (const HullType& hull : Records(fleet.hulls)) {
                classes.insert(hull.hullClass);
                EXPECT_FALSE(hull.name.empty());
                EXPECT_GT(hull.maxHits, hull.baseHits);
                for (int k = 0; k < hull.arcCount; ++k) {
                    hullArcs.insert(hull.arcs[k].str());
                }
            }
            EXPECT_EQ(classes, (std::set<int>{Defense, Escort, Cruiser, Battleship}));
            ASSERT_NE(fleet.weaponTypes, nullptr);
            for (const WeaponType& weapon : Records(fleet.weaponTypes)) {
                EXPECT_GT(weapon.ratingCount, 0);
                EXPECT_FALSE(weapon.ratings[weapon.ratingCount - 1].firepower.empty());
                EXPECT_GT(weapon.rangeCount, 0);
                for (int k = 0; k < weapon.arcCount; ++k) {
                    EXPECT_TRUE(hullArcs.count(weapon.arcs[k].name.str()))
                        << weapon.name.view() << " arc " << weapon.arcs[k].name.view();
                }
            }
        }
    }
}

TEST_F(BundledData, WeaponTypesReachTheFleetsTheyName) {
    const PointsSystem* concord = FindPointsSystem("Tidewake Concord", systems.head);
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
        for (const WeaponType& weapon : Records(fleet->weaponTypes)) {
            codes.push_back(weapon.code.str());
        }
        EXPECT_EQ(codes, e.codes) << e.fleet;
    }
}

TEST_F(BundledData, HeavyWeaponRulesNameWeaponTypesAndFacingsUseTheWords) {
    for (const PointsSystem& system : Records(systems.head)) {
        std::set<std::string> codes;
        for (const FleetRules& fleet : Records(system.fleets)) {
            for (const WeaponType& weapon : Records(fleet.weaponTypes)) {
                codes.insert(weapon.code.str());
                for (int k = 0; k < weapon.arcCount; ++k) {
                    const std::string facing = weapon.arcs[k].facing.str();
                    bool known = false;
                    for (const char* word : {"Left", "Right", "Front", "Rear", "All Round"}) {
                        known = known || facing.find(word) != std::string::npos;
                    }
                    EXPECT_TRUE(known) << facing;
                }
            }
        }
        for (int k = 0; k < system.heavyWeaponCount; ++k) {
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
    OwnedSystems system(new PointsSystem{});
    ParseDefinitionFile(*system, FixturePath("rules"), "readme_example.fdf", &report);
    EXPECT_EQ(DescribeReport(report), "");
    EXPECT_EQ(system->author.view(), "A. Player, Tidewater Club");
    EXPECT_EQ(system->pointsRounding, RoundNearest);
    const FleetRules* fleet = FindFleetRules(&*system, "harbour league");
    ASSERT_NE(fleet, nullptr);
    ASSERT_NE(fleet->hulls, nullptr);
    EXPECT_EQ(fleet->hulls->hullClass, Cruiser);
    EXPECT_EQ(fleet->hulls->maxHits, 8);
    ASSERT_NE(fleet->weaponTypes, nullptr);
    EXPECT_EQ(fleet->weaponTypes->type->ranges[0].cost.view(), "*0.5");
}

}  // namespace
