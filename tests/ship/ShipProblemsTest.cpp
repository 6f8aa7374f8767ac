/*
 * Checks that DesignProblems names each weapon setting the fleet's rules cannot price and each
 * mount or hit count the hull forbids, and that ProblemsLine sums them up. The first loop gives
 * the Warden one weapon per case and compares every reported "field: message" in order. The second
 * part mounts two weapons with too many hits on a copy of the hull whose class and arcs have been
 * changed. An empty result means the design is sound.
 */
#include "ship/ShipProblems.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "rules/DefinitionFile.h"
#include "support/TestDirectory.h"

namespace {

// The sound fixture's Warden (a Cruiser, arcs Forward and Broadside, at most 8
// hits) with one weapon as a hand-edited ship file may give it.
struct Mounted {
    const char* type;
    const char* strength;
    const char* range;
    const char* arc;
    std::vector<std::string> problems;  // field: message
};

TEST(ShipProblems, WhatTheRulesCannotPriceAsMeantIsNamed) {
    PointsSystem system;
    std::ifstream in(FixturePath("rules/sound.fdf"), std::ios::binary);
    ParseDefinitionStream(system, in, "sound.fdf");
    const FleetRules& fleet = system.fleets.front();
    // A copy, so the class and arc edits further down change only this test's hull and leave the
    // parsed fleet rules untouched.
    HullType hull = fleet.hulls.front();
    const Mounted cases[] = {
        {"Lance", "2", "30", "Broadside", {}},
        {"lance", "3", "45", "forward", {}},
        {"Railgun",
         "2",
         "30",
         "Forward",
         {"weapon 1 type: weapon 1: type 'Railgun' is not a weapon type of fleet 'Halvren': the "
          "weapon costs 0"}},
        {"Lance",
         "9",
         "30",
         "Forward",
         {"weapon 1 strength: weapon 1: strength '9' is not a rating of 'Lance': its firepower "
          "counts 0",
          "weapon 1 range: weapon 1: no range '30' row of 'Lance' holds strength '9': the range "
          "costs 0"}},
        {"Lance",
         "2",
         "60",
         "Forward",
         {"weapon 1 range: weapon 1: range '60' is not a range of 'Lance': it costs 0"}},
        {"Lance",
         "2",
         "30",
         "Aft",
         {"weapon 1 arc: weapon 1: fire arc 'Aft' is not an arc of 'Lance': it costs 0"}},
    };
    for (const Mounted& c : cases) {
        SCOPED_TRACE(c.type + std::string(" ") + c.range + " " + c.arc);
        ShipClass ship{};
        // 4 hits stays within the Warden's limit of 8, so in these cases only weapon problems can
        // appear.
        ship.hits = 4;
        ship.weaponCount = 1;
        ship.weapons[0].weaponType = c.type;
        ship.weapons[0].strength = c.strength;
        ship.weapons[0].range = c.range;
        ship.weapons[0].fireArc = c.arc;
        std::vector<std::string> found;
        for (const ShipProblem& problem : DesignProblems(ship, fleet, hull)) {
            found.push_back(problem.field + ": " + problem.message);
            // Problems carry a zero-based weapon index even though their field text counts from
            // "weapon 1".
            EXPECT_EQ(problem.weapon, 0);
        }
        // Order matters. A strength of '9' gives two problems: the strength itself, and the range
        // row that then cannot be found.
        EXPECT_EQ(found, c.problems);
    }

    // The hull may not mount what its class or its arcs shut out.
    ShipClass ship{};
    ship.hits = 999;
    ship.weaponCount = 2;
    for (int i = 0; i < 2; ++i) {
        ship.weapons[i].weaponType = "Lance";
        ship.weapons[i].fireArc = "Forward";
        ship.weapons[i].range = i == 0 ? "45" : "30";
        ship.weapons[i].strength = "2";
    }
    hull.hullClass = Escort;  // range 45 is open to Cruiser and Battleship hulls only
    // The Warden's two arcs shrink to one, Broadside, so both Forward mounts below are refused.
    hull.arcs.pop_back();
    hull.arcs.front() = "Broadside";
    std::vector<std::string> found;
    for (const ShipProblem& problem : DesignProblems(ship, fleet, hull)) {
        found.push_back(problem.field + "=" + problem.value + ": " + problem.message);
    }
    // Problems come weapon by weapon (range before arc), then hits. Weapon 2 at range 30 has no
    // range problem.
    EXPECT_EQ(found, (std::vector<std::string>{
                         "weapon 1 mount=45: weapon 1: 'Lance' at range '45' is not open to Escort "
                         "hulls such as 'Warden': its range costs 0",
                         "weapon 1 mount=Forward: weapon 1: fire arc 'Forward' is not an arc of "
                         "hull 'Warden': the hull may not mount it",
                         "weapon 2 mount=Forward: weapon 2: fire arc 'Forward' is not an arc of "
                         "hull 'Warden': the hull may not mount it",
                         "hits=999: hits 999 are more than hull 'Warden' allows (8)",
                     }));
    EXPECT_EQ(ProblemsLine({}), "");
    // The line starts with the count: one range, two arc and one hit problem give 4.
    EXPECT_EQ(ProblemsLine(DesignProblems(ship, fleet, hull)).substr(0, 12), "4 problems: ");
}

}  // namespace
