/*
 * Tests how a loaded ship record is matched against a points system, and the lists the ship page
 * offers. The Rules helper parses two small systems from kTestRules and kOtherRules, and
 * WardenShip gives a record that prices to 130 under the first. The ResolveLoadedShip cases edit
 * that record and check the price, the fields that could not be resolved, and one resolved field.
 * Further tests cover the page's selections and the list builders that stop at an empty entry.
 * They also cover case-insensitive lookup, fudge positions, hull positions, hits clamping and
 * weapon choices.
 */
#include "app/ShipChoices.h"

#include <gtest/gtest.h>

#include <sstream>

#include "rules/DefinitionFile.h"

namespace {

// Every amount a multiple of 5, so the final rounding hides no term.
constexpr const char* kTestRules = R"(Name=Test Rules
Points=RoundUp
Firepower=NoRounding
Shields=0,0
Shields=1,10
Shields=2,20
Turrets=0,0
Turrets=1,5
Turrets=2,15
Turrets=4,40
Armor=Light,0+5/10/15/20
Armor=Heavy,5+0/0/0/0
[Fleets]
Fleet=Alpha
Speed=10
Speed=15
Speed=20
Speed=25
Turn=45
Turn=90
Turn=135
Hull=1
Name=Skiff
Points=50
Hits=2,0,4,5
SpeedIndex=0
SpeedMod=5
TurnIndex=0
TurnMod=5
Hull=2
Name=Warden
Points=100
Hits=4,0,8,10
SpeedIndex=1
SpeedMod=5
TurnIndex=1
TurnMod=10
Hull=0
Name=Drifter
Points=30
Hits=1,0,2,0
SpeedIndex=9
SpeedMod=5
TurnIndex=0
TurnMod=0
Fleet=Bare
Speed=10
[EndFleets]
)";

// Same fleet and hull names, other prices and no "0" shields entry.
constexpr const char* kOtherRules = R"(Name=Other Rules
Points=RoundUp
Shields=Light,10
Shields=1,30
Turrets=1,5
Armor=Light,0+0/0/0/0
[Fleets]
Fleet=Alpha
Speed=15
Turn=90
Hull=2
Name=Warden
Points=200
Hits=4,0,8,10
SpeedIndex=0
TurnIndex=0
[EndFleets]
)";

// Two loaded systems.
class Rules {
  public:
    // Test Rules goes at index 0 and Other Rules at 1; test() and other() rely on that order.
    Rules() {
        Add(kTestRules);
        Add(kOtherRules);
    }

    const PointsSystems& systems() const { return systems_; }
    // The pointers are taken after both systems are added, and nothing is added later, so no
    // growth of systems_ moves them.
    PointsSystem* test() { return &systems_[0]; }
    PointsSystem* other() { return &systems_[1]; }

  private:
    void Add(const char* text) {
        PointsSystem& system = systems_.emplace_back();
        std::istringstream in(text);
        ParseDefinitionStream(system, in, "rules.fdf");
    }
    PointsSystems systems_;
};

// A ship as the page saves it under the test rules: 100 + shields 10 +
// turrets 5 + armor 15 = 130.
ShipClass WardenShip() {
    // points stays 0; resolving computes it.
    ShipClass ship{};
    ship.system = "Test Rules";
    ship.fleet = "Alpha";
    ship.type = "Warden";
    ship.name = "Test Warden";
    ship.speed = "15";
    ship.turn = "90";
    ship.hits = 4;
    ship.shields = "1";
    ship.turrets = 1;
    ship.armor = "Light";
    return ship;
}

// Reads one design field by name as text, so each case can name the field it compares; an unknown
// name gives "?".
std::string DesignField(const ShipClass& design, std::string_view field) {
    if (field == "system")
        return design.system.str();
    if (field == "fleet")
        return design.fleet.str();
    if (field == "type")
        return design.type.str();
    if (field == "speed")
        return design.speed.str();
    if (field == "turn")
        return design.turn.str();
    if (field == "shields")
        return design.shields.str();
    if (field == "armor")
        return design.armor.str();
    if (field == "turrets")
        return std::to_string(design.turrets);
    if (field == "fudge")
        return std::to_string(design.fudge);
    if (field == "hits")
        return std::to_string(design.hits);
    if (field == "hullClass")
        return std::to_string(design.hullClass);
    return "?";
}

using Names = std::vector<std::string>;

