/*
 * Checks that BuildGamePack turns a roster read from text into a printable pack: a sheet listing
 * each commander, extra, squadron and ship with points and effects, and record cards with a row of
 * hit boxes per ship. Each test goes through the fixture's Pack, which reads the text, prices it
 * against the bundled rules and ship files of a fresh program directory, then builds the pack. The
 * fixture keeps the RosterCosts it priced with, so a test can compare the sheet's problems with
 * those costs. Classes that cannot be read or priced, and hit counts out of range, still get
 * cards.
 */
#include "fleet/GamePack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fleet/RosterFile.h"
#include "support/TestDirectory.h"

namespace {

// The bundled rules, fleet list and ship files in a fresh program directory.
class GamePackTest : public testing::Test {
  protected:
    // StartUp must report Ready before any test runs, because Pack prices against the points
    // systems it loads from this directory.
    void SetUp() override {
        dir.CopyBundledData();
        app.programDirectory = dir.Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    }
    void TearDown() override { ShutDown(app); }

    // Roster and costs are kept in the fixture, so a test can check the sheet against the same
    // costs the pack was built from; the stream is binary so line endings reach the reader as
    // written.
    GamePack Pack(const std::string& text, std::string_view name = "Night Watch") {
        std::istringstream in(text, std::ios::binary);
        ReadRosterStream(in, roster, "test.ofr");
        ShipPriceBook prices(dir.Path());
        costs = PriceRoster(roster, app, prices);
        return BuildGamePack(name, roster, costs, app, prices);
    }

