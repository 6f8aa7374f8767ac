/*
 * Tests ShipDocument against two small rules files and one ship file written into a fresh test
 * directory. Each fixture test starts the app over that directory, with Tidewake Test as the
 * active system. It then drives the document through New or Open, edits, Undo and Redo, system
 * changes and saves. Each test checks the choices, the price, the named steps of the history and
 * the files on disk. Every expected price is traced by hand from the rules text above, starting
 * from a new Sable Compact Corsair at its hull's 30 points.
 */
#include "app/ShipDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "rules/Lookups.h"
#include "support/FailingFiles.h"
#include "support/TestDirectory.h"

namespace {

// Prices are multiples of five, so the final rounding never hides a term. The
// Corsair gives or takes 5 points a speed position away from 20 cm.
constexpr std::string_view kTidewake = R"(Name=Tidewake Test
Firepower=None
Points=RoundNearest
Shields=0,0
Shields=1,5
Shields=2,10
Turrets=0,0
Turrets=1,5
Armor=Light,0+0/0/0/0
Armor=Heavy,0+5/5/5/5
[Fleets]
Fleet=Sable Compact
Speed=10
Speed=15
Speed=20
Turn=45
Turn=90
Hull=1
Name=Corsair
Points=30
Hits=3,0,5,5
SpeedIndex=2
SpeedMod=5
TurnIndex=1
TurnMod=0
Arc=Forward
Hull=2
Name=Lugger
Points=50
Hits=4,0,6,5
SpeedIndex=0
SpeedMod=0
TurnIndex=0
TurnMod=0
Fleet=Quorin Free Worlds
Speed=10
Speed=25
Turn=60
Hull=3
Name=Bastion
Points=90
Hits=6,0,8,5
SpeedIndex=1
SpeedMod=0
TurnIndex=0
TurnMod=0
[EndFleets]
[Weapons]
Weapon=LNC
Fleets=Sable Compact,Quorin Free Worlds
Name=Lance
Ratings=1,2
Firepower=5,10
Range=30,1,2,Y,Y,Y,Y,*0
Arc=Forward,Front,*0
[EndWeapons]
)";

// Without the Sable Compact; the Bastion dearer and only one shields entry above 0.
constexpr std::string_view kAshen = R"(Name=Ashen Meridian
Firepower=None
Points=RoundNearest
Shields=0,0
Shields=1,10
Turrets=0,0
Armor=Light,0+0/0/0/0
[Fleets]
Fleet=Quorin Free Worlds
Speed=10
Speed=25
Turn=60
Hull=3
Name=Bastion
Points=100
Hits=6,0,8,5
SpeedIndex=1
SpeedMod=0
TurnIndex=0
TurnMod=0
[EndFleets]
)";

// A Corsair with shields 1, a Lance and a special: 30 + 5 + 5 + 10.
constexpr std::string_view kNightHeron =
    "Version=1.0\r\n[Fleet]=Sable Compact\r\nSystem=Tidewake Test\r\n[Type]=Corsair\r\n"
    "[Name]=Night Heron\r\n[Speed]=20\r\n[Hits]=3\r\n[Armor]=Light\r\n[Turn]=90\r\n"
    "[Shields]=1\r\n[Turrets]=0\r\n[Weapon]=Lance,1,30,Forward\r\n"
    "[Special]=Ghost Drive,Moves last,10\r\n[Fudge]=0\r\n[Notes]=Raider.\r\n";

// The choices a test compares, as one line.
std::string Choices(const ShipDesign& d) {
    // Joins the compared fields with '|' in a fixed order, with weapons and specials reduced to
    // counts marked 'w' and 's', so one string comparison shows every difference at once; an empty
    // class name leaves the line ending in '|'.
    return d.fleet + "|" + d.type + "|" + d.speed + "|" + d.turn + "|" + std::to_string(d.hits) +
           "|" + d.shields + "|" + std::to_string(d.turrets) + "|" + d.armor + "|" +
           std::to_string(d.fudge) + "|" + std::to_string(d.weapons.size()) + "w|" +
           std::to_string(d.specials.size()) + "s|" + d.className;
}

