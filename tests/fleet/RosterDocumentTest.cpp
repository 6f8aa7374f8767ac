/*
 * Checks RosterDocument, the editable roster over the bundled rules. Each edit either changes the
 * roster and returns the place to select, or is refused with nothing changed; every change can be
 * undone back to the file and redone. The fixture opens the bundled Greyreach Patrol roster and
 * keeps the roster it read, so each case reopens from the same start. Outline and Describe turn
 * rosters and places into strings, so a failure shows exactly what differs. Further tests cover
 * the undo and redo stacks, merging runs of edits to one value, the saved state and file name, and
 * the reasons given when a squadron or ship cannot be added.
 */
#include "fleet/RosterDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "fleet/RosterFile.h"
#include "rules/DefinitionFile.h"
#include "support/TestDirectory.h"

namespace {

// Fills only the indices that matter for the kind, so a Commander place with no index stays at -1
// and stands for the Commanders row itself, not one commander.
RosterPlace Place(RosterPlace::Kind kind, int a = -1, int b = -1) {
    using Kind = RosterPlace::Kind;
    RosterPlace place;
    place.kind = kind;
    switch (kind) {
        case Kind::Commander:
        case Kind::Extra:
            place.commander = a;
            place.extra = b;
            break;
        case Kind::Group:
            place.group = a;
            break;
        case Kind::Squadron:
        case Kind::Ship:
            place.squadron = a;
            place.ship = b;
            break;
        default:
            break;
    }
    return place;
}

// Joins the kind and all five indices, so two places describe alike only when every field matches,
// including the ones their kind does not use.
std::string Describe(const RosterPlace& place) {
    return std::to_string(static_cast<int>(place.kind)) + ":" + std::to_string(place.commander) +
           ":" + std::to_string(place.extra) + ":" + std::to_string(place.group) + ":" +
           std::to_string(place.squadron) + ":" + std::to_string(place.ship);
}

// Refused edits return no place; "nothing" keeps that case apart from any real place.
std::string Describe(const std::optional<RosterPlace>& place) {
    return place ? Describe(*place) : "nothing";
}

// The roster in one line: its limit, commanders with their extras, squadrons
// with their ships, and the list when it is not the bundled one.
std::string Outline(const Roster& roster) {
    // A comma goes before every entry but the first, found by address, so "Lord of the
    // Tide(Veteran Gunnery Crew,Tide Charts)" has no leading comma.
    std::string text = std::to_string(roster.limit) + " |";
    for (const RosterCommander& commander : roster.commanders) {
        text += " " + commander.rank + "(";
        for (const RosterExtra& extra : commander.extras) {
            text += &extra == &commander.extras.front() ? "" : ",";
            text += extra.name;
        }
        text += ")";
    }
    text += " |";
    for (const RosterSquadron& squadron : roster.squadrons) {
        text += " " + squadron.group + "(";
        for (const RosterShip& ship : squadron.ships) {
            text += &ship == &squadron.ships.front() ? "" : ",";
            text += std::to_string(ship.count) + " " + ship.shipClass;
        }
        text += ")";
    }
    // Only a roster moved to another list shows its list, so kPatrol can be compared directly with
    // most edited outlines.
    if (roster.list != "Halvren Home Fleet, Tidewake Concord") {
        text += " | " + roster.list;
    }
    return text;
}

// The outline of the bundled roster as read; its total is 1190 points.
const std::string kPatrol =
    "1200 | Lord of the Tide(Veteran Gunnery Crew,Tide Charts) Harbour Captain(Signal Kites) | "
    "Line of Battle(3 Lamplighter) Line of Battle(2 Stormcrown) Lantern Screen(4 Emberwick) "
    "Lantern Screen(4 Emberwick)";

// The bundled roster opened in a document over the bundled rules and ship files.
class RosterDocumentTest : public testing::Test {
  protected:
    void SetUp() override {
        dir.CopyBundledData();
        app.programDirectory = dir.Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
        started = true;
        // The document is built over app, so it can only be created once StartUp has succeeded.
        document.emplace(app, dir.Path());
        Roster roster;
        ASSERT_TRUE(ReadRosterFile(dir.File("Greyreach Patrol.ofr"), roster));
        document->Open(roster, dir.File("Greyreach Patrol.ofr"));
        // A copy of the roster as read: each case reopens it, and undo must bring the document
        // back to equal it.
        loaded = roster;
    }
    void TearDown() override {
        // The document goes before ShutDown, the reverse of the order SetUp built them in, and
        // ShutDown runs only if StartUp had passed.
        document.reset();
        if (started) {
            ShutDown(app);
        }
    }

