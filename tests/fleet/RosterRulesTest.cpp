/*
 * Checks how a roster read from text is priced and checked against the bundled rules, fleet list
 * and ship files. Each test starts the program on a fresh copy of that data, parses a roster, and
 * prices it with PriceRoster through a ShipPriceBook over the copy. The returned RosterCosts holds
 * a total, one cost per commander, extra and squadron, and problems that either break a rule or
 * are only notices; Texts separates the two. The choice functions are checked to refuse, with a
 * reason, exactly what pricing would report. Fixture lists with open and per-points limits cover
 * the limit arithmetic, and StartUp must return Ready before any lookup.
 */
#include "fleet/RosterRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fleet/RosterFile.h"
#include "rules/Lookups.h"
#include "support/TestDirectory.h"

namespace {

// Reads a roster without asking for its report, so a malformed line here shows up only through the
// problems PriceRoster finds afterwards.
Roster ParseRoster(const std::string& text) {
    Roster roster;
    std::istringstream in(text, std::ios::binary);
    ReadRosterStream(in, roster, "test.ofr");
    return roster;
}

// The problems that break a rule, or only the notices.
std::vector<std::string> Texts(const std::vector<RosterProblem>& problems, bool notices = false) {
    std::vector<std::string> texts;
    for (const RosterProblem& problem : problems) {
        // Each problem falls in exactly one of the two lists by its notice flag and keeps the
        // order PriceRoster gave it. Expected vectors therefore list problems in that order.
        if (problem.notice == notices) {
            texts.push_back(problem.text);
        }
    }
    return texts;
}

std::vector<std::string> Described(const std::vector<RosterChoice>& choices) {
    std::vector<std::string> texts;
    for (const RosterChoice& choice : choices) {
        // An empty whyNot means the choice is offered; otherwise the reason follows in brackets,
        // as in "Commodore 40 (at most 1 in a fleet)".
        texts.push_back(choice.name + " " + std::to_string(choice.points) +
                        (choice.whyNot.empty() ? "" : " (" + choice.whyNot + ")"));
    }
    return texts;
}

// The bundled rules, fleet list and ship files in a fresh program directory.
class BundledRoster {
  protected:
    // started is set only after StartUp returned Ready. If the ASSERT fails, gtest skips the test
    // body after the fatal failure in SetUp, and TearDown then does not call ShutDown on an app
    // that never started.
    void StartUpOnBundledData() {
        dir.CopyBundledData();
        app.programDirectory = dir.Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
        started = true;
    }
    void ShutDownIfStarted() {
        if (started) {
            ShutDown(app);
        }
    }
    // Keeps the parsed roster in the member so the test can compare its entries with the returned
    // costs. Each call prices through a new ShipPriceBook over the test directory.
    RosterCosts Price(const std::string& text) {
        roster = ParseRoster(text);
        ShipPriceBook prices(dir.Path());
        return PriceRoster(roster, app, prices);
    }

    // The copied data lives in dir for the whole test; app is started on it, and roster holds
    // whatever Price read last.
    TestDirectory dir;
    AppState app;
    Roster roster;
    bool started = false;
};

// A plain fixture on the bundled data: each test gets its own started AppState and shuts it down
// afterwards.
class RosterRulesTest : public testing::Test, protected BundledRoster {
  protected:
    void SetUp() override { StartUpOnBundledData(); }
    void TearDown() override { ShutDownIfStarted(); }
};

// The list's name holds a comma, so problem texts quote it, as kListName does. System= names the
// points system the list is priced in.
const std::string kList = "List=Halvren Home Fleet, Tidewake Concord\nSystem=Tidewake Concord\n";
const std::string kListName = "\"Halvren Home Fleet, Tidewake Concord\"";
const std::string kCaptain = "[Commander]=Harbour Captain\n";
const std::string kLine = "[Squadron]=Line of Battle\n[Ship]=2,Lamplighter\n";  // 240
const std::string kScreen = "[Squadron]=Lantern Screen\n[Ship]=4,Emberwick\n";  // 100

// One pricing case: body follows kList, total is the expected sum, and problems lists only the
// rule-breaking problems, in order. Notices are not compared.
struct RuleCase {
    const char* name;
    std::string body;
    std::int64_t total;
    std::vector<std::string> problems;
};

void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.name;
}

class RosterRuleCases : public testing::TestWithParam<RuleCase>, protected BundledRoster {
  protected:
    void SetUp() override { StartUpOnBundledData(); }
    void TearDown() override { ShutDownIfStarted(); }
};