// Each test gets its own directory holding both rules files and the Night Heron ship file, and a
// document bound to the app state; SetUp asserts Tidewake Test is active, so prices are traced
// from its rules unless a test changes system.
class ShipDocumentTest : public testing::Test {
  protected:
    void SetUp() override {
        dir.Write("A-Tidewake.fdf", kTidewake);
        dir.Write("B-Ashen.fdf", kAshen);
        dir.Write("Night Heron.osf", kNightHeron);
        // StartUp reads what is in the program directory, so the three files are written before it
        // runs.
        app.programDirectory = dir.Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
        ASSERT_EQ(app.activeSystem->name.str(), "Tidewake Test");
    }
    // ShutDown undoes the StartUp in SetUp, and gtest runs TearDown even when a test's assertions
    // fail.
    void TearDown() override { ShutDown(app); }

    // Looks a system up by name among those the app loaded; tests compare the pointer it returns
    // with the document's own system.
    PointsSystem* System(std::string_view name) {
        return FindPointsSystem(name, app.pointsSystems);
    }
    // The Points System command on this design.
    void ChooseSystem(std::string_view name) { document.ChangeSystem(System(name)); }
    // An unpriced design reads as -1, so it can never match an expected price by accident.
    int Points() const { return document.Points().value_or(-1); }

    TestDirectory dir;
    AppState app;
    // Members are built in declaration order, so app exists before the document that is given it;
    // StartUp itself only runs later, in SetUp.
    ShipDocument document{app};
};