    TestDirectory dir;
    AppState app;
    bool started = false;
    std::optional<RosterDocument> document;
    Roster loaded;
};

using Kind = RosterPlace::Kind;

// One edit: what it does, the roster outline it should leave, the place it should select, the
// total after it, and the place selected on undoing it.
struct EditCase {
    const char* name;
    std::function<std::optional<RosterPlace>(RosterDocument&)> edit;
    // Refused edits expect no place, the total of 1190 and no undo step.
    std::string roster;  // empty: refused, the roster unchanged
    RosterPlace selected;
    std::int64_t total;
    RosterPlace undoSelected;
};

TEST_F(RosterDocumentTest, EachEditChangesTheRosterSelectsItsPlaceAndUndoesBackToTheFile) {
    ASSERT_EQ(Outline(document->Value()), kPatrol);
    ASSERT_EQ(document->Costs().total, 1190);
    const RosterPlace none;
    const EditCase cases[] = {
        {"a commander", [](RosterDocument& d) { return d.AddCommander("commodore"); },
         "1200 | Lord of the Tide(Veteran Gunnery Crew,Tide Charts) Harbour Captain(Signal Kites) "
         "Commodore() | Line of Battle(3 Lamplighter) Line of Battle(2 Stormcrown) Lantern "
         "Screen(4 Emberwick) Lantern Screen(4 Emberwick)",
         Place(Kind::Commander, 2), 1230, Place(Kind::Commander, -1)},
        {"a rank at its maximum",
         [](RosterDocument& d) { return d.AddCommander("Lord of the Tide"); }, "", none, 1190,
         none},
        {"a rank the list lacks", [](RosterDocument& d) { return d.AddCommander("Admiral"); }, "",
         none, 1190, none},
        {"an extra", [](RosterDocument& d) { return d.AddExtra(0, "Signal Kites"); },
         "1200 | Lord of the Tide(Veteran Gunnery Crew,Tide Charts,Signal Kites) Harbour "
         "Captain(Signal Kites) | Line of Battle(3 Lamplighter) Line of Battle(2 Stormcrown) "
         "Lantern Screen(4 Emberwick) Lantern Screen(4 Emberwick)",
         Place(Kind::Extra, 0, 2), 1200, Place(Kind::Commander, 0)},
        {"an extra past the commander's count",
         [](RosterDocument& d) { return d.AddExtra(1, "Veteran Gunnery Crew"); }, "", none, 1190,
         none},
        {"an extra for no commander",
         [](RosterDocument& d) { return d.AddExtra(5, "Signal Kites"); }, "", none, 1190, none},
        {"a squadron, spelled as the list spells it",
         [](RosterDocument& d) { return d.AddSquadron("harbour watch"); },
         kPatrol + " Harbour Watch()", Place(Kind::Squadron, 4), 1190, Place(Kind::Group, 0)},
        {"a ship of a class the squadron holds: one more on its line",
         [](RosterDocument& d) { return d.AddShip(0, "lamplighter"); },
         "1200 | Lord of the Tide(Veteran Gunnery Crew,Tide Charts) Harbour Captain(Signal Kites) "
         "| Line of Battle(4 Lamplighter) Line of Battle(2 Stormcrown) Lantern Screen(4 "
         "Emberwick) Lantern Screen(4 Emberwick)",
         Place(Kind::Ship, 0, 0), 1310, Place(Kind::Squadron, 0)},
        {"a squadron duplicated after the last of its group",
         [](RosterDocument& d) { return d.DuplicateSquadron(0); },
         "1200 | Lord of the Tide(Veteran Gunnery Crew,Tide Charts) Harbour Captain(Signal Kites) "
         "| Line of Battle(3 Lamplighter) Line of Battle(2 Stormcrown) Line of Battle(3 "
         "Lamplighter) Lantern Screen(4 Emberwick) Lantern Screen(4 Emberwick)",
         Place(Kind::Squadron, 2), 1550, Place(Kind::Squadron, 0)},
        {"no squadron to duplicate", [](RosterDocument& d) { return d.DuplicateSquadron(7); }, "",
         none, 1190, none},
        {"a ship of a type the group does not take",
         [](RosterDocument& d) { return d.AddShip(2, "Lamplighter"); }, "", none, 1190, none},
        {"a ship without a file", [](RosterDocument& d) { return d.AddShip(0, "Nowhere"); }, "",
         none, 1190, none},
        {"a count", [](RosterDocument& d) { return d.SetCount(0, 0, 4); },
         "1200 | Lord of the Tide(Veteran Gunnery Crew,Tide Charts) Harbour Captain(Signal Kites) "
         "| "
         "Line of Battle(4 Lamplighter) Line of Battle(2 Stormcrown) Lantern Screen(4 Emberwick) "
         "Lantern Screen(4 Emberwick)",
         Place(Kind::Ship, 0, 0), 1310, Place(Kind::Ship, 0, 0)},
        {"a count past the maximum is kept at it",
         [](RosterDocument& d) { return d.SetCount(0, 0, 5000); },
         "1200 | Lord of the Tide(Veteran Gunnery Crew,Tide Charts) Harbour Captain(Signal Kites) "
         "| "
         "Line of Battle(999 Lamplighter) Line of Battle(2 Stormcrown) Lantern Screen(4 Emberwick) "
         "Lantern Screen(4 Emberwick)",
         Place(Kind::Ship, 0, 0), 1190 - 360 + 999 * 120, Place(Kind::Ship, 0, 0)},
        {"the same count", [](RosterDocument& d) { return d.SetCount(0, 0, 3); }, "", none, 1190,
         none},
        {"a commander removed with its extras",
         [](RosterDocument& d) { return d.Remove(Place(Kind::Commander, 0)); },
         "1200 | Harbour Captain(Signal Kites) | Line of Battle(3 Lamplighter) Line of Battle(2 "
         "Stormcrown) Lantern Screen(4 Emberwick) Lantern Screen(4 Emberwick)",
         Place(Kind::Commander, -1), 1050, Place(Kind::Commander, 0)},
        {"an extra removed", [](RosterDocument& d) { return d.Remove(Place(Kind::Extra, 1, 0)); },
         "1200 | Lord of the Tide(Veteran Gunnery Crew,Tide Charts) Harbour Captain() | Line of "
         "Battle(3 Lamplighter) Line of Battle(2 Stormcrown) Lantern Screen(4 Emberwick) Lantern "
         "Screen(4 Emberwick)",
         Place(Kind::Commander, 1), 1180, Place(Kind::Extra, 1, 0)},
        {"a squadron removed with its ships: its group is selected",
         [](RosterDocument& d) { return d.Remove(Place(Kind::Squadron, 1)); },
         "1200 | Lord of the Tide(Veteran Gunnery Crew,Tide Charts) Harbour Captain(Signal Kites) "
         "| "
         "Line of Battle(3 Lamplighter) Lantern Screen(4 Emberwick) Lantern Screen(4 Emberwick)",
         Place(Kind::Group, 2), 710, Place(Kind::Squadron, 1)},
        {"a ship removed", [](RosterDocument& d) { return d.Remove(Place(Kind::Ship, 2, 0)); },
         "1200 | Lord of the Tide(Veteran Gunnery Crew,Tide Charts) Harbour Captain(Signal Kites) "
         "| "
         "Line of Battle(3 Lamplighter) Line of Battle(2 Stormcrown) Lantern Screen() Lantern "
         "Screen(4 Emberwick)",
         Place(Kind::Squadron, 2), 1090, Place(Kind::Ship, 2, 0)},
        {"the Commanders row",
         [](RosterDocument& d) { return d.Remove(Place(Kind::Commander, -1)); }, "", none, 1190,
         none},
        {"a group", [](RosterDocument& d) { return d.Remove(Place(Kind::Group, 1)); }, "", none,
         1190, none},
        {"a ship past the end", [](RosterDocument& d) { return d.Remove(Place(Kind::Ship, 0, 3)); },
         "", none, 1190, none},
        {"another list: the entries stay, priced without it",
         [](RosterDocument& d) { return d.ChooseList("Ostrel Raiders"); },
         kPatrol + " | Ostrel Raiders", none, 1040, none},
        {"a points limit", [](RosterDocument& d) { return d.SetLimit(1500); },
         "1500" + kPatrol.substr(4), Place(Kind::Limit), 1190, Place(Kind::Limit)},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopening the loaded roster before each case keeps the cases independent and leaves only
        // one step to undo.
        document->Open(loaded, dir.File("Greyreach Patrol.ofr"));
        const std::optional<RosterPlace> selected = c.edit(*document);
        const bool changes = !c.roster.empty();
        EXPECT_EQ(Outline(document->Value()), changes ? c.roster : kPatrol);
        EXPECT_EQ(Describe(selected), changes ? Describe(c.selected) : "nothing");
        // Totals are traced from the bundled prices: one more Lamplighter gives 1190 + 120 = 1310;
        // a count of 5000 is held at 999, giving 1190 - 360 + 999 * 120; removing 2 Stormcrown
        // gives 1190 - 480 = 710.
        EXPECT_EQ(document->Costs().total, c.total);
        EXPECT_EQ(document->IsModified(), changes);
        EXPECT_EQ(document->CanUndo(), changes);
        if (!changes) {
            continue;
        }
        const Roster edited = document->Value();
        // Undo returns the place the edit touched, such as the Commanders row after a commander
        // was added, and restores the roster and total exactly.
        EXPECT_EQ(Describe(document->Undo()), Describe(c.undoSelected));
        EXPECT_TRUE(document->Value() == loaded);
        EXPECT_EQ(document->Costs().total, 1190);
        EXPECT_FALSE(document->IsModified());
        // Redo selects what the edit selected and gives back the same edited roster.
        EXPECT_EQ(Describe(document->Redo()), Describe(c.selected));
        EXPECT_TRUE(document->Value() == edited);
        EXPECT_EQ(document->Costs().total, c.total);
        EXPECT_TRUE(document->IsModified());
    }
}

TEST_F(RosterDocumentTest, StepsAreUndoneInTurnAndANewEditDropsWhatCouldBeRedone) {
    // Two separate steps are stacked; the last one is named first for undo and nothing can be
    // redone yet.
    document->Remove(Place(Kind::Squadron, 0));
    document->AddCommander("Commodore");
    EXPECT_EQ(document->UndoName(), "Add Commander");
    EXPECT_EQ(document->RedoName(), "");

    EXPECT_EQ(Describe(document->Undo()), Describe(Place(Kind::Commander, -1)));
    EXPECT_EQ(document->UndoName(), "Remove");
    EXPECT_EQ(document->RedoName(), "Add Commander");
    // Undoing the Remove brings the roster back to kPatrol and selects the squadron it had
    // removed; with both steps gone, Undo returns nothing.
    EXPECT_EQ(Describe(document->Undo()), Describe(Place(Kind::Squadron, 0)));
    EXPECT_EQ(Outline(document->Value()), kPatrol);
    EXPECT_FALSE(document->CanUndo());
    EXPECT_EQ(document->Undo(), std::nullopt);

    // Redoing Remove and then making a new edit clears the redo stack, so Add Commander cannot
    // come back.
    document->Redo();
    document->SetLimit(2000);
    EXPECT_FALSE(document->CanRedo());
    EXPECT_EQ(document->Redo(), std::nullopt);
    EXPECT_EQ(document->UndoName(), "Change Points Limit");
    document->Undo();
    // Only Remove and the limit change are left to undo, and undoing both gets back to the file.
    document->Undo();
    EXPECT_TRUE(document->Value() == loaded);
}

// Typing 1500 into the limit sets 1, 15, 150 and 1500: one step, as pressing
// the up arrow three times on a count is one.
TEST_F(RosterDocumentTest, ChangesOfOneValueInARowAreOneStep) {
    // These limits, like the counts of one ship below, each merge into one step; the count of
    // another ship at 1, 0 starts a step of its own.
    for (const int limit : {1, 15, 150, 1500}) {
        document->SetLimit(limit);
    }
    for (const int count : {4, 5, 6}) {
        document->SetCount(0, 0, count);
    }
    document->SetCount(1, 0, 3);
    EXPECT_EQ(document->UndoName(), "Change Count");
    document->Undo();
    // Undoing the Stormcrown count leaves the Lamplighter run intact at 6; the next undo takes the
    // whole run back to 3.
    EXPECT_EQ(document->Value().squadrons[0].ships[0].count, 6);
    document->Undo();
    EXPECT_EQ(document->Value().squadrons[0].ships[0].count, 3);
    EXPECT_EQ(document->Value().limit, 1500);
    document->Undo();
    // The four limit changes are undone together, back to the file's 1200.
    EXPECT_EQ(document->Value().limit, 1200);
    EXPECT_FALSE(document->CanUndo());

    // Back where it started: no step is left, and nothing differs from the file.
    document->SetLimit(1250);
    // A run that comes back to the file's value leaves no step and no change.
    document->SetLimit(1200);
    EXPECT_FALSE(document->CanUndo());
    EXPECT_FALSE(document->IsModified());

    // An undo ends the run: the next change is a step of its own.
    document->SetLimit(100);
    document->AddCommander("Commodore");
    document->Undo();
    // The undo after AddCommander ends the limit run, so 200 is its own step and undoing it
    // returns to 100, not 1200.
    document->SetLimit(200);
    document->Undo();
    EXPECT_EQ(document->Value().limit, 100);
}

TEST_F(RosterDocumentTest, SavingMarksTheFileAndTheSystemOutlivesUndo) {
    EXPECT_EQ(document->Name(), "Greyreach Patrol");
    document->AddCommander("Commodore");
    ASSERT_TRUE(document->IsModified());
    // Saving under a new path clears the modified flag and takes the document name from that
    // file's name.
    document->MarkSaved(dir.File("Harbour Night.ofr"));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->Name(), "Harbour Night");
    // Undo past the save differs from the file again.
    document->Undo();
    EXPECT_TRUE(document->IsModified());
    document->Redo();
    EXPECT_FALSE(document->IsModified());