// Worked totals: a captain costs 0, two Lamplighters at 120 cost 240 and four Emberwicks at 25
// cost 100, so the valid roster comes to 340. Entries that break a rule are still priced, but a
// ship that cannot be read or priced adds nothing. A count above 999 is counted as written and a
// count below 1 as 0, so 1000 Stormcrowns at 240 plus the screen give 240100.
TEST_P(RosterRuleCases, PricesEveryEntryAndNamesWhatBreaksTheList) {
    const RuleCase& c = GetParam();
    const RosterCosts costs = Price(kList + c.body);
    EXPECT_EQ(costs.total, c.total);
    EXPECT_EQ(Texts(costs.problems), c.problems);
    // One cost per entry, whatever was wrong with it.
    ASSERT_EQ(costs.commanders.size(), roster.commanders.size());
    ASSERT_EQ(costs.squadrons.size(), roster.squadrons.size());
    // Each commander's extras are priced one by one as well, including extras that are refused or
    // unknown to the list.
    for (std::size_t i = 0; i < roster.commanders.size(); ++i) {
        EXPECT_EQ(costs.commanders[i].extras.size(), roster.commanders[i].extras.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RosterRuleCases,
    testing::Values(
        RuleCase{"AValidRoster", kCaptain + kLine + kScreen, 340, {}},
        RuleCase{"ARankBeyondItsMaximum",
                 "[Commander]=Commodore\n[Commander]=commodore\n" + kLine + kScreen,
                 420,
                 {"Commodore: 2 in the fleet, at most 1"}},
        RuleCase{"MoreExtrasThanTheCommanderTakes",
                 "[Commander]=Commodore\n[Extra]=Signal Kites\n[Extra]=Veteran Gunnery Crew\n"
                 "[Extra]=Tide Charts\n" +
                     kLine + kScreen,
                 435,
                 {"Commodore: Tide Charts needs limit level 2, Commodore has 1",
                  "Commodore: 3 extras, at most 2"}},
        RuleCase{"AnExtraAboveTheCommandersLevel",
                 kCaptain + "[Extra]=Veteran Gunnery Crew\n" + kLine + kScreen,
                 360,
                 {"Harbour Captain: Veteran Gunnery Crew needs limit level 1, Harbour Captain "
                  "has 0"}},
        RuleCase{
            "AnExtraTakenTwice",
            "[Commander]=Commodore\n[Extra]=Signal Kites\n[Extra]=signal kites\n" + kLine + kScreen,
            400,
            {"Commodore: signal kites is taken twice"}},
        RuleCase{"TheRequiredShipTypeMissing",
                 "[Commander]=Lord of the Tide\n" + kLine + kScreen,
                 435,
                 {"Lord of the Tide: needs a ship of type Monarch in the fleet"}},
        RuleCase{"TheRequiredShipTypePresent",
                 "[Commander]=Lord of the Tide\n" + kLine +
                     "[Squadron]=Line of Battle\n[Ship]=2,Stormcrown\n" + kScreen,
                 915,
                 {}},
        RuleCase{"TooManySquadronsInAGroup",
                 kCaptain + kLine + kLine + kLine + kLine + kScreen,
                 1060,
                 {"Line of Battle: 4 squadrons, at most 3"}},
        RuleCase{"TooFewSquadronsInAGroup",
                 kCaptain + kLine,
                 240,
                 {"Lantern Screen: no squadron, at least 1"}},
        RuleCase{"AShipTypeTheGroupDoesNotTake",
                 kCaptain + kLine + "[Ship]=1,Emberwick\n" + kScreen,
                 365,
                 {"Line of Battle, squadron 1: Emberwick is of ship type Lantern Skiff; Line of "
                  "Battle takes Warden or Monarch"}},
        RuleCase{"AShipOfAnotherFleet",
                 kCaptain + "[Squadron]=Line of Battle\n[Ship]=2,Swiftwater\n" + kScreen,
                 170,
                 {"Line of Battle, squadron 1: Swiftwater belongs to fleet Quorin Free Worlds, "
                  "the list is for Halvren Dominion"}},
        RuleCase{"ASquadronWithoutShips",
                 kCaptain + kLine + "[Squadron]=Line of Battle\n" + kScreen,
                 340,
                 {"Line of Battle, squadron 2: no ships"}},
        RuleCase{"OverTheLimit",
                 "Limit=339\n" + kCaptain + kLine + kScreen,
                 340,
                 {"Total: 340 points, limit 339"}},
        RuleCase{"AtTheLimit", "Limit=340\n" + kCaptain + kLine + kScreen, 340, {}},
        RuleCase{"AMissingShipFileCountsNothing",
                 kCaptain + kLine + "[Ship]=1,Nowhere\n" + kScreen,
                 340,
                 {"Line of Battle, squadron 1: no ship file \"Nowhere.osf\""}},
        RuleCase{"AShipTheRulesCannotPriceCountsNothing",
                 kCaptain + kLine + "[Ship]=1,Cinderwake\n" + kScreen,
                 340,
                 {"Line of Battle, squadron 1: Cinderwake cannot be priced: fleet \"Ember "
                  "Covenant\" is not in points system \"Tidewake Concord\""}},
        RuleCase{"ANameThatCannotBeAFileIsNeverRead",
                 kCaptain + kLine + "[Ship]=1,../Lamplighter\n" + kScreen,
                 340,
                 {"Line of Battle, squadron 1: \"../Lamplighter\" cannot name a ship file"}},
        RuleCase{"UnknownRankExtraAndGroup",
                 "[Commander]=Admiral\n[Extra]=Signal Kites\n" + kCaptain + "[Extra]=Banner\n" +
                     kLine + kScreen + "[Squadron]=Reserve\n[Ship]=1,Lamplighter\n",
                 470,
                 {"Admiral: " + kListName + " has no such rank",
                  "Harbour Captain: " + kListName + " has no extra \"Banner\"",
                  "Reserve, squadron 1: " + kListName + " has no such group"}},
        RuleCase{"CountsOutsideOneTo999AreProblemsThatSayWhatIsCounted",
                 kCaptain +
                     "[Squadron]=Line of Battle\n[Ship]=0,Lamplighter\n"
                     "[Ship]=1000,Stormcrown\n[Ship]=many,Lamplighter\n[Ship]=-2,Lamplighter\n" +
                     kScreen,
                 1000 * 240 + 100,
                 {"Line of Battle, squadron 1: Lamplighter count 0 is outside 1 to 999; the total "
                  "counts 0 ships",
                  "Line of Battle, squadron 1: Stormcrown count 1000 is outside 1 to 999; the "
                  "total counts 1000 ships",
                  "Line of Battle, squadron 1: Lamplighter count 0 is outside 1 to 999; the total "
                  "counts 0 ships",
                  "Line of Battle, squadron 1: Lamplighter count -2 is outside 1 to 999; the "
                  "total counts 0 ships",
                  "Line of Battle, squadron 1: 1000 ships, at most 4"}},
        RuleCase{"AShipLineWithoutAClass",
                 kCaptain + kLine + "[Ship]=3,\n" + kScreen,
                 340,
                 {"Line of Battle, squadron 1: ship 2 names no ship class"}},
        RuleCase{"BlanksAroundNamesAreNoPartOfThem",
                 "List=Halvren Home Fleet, Tidewake Concord \n[Commander]= Harbour Captain\n"
                 "[Squadron]=Line of Battle \n[Ship]=2, Lamplighter \n" +
                     kScreen,
                 340,
                 {}},
        RuleCase{"NamesIgnoreLetterCase",
                 "List=HALVREN home fleet, tidewake concord\nSystem=TIDEWAKE CONCORD\n"
                 "[Commander]=HARBOUR CAPTAIN\n[Extra]=signal kites\n[Squadron]=line of battle\n"
                 "[Ship]=2,LAMPLIGHTER\n[Squadron]=Lantern screen\n[Ship]=4,emberwick\n",
                 350,
                 {}},
        RuleCase{"AnUnknownList",
                 "List=Elsewhere\n" + kCaptain + kLine + kScreen,
                 340,
                 {"No fleet list \"Elsewhere\" is loaded"}},
        RuleCase{"AListForAFleetTheSystemLacks",
                 "System=Ashen Meridian\n" + kCaptain + kLine + kScreen,
                 0,
                 {kListName + " is a list for fleet \"Halvren Dominion\", which points system "
                              "\"Ashen Meridian\" does not have",
                  "Line of Battle, squadron 1: Lamplighter cannot be priced: fleet \"Halvren "
                  "Dominion\" is not in points system \"Ashen Meridian\"",
                  "Lantern Screen, squadron 1: Emberwick cannot be priced: fleet \"Halvren "
                  "Dominion\" is not in points system \"Ashen Meridian\""}}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(RosterRulesTest, EveryEntryAndProblemKnowsWhatItIsAbout) {
    const RosterCosts costs =
        Price(kList + "Limit=10\n[Commander]=Commodore\n[Extra]=Tide Charts\n" + kLine +
              "[Ship]=1,Emberwick\n");
    using Kind = RosterPlace::Kind;
    std::vector<RosterPlace> places;
    for (const RosterProblem& problem : costs.problems) {
        places.push_back(problem.place);
    }
    const std::vector<RosterPlace> expected = {
        {Kind::Extra, 0, 0},
        {Kind::Ship, -1, -1, -1, 0, 1},
        {Kind::Group, -1, -1, 1},
        {Kind::Limit},
    };
    EXPECT_EQ(places, expected) << testing::PrintToString(Texts(costs.problems));

    std::vector<std::string> lines;
    // RosterLines gives one line per priced entry, in roster order, with each commander's extras
    // after it. Each ship line costs count times price: 2 x 120 = 240 and 1 x 25 = 25. The
    // Emberwick is priced even though its group does not take its type.
    for (const RosterLine& line : RosterLines(roster, costs)) {
        lines.push_back(std::to_string(line.points) + " " + line.what);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"40 Commodore", "25 Commodore: Tide Charts",
                                               "240 Line of Battle, squadron 1: 2 x Lamplighter",
                                               "25 Line of Battle, squadron 1: 1 x Emberwick"}));
}

// A file name is no record field: a class is looked up by its whole name.
TEST_F(RosterRulesTest, AClassNameLongerThanARecordFieldFindsItsFile) {
    // The name is 34 bytes, longer than the 31 bytes a commander or squadron name is cut to. A
    // copy of Lamplighter's file under that name prices it at 120 a ship, so the total is the
    // valid 340.
    const std::string name = "Indomitable Sovereign of the Earth";
    dir.Write(name + ".osf", dir.Read("Lamplighter.osf"));
    const RosterCosts costs =
        Price(kList + kCaptain + "[Squadron]=Line of Battle\n[Ship]=2," + name + "\n" + kScreen);
    EXPECT_EQ(Texts(costs.problems), std::vector<std::string>{});
    EXPECT_EQ(costs.total, 340);
    // And saved whole, so it is found again.
    EXPECT_EQ(ParseRoster(FormatRosterFile(roster, costs.total)).squadrons[0].ships[0].shipClass,
              name);
}

// Loading names the missing file, and the next pricing finds it back, even
// under another letter case.
TEST_F(RosterRulesTest, AMissingShipFileIsNamedAndFoundWhenItComesBack) {
    // Renaming the file to a name without the .osf extension hides it without deleting it. The two
    // Stormcrowns then add nothing, so the total is the screen's 100 against the saved 580.
    roster = ParseRoster(kList + kCaptain + "[Squadron]=Line of Battle\n[Ship]=2,Stormcrown\n" +
                         kScreen + "[Points]=580\n");
    std::filesystem::rename(dir.File("Stormcrown.osf"), dir.File("elsewhere"));
    ShipPriceBook prices(dir.Path());
    const RosterCosts missing = PriceRoster(roster, app, prices);
    EXPECT_EQ(missing.total, 100);
    EXPECT_EQ(SavedTotalNote(roster, missing.total), "saved at 580 points, 100 now");
    EXPECT_EQ(SavedTotalReason(roster, missing), "The ship file \"Stormcrown.osf\" is missing");

    // Back under a lower-case name, the same ShipPriceBook finds the file on the next pricing. A
    // file once found missing is looked for again and matched regardless of letter case, giving 2
    // x 240 + 100 = 580.
    std::filesystem::rename(dir.File("elsewhere"), dir.File("stormcrown.osf"));
    const RosterCosts back = PriceRoster(roster, app, prices);
    EXPECT_EQ(back.total, 580);
    EXPECT_EQ(Texts(back.problems), std::vector<std::string>{});

    // With every file there, the total changed for another reason.
    EXPECT_EQ(SavedTotalReason(roster, back),
              "A rules file or a ship class has changed since it was saved");
}

// The sample must price exactly at its saved total, within its limit. Formatting the parsed roster
// with that total must then give back the file byte for byte.
TEST_F(RosterRulesTest, TheBundledSampleIsValidAndCostsWhatItWasSavedAt) {
    const std::string bytes = dir.Read("Greyreach Patrol.ofr");
    const RosterCosts costs = Price(bytes);
    EXPECT_TRUE(costs.problems.empty()) << testing::PrintToString(Texts(costs.problems));
    ASSERT_TRUE(roster.savedPoints);
    EXPECT_EQ(costs.total, *roster.savedPoints);
    EXPECT_LE(costs.total, roster.limit);
    EXPECT_EQ(SavedTotalNote(roster, costs.total), "");
    // It is in the form Save Fleet writes.
    EXPECT_EQ(FormatRosterFile(roster, costs.total), bytes);
}

// Points stand right-aligned in three columns before each entry. With a limit the total reads "340
// / 1000"; without one, only the total is shown. A roster with no priced entries leaves the entry
// block empty, hence the two blank lines. The limitless roster also ends with the notice naming
// the unchecked per-points limits.
TEST_F(RosterRulesTest, TheRosterAsTextForAPlayerToPaste) {
    const RosterCosts valid = Price(kList + "Limit=1000\n" + kCaptain + kLine + kScreen);
    EXPECT_EQ(RosterText(roster, valid),
              "Fleet list: Halvren Home Fleet, Tidewake Concord\n"
              "Points system: Tidewake Concord\n"
              "\n"
              "  0  Harbour Captain\n"
              "240  Line of Battle, squadron 1: 2 x Lamplighter\n"
              "100  Lantern Screen, squadron 1: 4 x Emberwick\n"
              "\n"
              "Total: 340 / 1000 points\n"
              "No problems.\n");

    const RosterCosts broken = Price(kList + "[Squadron]=Line of Battle\n");
    EXPECT_EQ(RosterText(roster, broken),
              "Fleet list: Halvren Home Fleet, Tidewake Concord\n"
              "Points system: Tidewake Concord\n"
              "\n"
              "\n"
              "Total: 0 points\n"
              "\n"
              "Problems:\n"
              "- Line of Battle, squadron 1: no ships\n"
              "- Lantern Screen: no squadron, at least 1\n"
              "Note: No points limit is set, so the per-points limits of Lord of the Tide and "
              "Harbour Watch are not checked.\n");
}

// No note is given when nothing was saved or when the saved total matches; otherwise the note
// gives both numbers.
TEST_F(RosterRulesTest, ADifferentSavedTotalIsNoted) {
    Roster saved;
    EXPECT_EQ(SavedTotalNote(saved, 1260), "");
    saved.savedPoints = 1245;
    EXPECT_EQ(SavedTotalNote(saved, 1245), "");
    EXPECT_EQ(SavedTotalNote(saved, 1260), "saved at 1245 points, 1260 now");
}

// A system named in the roster wins when it is found, matched regardless of letter case. An empty
// or unknown name falls back to the active system, which is set to Ashen Meridian here so that the
// two outcomes differ.
TEST_F(RosterRulesTest, TheRosterNamesItsSystemElseTheActiveOnePricesIt) {
    PointsSystem* concord = FindPointsSystem("Tidewake Concord", app.pointsSystems);
    PointsSystem* meridian = FindPointsSystem("Ashen Meridian", app.pointsSystems);
    ASSERT_NE(concord, nullptr);
    ASSERT_NE(meridian, nullptr);
    app.activeSystem = meridian;
    struct Case {
        const char* system;
        PointsSystem* expected;
    };
    for (const Case& c : {Case{"", meridian}, Case{"Nowhere", meridian},
                          Case{"tidewake concord", concord}, Case{"Ashen Meridian", meridian}}) {
        SCOPED_TRACE(c.system);
        Roster named;
        named.system = c.system;
        EXPECT_EQ(RosterSystem(named, app), c.expected);
    }
}

// The roster holds a Commodore, a captain with Signal Kites, and a second captain, at indexes 0 to
// 2. Ranks are refused at their maximum: two captains against at most 2, and one Commodore against
// at most 1. Extras are judged per commander by its limit level, its extra count and what it
// already has.
TEST_F(RosterRulesTest, RanksAndExtrasOfferedWithWhyNot) {
    const FleetList* list = FindFleetList("halvren home fleet, tidewake concord", app.fleetLists);
    ASSERT_NE(list, nullptr);
    roster = ParseRoster(kList + "[Commander]=Commodore\n" + kCaptain + "[Extra]=Signal Kites\n" +
                         kCaptain);
    EXPECT_EQ(
        Described(RankChoices(roster, *list)),
        (std::vector<std::string>{"Harbour Captain 0 (at most 2 in a fleet)",
                                  "Commodore 40 (at most 1 in a fleet)", "Lord of the Tide 95"}));
    // Commodore: level 1, two extras.
    EXPECT_EQ(Described(ExtraChoices(roster, *list, 0)),
              (std::vector<std::string>{"Signal Kites 10", "Veteran Gunnery Crew 20",
                                        "Tide Charts 25 (needs limit level 2)"}));
    // The first captain has its one extra.
    EXPECT_EQ(Described(ExtraChoices(roster, *list, 1)),
              (std::vector<std::string>{"Signal Kites 10 (already taken)",
                                        "Veteran Gunnery Crew 20 (Harbour Captain takes at most 1 "
                                        "extra)",
                                        "Tide Charts 25 (Harbour Captain takes at most 1 extra)"}));
    EXPECT_EQ(Described(ExtraChoices(roster, *list, 2)),
              (std::vector<std::string>{"Signal Kites 10",
                                        "Veteran Gunnery Crew 20 (needs limit level 1)",
                                        "Tide Charts 25 (needs limit level 2)"}));
    // An index past the last commander gives no choices at all.
    EXPECT_TRUE(ExtraChoices(roster, *list, 3).empty());

    // With a rank the list lacks, every extra is still listed, each refused for that reason.
    roster.commanders.push_back({"Admiral", {}});
    for (const RosterChoice& choice : ExtraChoices(roster, *list, 3)) {
        EXPECT_EQ(choice.whyNot, "the commander's rank is not in this list");
    }
}

// Three Line of Battle squadrons reach its maximum of 3, so that group is refused; groups
// themselves cost 0. Ship classes are offered per group, in the order of the list's groups: the
// first group is offered no class, and each offered class shows its price per ship.
TEST_F(RosterRulesTest, GroupsAndShipClassesOffered) {
    const FleetList* list = FindFleetList("Halvren Home Fleet, Tidewake Concord", app.fleetLists);
    ASSERT_NE(list, nullptr);
    roster = ParseRoster(kList + kLine + kLine + kLine);
    EXPECT_EQ(Described(GroupChoices(roster, *list)),
              (std::vector<std::string>{"Harbour Watch 0", "Lantern Screen 0",
                                        "Line of Battle 0 (at most 3 squadrons)"}));

    ShipPriceBook prices(dir.Path());
    std::vector<std::vector<std::string>> offered;
    for (const FleetListGroup& group : Records(list->groups)) {
        offered.push_back(Described(ShipClassChoices(*list, group, app, app.activeSystem, prices)));
    }
    EXPECT_EQ(offered, (std::vector<std::vector<std::string>>{
                           {},
                           {"Emberwick 25"},
                           {"Lamplighter 120", "Stormcrown 240"},
                       }));
}

// A list is offered only under a system that has its fleet. Tidewake Concord offers the Halvren
// list, Ashen Meridian offers none, and a null system gives an empty result.
TEST_F(RosterRulesTest, ListsAreOfferedUnderTheSystemsThatHaveTheirFleet) {
    const auto names = [](const std::vector<const FleetList*>& lists) {
        std::vector<std::string> found;
        for (const FleetList* list : lists) {
            found.push_back(list->name.str());
        }
        return found;
    };
    EXPECT_EQ(names(ListsForSystem(app.fleetLists,
                                   FindPointsSystem("Tidewake Concord", app.pointsSystems))),
              (std::vector<std::string>{"Halvren Home Fleet, Tidewake Concord"}));
    EXPECT_TRUE(
        ListsForSystem(app.fleetLists, FindPointsSystem("Ashen Meridian", app.pointsSystems))
            .empty());
    EXPECT_TRUE(ListsForSystem(app.fleetLists, nullptr).empty());
}

// Ranks and groups whose maximum is 0 or less take any number.
TEST(RosterRulesOpenLimits, AMaximumOfZeroOrLessIsNoLimit) {
    // Captain and Any Line take any number here, yet an extra maximum of 0 still refuses the
    // Admiral's Pennant. The total is 3 captains at 5, 2 admirals at 30, the Pennant at 3, 5
    // Lamplighters at 120 and an Emberwick at 25: 15 + 60 + 3 + 600 + 25 = 703.
    TestDirectory dir;
    dir.CopyBundledData();
    dir.CopyFixture("fleet/open-limits.fls");
    AppState app;
    app.programDirectory = dir.Path();
    ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    const std::string line = "[Squadron]=Any Line\n[Ship]=1,Lamplighter\n";
    Roster roster = ParseRoster(
        "List=Open Levy\nSystem=Tidewake Concord\n[Commander]=Captain\n[Commander]=Captain\n"
        "[Commander]=Captain\n[Commander]=Admiral\n[Extra]=Pennant\n[Commander]=Admiral\n" +
        line + line + line + line + line + "[Squadron]=Pickets\n[Ship]=1,Emberwick\n");
    ShipPriceBook prices(dir.Path());
    const RosterCosts costs = PriceRoster(roster, app, prices);
    EXPECT_EQ(costs.total, 3 * 5 + 2 * 30 + 3 + 5 * 120 + 25);
    EXPECT_EQ(Texts(costs.problems), (std::vector<std::string>{"Admiral 1: 1 extra, at most 0",
                                                               "Pickets: 1 squadron, at least 2"}));
    const FleetList* list = FindFleetList("Open Levy", app.fleetLists);
    ASSERT_NE(list, nullptr);
    for (const RosterChoice& choice : RankChoices(roster, *list)) {
        EXPECT_EQ(choice.whyNot, "") << choice.name;
    }
    for (const RosterChoice& choice : GroupChoices(roster, *list)) {
        EXPECT_EQ(choice.whyNot, "") << choice.name;
    }
    ShutDown(app);
}

// The limits a list states, against a list that states each of them once.
class StatedLimits : public testing::Test {
  protected:
    // Starts on the bundled data plus the stated-limits list, and asserts that list is loaded
    // before any case uses it.
    void SetUp() override {
        dir.CopyBundledData();
        dir.CopyFixture("fleet/stated-limits.fls");
        // A second Warden class, to tell one class from one type.
        dir.Write("Lampwick.osf", dir.Read("Lamplighter.osf"));
        app.programDirectory = dir.Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
        list = FindFleetList("Stated Limits", app.fleetLists);
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override { ShutDown(app); }

    // Every case states its own points limit, so the scaled limits are worked out against it. Each
    // call parses the roster afresh.
    RosterCosts Price(int limit, const std::string& body) {
        roster = ParseRoster("List=Stated Limits\nSystem=Tidewake Concord\nLimit=" +
                             std::to_string(limit) + "\n" + body);
        return PriceRoster(roster, app, prices);
    }

    TestDirectory dir;
    AppState app;
    const FleetList* list = nullptr;
    Roster roster;
    // Declared after dir, so dir.Path() already exists when prices is built from it; members are
    // initialised in declaration order.
    ShipPriceBook prices{dir.Path()};
};

// n commanders of rank Captain, one line each; 0 gives an empty text.
std::string Captains(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += "[Commander]=Captain\n";
    }
    return text;
}

// A squadron of the group, "2,Lamplighter" a ship line of it.
std::string Squadron(const std::string& group, std::initializer_list<const char*> ships) {
    std::string text = "[Squadron]=" + group + "\n";
    for (const char* ship : ships) {
        text += "[Ship]=" + std::string(ship) + "\n";
    }
    return text;
}

// One case against the stated-limits list: the points limit, the roster body, and the
// rule-breaking problems expected, in order.
struct LimitCase {
    const char* name;
    int limit;
    std::string body;
    std::vector<std::string> problems;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

class StatedLimitCases : public StatedLimits, public testing::WithParamInterface<LimitCase> {};

// Scaled limits count whole steps only. At most 1 Captain per full 500 points allows 999 / 500 = 1
// at a limit of 999 but 0 at 499, so even one Captain breaks it there. At least 1 Line per full
// 1000 points needs 2 at 2000 and still 2 at 2999. Every case has a limit above 0, so no notice is
// expected.
TEST_P(StatedLimitCases, OneProblemPerBrokenLimitWithItsNumbers) {
    const LimitCase& c = GetParam();
    const RosterCosts costs = Price(c.limit, c.body);
    EXPECT_EQ(Texts(costs.problems), c.problems);
    EXPECT_EQ(Texts(costs.problems, true), std::vector<std::string>{});
}

// One Watch squadron of a single Lamplighter, repeated to count squadrons.
const std::string kWatch = Squadron("Watch", {"1,Lamplighter"});

INSTANTIATE_TEST_SUITE_P(
    Cases, StatedLimitCases,
    testing::Values(
        LimitCase{"RankAtItsScaledMaximum", 999, Captains(1), {}},
        LimitCase{"RankOverItsScaledMaximum",
                  999,
                  Captains(2),
                  {"Captain: 2 in the fleet; at most 1 per full 500 points of a 999-point limit"}},
        LimitCase{"RankUnderAFullStep",
                  499,
                  Captains(1),
                  {"Captain: 1 in the fleet; at most 1 per full 500 points of a 499-point limit"}},
        LimitCase{"GroupAtItsScaledMaximum", 999, kWatch, {}},
        LimitCase{"GroupOverItsScaledMaximum",
                  900,
                  kWatch + kWatch,
                  {"Watch: 2 squadrons; at most 1 per full 500 points of a 900-point limit"}},
        LimitCase{"GroupUnderItsScaledMinimum",
                  2000,
                  Squadron("Line", {"2,Lamplighter"}),
                  {"Line: 1 squadron; at least 1 per full 1000 points of a 2000-point limit"}},
        LimitCase{"GroupWithNoSquadronUnderItsScaledMinimum",
                  1000,
                  "",
                  {"Line: no squadron; at least 1 per full 1000 points of a 1000-point limit"}},
        LimitCase{"GroupAtItsScaledMinimum",
                  2999,
                  Squadron("Line", {"2,Lamplighter"}) + Squadron("Line", {"2,Lamplighter"}),
                  {}},
        LimitCase{"SquadronUnderItsLeastShips",
                  999,
                  Squadron("Line", {"1,Lamplighter"}),
                  {"Line, squadron 1: 1 ship, at least 2"}},
        LimitCase{"SquadronsAtTheirLeastAndMostShips",
                  999,
                  Squadron("Line", {"2,Lamplighter"}) +
                      Squadron("Line", {"1,Lamplighter", "2,lamplighter"}),
                  {}},
        LimitCase{"SquadronOverItsMostShipsCountedAcrossLines",
                  999,
                  Squadron("Line", {"2,Lamplighter", "2,Lamplighter"}),
                  {"Line, squadron 1: 4 ships, at most 3"}},
        LimitCase{"SquadronMixingClasses",
                  999,
                  Squadron("Line", {"1,Lamplighter", "1,Lampwick"}),
                  {"Line, squadron 1: ship classes Lamplighter and Lampwick mixed; Line takes one "
                   "class to a squadron"}},
        LimitCase{"SquadronOfOneTypeInTwoClasses",
                  999,
                  Squadron("Screen", {"1,Lamplighter", "1,Lampwick"}),
                  {}},
        LimitCase{"SquadronMixingTypes",
                  999,
                  Squadron("Screen", {"1,Lamplighter", "3,Emberwick"}),
                  {"Screen, squadron 1: ship types Warden and Lantern Skiff mixed; Screen takes "
                   "one type to a squadron"}},
        LimitCase{"SquadronMixingClassesAndTypesBreaksBoth",
                  999,
                  Squadron("Convoy", {"1,Lamplighter", "3,Emberwick"}),
                  {"Convoy, squadron 1: ship classes Lamplighter and Emberwick mixed; Convoy takes "
                   "one class to a squadron",
                   "Convoy, squadron 1: ship types Warden and Lantern Skiff mixed; Convoy takes "
                   "one type to a squadron"}}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Without a points limit a per-points limit cannot be worked out: nothing is
// held against it, and a notice says which limits went unchecked.
TEST_F(StatedLimits, WithoutAPointsLimitScaledLimitsAreNotCheckedAndSaidSo) {
    // With limit 0, three Captains and three Watches break nothing. The only output is one notice
    // naming the three entries that have per-points limits, and BreaksRules ignores notices.
    const RosterCosts costs = Price(0, Captains(3) + kWatch + kWatch + kWatch);
    EXPECT_EQ(Texts(costs.problems), std::vector<std::string>{});
    EXPECT_EQ(Texts(costs.problems, true),
              std::vector<std::string>{"No points limit is set, so the per-points limits of "
                                       "Captain, Watch and Line are not checked"});
    EXPECT_FALSE(BreaksRules(costs.problems));
    for (const RosterChoice& choice : RankChoices(roster, *list)) {
        EXPECT_EQ(choice.whyNot, "") << choice.name;
    }
    for (const RosterChoice& choice : GroupChoices(roster, *list)) {
        EXPECT_EQ(choice.whyNot, "") << choice.name;
    }
    // The fixed limits still hold.
    EXPECT_TRUE(BreaksRules(Price(0, Squadron("Line", {"1,Lamplighter"})).problems));
}

// Only the points limit changes: everything that scales with it is held
// against the new one, on the problem lines and in the Add choices alike.
TEST_F(StatedLimits, ChangingOnlyThePointsLimitChecksEverythingThatScalesAgain) {
    // The body is two Captains, two Watches and one Line. At 1000 every limit holds, but a third
    // Captain would break at most 2, so the Captain choice is refused.
    const std::string body = Captains(2) + kWatch + kWatch + Squadron("Line", {"2,Lamplighter"});
    EXPECT_EQ(Texts(Price(1000, body).problems), std::vector<std::string>{});
    EXPECT_EQ(Described(RankChoices(roster, *list)),
              std::vector<std::string>{"Captain 5 (at most 1 per full 500 points of a 1000-point "
                                       "limit)"});
    // The limit is changed on the parsed roster itself and priced again without re-reading. At
    // 2000 two Lines are needed and four Captains allowed, so the Captain choice is no longer
    // refused.
    roster.limit = 2000;
    EXPECT_EQ(Texts(PriceRoster(roster, app, prices).problems),
              std::vector<std::string>{
                  "Line: 1 squadron; at least 1 per full 1000 points of a 2000-point limit"});
    EXPECT_EQ(Described(RankChoices(roster, *list)), std::vector<std::string>{"Captain 5"});
    // At 999 only one Captain and one Watch fit, so both the problems and the Watch choice change,
    // while the other groups stay offered.
    roster.limit = 999;
    EXPECT_EQ(Texts(PriceRoster(roster, app, prices).problems),
              (std::vector<std::string>{
                  "Captain: 2 in the fleet; at most 1 per full 500 points of a 999-point limit",
                  "Watch: 2 squadrons; at most 1 per full 500 points of a 999-point limit"}));
    EXPECT_EQ(
        Described(GroupChoices(roster, *list)),
        (std::vector<std::string>{"Watch 0 (at most 1 per full 500 points of a 999-point limit)",
                                  "Line 0", "Screen 0", "Convoy 0"}));
}

// What the Add dialogs refuse is what would become a problem once added.
TEST_F(StatedLimits, AnEntryIsRefusedExactlyWhenAddingItBreaksALimit) {
    // Across limits from 0 to 1500, with up to three Captains and Watches each, a choice must be
    // refused exactly when adding one more would bring an "at most" problem. Limit 0 refuses
    // nothing and checks nothing.
    for (const int limit : {0, 499, 500, 999, 1000, 1500}) {
        for (int watches = 0; watches <= 3; ++watches) {
            SCOPED_TRACE(std::to_string(limit) + " points, " + std::to_string(watches));
            std::string body = Captains(watches);
            for (int i = 0; i < watches; ++i) {
                body += kWatch;
            }
            // Priced for its side effect only: roster now holds this body for the choice
            // functions, and the costs are not needed.
            Price(limit, body);
            // Index 0 is the Captain rank and the Watch group, the first entries the choice
            // functions list for this fixture.
            const bool captainRefused = !RankChoices(roster, *list)[0].whyNot.empty();
            const bool watchRefused = !GroupChoices(roster, *list)[0].whyNot.empty();
            // The roster with one more Captain and one more Watch; its problems decide what the
            // two choices should have said.
            const RosterCosts more = Price(limit, body + Captains(1) + kWatch);
            const auto breaks = [&](const std::string& prefix) {
                for (const std::string& text : Texts(more.problems)) {
                    if (text.starts_with(prefix) && text.find("at most") != std::string::npos) {
                        return true;
                    }
                }
                return false;
            };
            EXPECT_EQ(captainRefused, breaks("Captain: "));
            EXPECT_EQ(watchRefused, breaks("Watch: "));
        }
    }
}

// Passing the squadron lets ShipClassChoices judge what that squadron already holds. An empty Line
// offers every class, and a Line holding a Lamplighter refuses other classes. A Line with three
// ships refuses everything, and a Screen holding an Emberwick refuses other types.
TEST_F(StatedLimits, ShipClassesASquadronCannotTakeSayWhy) {
    // Finds a group by its exact name, or returns null.
    const auto find = [&](std::string_view name) -> const FleetListGroup* {
        for (const FleetListGroup& group : Records(list->groups)) {
            if (group.name.view() == name) {
                return &group;
            }
        }
        return nullptr;
    };
    const FleetListGroup* line = find("Line");
    const FleetListGroup* screen = find("Screen");
    ASSERT_NE(line, nullptr);
    ASSERT_NE(screen, nullptr);
    const auto offered = [&](const FleetListGroup& group, const std::string& ships) {
        // The squadron passed in is the roster's first one, read from the group name and the ship
        // lines given.
        Price(1000, "[Squadron]=" + group.name.str() + "\n" + ships);
        return Described(
            ShipClassChoices(*list, group, app, app.activeSystem, prices, &roster.squadrons[0]));
    };
    EXPECT_EQ(offered(*line, ""),
              (std::vector<std::string>{"Lamplighter 120", "Lampwick 120", "Stormcrown 240"}));
    EXPECT_EQ(offered(*line, "[Ship]=1,Lamplighter\n"),
              (std::vector<std::string>{
                  "Lamplighter 120",
                  "Lampwick 120 (Line takes one ship class to a squadron, this one holds "
                  "Lamplighter)",
                  "Stormcrown 240 (Line takes one ship class to a squadron, this one holds "
                  "Lamplighter)"}));
    EXPECT_EQ(offered(*line, "[Ship]=3,Lamplighter\n"),
              (std::vector<std::string>{"Lamplighter 120 (at most 3 ships in a squadron)",
                                        "Lampwick 120 (at most 3 ships in a squadron)",
                                        "Stormcrown 240 (at most 3 ships in a squadron)"}));
    EXPECT_EQ(offered(*screen, "[Ship]=1,Emberwick\n"),
              (std::vector<std::string>{
                  "Emberwick 25",
                  "Lamplighter 120 (Screen takes one ship type to a squadron, this one holds "
                  "Lantern Skiff)",
                  "Lampwick 120 (Screen takes one ship type to a squadron, this one holds "
                  "Lantern Skiff)"}));
}

}  // namespace

namespace {

// Limit 0 gives no text at all; otherwise the text gives the points left or how far over. For
// example, 1215 against a limit of 1200 is 15 over.
TEST(RosterPointsLeft, WhatTheLimitLeavesOrHowFarOver) {
    const struct {
        int limit;
        std::int64_t total;
        const char* text;
    } cases[] = {
        {1200, 1190, "10 left"}, {1200, 1200, "0 left"}, {1200, 1215, "15 over"}, {0, 1190, ""}};
    for (const auto& c : cases) {
        Roster roster;
        roster.limit = c.limit;
        EXPECT_EQ(PointsLeftText(roster, c.total), c.text) << c.limit << " " << c.total;
    }
}

// A system without a fleet list leaves the Fleets page empty; the page says
// which systems have one.
TEST(RosterNoList, SaysWhichSystemsHaveAFleetList) {
    // Three outcomes. A system that has a list gives no text, and one without a list names the
    // system that has one. With no lists loaded at all, the text asks for a .fls file.
    TestDirectory dir;
    dir.CopyBundledData();
    AppState app;
    app.programDirectory = dir.Path();
    ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    PointsSystem* concord = FindPointsSystem("Tidewake Concord", app.pointsSystems);
    PointsSystem* meridian = FindPointsSystem("Ashen Meridian", app.pointsSystems);
    ASSERT_NE(concord, nullptr);
    ASSERT_NE(meridian, nullptr);
    EXPECT_EQ(NoListForSystemText(app.fleetLists, app.pointsSystems, concord), "");
    EXPECT_EQ(NoListForSystemText(app.fleetLists, app.pointsSystems, meridian),
              "No fleet list is for \"Ashen Meridian\". There is one for \"Tidewake Concord\": "
              "choose it with the Points System menu.");
    EXPECT_EQ(NoListForSystemText({}, app.pointsSystems, concord),
              "No fleet list is for \"Tidewake Concord\". Put a fleet list (.fls) for one of its "
              "fleets in the program directory.");
    ShutDown(app);
}

}  // namespace
