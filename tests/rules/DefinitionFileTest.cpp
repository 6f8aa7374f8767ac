/*
 * Tests for the reader of points-system definition files and for the lookups over loaded systems.
 * ParseDefinitionFile and ParseText fill a PointsSystem: most values stay text, counts and hit
 * values become integers, and each note goes into a ReadReport with a line number, which
 * DescribeReport renders as "file:line: message". The tests cover keys, rounding words, section
 * markers, table capacities, the handing out of weapon types to fleets, values cut to their field
 * width, over-long lines, and whether reporting alters what is read. The last group runs
 * LoadPointsSystems, FindPointsSystem and FindFleetRules against temporary folders, including
 * folders with unreadable files, subfolders and pipes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "RulesText.h"
#include "rules/DefinitionFile.h"
#include "rules/Lookups.h"
#include "support/TestDirectory.h"

namespace {

// Collects one fleet's weapon codes in hand-out order with duplicates kept, so tests can check
// both the order and any repeats.
std::vector<std::string> WeaponCodes(const FleetRules* fleet) {
    std::vector<std::string> codes;
    for (const WeaponType& weapon : Records(fleet->weaponTypes)) {
        codes.push_back(weapon.code.str());
    }
    return codes;
}

// The smallest text that defines fleet F; tests put it in front of a [Weapons] section so that
// Fleets=F has a fleet to reach.
const std::string kOneFleet = "[Fleets]\nFleet=F\n[EndFleets]\n";

TEST(DefinitionFile, ReadsEveryKeyOfTheCompleteFixture) {
    OwnedSystems system;
    // A null report parses without collecting any notes.
    ParseDefinitionFile(*system, FixturePath("rules"), "complete.fdf", nullptr);

    EXPECT_EQ(system->name.view(), "Complete Rules");
    EXPECT_EQ(system->author.view(), "Tester, Q.");
    EXPECT_EQ(system->firepowerRounding, RoundNearest);
    EXPECT_EQ(system->pointsRounding, RoundDown);
    EXPECT_EQ(system->shields[1].name.view(), "Deflector");
    EXPECT_EQ(system->shields[1].cost.view(), "7.5");
    // A row that was never given reads as an empty name, which is also how the capacity test
    // counts filled rows.
    EXPECT_TRUE(system->shields[2].name.empty());
    EXPECT_EQ(system->turrets[1].count.view(), "1");
    EXPECT_EQ(system->armor[0].cost.view(), "2+5/10/15/20");
    ASSERT_EQ(int(system->heavyWeapons.size()), 1);
    EXPECT_EQ(system->heavyWeapons[0].weaponCode.view(), "BLS");
    EXPECT_EQ(system->heavyWeapons[0].threshold.view(), "6");
    // The threshold stays text while the points value is read as an integer.
    EXPECT_EQ(system->heavyWeapons[0].points, 10);

    ASSERT_EQ(system->fleets.size(), 1u);
    const FleetRules* fleet = &system->fleets.front();
    EXPECT_EQ(fleet->name.view(), "Kestrel Union");
    EXPECT_EQ(fleet->speeds[2].view(), "20") << "a Speed= among the hulls is the fleet's";
    EXPECT_EQ(fleet->turns[0].view(), "45");

    ASSERT_EQ(fleet->hulls.size(), 2u);
    // Hulls are stored in file order: the first Hull= line becomes index 0.
    const HullType* heron = &fleet->hulls[0];
    EXPECT_EQ(heron->hullClass, Cruiser);
    EXPECT_EQ(heron->name.view(), "Heron");
    EXPECT_EQ(heron->points, 55);
    EXPECT_EQ(heron->baseHits, 4);
    EXPECT_EQ(heron->maxHits, 8);
    EXPECT_EQ(heron->pointsPerExtraHit, 10);
    // Index and modifier pairs are separate integer fields, read from separate keys on the hull.
    EXPECT_EQ(heron->turnIndex, 1);
    EXPECT_EQ(heron->turnMod, 3);
    EXPECT_EQ(heron->speedIndex, 1);
    EXPECT_EQ(heron->speedMod, 5);
    ASSERT_EQ(int(heron->arcs.size()), 2);
    EXPECT_EQ(heron->arcs[1].view(), "Broadside");
    EXPECT_EQ(fleet->hulls[1].hullClass, Battleship);
    EXPECT_EQ(fleet->hulls[1].name.view(), "Albatross");

    const WeaponType* blaster = &fleet->weaponTypes.front().get();
    ASSERT_NE(blaster, nullptr);
    EXPECT_EQ(blaster->code.view(), "BLS");
    EXPECT_EQ(blaster->name.view(), "Blaster");
    ASSERT_EQ(int(blaster->ratings.size()), 3);
    EXPECT_EQ(blaster->ratings[2].name.view(), "10");
    EXPECT_EQ(blaster->ratings[2].firepower.view(), "9.5");
    ASSERT_EQ(int(blaster->ranges.size()), 1);
    const RangeRow& range = blaster->ranges[0];
    EXPECT_EQ(range.rangeSpeed.view(), "30");
    EXPECT_EQ(range.minRating.view(), "1");
    EXPECT_EQ(range.maxRating.view(), "10");
    EXPECT_EQ(range.cost.view(), "*0.5+1");
    // Y, n, y and an empty field: Defense and Cruiser only.
    EXPECT_EQ(std::vector<int>(range.allowed, range.allowed + 4), (std::vector<int>{1, 0, 1, 0}));
    ASSERT_EQ(int(blaster->arcs.size()), 2);
    EXPECT_EQ(blaster->arcs[1].name.view(), "Broadside");
    EXPECT_EQ(blaster->arcs[1].facing.view(), "Left/Right");
    EXPECT_EQ(blaster->arcs[1].cost.view(), "+1");
}

// The same content with CRLF endings must give values without the trailing carriage return, for
// example "10" rather than "10\r".
TEST(DefinitionFile, CrLfAndLfFilesReadAlike) {
    OwnedSystems system;
    ParseDefinitionFile(*system, FixturePath("rules"), "crlf.fdf", nullptr);
    EXPECT_EQ(system->name.view(), "Windows Lines");
    EXPECT_EQ(system->author.view(), "Someone");
    ASSERT_FALSE(system->fleets.empty());
    EXPECT_EQ(system->fleets.front().name.view(), "Crlf Fleet");
    EXPECT_EQ(system->fleets.front().speeds[0].view(), "10");
    ASSERT_FALSE(system->fleets.front().hulls.empty());
    EXPECT_EQ(system->fleets.front().hulls.front().name.view(), "Cutter");
}

// With the key missing, both roundings default to RoundUp. The words match in any letter case but
// only as whole words: "Nearest", an empty value, or a value with a space before or after it turns
// Firepower into NoRounding, while Points falls back to RoundNearest.
TEST(DefinitionFile, RoundingWords) {
    struct Case {
        const char* line;
        int firepower;
        int points;
    };
    const Case cases[] = {
        {"", RoundUp, RoundUp},  // both missing
        {"Firepower=RoundUp\nPoints=RoundUp\n", RoundUp, RoundUp},
        {"Firepower=ROUNDDOWN\nPoints=rounddown\n", RoundDown, RoundDown},
        {"Firepower=roundnearest\nPoints=RoundNearest\n", RoundNearest, RoundNearest},
        {"Firepower=Nearest\nPoints=Nearest\n", NoRounding, RoundNearest},
        {"Firepower=\nPoints=\n", NoRounding, RoundNearest},
        {"Firepower=RoundUp \nPoints= RoundDown\n", NoRounding, RoundNearest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // ParseText reads the string as one definition file; the line numbers in its notes count
        // from the first line of that string.
        const OwnedSystems system = ParseText(c.line);
        EXPECT_EQ(system->firepowerRounding, c.firepower);
        EXPECT_EQ(system->pointsRounding, c.points);
    }
}

// Each table takes rows up to its capacity; the next line changes nothing and is
// reported by its ordinal.
TEST(DefinitionFile, TablesStopAtTheirCapacity) {
    // This defines one weapon W that reaches fleet F, so the weapon lambda finds it as F's first
    // weapon type.
    const std::string weaponHead = kOneFleet + "[Weapons]\nWeapon=W\nFleets=F\n";
    const auto weapon = [](const PointsSystem& s) -> const WeaponType& {
        return s.fleets.front().weaponTypes.front().get();
    };
    struct Case {
        std::string head;
        std::function<std::string(int)> line;  // the n-th line, from 1
        int capacity;
        std::function<int(const PointsSystem&)> count;
        std::function<std::string(const PointsSystem&, int)> rowName;  // row from 0
        std::string message;
    };
    // Speeds and turns are fixed arrays whose fullness cannot be counted, so their count lambdas
    // return the capacity and the checks rely on the last row's name and on the excess notes.
    const std::vector<Case> cases = {
        {"", [](int n) { return "Shields=S" + std::to_string(n) + ",1"; }, 8,
         [](const PointsSystem& s) {
             int n = 0;
             // Shield rows count as filled up to the first empty name, never past the 8 slots.
             while (n < 8 && !s.shields[n].name.empty())
                 ++n;
             return n;
         },
         [](const PointsSystem& s, int k) { return s.shields[k].name.str(); },
         "ninth Shields= line ignored (at most 8)"},
        {"", [](int n) { return "Turrets=S" + std::to_string(n) + ",1"; }, 7,
         [](const PointsSystem& s) {
             int n = 0;
             // Turret rows are counted by their count field, since the first field of a Turrets=
             // line lands there.
             while (n < 7 && !s.turrets[n].count.empty())
                 ++n;
             return n;
         },
         [](const PointsSystem& s, int k) { return s.turrets[k].count.str(); },
         "eighth Turrets= line ignored (at most 7)"},
        {"", [](int n) { return "Armor=S" + std::to_string(n) + ",1+1/2/3/4"; }, 8,
         [](const PointsSystem& s) {
             int n = 0;
             while (n < 8 && !s.armor[n].name.empty())
                 ++n;
             return n;
         },
         [](const PointsSystem& s, int k) { return s.armor[k].name.str(); },
         "ninth Armor= line ignored (at most 8)"},
        {"", [](int n) { return "HeavyWeapon=S" + std::to_string(n) + ",6,10"; }, 10,
         [](const PointsSystem& s) { return int(s.heavyWeapons.size()); },
         [](const PointsSystem& s, int k) { return s.heavyWeapons[k].weaponCode.str(); },
         "eleventh HeavyWeapon= line ignored (at most 10)"},
        {"[Fleets]\nFleet=F\n", [](int n) { return "Speed=S" + std::to_string(n); }, 10,
         [](const PointsSystem&) { return 10; },
         [](const PointsSystem& s, int k) { return s.fleets.front().speeds[k].str(); },
         "eleventh Speed= line ignored (at most 10)"},
        {"[Fleets]\nFleet=F\n", [](int n) { return "Turn=S" + std::to_string(n); }, 6,
         [](const PointsSystem&) { return 6; },
         [](const PointsSystem& s, int k) { return s.fleets.front().turns[k].str(); },
         "seventh Turn= line ignored (at most 6)"},
        {"[Fleets]\nFleet=F\nHull=1\n", [](int n) { return "Arc=S" + std::to_string(n); }, 8,
         [](const PointsSystem& s) { return int(s.fleets.front().hulls.front().arcs.size()); },
         [](const PointsSystem& s, int k) { return s.fleets.front().hulls.front().arcs[k].str(); },
         "ninth Arc= line ignored (at most 8)"},
        {weaponHead, [](int n) { return "Range=S" + std::to_string(n) + ",1,2,Y,Y,Y,Y,*1"; }, 30,
         [=](const PointsSystem& s) { return int(weapon(s).ranges.size()); },
         [=](const PointsSystem& s, int k) { return weapon(s).ranges[k].rangeSpeed.str(); },
         "thirty-first Range= line ignored (at most 30)"},
        {weaponHead, [](int n) { return "Arc=S" + std::to_string(n) + ",Front,*0"; }, 8,
         [=](const PointsSystem& s) { return int(weapon(s).arcs.size()); },
         [=](const PointsSystem& s, int k) { return weapon(s).arcs[k].name.str(); },
         "ninth Arc= line ignored (at most 8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line(1));
        std::string text = c.head;
        // Writing capacity + 2 lines produces exactly two excess lines, and the first one is line
        // capacity + 1 of the table.
        for (int n = 1; n <= c.capacity + 2; ++n) {
            text += c.line(n) + "\n";
        }
        ReadReport report;
        const OwnedSystems system = ParseText(text, &report);
        EXPECT_EQ(c.count(*system), c.capacity);
        // The last kept row must read S<capacity>, which shows that the first rows are kept in
        // order and the excess lines overwrite none of them.
        EXPECT_EQ(c.rowName(*system, c.capacity - 1),
                  std::string("S").append(std::to_string(c.capacity)));
        std::vector<ReadIssue> excess;
        // Only the "(at most" notes count here, so other notes, such as a missing section end,
        // cannot disturb the check.
        std::copy_if(report.issues.begin(), report.issues.end(), std::back_inserter(excess),
                     [](const ReadIssue& issue) {
                         return issue.message.find("(at most") != std::string::npos;
                     });
        ASSERT_EQ(excess.size(), 2u) << DescribeReport(report);
        EXPECT_EQ(excess[0].message, c.message);
        const int headLines = static_cast<int>(std::count(c.head.begin(), c.head.end(), '\n'));
        EXPECT_EQ(excess[0].line, headLines + c.capacity + 1);
    }
}

TEST(DefinitionFile, MissingFieldsAreEmptyOrZero) {
    // Every line gives fewer fields than its key takes: missing text fields must read empty and
    // missing numbers zero. Arc=Bow ends in CRLF in the middle of LF lines, so its carriage return
    // must not reach the name.
    const OwnedSystems system = ParseText(
        "Shields=Lone\nHeavyWeapon=X\n[Fleets]\nFleet=F\nHull=1\nHits=4\n[EndFleets]\n"
        "[Weapons]\nWeapon=W\nFleets=F\nRange=Short,1\nArc=Bow\r\n[EndWeapons]\n");
    EXPECT_EQ(system->shields[0].name.view(), "Lone");
    EXPECT_TRUE(system->shields[0].cost.empty());
    EXPECT_EQ(system->heavyWeapons[0].points, 0);
    const HullType& hull = system->fleets.front().hulls.front();
    EXPECT_EQ(hull.baseHits, 4);
    // Hits= sets only the base hits, so the maximum stays 0.
    EXPECT_EQ(hull.maxHits, 0);
    const WeaponType& weapon = system->fleets.front().weaponTypes.front().get();
    EXPECT_EQ(weapon.ranges[0].minRating.view(), "1");
    EXPECT_TRUE(weapon.ranges[0].maxRating.empty());
    EXPECT_TRUE(weapon.ranges[0].cost.empty());
    EXPECT_EQ(weapon.arcs[0].name.view(), "Bow");
    EXPECT_TRUE(weapon.arcs[0].facing.empty());
}

TEST(DefinitionFile, RatingsAndFirepowerShareTheRows) {
    std::string names;
    // Builds "1,2,...,31", which is one name more than the 30 rows a weapon holds.
    for (int k = 1; k <= 31; ++k) {
        names += k > 1 ? "," : "";
        names += std::to_string(k);
    }
    ReadReport report;
    const OwnedSystems system =
        ParseText(kOneFleet + "[Weapons]\nWeapon=W\nFleets=F\nRatings=" + names +
                      "\nFirepower=2,4\n[EndWeapons]\n",
                  &report);
    const WeaponType& weapon = system->fleets.front().weaponTypes.front().get();
    ASSERT_EQ(int(weapon.ratings.size()), 30);
    EXPECT_EQ(weapon.ratings[29].name.view(), "30");
    // A shorter Firepower= line leaves the remaining firepower empty.
    EXPECT_EQ(weapon.ratings[1].firepower.view(), "4");
    EXPECT_TRUE(weapon.ratings[2].firepower.empty());
    EXPECT_EQ(DescribeReport(report), "test.fdf:7: more than 30 ratings: the rest ignored\n");
}

TEST(DefinitionFile, RatingsStopAtTheFirstEmptyFieldAndFirepowerNeedsThem) {
    ReadReport report;
    const OwnedSystems system =
        ParseText(kOneFleet +
                      "[Weapons]\nWeapon=W\nFleets=F\nFirepower=9\nRatings=A,B,,D\n"
                      "Firepower=1,,3\nFirepower=5,6,7\n[EndWeapons]\n",
                  &report);
    const WeaponType& weapon = system->fleets.front().weaponTypes.front().get();
    // Ratings=A,B,,D stops at its empty third field, so D is lost, and no note is made for that.
    ASSERT_EQ(int(weapon.ratings.size()), 2);
    // The first Firepower= came before any rating; the second stopped at its empty
    // field; the third overwrote both rows and had one value too many.
    EXPECT_EQ(weapon.ratings[0].firepower.view(), "5");
    EXPECT_EQ(weapon.ratings[1].firepower.view(), "6");
    EXPECT_EQ(DescribeReport(report),
              "test.fdf:7: Firepower= ignored: no ratings before it\n"
              "test.fdf:9: Firepower= has more values than there are ratings: the rest "
              "ignored\n"
              "test.fdf:10: Firepower= has more values than there are ratings: the rest "
              "ignored\n");
}

TEST(DefinitionFile, ASecondRatingsLineReplacesTheFirst) {
    ReadReport report;
    const OwnedSystems system =
        ParseText(kOneFleet +
                      "[Weapons]\nWeapon=W\nFleets=F\nRatings=1,2,3\nFirepower=4,5,6\nRatings=A,B\n"
                      "[EndWeapons]\n",
                  &report);
    const WeaponType& weapon = system->fleets.front().weaponTypes.front().get();
    // The second line, with two names, shrinks the table from three rows to two.
    ASSERT_EQ(int(weapon.ratings.size()), 2);
    EXPECT_EQ(weapon.ratings[0].name.view(), "A");
    EXPECT_EQ(weapon.ratings[1].name.view(), "B");
    // Firepower stays with the rows still in use; the row no longer used is cleared.
    EXPECT_EQ(weapon.ratings[1].firepower.view(), "5");
    EXPECT_EQ(DescribeReport(report), "test.fdf:9: second Ratings= line replaces the first\n");
}

// Each weapon type and hull stores as many rows as it was given; a shorter one
// read after a longer one (a discarded one too) keeps none of the other's rows.
TEST(DefinitionFile, TablesHoldOnlyTheirOwnRows) {
    // LOST names only the fleet "Nobody", so it is discarded; SMALL is read after it and must not
    // inherit LOST's six ratings, its range or its Keel arc.
    const OwnedSystems system = ParseText(
        "[Fleets]\nFleet=F\nHull=1\nName=Long\nArc=Bow\nArc=Port\nArc=Aft\n"
        "Hull=2\nName=Short\nArc=Keel\nHull=3\nName=None\n[EndFleets]\n[Weapons]\n"
        "Weapon=BIG\nFleets=F\nRatings=1,2,3,4\nFirepower=5,6,7,8\n"
        "Range=10,1,4,Y,Y,Y,Y,*1\nRange=20,1,4,Y,Y,Y,Y,*2\nArc=Bow,Front,*0\nArc=Aft,Rear,*1\n"
        "Weapon=LOST\nFleets=Nobody\nRatings=A,B,C,D,E,F\nFirepower=1,1,1,1,1,1\n"
        "Range=99,1,2,Y,Y,Y,Y,*9\nArc=Keel,Down,*9\n"
        "Weapon=SMALL\nFleets=F\nRatings=9\nArc=Port,Left,*3\n[EndWeapons]\n");
    std::vector<const HullType*> hulls;
    for (const HullType& hull : Records(system->fleets.front().hulls)) {
        hulls.push_back(&hull);
    }
    ASSERT_EQ(hulls.size(), 3u);
    EXPECT_EQ(hulls[0]->arcs.size(), 3u);
    EXPECT_EQ(hulls[0]->arcs[2].view(), "Aft");
    EXPECT_EQ(hulls[1]->arcs.size(), 1u);
    EXPECT_EQ(hulls[1]->arcs[0].view(), "Keel");
    EXPECT_EQ(hulls[2]->arcs.size(), 0u);

    // The system keeps only the types that reached a fleet: LOST is absent, so back() is SMALL.
    ASSERT_EQ(system->weaponTypes.size(), 2u);
    const WeaponType* big = &system->weaponTypes.front();
    const WeaponType* small = &system->weaponTypes.back();
    EXPECT_EQ(big->ratings.size(), 4u);
    EXPECT_EQ(big->ratings[3].firepower.view(), "8");
    EXPECT_EQ(big->ranges.size(), 2u);
    EXPECT_EQ(big->ranges[1].cost.view(), "*2");
    EXPECT_EQ(big->arcs.size(), 2u);
    ASSERT_EQ(small->code.view(), "SMALL");
    ASSERT_EQ(small->ratings.size(), 1u);
    EXPECT_EQ(small->ratings[0].name.view(), "9");
    // SMALL has no Firepower= line, so its one firepower is empty even though LOST had filled six.
    EXPECT_TRUE(small->ratings[0].firepower.empty());
    EXPECT_EQ(small->ranges.size(), 0u);
    EXPECT_EQ(small->arcs.size(), 1u);
    EXPECT_EQ(small->arcs[0].facing.view(), "Left");
}

TEST(DefinitionFile, LinesNeedTheirFleetHullOrWeaponType) {
    ReadReport report;
    const OwnedSystems system = ParseText(
        "[Fleets]\n"
        "Speed=10\n"                // 2: no fleet yet
        "Hull=1\n"                  // 3: no fleet yet
        "Fleet=A\n"                 // 4
        "Name=Oops\n"               // 5: no hull yet, and never the system's name
        "Points=99\n"               // 6: no hull yet, and never the points rounding
        "Turn=1\n"                  // 7
        "[EndFleets]\n"             // 8
        "[Fleets]\n"                // 9: a new section has no current fleet
        "Turn=2\n"                  // 10
        "Arc=Fore\n"                // 11
        "[EndFleets]\n"             // 12
        "[Weapons]\n"               // 13
        "Name=Loose\n"              // 14
        "Range=1,1,1,Y,Y,Y,Y,*1\n"  // 15
        "[EndWeapons]\n",
        &report);
    // Name= and Points= inside [Fleets] never fall through to the system-level keys, so the system
    // has no name and its rounding stays at the default RoundUp.
    EXPECT_TRUE(system->name.empty());
    EXPECT_EQ(system->pointsRounding, RoundUp);
    ASSERT_FALSE(system->fleets.empty());
    EXPECT_EQ(system->fleets.size(), 1u);
    EXPECT_TRUE(system->fleets.front().speeds[0].empty());
    EXPECT_EQ(system->fleets.front().turns[0].view(), "1");
    // Turn=2 came in the second section, before any Fleet=, so it was not added to fleet A.
    EXPECT_TRUE(system->fleets.front().turns[1].empty());
    EXPECT_TRUE(system->fleets.front().hulls.empty());
    EXPECT_EQ(DescribeReport(report),
              "test.fdf:2: Speed= ignored: no Fleet= before it\n"
              "test.fdf:3: Hull= ignored: no Fleet= before it\n"
              "test.fdf:5: Name= ignored: no Hull= before it\n"
              "test.fdf:6: Points= ignored: no Hull= before it\n"
              "test.fdf:10: Turn= ignored: no Fleet= before it\n"
              "test.fdf:11: Arc= ignored: no Hull= before it\n"
              "test.fdf:14: Name= ignored: no Weapon= before it\n"
              "test.fdf:15: Range= ignored: no Weapon= before it\n");
}

TEST(DefinitionFile, SectionsAppendFleetsAndMarkersIgnoreCase) {
    // The markers match in any letter case, Name= after [ENDFLEETS] is a system key again, and the
    // second [Fleets] section appends fleet B rather than replacing A.
    const OwnedSystems system =
        ParseText("[fleets]\nfleet=A\n[ENDFLEETS]\nName=After\n[Fleets]\nFleet=B\n[EndFleets]\n");
    EXPECT_EQ(system->name.view(), "After");
    ASSERT_EQ(system->fleets.size(), 2u);
    EXPECT_EQ(system->fleets[0].name.view(), "A");
    EXPECT_EQ(system->fleets[1].name.view(), "B");
}

TEST(DefinitionFile, WithoutEndFleetsTheSectionRunsToTheEnd) {
    ReadReport report;
    OwnedSystems system;
    ParseDefinitionFile(*system, FixturePath("rules"), "no_end_fleets.fdf", &report);
    EXPECT_EQ(system->name.view(), "Unfinished");
    // The unclosed section swallows the system-level Shields= and Firepower= lines, so no shields
    // are set and the firepower rounding keeps its RoundUp default.
    EXPECT_TRUE(system->shields[0].name.empty());
    EXPECT_EQ(system->firepowerRounding, RoundUp);
    ASSERT_FALSE(system->fleets.empty());
    EXPECT_EQ(system->fleets.front().speeds[0].view(), "10");
    // The missing marker first: the other lines follow from it.
    EXPECT_EQ(DescribeReport(report),
              "no_end_fleets.fdf:2: [Fleets] has no [EndFleets]: it runs to the end of the "
              "file, so the lines from line 8 on are read as its own (is [EndFleets] missing "
              "before line 8?)\n"
              "no_end_fleets.fdf:6: unknown key 'Shields=' in [Fleets]\n"
              "no_end_fleets.fdf:7: unknown key 'Firepower=' in [Fleets]\n"
              "no_end_fleets.fdf:8: unknown key '[Weapons]' in [Fleets]\n");
}

TEST(DefinitionFile, WeaponTypesAreHandedOutToTheFleetsNamedBeforeThem) {
    ReadReport report;
    OwnedSystems system;
    ParseDefinitionFile(*system, FixturePath("rules"), "handout.fdf", &report);
    const FleetRules* alpha = FindFleetRules(&*system, "Alpha");
    const FleetRules* beta = FindFleetRules(&*system, "Beta");
    const FleetRules* gamma = FindFleetRules(&*system, "Gamma");
    ASSERT_TRUE(alpha && beta && gamma);
    // "Alpha" and "alpha" are one fleet named twice: two copies.
    EXPECT_EQ(WeaponCodes(alpha), (std::vector<std::string>{"EARLY", "TWICE", "TWICE"}));
    EXPECT_EQ(WeaponCodes(beta), std::vector<std::string>{"TWICE"});
    EXPECT_EQ(WeaponCodes(gamma), std::vector<std::string>{"TAIL"});
    EXPECT_EQ(DescribeReport(report),
              "handout.fdf:28: [Weapons] has no [EndWeapons]: it runs to the end of the file\n"
              "handout.fdf:16: weapon type 'NONE' reaches no fleet\n"
              "handout.fdf:20: Fleets= names 'Gamma', which is no fleet defined before it\n"
              "handout.fdf:19: weapon type 'LATE' reaches no fleet\n"
              "handout.fdf:30: Fleets= names 'Unknown', which is no fleet defined before it\n");
}

TEST(DefinitionFile, FleetsNamedByOneWeaponSectionShareItsType) {
    const OwnedSystems system = ParseText(
        "[Fleets]\nFleet=A\nFleet=B\n[EndFleets]\n[Weapons]\nWeapon=W\nFleets=A,B,A\n"
        "Name=Wide\nRatings=1\nFirepower=2\nWeapon=V\nFleets=B\nName=Narrow\n[EndWeapons]\n");
    // Fleet A is named twice by W, and fleet B is named by both W and V.
    const auto& mounted = system->fleets[0].weaponTypes;
    const auto& other = system->fleets[1].weaponTypes;
    // A fleet named twice has two entries, as it had two copies.
    ASSERT_EQ(mounted.size(), 2u);
    ASSERT_EQ(other.size(), 2u);
    // The system owns each type once, in file order.
    ASSERT_EQ(system->weaponTypes.size(), 2u);
    const WeaponType* wide = &system->weaponTypes.front();
    EXPECT_EQ(wide->name.view(), "Wide");
    // Both entries of fleet A share the address of the system's own type, so fleets refer to the
    // stored type rather than holding separate ones.
    EXPECT_EQ(&mounted[0].get(), wide);
    EXPECT_EQ(&mounted[1].get(), wide);
    EXPECT_EQ(&other[0].get(), wide);
    EXPECT_EQ(other[1].get().name.view(), "Narrow");
    EXPECT_EQ(&other[1].get(), &system->weaponTypes.back());
}

TEST(DefinitionFile, ValuesLongerThanTheirFieldAreCut) {
    const std::string longText(300, 'v');
    struct Case {
        std::string text;
        std::function<std::string(const PointsSystem&)> stored;
        std::size_t width;
        std::string message;
    };
    // width is the field size, and the stored text is one byte shorter: of 300 bytes, Name= keeps
    // 63 and Author= keeps 255.
    const std::vector<Case> cases = {
        {"Name=" + longText, [](const PointsSystem& s) { return s.name.str(); }, 64,
         "Name= value cut to 63 bytes (300 given, at most 63)"},
        {"Author=" + longText, [](const PointsSystem& s) { return s.author.str(); }, 256,
         "Author= value cut to 255 bytes (300 given, at most 255)"},
        {"Shields=" + longText, [](const PointsSystem& s) { return s.shields[0].name.str(); }, 16,
         "Shields= value cut to 15 bytes (300 given, at most 15)"},
        {"[Fleets]\nFleet=" + longText,
         [](const PointsSystem& s) { return s.fleets.front().name.str(); }, 32,
         "Fleet= value cut to 31 bytes (300 given, at most 31)"},
        {kOneFleet + "[Weapons]\nFleets=F\nWeapon=" + longText,
         [](const PointsSystem& s) {
             return s.fleets.front().weaponTypes.front().get().code.str();
         },
         8, "Weapon= value cut to 7 bytes (300 given, at most 7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ReadReport report;
        // The CRLF ending is not counted in the length given: the notes say 300, not 301.
        const OwnedSystems system = ParseText(c.text + "\r\n", &report);
        EXPECT_EQ(c.stored(*system), std::string(c.width - 1, 'v'));
        // Among the other notes on these short files (a missing section end first).
        EXPECT_NE(DescribeReport(report).find(": " + c.message + "\n"), std::string::npos)
            << DescribeReport(report);
    }
}

// The reader packs a line's key into words: keys must match in any case, on
// lines shorter and longer than a word, with the '=' in either word, and nothing
// that only resembles a key may match.
TEST(DefinitionFile, KeysMatchInAnyCaseWhateverTheLineLength) {
    struct Case {
        std::string line;
        int speedIndex;  // what the hull reads; -1 for an unknown key
    };
    // -1 marks a line the reader must not take as the key; the hull then keeps its default speed
    // index of 0.
    const Case cases[] = {
        {"SpeedIndex=7", 7},
        {"speedindex=7\n", 7},
        {"SPEEDINDEX=12345\r\n", 12345},
        {"sPeEdInDeX=3,9 and a long tail of text", 3},
        {"SpeedIndex=", 0},
        {"SpeedIndexX=9", -1},
        {"SpeedInde=9", -1},
        {"Speed Index=9", -1},
        {"SpeedIndex =9", -1},
        {"SpeedIndeX\t=9", -1},
        {"Spe\xc5\xa5"
         "dIndex=9",
         -1},
        {"SpeedMod=9", 0},
    };
    for (const Case& c : cases) {
        ReadReport report;
        const OwnedSystems system =
            ParseText("[Fleets]\nFleet=F\nHull=1\n" + c.line + "\nArc=A\n[EndFleets]\n", &report);
        ASSERT_FALSE(system->fleets.front().hulls.empty()) << c.line;
        const HullType* hull = &system->fleets.front().hulls.front();
        // std::max turns the -1 of an unknown key into the expected untouched 0.
        EXPECT_EQ(hull->speedIndex, std::max(c.speedIndex, 0)) << c.line;
        // The Arc=A after the tested line must still land on the hull, so a bad line never loses
        // the current hull.
        EXPECT_EQ(int(hull->arcs.size()), 1) << c.line;
        const bool unknown = DescribeReport(report).find("unknown key") != std::string::npos;
        EXPECT_EQ(unknown, c.speedIndex < 0) << c.line << ": " << DescribeReport(report);
    }
    // Short lines keep their keys too.
    const OwnedSystems system =
        ParseText("[Fleets]\nFLEET=F\nhull=2\nArc=\narc=B\nName=N\n[EndFleets]\n");
    ASSERT_FALSE(system->fleets.empty());
    ASSERT_FALSE(system->fleets.front().hulls.empty());
    const HullType* hull = &system->fleets.front().hulls.front();
    EXPECT_EQ(hull->hullClass, 2);
    EXPECT_EQ(int(hull->arcs.size()), 2);
    EXPECT_EQ(hull->arcs[1].view(), "B");
    EXPECT_EQ(hull->name.view(), "N");
}

TEST(DefinitionFile, ReportsUnknownKeysButNotCommentsOrBlankLines) {
    ReadReport report;
    ParseText(
        "; comment\n"
        " indented comment\n"
        "\n"
        "\t\r\n"
        "Speeed=10\n"
        "\tName=tabbed\n"
        "just words\n"
        "[Weapon]\n",
        &report);
    // A line starting with ';' or a space, or one that is blank apart from whitespace, makes no
    // note; a leading tab does, shown as '?' in the key, and so does a line without '=' or an
    // unknown marker.
    EXPECT_EQ(DescribeReport(report),
              "test.fdf:5: unknown key 'Speeed='\n"
              "test.fdf:6: unknown key '?Name='\n"
              "test.fdf:7: unknown key 'just words'\n"
              "test.fdf:8: unknown key '[Weapon]'\n");
}

TEST(DefinitionFile, ReportsHullClassesOutsideTheFour) {
    ReadReport report;
    const OwnedSystems system =
        ParseText("[Fleets]\nFleet=F\nHull=7\nHull=3\nHull=-1\n[EndFleets]\n", &report);
    EXPECT_EQ(system->fleets.front().hulls.front().hullClass, 7) << "kept as written";
    EXPECT_EQ(DescribeReport(report),
              "test.fdf:3: Hull= class 7 is not 0 Defense, 1 Escort, 2 Cruiser or 3 Battleship\n"
              "test.fdf:5: Hull= class -1 is not 0 Defense, 1 Escort, 2 Cruiser or 3 "
              "Battleship\n");
}

TEST(DefinitionFile, LongLinesAreReadInPiecesAndReportedOnce) {
    // The second piece starts with a key: it is read as a line of its own.
    const std::string line = "Author=" + std::string(503, 'a') + "Name=Tail Piece\r\n";
    ReadReport report;
    const OwnedSystems system = ParseText("Name=Head\n" + line + "Shields=S,1\n", &report);
    EXPECT_EQ(system->name.view(), "Tail Piece");
    EXPECT_EQ(system->author.view(), std::string(255, 'a'));
    EXPECT_EQ(system->shields[0].name.view(), "S");
    EXPECT_EQ(DescribeReport(report),
              "test.fdf:2: Author= value cut to 255 bytes (503 given, at most 255)\n"
              "test.fdf:2: line longer than 510 bytes: the rest is read as a line of its "
              "own\n"
              "test.fdf:2: Name= given again (first at line 1): the system's name 'Head' is "
              "replaced by 'Tail Piece'\n");
}

TEST(DefinitionFile, ReportingChangesNothingThatIsRead) {
    for (const char* fixture : {"complete.fdf", "handout.fdf", "no_end_fleets.fdf"}) {
        SCOPED_TRACE(fixture);
        const std::string text = ReadWholeFile(FixturePath(std::string("rules/") + fixture));
        ASSERT_FALSE(text.empty());
        ReadReport report;
        // The same text is parsed once without a report and once with one, and the two results
        // must describe alike.
        const OwnedSystems plain = ParseText(text);
        const OwnedSystems reported = ParseText(text, &report);
        EXPECT_EQ(DescribeSystems(plain.list), DescribeSystems(reported.list));
    }
}

TEST(PointsSystems, FindByNameIgnoresCaseAndTakesTheFirst) {
    TestDirectory folder;
    // Twin and twin are two fleets of one system; the lookup below must return the first.
    folder.Write("a.fdf", "Name=Shared\nAuthor=first\n[Fleets]\nFleet=Twin\nFleet=twin\n");
    folder.Write("b.fdf", "name=SHARED\nAuthor=second\n");
    // A system without a name is still one when it has a fleet.
    folder.Write("c.fdf", "Author=nameless\n[Fleets]\nFleet=Lone\n[EndFleets]\n");
    OwnedSystems systems(LoadPointsSystems(folder.Path()));

    // The lookup ignores letter case and takes the first match in load order, so a.fdf wins over
    // b.fdf.
    PointsSystem* shared = FindPointsSystem("shared", systems.list);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->author.view(), "first");
    // An empty name finds the nameless system from c.fdf.
    ASSERT_NE(FindPointsSystem("", systems.list), nullptr);
    EXPECT_EQ(FindPointsSystem("", systems.list)->author.view(), "nameless");
    // A trailing space is not trimmed, so "Shared " matches nothing; an empty list also gives
    // null.
    EXPECT_EQ(FindPointsSystem("Shared ", systems.list), nullptr);
    EXPECT_EQ(FindPointsSystem("Shared", PointsSystems{}), nullptr);

    // Fleet lookup ignores letter case and returns the first of the two twins; a shorter prefix, a
    // null system, or a system without fleets gives null.
    EXPECT_EQ(FindFleetRules(shared, "TWIN"), &shared->fleets.front());
    EXPECT_EQ(FindFleetRules(shared, "Twi"), nullptr);
    EXPECT_EQ(FindFleetRules(static_cast<PointsSystem*>(nullptr), "Twin"), nullptr);
    EXPECT_EQ(FindFleetRules(&systems.list[1], "Twin"), nullptr);
}

TEST(PointsSystems, LoadReadsEveryDefinitionFileInNameOrder) {
    TestDirectory folder;
    folder.Write("b.fdf", "Name=Second\n");
    // The upper-case extension is still read as a definition file, and this file loads first.
    folder.Write("A.FDF", "Name=First\n");
    folder.Write("c.fdf", "Name=Second\n");  // same name: kept
    folder.Write("notes.txt", "Name=Not a system\n");
    // A folder named like a definition file adds no entry to the list, and notes.txt is skipped as
    // well.
    std::filesystem::create_directory(folder.File("x.fdf"));

    OwnedSystems systems(LoadPointsSystems(folder.Path()));
    std::vector<std::string> names;
    for (const PointsSystem& system : Records(systems.list)) {
        names.push_back(system.name.str());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second", "Second"}));
}

TEST(PointsSystems, NoDefinitionFilesGiveNoList) {
    TestDirectory folder;
    // An empty folder and a path that does not exist both give an empty list.
    EXPECT_TRUE(LoadPointsSystems(folder.Path()).empty());
    EXPECT_TRUE(LoadPointsSystems(folder.File("missing")).empty());
}

TEST(PointsSystems, AFileThatCannotBeOpenedGivesAnEmptySystem) {
    // Permissions do not stop root from reading, so the test cannot fail the open when run as
    // root.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    TestDirectory folder;
    folder.Write("a.fdf", "Name=Locked\n");
    folder.Write("b.fdf", "Name=Open\n");
    std::filesystem::permissions(folder.File("a.fdf"), std::filesystem::perms::none);
    ReadReport report;
    OwnedSystems systems(LoadPointsSystems(folder.Path(), &report));
    // The unreadable file still takes its place in the list as an empty system, ahead of b.fdf.
    ASSERT_EQ(systems.list.size(), 2u);
    EXPECT_TRUE(systems->name.empty());
    EXPECT_TRUE(systems->fleets.empty());
    EXPECT_EQ(systems.list[1].name.view(), "Open");
    EXPECT_EQ(FindPointsSystem("", systems.list), &systems.list[0]);
    EXPECT_EQ(DescribeReport(report), "a.fdf:0: cannot be opened: the points system stays empty\n");
}

TEST(PointsSystems, ParseDefinitionFileReadsFromTheGivenDirectory) {
    TestDirectory folder;
    folder.CopyFixture("rules/complete.fdf", "mine.fdf");
    OwnedSystems system;
    // The file name is read relative to the given directory; this call passes no report.
    ParseDefinitionFile(*system, folder.Path(), "mine.fdf");
    EXPECT_EQ(system->name.view(), "Complete Rules");
    OwnedSystems missing;
    ParseDefinitionFile(*missing, folder.Path(), "absent.fdf");
    // A file that does not exist leaves the system empty, with no name.
    EXPECT_TRUE(missing->name.empty());
}

// A folder or a pipe of that name is no definition file: said so, never read
// (a pipe would block the reader).
TEST(PointsSystems, WhatIsNoRegularFileIsNotReadAndSaysSo) {
    TestDirectory folder;
    std::filesystem::create_directory(folder.File("folder.fdf"));
    // mkfifo creates a named pipe readable and writable by its owner only; it returns 0 on
    // success.
    ASSERT_EQ(mkfifo(folder.File("pipe.fdf").c_str(), 0600), 0);
    for (const char* name : {"folder.fdf", "pipe.fdf"}) {
        SCOPED_TRACE(name);
        OwnedSystems system;
        ReadReport report;
        ParseDefinitionFile(*system, folder.Path(), name, &report);
        EXPECT_TRUE(system->name.empty());
        // Both kinds get the same line-0 note that an unreadable file gets, and the system stays
        // empty.
        EXPECT_EQ(DescribeReport(report),
                  std::string(name) + ":0: cannot be opened: the points system stays empty\n");
    }
}

}  // namespace