TEST(ResolveLoadedShip, OddShipRecordsResolveAsThePageWould) {
    struct Case {
        const char* what;
        void (*edit)(ShipClass&);
        bool priced;
        int points;
        Names unresolved;
        const char* field;  // one design field worth checking, and its value
        const char* value;
    };
    // The base 130: the Warden's 4 hits are its own first Hits value and speed 15 and turn 90 sit
    // at its indexes, so those three add nothing. Hits cost the last Hits value for each hit above
    // the first: 4 on Skiff (2, 5) add 10, and 12 on Warden (4, 10) add 80, giving 210. Armor
    // Light adds 5/10/15/20 by hull class. RoundUp goes to the next multiple of 5: fudge 7 gives
    // 137, shown as 140.
    const Case cases[] = {
        {"as saved", [](ShipClass&) {}, true, 130, {}, "type", "Warden"},
        {"unknown hull type takes the fleet's first",
         [](ShipClass& s) { s.type = "Frigate"; },
         // Skiff: 50 + speed 5 + turn 5 + shields 10 + turrets 5 + armor 10 + hits 10.
         true,
         95,
         {"type"},
         "hullClass",
         "1"},
        {"hull type in another case",
         [](ShipClass& s) { s.type = "wARDEN"; },
         true,
         130,
         {},
         "type",
         "Warden"},
        {"speed not on the scale falls back to the hull's",
         [](ShipClass& s) { s.speed = "17"; },
         true,
         130,
         {"speed"},
         "speed",
         "15"},
        {"turn not on the scale falls back to the hull's",
         [](ShipClass& s) { s.turn = "60"; },
         true,
         130,
         {"turn"},
         "turn",
         "90"},
        {"armor in another case takes the rules' spelling",
         [](ShipClass& s) { s.armor = "light"; },
         true,
         130,
         {},
         "armor",
         "Light"},
        {"armor not listed falls back to the first",
         [](ShipClass& s) { s.armor = "Plate"; },
         true,
         130,
         {"armor"},
         "armor",
         "Light"},
        {"shields not listed fall back to the \"0\" entry",
         [](ShipClass& s) { s.shields = "9"; },
         true,
         120,
         {"shields"},
         "shields",
         "0"},
        {"turrets not listed fall back to the \"0\" entry",
         [](ShipClass& s) { s.turrets = 3; },
         true,
         125,
         {"turrets"},
         "turrets",
         "0"},
        {"turrets listed out of step are stored and priced by their number",
         [](ShipClass& s) { s.turrets = 4; },
         true,
         165,
         {},
         "turrets",
         "4"},
        {"fudge on the list", [](ShipClass& s) { s.fudge = 15; }, true, 145, {}, "fudge", "15"},
        {"fudge off the list keeps the file's value",
         [](ShipClass& s) { s.fudge = 7; },
         true,
         140,
         {"fudge"},
         "fudge",
         "7"},
        {"hits are taken as read, not clamped",
         [](ShipClass& s) { s.hits = 12; },
         true,
         210,
         {},
         "hits",
         "12"},
        {"system that isn't loaded: the first one prices it",
         [](ShipClass& s) { s.system = "Lost Rules"; },
         true,
         130,
         {"system"},
         "system",
         "Test Rules"},
        {"system named in another case",
         // Other Rules: 200 + shields 30 + turrets 5; its one turrets entry "1"
         // sits at position 0.
         [](ShipClass& s) { s.system = "other RULES"; },
         true,
         235,
         {},
         "system",
         "Other Rules"},
        {"fleet in another case",
         [](ShipClass& s) { s.fleet = "ALPHA"; },
         true,
         130,
         {},
         "fleet",
         "Alpha"},
        {"unknown fleet: nothing priced, the design as read",
         [](ShipClass& s) {
             // Three odd values at once; with no fleet, none of them is resolved and armor keeps
             // its lower case.
             s.fleet = "Gamma";
             s.speed = "17";
             s.armor = "light";
         },
         false,
         0,
         {"fleet"},
         "armor",
         "light"},
        {"fleet without ship types: nothing priced",
         [](ShipClass& s) { s.fleet = "Bare"; },
         false,
         0,
         {"type", "speed", "turn"},
         "fleet",
         "Bare"},
        {"speedIndex beyond the speeds leaves an unknown speed as read",
         // Drifter: 30 + speed (4 - 9) x 5 + shields 10 + turrets 5 + armor 5.
         [](ShipClass& s) {
             // Drifter's TurnMod and per-hit cost are 0, so turn and hits add nothing to its
             // price.
             s.type = "Drifter";
             s.speed = "12";
         },
         true,
         25,
         {"speed"},
         "speed",
         "12"},
    };
    Rules rules;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case edits a fresh copy, so no edit leaks into the next case.
        ShipClass fresh = WardenShip();
        c.edit(fresh);
        // Test Rules is both the first loaded system and the active one here.
        const LoadedShip loaded = ResolveLoadedShip(fresh, rules.systems(), rules.test());
        EXPECT_EQ(loaded.priced, c.priced);
        // The points of an unpriced case are not checked.
        if (c.priced) {
            EXPECT_EQ(loaded.design.points, c.points);
        }
        EXPECT_EQ(loaded.unresolved, c.unresolved);
        EXPECT_EQ(DesignField(loaded.design, c.field), c.value);
    }
}