    TestDirectory dir;
    AppState app;
    Roster roster;
    RosterCosts costs;
};

// Every roster opens with this list and system, so the tests differ only in their entries.
const std::string kList = "List=Halvren Home Fleet, Tidewake Concord\nSystem=Tidewake Concord\n";

// Makes a card comparable as one string, such as "Emberwick: 8 x 2 hits".
std::string Described(const RecordCard& record) {
    return record.card.name + ": " + std::to_string(record.ships) + " x " +
           std::to_string(record.hits) + " hits";
}

std::vector<std::string> Described(const std::vector<RecordCard>& cards) {
    std::vector<std::string> texts;
    for (const RecordCard& record : cards) {
        texts.push_back(Described(record));
    }
    return texts;
}

TEST_F(GamePackTest, TheSheetHoldsEveryEntryWithWhatItDoesAndItsPoints) {
    const GamePack pack = Pack(kList +
                               "Limit=1200\n[Commander]=Lord of the Tide\n"
                               "[Extra]=Veteran Gunnery Crew\n[Commander]=Harbour Captain\n"
                               "[Squadron]=Line of Battle\n[Ship]=3,Lamplighter\n"
                               "[Ship]=2,Stormcrown\n[Squadron]=Lantern Screen\n");
    const RosterSheet& sheet = pack.sheet;
    EXPECT_EQ(sheet.name, "Night Watch");
    EXPECT_EQ(sheet.list, "Halvren Home Fleet, Tidewake Concord");
    EXPECT_EQ(sheet.system, "Tidewake Concord");
    // The total is shown against the roster's Limit line, here 1200.
    EXPECT_EQ(sheet.total, "955 / 1200 points");

    ASSERT_EQ(sheet.commanders.size(), 2u);
    const SheetCommander& lord = sheet.commanders[0];
    EXPECT_EQ(lord.label, "Lord of the Tide");
    EXPECT_EQ(lord.points, 95);
    EXPECT_EQ(CommanderDetailsText(lord), "Leadership 9, Re-Rolls 2");
    ASSERT_EQ(lord.extras.size(), 1u);
    EXPECT_EQ(lord.extras[0].points, 20);
    EXPECT_EQ(ExtraEffectsText(lord.extras[0]),
              "One Lance Battery hits on 4+, not 5+; Lost when the flagship is crippled");
    EXPECT_EQ(CommanderDetailsText(sheet.commanders[1]), "Leadership 7");

    ASSERT_EQ(sheet.squadrons.size(), 2u);
    EXPECT_EQ(sheet.squadrons[0].label, "Line of Battle, squadron 1");
    // The squadron's points are the sum of its lines: 3 Lamplighter at 120 plus 2 Stormcrown at
    // 240 gives 360 + 480 = 840.
    EXPECT_EQ(sheet.squadrons[0].points, 840);
    ASSERT_EQ(sheet.squadrons[0].ships.size(), 2u);
    const SheetShip& stormcrown = sheet.squadrons[0].ships[1];
    EXPECT_EQ(stormcrown.shipClass, "Stormcrown");
    EXPECT_EQ(stormcrown.count, 2);
    EXPECT_EQ(stormcrown.price, "240");
    EXPECT_EQ(stormcrown.points, 480);
    // The second squadron was declared with no ship lines, so it is on the sheet with none.
    EXPECT_TRUE(sheet.squadrons[1].ships.empty());
    // What breaks the list is on the sheet, the empty squadron among it.
    std::vector<std::string> problems;
    // The sheet's problems must be the costs' problem texts, in the same order.
    for (const RosterProblem& problem : costs.problems) {
        problems.push_back(problem.text);
    }
    EXPECT_EQ(sheet.problems, problems);
    EXPECT_NE(std::find(problems.begin(), problems.end(), "Lantern Screen, squadron 1: no ships"),
              problems.end());
}

// One card per ship file, in the order the roster first names it, with a row of
// boxes for every ship of it wherever it stands in the fleet.
TEST_F(GamePackTest, EachClassGetsOneCardWithARowOfBoxesPerShip) {
    const GamePack pack = Pack(kList +
                               "[Squadron]=Lantern Screen\n[Ship]=4,Emberwick\n"
                               "[Squadron]=Line of Battle\n[Ship]=3,Lamplighter\n"
                               "[Ship]=2,Stormcrown\n"
                               "[Squadron]=Lantern Screen\n[Ship]=4,EMBERWICK\n");
    // Emberwick and EMBERWICK are counted as one class, so the 4 ships from each Lantern Screen
    // give 8 rows on a single card, which sits first because the roster names it first.
    EXPECT_EQ(Described(pack.cards),
              (std::vector<std::string>{"Emberwick: 8 x 2 hits", "Lamplighter: 3 x 5 hits",
                                        "Stormcrown: 2 x 9 hits"}));
    const ShipCard& lamplighter = pack.cards[1].card;
    EXPECT_TRUE(lamplighter.priced);
    EXPECT_EQ(lamplighter.points, 120);
    EXPECT_EQ(lamplighter.fleet, "Halvren Dominion");
    EXPECT_EQ(lamplighter.weapons.size(), 3u);
    EXPECT_EQ(lamplighter.system, "Tidewake Concord");
}

// A class the pack cannot read still has its card, saying why; a file that
// claims more hits than a card can hold gets a row it can.
TEST_F(GamePackTest, ClassesThatCannotBeReadOrPricedKeepTheirCards) {
    // A ship file whose hit count is far beyond what a card can hold; it names a fleet the points
    // system cannot price.
    dir.Write("Boastful.osf",
              "Version=1.0\r\n[Fleet]=Nowhere Fleet\r\n[Type]=Barge\r\n[Name]=Boastful\r\n"
              "[Hits]=2000000000\r\n");
    const GamePack pack = Pack(kList +
                               "[Squadron]=Line of Battle\n[Ship]=2,Phantom\n"
                               "[Ship]=1,Boastful\n");
    ASSERT_EQ(pack.cards.size(), 2u);
    // Phantom has no ship file, so its card shows no hit boxes and its notes give the missing file
    // name.
    EXPECT_EQ(Described(pack.cards[0]), "Phantom: 2 x 0 hits");
    EXPECT_EQ(pack.cards[0].card.notes, "no ship file \"Phantom.osf\"");
    EXPECT_FALSE(pack.cards[0].card.priced);
    // The 2000000000 hits in the file are cut down to kMaxHitBoxes boxes on the card.
    EXPECT_EQ(Described(pack.cards[1]), "Boastful: 1 x " + std::to_string(kMaxHitBoxes) + " hits");
    EXPECT_FALSE(pack.cards[1].card.priced);
    // An unpriced line shows "-" as its price on the sheet rather than a number.
    EXPECT_EQ(pack.sheet.squadrons[0].ships[0].price, "-");
}

TEST_F(GamePackTest, TheShipsPageCardHasOneRow) {
    ShipCard card;
    card.hits = 6;
    // A single ship's card always has one row, with the card's own hit count.
    EXPECT_EQ(SingleShipRecordCard(card).ships, 1);
    EXPECT_EQ(SingleShipRecordCard(card).hits, 6);
    // A negative hit count gives a row of no boxes.
    card.hits = -3;
    EXPECT_EQ(SingleShipRecordCard(card).hits, 0);
}

}  // namespace