    // Adopting a system marks the roster modified; the undo that follows leaves both the roster's
    // system and the costs' system as Ashen Meridian.
    document->AdoptSystem("Ashen Meridian");
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->Costs().system->name.str(), "Ashen Meridian");
    document->Undo();
    EXPECT_EQ(document->Value().system, "Ashen Meridian");
    EXPECT_EQ(document->Costs().system->name.str(), "Ashen Meridian");

    // After Close nothing is open, nothing can be undone, the name is empty and edits are refused.
    document->Close();
    EXPECT_FALSE(document->IsOpen());
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(document->CanUndo());
    EXPECT_EQ(document->Name(), "");
    EXPECT_EQ(document->AddCommander("Commodore"), std::nullopt);
}

TEST_F(RosterDocumentTest, ASquadronIsDuplicatedOnlyWhileItsGroupTakesAnother) {
    // Line of Battle holds squadrons 0 and 1; once 1 is duplicated the group has 3, its maximum,
    // and duplicating it again is refused with the reason shown.
    EXPECT_EQ(document->WhyNotDuplicate(0), "");
    ASSERT_TRUE(document->DuplicateSquadron(1));
    EXPECT_EQ(document->WhyNotDuplicate(0), "Line of Battle takes at most 3 squadrons");
    EXPECT_EQ(document->DuplicateSquadron(0), std::nullopt);
    // A squadron index past the end gets the no-chosen-squadron reason, not an error.
    EXPECT_EQ(document->WhyNotDuplicate(9), "no squadron of a loaded fleet list is chosen");
}

TEST_F(RosterDocumentTest, SaysWhyAShipClassCannotJoinASquadron) {
    // Class names are matched without regard to letter case; an empty reason means the ship may
    // join.
    const std::pair<std::pair<int, const char*>, std::string> cases[] = {
        {{0, "Lamplighter"}, ""},
        {{0, "lamplighter"}, ""},
        {{2, "Lamplighter"}, "Lamplighter is not among the ship classes Lantern Screen takes"},
        {{0, "Swiftwater"}, "Swiftwater is not among the ship classes Line of Battle takes"},
        {{7, "Stormcrown"}, "there is no such squadron"},
    };
    for (const auto& [where, why] : cases) {
        SCOPED_TRACE(where.second);
        EXPECT_EQ(document->WhyNotShip(where.first, where.second), why);
    }
    // A class without a ship file is refused; only the fact that a reason is given is checked.
    EXPECT_NE(document->WhyNotShip(0, "Nowhere"), "");
    document->ChooseList("Ostrel Raiders");
    // Once the roster names a list that is not loaded, every ship is refused for that reason
    // before its class is checked.
    EXPECT_EQ(document->WhyNotShip(0, "Lamplighter"), "the roster's fleet list is not loaded");
}

}  // namespace