TEST(ResolveLoadedShip, FileWithoutSystemKeepsTheActiveOne) {
    Rules rules;
    ShipClass fresh = WardenShip();
    // With no system in the file, the active system passed in wins over the first loaded one.
    fresh.system = "";
    const LoadedShip loaded = ResolveLoadedShip(fresh, rules.systems(), rules.other());
    EXPECT_EQ(loaded.system, rules.other());
    EXPECT_EQ(loaded.design.system.str(), "Other Rules");
    EXPECT_EQ(loaded.design.points, 235);
}

TEST(ResolveLoadedShip, SelectionsAreWhatThePageShows) {
    Rules rules;
    ShipClass fresh = WardenShip();
    fresh.speed = "17";  // not listed: the hull's speedIndex 1
    fresh.fudge = 5;
    const LoadedShip loaded = ResolveLoadedShip(fresh, rules.systems(), rules.test());
    ASSERT_NE(loaded.fleet, nullptr);
    ASSERT_NE(loaded.hull, nullptr);
    EXPECT_EQ(loaded.fleet->name.str(), "Alpha");
    EXPECT_EQ(loaded.hull->name.str(), "Warden");
    // These are positions in the page's lists. Alpha is fleet 0 and Warden hull 1; speed 15, turn
    // 90, shields "1" after "0", and 1 turret are each at position 1, and Light armor at 0. Fudge
    // 5 is position 5 of the fudge list.
    const ShipSelections& s = loaded.selections;
    EXPECT_EQ(s.fleet, 0);
    EXPECT_EQ(s.hull, 1);
    EXPECT_EQ(s.speed, 1);
    EXPECT_EQ(s.turn, 1);
    EXPECT_EQ(s.shields, 1);
    EXPECT_EQ(s.turrets, 1);
    EXPECT_EQ(s.armor, 0);
    EXPECT_EQ(s.fudge, 5);
    EXPECT_EQ(loaded.design.name.str(), "Test Warden");
}

TEST(ResolveLoadedShip, UnknownFleetSelectsOnlyWhatTheSystemListsHold) {
    Rules rules;
    ShipClass fresh = WardenShip();
    fresh.fleet = "Gamma";
    fresh.fudge = 7;
    const LoadedShip loaded = ResolveLoadedShip(fresh, rules.systems(), rules.test());
    EXPECT_EQ(loaded.system, rules.test());
    EXPECT_EQ(loaded.fleet, nullptr);
    EXPECT_EQ(loaded.hull, nullptr);
    // Without a fleet, hull, speed and turn select nothing. Shields, turrets and armor come from
    // the system's own lists and still match; fudge 7 is off its list either way.
    const ShipSelections& s = loaded.selections;
    EXPECT_EQ(s.fleet, -1);
    EXPECT_EQ(s.hull, -1);
    EXPECT_EQ(s.speed, -1);
    EXPECT_EQ(s.turn, -1);
    EXPECT_EQ(s.shields, 1);
    EXPECT_EQ(s.turrets, 1);
    EXPECT_EQ(s.armor, 0);
    EXPECT_EQ(s.fudge, -1);
    EXPECT_EQ(loaded.design.system.str(), "Test Rules");
}

TEST(ResolveLoadedShip, NoSystemsAtAllPricesNothing) {
    // With no systems and no active system, no system is chosen and nothing is priced.
    const LoadedShip loaded = ResolveLoadedShip(WardenShip(), PointsSystems{}, nullptr);
    EXPECT_EQ(loaded.system, nullptr);
    EXPECT_FALSE(loaded.priced);
}