// Every change the page offers, one after the other from a new design: what the
// design then holds, its price, and the step Undo names; then Undo all the way
// back to the design as it started.
TEST_F(ShipDocumentTest, EachChangeIsPricedAndUndoTakesThemAllBack) {
    // The new design here is the Sable Compact Corsair at its starting entries: 20 cm, turn 90, 3
    // hits, light armour and no shields, turrets or fudge, priced at its 30-point hull alone.
    document.New();
    const ShipDesign started = document.Values();
    EXPECT_EQ(Choices(started), "Sable Compact|Corsair|20|90|3|0|0|Light|0|0w|0s|");
    EXPECT_EQ(Points(), 30);
    EXPECT_FALSE(document.IsModified());

    // Adding this Lance raises the price by 10, the second Firepower entry of the Lance in
    // Tidewake Test; the Lance that replaces it in Edit Weapon costs 5.
    const DesignWeapon heavyLance{"Lance", "Forward", "2", "30", 0};
    // Rows run in order, each on top of the last, so a row's price follows from every row before
    // it. Speed 15 is one position below the Corsair's index-2 speed of 20, so its 5-point
    // SpeedMod takes 50 to 45. ChangeHits keeps to the 3,0,5,5 range: +5 stops at 5 hits (+10), -9
    // at 1 (-20). A new ship type resets every choice but the fudge, so the Lugger is 50 + 10.
    struct Row {
        const char* step;
        std::function<void()> change;
        const char* choices;
        int points;
    } rows[] = {
        {"Change Shields", [&] { document.Choose(ChoiceList::Shields, "2"); },
         "Sable Compact|Corsair|20|90|3|2|0|Light|0|0w|0s|", 40},
        {"Change Turrets", [&] { document.Choose(ChoiceList::Turrets, "1"); },
         "Sable Compact|Corsair|20|90|3|2|1|Light|0|0w|0s|", 45},
        {"Change Armor", [&] { document.Choose(ChoiceList::Armor, "Heavy"); },
         "Sable Compact|Corsair|20|90|3|2|1|Heavy|0|0w|0s|", 50},
        {"Change Speed", [&] { document.Choose(ChoiceList::Speed, "15"); },
         "Sable Compact|Corsair|15|90|3|2|1|Heavy|0|0w|0s|", 45},
        {"Change Fudge", [&] { document.Choose(ChoiceList::Fudge, "+10"); },
         "Sable Compact|Corsair|15|90|3|2|1|Heavy|10|0w|0s|", 55},
        {"Change Hits", [&] { document.ChangeHits(+5); },
         "Sable Compact|Corsair|15|90|5|2|1|Heavy|10|0w|0s|", 65},
        {"Change Hits", [&] { document.ChangeHits(-9); },
         "Sable Compact|Corsair|15|90|1|2|1|Heavy|10|0w|0s|", 45},
        {"Change Ship Type", [&] { document.ChooseType("lugger"); },
         "Sable Compact|Lugger|10|45|4|0|0|Light|10|0w|0s|", 60},
        {"Add Weapon", [&] { document.AddWeapon(heavyLance); },
         "Sable Compact|Lugger|10|45|4|0|0|Light|10|1w|0s|", 70},
        {"Add Special",
         [&] {
             // The special adds its own 10 points to the Lugger's 70.
             document.AddSpecial({"Beacon", "Lights the way", 10});
         },
         "Sable Compact|Lugger|10|45|4|0|0|Light|10|1w|1s|", 80},
        {"Edit Weapon",
         [&] {
             // Replacing the weapon in place keeps one weapon but prices the new one, so 80 falls
             // to 75.
             document.ReplaceWeapon(0, {"Lance", "Forward", "1", "30", 0});
         },
         "Sable Compact|Lugger|10|45|4|0|0|Light|10|1w|1s|", 75},
        {"Delete Weapon", [&] { document.RemoveWeapon(0); },
         "Sable Compact|Lugger|10|45|4|0|0|Light|10|0w|1s|", 70},
        {"Change Fleet", [&] { document.ChooseFleet("Quorin Free Worlds"); },
         "Quorin Free Worlds|Bastion|25|60|6|0|0|Light|10|0w|1s|", 110},
        {"Remove Special", [&] { document.RemoveSpecial(0); },
         "Quorin Free Worlds|Bastion|25|60|6|0|0|Light|10|0w|0s|", 100},
        {"Edit Class Name", [&] { document.SetClassName("Lamplighter"); },
         "Quorin Free Worlds|Bastion|25|60|6|0|0|Light|10|0w|0s|Lamplighter", 100},
        {"Change Points System", [&] { ChooseSystem("Ashen Meridian"); },
         "Quorin Free Worlds|Bastion|25|60|6|0|0|Light|10|0w|0s|Lamplighter", 110},
    };
    // prices[k] holds the price after k rows, prices[0] the new design's, so the undo loop can
    // check each Undo against the price before that row.
    std::vector<int> prices = {Points()};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        row.change();
        EXPECT_EQ(Choices(document.Values()), row.choices);
        EXPECT_EQ(Points(), row.points);
        EXPECT_TRUE(document.IsModified());
        ASSERT_TRUE(document.CanUndo());
        // StepIndex counts the steps in effect, so the step just made sits one below it.
        EXPECT_EQ(document.StepName(document.StepIndex() - 1), row.step);
        prices.push_back(Points());
    }
    // One step per row: the two Change Hits rows stay separate steps, unlike the typing that
    // SetClassName and SetNotes merge.
    EXPECT_EQ(document.StepCount(), std::size(rows));

    // Undo walks back from the last row; undoing row i-1 must bring back the price recorded just
    // before that row ran.
    for (std::size_t i = std::size(rows); i > 0; --i) {
        SCOPED_TRACE(rows[i - 1].step);
        document.Undo();
        EXPECT_EQ(Points(), prices[i - 1]);
    }
    // Undo restores the whole design, not only its price, and back at the start the document is no
    // longer modified.
    EXPECT_EQ(document.Values(), started);
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(document.CanUndo());
    // The system change was itself a step, so undoing it returns the document to Tidewake Test.
    EXPECT_EQ(document.System(), System("Tidewake Test")) << "the system the steps were made under";

    // Redo replays every undone step, the system change included, ending on the last row's design
    // under Ashen Meridian.
    while (document.CanRedo()) {
        document.Redo();
    }
    EXPECT_EQ(Choices(document.Values()), std::string(std::rbegin(rows)->choices));
    EXPECT_EQ(document.System(), System("Ashen Meridian"));
    EXPECT_EQ(app.activeSystem, System("Tidewake Test")) << "the default is no document's";
    EXPECT_EQ(Points(), 110);
}