TEST(PageLists, StopAtTheFirstEmptyEntryOrTheTableEnd) {
    // Fills every slot of the fixed speed and turn tables, so the expected sizes are the whole
    // tables.
    auto* fleet = new FleetRules{};
    for (int i = 0; i < kMaxSpeeds; ++i) {
        fleet->speeds[i] = std::to_string(5 * (i + 1));
    }
    for (int i = 0; i < kMaxTurns; ++i) {
        fleet->turns[i] = std::to_string(30 * (i + 1));
    }
    EXPECT_EQ(SpeedEntries(*fleet).size(), 10u);
    EXPECT_EQ(TurnEntries(*fleet), (Names{"30", "60", "90", "120", "150", "180"}));
    // Clearing the third speed cuts the list to the two before it, though later slots stay filled.
    fleet->speeds[2].clear();
    EXPECT_EQ(SpeedEntries(*fleet), (Names{"5", "10"}));

    auto* system = new PointsSystem{};
    system->shields[0].name = "None";
    // An empty shield name ends the list even though a later entry is set.
    system->shields[1].name = "";
    system->shields[2].name = "After the gap";
    for (int i = 0; i < kMaxTurretRows; ++i) {
        system->turrets[i].count = std::to_string(i);
    }
    system->armor[0].name = "Plate";
    EXPECT_EQ(ShieldEntries(*system), (Names{"None"}));
    EXPECT_EQ(TurretEntries(*system).size(), 7u);
    EXPECT_EQ(ArmorEntries(*system), (Names{"Plate"}));
    delete fleet;
    delete system;
}

TEST(PageLists, FindEntryIgnoresCaseAndTakesTheFirst) {
    const Names entries{"Heavy", "heavy", "-1", "0"};
    // Matching is on the whole string, ignoring case, and the first of two spellings wins.
    EXPECT_EQ(FindEntry(entries, "HEAVY"), 0);
    EXPECT_EQ(FindEntry(entries, "Heav"), -1);
    // FindNumberEntry matches entries by their number; "-1" and "0" are found at their positions.
    EXPECT_EQ(FindNumberEntry(entries, -1), 2);
    EXPECT_EQ(FindNumberEntry(entries, 0), 3);
    EXPECT_EQ(FindNumberEntry(entries, 10), -1);
}

TEST(PageLists, FudgePositionMatchesTheValueWithItsSign) {
    // The fudge list runs from -20 to 20 in steps of 5, so position = (fudge + 20) / 5: -5 gives 3
    // and 20 gives 8. A value off that grid or past its end gives -1.
    const std::pair<int, int> cases[] = {{-20, 0}, {-5, 3}, {0, 4},  {5, 5},
                                         {20, 8},  {7, -1}, {25, -1}};
    for (const auto& [fudge, position] : cases) {
        EXPECT_EQ(FudgePosition(fudge), position) << fudge;
    }
}

TEST(PageLists, HullAtCountsFromTheFirstHull) {
    Rules rules;
    const FleetRules& alpha = rules.test()->fleets.front();
    // Positions count hulls in fleet order, not by their Hull= number: Skiff (Hull=1) is 0, and
    // Drifter (Hull=0) is 2.
    EXPECT_EQ(HullAt(alpha, 0)->name.str(), "Skiff");
    EXPECT_EQ(HullAt(alpha, 2)->name.str(), "Drifter");
    EXPECT_EQ(HullAt(alpha, 3), nullptr);
    EXPECT_EQ(HullAt(alpha, -1), nullptr);
}

TEST(HitsSpin, StaysWithinOneAndTheHullsMaximum) {
    struct Case {
        int maxHits;
        int n;
        int expected;
    };
    // The result stays between 1 and maxHits. When maxHits is below 1, the floor of 1 wins:
    // maxHits 0 with n 5 gives 1.
    const Case cases[] = {{8, 0, 1},  {8, 1, 1}, {8, 8, 8},  {8, 9, 8},
                          {8, -5, 1}, {0, 5, 1}, {-3, 0, 1}, {1, 2, 1}};
    for (const Case& c : cases) {
        HullType hull{};
        hull.maxHits = c.maxHits;
        EXPECT_EQ(ClampHits(c.n, hull), c.expected) << c.n << " of at most " << c.maxHits;
    }
}

WeaponType MakeWeapon() {
    WeaponType weapon;
    weapon.name = "Lance Battery";
    // The third arc's facing differs from its name: "Rear Quarter" faces "Rear".
    const char* arcs[][2] = {{"Front", "Front"}, {"Left", "Left"}, {"Rear Quarter", "Rear"}};
    for (const auto& arc : arcs) {
        ArcRow& row = weapon.arcs.emplace_back();
        row.name = arc[0];
        row.facing = arc[1];
    }
    weapon.ratings.resize(2);
    weapon.ratings[0].name = "1";
    weapon.ratings[1].name = "2";
    return weapon;
}

TEST(WeaponChoices, ArcsAreTheWeaponsThatTheHullAllows) {
    const WeaponType weapon = MakeWeapon();
    HullType hull{};
    hull.arcs.resize(2);
    hull.arcs[0] = "front";
    hull.arcs[1] = "rear quarter";
    // Arcs are matched to the hull ignoring case but returned in the weapon's spelling and order;
    // Left is not on the hull.
    EXPECT_EQ(AllowedArcs(weapon, hull), (Names{"Front", "Rear Quarter"}));
    EXPECT_TRUE(HullAllowsArc("FRONT", hull));
    EXPECT_FALSE(HullAllowsArc("Left", hull));
    hull.arcs.clear();
    // A hull that lists no arcs allows none of the weapon's.
    EXPECT_TRUE(AllowedArcs(weapon, hull).empty());
    EXPECT_EQ(StrengthEntries(weapon), (Names{"1", "2"}));
}

TEST(WeaponChoices, RangeBandsOpenToTheHullClassListedOncePerRun) {
    struct Row {
        const char* band;
        // One open flag per hull class, 0 to 3.
        int allowed[4];
    };
    struct Case {
        const char* what;
        std::vector<Row> rows;
        int hullClass;
        Names expected;
    };
    // In "only rows open to the class", the expected 20 and 30 show that Cruiser's flag is the
    // third, index 2. A closed row is skipped before merging, so the 30s around it join.
    const Case cases[] = {
        {"consecutive duplicates merge",
         {{"30", {1, 1, 1, 1}}, {"30", {1, 1, 1, 1}}, {"45", {1, 1, 1, 1}}, {"30", {1, 1, 1, 1}}},
         Cruiser,
         {"30", "45", "30"}},
        {"a closed row doesn't break the run",
         {{"30", {1, 1, 1, 1}}, {"30", {0, 0, 0, 0}}, {"45", {1, 1, 1, 1}}, {"30", {1, 1, 1, 1}}},
         Cruiser,
         {"30", "45", "30"}},
        {"case is ignored when merging",
         {{"Short", {1, 1, 1, 1}}, {"SHORT", {1, 1, 1, 1}}},
         Defense,
         {"Short"}},
        {"only rows open to the class",
         {{"10", {1, 1, 0, 1}}, {"20", {0, 0, 1, 0}}, {"30", {0, 0, 1, 1}}},
         Cruiser,
         {"20", "30"}},
        {"a class outside 0..3 sees nothing", {{"10", {1, 1, 1, 1}}}, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponType weapon;
        for (const Row& row : c.rows) {
            RangeRow& range = weapon.ranges.emplace_back();
            range.rangeSpeed = row.band;
            // Copies the four flags into the row's own array.
            std::copy(std::begin(row.allowed), std::end(row.allowed), range.allowed);
        }
        EXPECT_EQ(RangeEntries(weapon, c.hullClass), c.expected);
    }
}

TEST(WeaponChoices, RowTextsShowTheRulesOrTheShipsOwnNames) {
    const WeaponType lance = MakeWeapon();
    FleetRules fleet;
    // The fleet has to carry the weapon type for the rules' names and facings to be found.
    AddFleetWeapon(fleet, lance);
    WeaponSystem weapon{};
    weapon.weaponType = "lance battery";
    weapon.fireArc = "rear quarter";
    weapon.range = "30";
    weapon.strength = "2";
    using Row = std::array<std::string, 4>;
    // The lower-case type and arc resolve to the rules' spellings. The name takes the arc's facing
    // "Rear", and so does the last column.
    EXPECT_EQ(WeaponRowTexts(&fleet, weapon), (Row{"Rear Lance Battery", "30", "2", "Rear"}));

    weapon.fireArc = "Dorsal Spine";
    // An arc the weapon lacks: its first word prefixes the name and the facing column is empty.
    EXPECT_EQ(WeaponRowTexts(&fleet, weapon), (Row{"Dorsal Lance Battery", "30", "2", ""}));

    weapon.weaponType = "Mystery Gun";
    // An unknown weapon type keeps the ship's own spelling.
    EXPECT_EQ(WeaponRowTexts(&fleet, weapon), (Row{"Dorsal Mystery Gun", "30", "2", ""}));
    weapon.fireArc = "";
    // With no fleet and no arc, the name is the type alone.
    EXPECT_EQ(WeaponRowTexts(nullptr, weapon), (Row{"Mystery Gun", "30", "2", ""}));
}

}  // namespace