// Each row must leave the design as it was and add no step; ClearHistory before each row makes
// CanUndo and IsModified report that row alone.
TEST_F(ShipDocumentTest, AChangeThatChangesNothingLeavesNoStep) {
    document.New();
    const struct {
        const char* what;
        std::function<void()> change;
    } rows[] = {
        {"the same fudge again", [&] { document.Choose(ChoiceList::Fudge, "0"); }},
        {"a special that is not there", [&] { document.RemoveSpecial(0); }},
        {"a fleet the system lacks", [&] { document.ChooseFleet("Ostrel Pact"); }},
        {"a ship type the fleet lacks", [&] { document.ChooseType("Bastion"); }},
        {"a weapon that is not there", [&] { document.RemoveWeapon(0); }},
        {"a name typed and taken back",
         [&] {
             // The three typed names merge into one step, and ending on the value the box began
             // with drops that step altogether.
             document.SetClassName("N");
             document.SetClassName("Ni");
             document.SetClassName("");
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        document.ClearHistory();
        const ShipDesign before = document.Values();
        row.change();
        EXPECT_TRUE(document.Values() == before) << Choices(document.Values());
        EXPECT_FALSE(document.CanUndo());
        EXPECT_FALSE(document.IsModified());
    }
}

TEST_F(ShipDocumentTest, TypingInOneBoxIsOneStepUntilTheDesignIsSaved) {
    document.New();
    // Each call replaces the whole text; the four calls merge into one Edit Class Name step.
    for (const char* typed : {"L", "La", "Lam", "Lamp"}) {
        document.SetClassName(typed);
    }
    // A different box starts its own step, and its two edits merge into one Edit Notes step.
    document.SetNotes("Picket");
    document.SetNotes("Picket duty");
    ASSERT_EQ(document.StepCount(), 2u);
    EXPECT_EQ(document.StepName(0), "Edit Class Name");
    EXPECT_EQ(document.StepName(1), "Edit Notes");

    // Saving closes the open step, so the next notes edit cannot merge into what was saved; one
    // Undo then lands exactly on the saved text, and the document is unmodified again.
    ASSERT_TRUE(document.Save());
    document.SetNotes("Picket duty, far out");
    EXPECT_EQ(document.StepCount(), 3u) << "what was saved stays a step of its own";
    document.Undo();
    EXPECT_EQ(document.Values().notes, "Picket duty");
    EXPECT_FALSE(document.IsModified());
}

// The first fault: a system without the design's fleet, and back again.
TEST_F(ShipDocumentTest, ASystemThatCannotPriceItKeepsTheChoicesAndTheFirstPricesItAgain) {
    // Night Heron prices at 50 under Tidewake: the Corsair's 30, 5 for shields 1, 5 for the Lance
    // and 10 for its special.
    ASSERT_TRUE(document.Open(dir.File("Night Heron.osf")));
    const ShipDesign loaded = document.Values();
    // Kept as formatted text so the round trip through another system can be checked byte for
    // byte.
    const std::string shownBefore = FormatShipFile(document.Shown());
    EXPECT_EQ(Points(), 50);

    // Ashen Meridian has no Sable Compact, so the design cannot be priced there. The choices are
    // kept rather than dropped. What would be saved carries the new system and 0 points.
    ChooseSystem("Ashen Meridian");
    EXPECT_FALSE(document.IsPriced());
    EXPECT_EQ(document.Points(), std::nullopt);
    EXPECT_EQ(document.UnpricedReason(), "Sable Compact is not a fleet of Ashen Meridian");
    EXPECT_EQ(Choices(document.Values()), Choices(loaded));
    const ShipClass shown = document.Shown();
    EXPECT_EQ(shown.fleet.str(), "Sable Compact");
    EXPECT_EQ(shown.type.str(), "Corsair");
    EXPECT_EQ(shown.shields.str(), "1");
    EXPECT_EQ(shown.system.str(), "Ashen Meridian");
    EXPECT_EQ(shown.points, 0) << "saved without a price";
    EXPECT_TRUE(document.IsModified());

    // Back under a system that has the fleet, the same choices price again, and the shown ship
    // matches what was loaded exactly, so the document no longer counts as modified.
    ChooseSystem("Tidewake Test");
    EXPECT_EQ(document.Values(), loaded);
    EXPECT_EQ(FormatShipFile(document.Shown()), shownBefore);
    EXPECT_EQ(Points(), 50);
    EXPECT_FALSE(document.IsModified());
}

// A system that prices the design but lacks one of its choices shows what Load
// Ship would take instead; the choice itself comes back with the first system.
TEST_F(ShipDocumentTest, AChoiceAnotherSystemLacksComesBackWithTheFirst) {
    // The Bastion's 90 plus 10 for Tidewake's shields 2 is 100.
    document.New();
    document.ChooseFleet("Quorin Free Worlds");
    document.Choose(ChoiceList::Shields, "2");
    ASSERT_EQ(Points(), 100);

    // Ashen offers only shields 0 and 1: the design keeps 2 while the shown ship takes 0, and
    // Ashen's dearer 100-point Bastion with nothing for shields still comes to 100.
    ChooseSystem("Ashen Meridian");
    EXPECT_EQ(document.Values().shields, "2");
    EXPECT_EQ(document.Shown().shields.str(), "0");
    EXPECT_EQ(Points(), 100);

    // The kept choice returns as soon as a system offers it again.
    ChooseSystem("Tidewake Test");
    EXPECT_EQ(document.Shown().shields.str(), "2");
    EXPECT_EQ(Points(), 100);
}

TEST_F(ShipDocumentTest, SaveWritesWhatIsShownAndKnowsItsOwnFile) {
    ASSERT_TRUE(document.Open(dir.File("Night Heron.osf")));
    // Open remembers the path it read, and Save writes back to it.
    EXPECT_EQ(document.File(), dir.File("Night Heron.osf"));
    // A second ship file, the only name checked here that belongs to another design.
    dir.Write("Warden.osf", "[Name]=Warden\r\n");

    const struct {
        const char* name;
        bool replacesAnother;
    } targets[] = {{"Night Heron", false}, {"Warden", true}, {"Lamplighter", false}};
    for (const auto& target : targets) {
        // The document's own file and a name with no file both answer false; only Warden, which
        // exists and is not this document's, would be replaced.
        EXPECT_EQ(document.WouldReplaceAnother(target.name), target.replacesAnother) << target.name;
    }

    ChooseSystem("Ashen Meridian");
    // Saving under Ashen writes the shown ship, with the new system and the unchanged type, over
    // the opened file.
    ASSERT_TRUE(document.Save());
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(dir.Read("Night Heron.osf"), FormatShipFile(document.Shown()));
    EXPECT_NE(dir.Read("Night Heron.osf").find("System=Ashen Meridian\r\n[Type]=Corsair\r\n"),
              std::string::npos);

    // Saved under a new name, that file is its own and the old one another's.
    document.SetClassName("Lamplighter");
    // A new class name saves to a file named after it, and the document then owns that file rather
    // than the one it was opened from.
    ASSERT_TRUE(document.Save());
    EXPECT_EQ(document.File(), dir.File("Lamplighter.osf"));
    EXPECT_FALSE(document.WouldReplaceAnother("Lamplighter"));
    EXPECT_TRUE(document.WouldReplaceAnother("Night Heron"));

    document.New();
    EXPECT_TRUE(document.WouldReplaceAnother("Lamplighter")) << "a new design has no file";
}

TEST_F(ShipDocumentTest, AnUnreadableFileOpensAnEmptyDesignThatIsNotPriced) {
    // A missing file fails to open, yet leaves an open, empty design with no file that stays
    // unpriced until a fleet is chosen; Sable Compact then gives the Corsair's 30.
    EXPECT_FALSE(document.Open(dir.File("Missing.osf")));
    EXPECT_TRUE(document.IsOpen());
    EXPECT_EQ(document.File(), "");
    EXPECT_EQ(document.UnpricedReason(), "Choose a fleet to price this design.");
    document.ChooseFleet("Sable Compact");
    EXPECT_EQ(Points(), 30);
}

// Found: an empty file or other bytes opened as a blank design in place of
// the open one. A file that is no ship file changes nothing, not even the
// specials catalogue; one whose read fails part-way opens an empty, unpriced
// design and stores none of the specials it had read.
TEST_F(ShipDocumentTest, WhatIsNoDesignNeverReplacesTheOpenOne) {
    ASSERT_TRUE(document.Open(dir.File("Night Heron.osf")));
    // Renaming leaves an unsaved edit, which each failed Open below must keep along with the file,
    // the price and the modified state.
    document.SetClassName("Night Heron II");
    const ShipDesign before = document.Values();
    // The specials catalogue as text before any bad file is opened; the junk file's special line
    // must never reach it.
    const std::string catalogue = FormatSpecialsFile(app.specials);
    dir.Write("Empty.osf", "");
    dir.Write("Junk.osf", "\x01\x02 not a ship\r\n[Special]=Stray,From junk,5\r\n");
    for (const char* file : {"Empty.osf", "Junk.osf"}) {
        SCOPED_TRACE(file);
        std::string why;
        // Opened tests false on failure and carries the state, and why receives the reason text.
        const ShipDocument::Opened opened = document.Open(dir.File(file), &why);
        EXPECT_FALSE(opened);
        EXPECT_EQ(opened.state, ShipFileState::NotAShipFile);
        EXPECT_EQ(why, kNotAShipFile);
        EXPECT_TRUE(document.Values() == before) << Choices(document.Values());
        EXPECT_EQ(document.File(), dir.File("Night Heron.osf"));
        EXPECT_TRUE(document.IsModified());
        EXPECT_EQ(Points(), 50);
        EXPECT_EQ(FormatSpecialsFile(app.specials), catalogue);
    }

    // The special comes first, so it is read before the device fails.
    dir.Write("Cut.osf", "[Special]=Spare Drive,Moves last,10\r\n" + std::string(kNightHeron));
    // Makes reading Cut.osf fail part-way, after the special line placed first has been read.
    const FailingFileInPlace failing("Cut.osf");
    std::string why;
    EXPECT_EQ(document.Open(dir.File("Cut.osf"), &why).state, ShipFileState::FailedPartWay);
    EXPECT_EQ(why, "reading failed part-way");
    // Unlike a file that is not a ship file, one that fails part-way replaces the open design with
    // an empty, unpriced one that has no file.
    EXPECT_TRUE(document.IsOpen());
    EXPECT_EQ(document.File(), "");
    EXPECT_EQ(document.Values().className, "");
    EXPECT_FALSE(document.IsPriced());
    EXPECT_EQ(FormatSpecialsFile(app.specials), catalogue)
        << "no special of a file that was not read";
}

TEST_F(ShipDocumentTest, AnEightBitNameIsTakenAsTheUtf8ThePageShows) {
    // The name holds one byte that is not valid UTF-8 on its own.
    dir.Write("Old.osf", "[Fleet]=Sable Compact\r\n[Type]=Corsair\r\n[Name]=Cr\xe9puscule\r\n");
    document.Open(dir.File("Old.osf"));
    // That byte comes back as a two-byte UTF-8 sequence, and because the conversion is part of
    // loading rather than an edit, the document stays unmodified.
    EXPECT_EQ(document.Values().className, "Cr\xc3\xa9puscule");
    EXPECT_FALSE(document.IsModified());
}

// After the rules are read again, the same choices are resolved anew; nothing
// to undo, nothing changed.
TEST_F(ShipDocumentTest, ResolvingAgainKeepsTheChoicesAndTheHistory) {
    ASSERT_TRUE(document.Open(dir.File("Night Heron.osf")));
    // 50 plus the 5 of fudge gives 55, in one step.
    document.Choose(ChoiceList::Fudge, "+5");
    const ShipDesign chosen = document.Values();
    // ResolveAgain looks the same choices up in the rules again; it changes neither the design nor
    // the step history.
    document.ResolveAgain();
    EXPECT_EQ(document.Values(), chosen);
    EXPECT_EQ(document.StepCount(), 1u);
    EXPECT_EQ(Points(), 55);
}

}  // namespace

namespace {

// The name a save takes and the file it replaces agree with what the rosters
// and a file system that ignores case make of it.
TEST_F(ShipDocumentTest, ASaveTakesTheNameTrimmedAndReplacesItsFileInAnyCase) {
    // Spaces and tabs are trimmed from both ends, and a name of blanks alone becomes empty.
    EXPECT_EQ(ClassNameToSave("  Pad \t"), "Pad");
    EXPECT_EQ(ClassNameToSave(" \t "), "");
    EXPECT_EQ(ClassNameToSave("Night Heron"), "Night Heron");

    document.New();
    // FileToReplace ignores case: a new design asking for night heron finds the existing Night
    // Heron.osf, while a name with no file gives an empty string.
    EXPECT_EQ(document.FileToReplace("night heron"), "Night Heron.osf");
    EXPECT_EQ(document.FileToReplace("Lamplighter"), "");
    document.SetClassName("night heron");
    ASSERT_TRUE(document.Save());
    // One class, one file: the other spelling's file is gone.
    EXPECT_TRUE(dir.Exists("night heron.osf"));
    EXPECT_FALSE(dir.Exists("Night Heron.osf"));
    // Its own file, whatever the spelling asked for, is no other design's.
    EXPECT_EQ(document.FileToReplace("NIGHT HERON"), "");
    EXPECT_FALSE(document.WouldReplaceAnother("night heron"));
}

TEST_F(ShipDocumentTest, TypedHitsAreKeptToTheShipTypesRangeInOneStep) {
    document.New();
    ASSERT_EQ(document.Values().type, "Corsair");  // 3 hits, at most 5
    const std::size_t steps = document.StepCount();
    // SetHits returns the hits it stored, kept to 1..5 for the Corsair: 9 becomes 5 and 0 becomes
    // 1.
    EXPECT_EQ(document.SetHits(4), 4);
    EXPECT_EQ(document.SetHits(9), 5);
    EXPECT_EQ(document.Values().hits, 5);
    EXPECT_EQ(document.SetHits(0), 1);
    EXPECT_EQ(document.StepCount(), steps + 1) << "typing is one step";
    // One Undo takes all three typed values back to the starting 3 hits.
    document.Undo();
    EXPECT_EQ(document.Values().hits, 3);
}

// The note is about rules that changed since the file was saved: an edit of the
// design changes its price on purpose and says nothing.
TEST_F(ShipDocumentTest, AStaleSavedPriceIsTheFilesOwnDesignsNotTheEditedOnes) {
    // Both files are the Night Heron text with a [Points] line appended; it prices at 50 under
    // Tidewake.
    std::string file(kNightHeron);
    dir.Write("Saved.osf", file + "[Points]=50\r\n");
    ASSERT_TRUE(document.Open(dir.File("Saved.osf")));
    ASSERT_EQ(Points(), 50);
    // A saved 50 that matches the price now is not stale.
    EXPECT_EQ(document.StaleSavedPrice(), std::nullopt);
    document.ChangeHits(+1);
    EXPECT_NE(Points(), 50);
    // The edit moved the price away from 50, yet no stale price is reported, because the check
    // prices the design as loaded, not as edited.
    EXPECT_EQ(document.StaleSavedPrice(), std::nullopt);

    dir.Write("Stale.osf", file + "[Points]=40\r\n");
    ASSERT_TRUE(document.Open(dir.File("Stale.osf")));
    // Checked before and after an edit: the saved 40 stays stale against the loaded design's 50
    // both times.
    for (int edit = 0; edit < 2; ++edit) {
        const std::optional<ShipDocument::StalePrice> stale = document.StaleSavedPrice();
        ASSERT_TRUE(stale.has_value()) << edit;
        EXPECT_EQ(stale->saved, 40);
        EXPECT_EQ(stale->now, 50) << "the file's design, also after an edit";
        document.ChangeHits(+1);
    }
}

// Shields named rather than numbered have no "0" entry: a new design takes the
// first, as Armor does, so no design is saved without shields.
TEST(ShipDocumentNewDesign, TakesTheFirstShieldsEntryWhenNoneReadsZero) {
    TestDirectory dir;
    // Shields here are named None and Light, so no entry reads 0.
    dir.Write("Named.fdf",
              "Name=Named Shields\r\nShields=None,0\r\nShields=Light,5\r\nTurrets=0,0\r\n"
              "Armor=Light,0+0/0/0/0\r\n[Fleets]\r\nFleet=Sable Compact\r\nSpeed=20\r\nTurn=90\r\n"
              "Hull=1\r\nName=Corsair\r\nPoints=30\r\nHits=3,0,5,5\r\nSpeedIndex=0\r\n"
              "TurnIndex=0\r\n[EndFleets]\r\n");
    AppState app;
    app.programDirectory = dir.Path();
    // This test builds its own app over a directory holding only this rules file.
    ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    ShipDocument document(app);
    document.New();
    EXPECT_EQ(document.Values().shields, "None");
    EXPECT_EQ(document.Shown().shields.str(), "None");
    ShutDown(app);
}

}  // namespace
