/*
 * Drives the Ships page through the full window, with two points-system files written before the
 * window starts, and checks what each control shows against what the open design holds. Most tests
 * first run newShipAction to open a design. They then act on named widgets through the fixture's
 * Find, Combo, Choose, Text, Hits and Points helpers and compare the shown text with
 * page->Design(). Steps inside one test run on one design in order, so each expected number
 * carries forward whatever the earlier steps left. The Runner, Drifter and Keel figures all come
 * from the rules in kTestRules and kSecondRules.
 */
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolButton>

#include "support/PageRules.h"
#include "support/WindowFixture.h"
#include "ui/AboutDialog.h"
#include "ui/ListColumns.h"
#include "ui/SpinButton.h"

namespace {

class ShipsPageTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Both rule files must exist before StartWindow. The fleet list ("Tenfold", "Other") and
        // the Second Rules system chosen later through the points-system dialog come from them.
        dir.Write("A-Test.fdf", kTestRules);
        dir.Write("B-Second.fdf", kSecondRules);
        StartWindow();
    }

    // SpinUp clicks the up arrow with the mouse while SpinDown sends Key_Down to the spin itself,
    // so the hits tests cover both the button path and the keyboard path.
    void SpinUp() { QTest::mouseClick(Find<SpinButton>("hitsSpin")->UpButton(), Qt::LeftButton); }
    void SpinDown() { QTest::keyClick(Find<SpinButton>("hitsSpin"), Qt::Key_Down); }
};

// With no design, every design control is off, yet the rule-derived combos are already filled and
// left at index -1, so nothing shows until a design opens. The ship-type combo stays empty because
// its entries depend on a chosen fleet.
TEST_F(ShipsPageTest, BeforeADesignIsOpenOnlyThePointsBoxIsEnabledAndTheRuleListsAreFilled) {
    const char* designControls[] = {
        "fleetCombo",   "classNameEdit",    "fudgeCombo",         "shipTypeCombo",
        "hitsEdit",     "hitsSpin",         "speedCombo",         "turnCombo",
        "shieldsCombo", "turretsCombo",     "armorCombo",         "notesEdit",
        "weaponsList",  "addWeaponButton",  "editWeaponButton",   "deleteWeaponButton",
        "specialsList", "newSpecialButton", "removeSpecialButton"};
    for (const char* name : designControls) {
        EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(Find<QLineEdit>("pointsEdit")->isEnabled());

    EXPECT_EQ(Entries(Combo("fleetCombo")), Strings({"Tenfold", "Other"}));
    EXPECT_EQ(Entries(Combo("shieldsCombo")), Strings({"0", "1"}));
    EXPECT_EQ(Entries(Combo("turretsCombo")), Strings({"0", "1"}));
    EXPECT_EQ(Entries(Combo("armorCombo")), Strings({"Light", "Heavy"}));
    EXPECT_EQ(Entries(Combo("fudgeCombo")),
              Strings({"-20", "-15", "-10", "-5", "0", "+5", "+10", "+15", "+20"}));
    EXPECT_EQ(Combo("shipTypeCombo")->count(), 0);
    for (const char* name :
         {"fleetCombo", "shieldsCombo", "turretsCombo", "armorCombo", "fudgeCombo"}) {
        EXPECT_EQ(Combo(name)->currentIndex(), -1) << name;
    }
    EXPECT_EQ(Points(), "");
}

// A fresh design takes the first fleet and its first ship type, and it is priced at once: Runner's
// 2 hits with no other choice come to 20 points.
TEST_F(ShipsPageTest, NewShipOpensTheFirstFleetsFirstShipTypeAndPricesIt) {
    Command("newShipAction");
    EXPECT_TRUE(page->IsShipOpen());
    EXPECT_TRUE(Combo("fleetCombo")->isEnabled());
    EXPECT_EQ(Text("fleetCombo"), "Tenfold");
    EXPECT_EQ(Text("shipTypeCombo"), "Runner");
    EXPECT_EQ(Hits(), "2");
    EXPECT_EQ(Text("speedCombo"), "50");
    EXPECT_EQ(Text("turnCombo"), "90");
    EXPECT_EQ(Text("fudgeCombo"), "0");
    EXPECT_EQ(Points(), "20");
    EXPECT_EQ(page->Design().points, 20);
}

TEST_F(ShipsPageTest, SpeedsAndTurnsListExactlyWhatTheFleetHas) {
    Command("newShipAction");
    EXPECT_EQ(Entries(Combo("speedCombo")),
              Strings({"5", "10", "15", "20", "25", "30", "35", "40", "45", "50"}));
    EXPECT_EQ(Entries(Combo("turnCombo")), Strings({"15", "30", "45", "60", "75", "90"}));
}

// Every choice is moved off its first value before the fleet changes, so each later check shows a
// reset rather than an untouched default.
TEST_F(ShipsPageTest, ChoosingAnotherFleetResetsEveryChoiceToItsFirstShipType) {
    Command("newShipAction");
    Choose("shipTypeCombo", "Drifter");
    SpinUp();
    Choose("speedCombo", "25");
    Choose("turnCombo", "45");
    Choose("shieldsCombo", "1");
    Choose("turretsCombo", "1");
    Choose("armorCombo", "Heavy");
    // 4 is Drifter's starting hits plus one spin. The check after the fleet change shows that
    // these hits carry over to Keel.
    ASSERT_EQ(Hits(), "4");

    Choose("fleetCombo", "Other");
    EXPECT_EQ(Entries(Combo("shipTypeCombo")), Strings({"Keel"}));
    EXPECT_EQ(Text("shipTypeCombo"), "Keel");
    EXPECT_EQ(Hits(), "4");
    // 25 is not one of Other's speeds {10, 20}; the page ends on 20, while the turn of 45 is kept.
    EXPECT_EQ(Entries(Combo("speedCombo")), Strings({"10", "20"}));
    EXPECT_EQ(Text("speedCombo"), "20");
    EXPECT_EQ(Text("turnCombo"), "45");
    EXPECT_EQ(Text("shieldsCombo"), "0");
    EXPECT_EQ(Text("turretsCombo"), "0");
    EXPECT_EQ(Text("armorCombo"), "Light");
    EXPECT_EQ(Points(), "35");
    EXPECT_EQ(page->Design().fleet.str(), "Other");
}

// The design keeps its speed where the ship type starts beyond the fleet's
// speeds, and the page shows the speed it prices and saves.
TEST_F(ShipsPageTest, AShipTypeStartingBeyondTheSpeedsKeepsAndShowsTheSpeed) {
    Command("newShipAction");
    ASSERT_EQ(Text("speedCombo"), "50");
    // Drifter's starting speed lies beyond the fleet's list, yet the combo and the design both
    // keep 50 while the turn moves to 30.
    Choose("shipTypeCombo", "Drifter");
    EXPECT_EQ(Text("speedCombo"), "50");
    EXPECT_EQ(Text("turnCombo"), "30");
    EXPECT_EQ(page->Design().type.str(), "Drifter");
    EXPECT_EQ(page->Design().speed.str(), "50");
}

TEST_F(ShipsPageTest, TheHitsSpinStaysWithinOneAndTheShipTypesMaximum) {
    Command("newShipAction");  // Runner: 2 hits, at most 3, 5 points a hit
    struct Step {
        const char* name;
        bool up;
        const char* hits;
        const char* points;
    } steps[] = {
        {"up adds a hit", true, "3", "25"},        {"up at the maximum stays", true, "3", "25"},
        {"down takes one away", false, "2", "20"}, {"down to one", false, "1", "15"},
        {"down at one stays", false, "1", "15"},
    };
    // Rows run on one design, so the hits go 2→3→3→2→1→1 and the points follow at 5 a hit: 25, 25,
    // 20, 15, 15.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.up ? SpinUp() : SpinDown();
        EXPECT_EQ(Hits(), step.hits);
        EXPECT_EQ(Points(), step.points);
    }
}

// Hits typed rather than stepped: kept to the ship type's range, with a note
// that says so, and priced as they are kept.
TEST_F(ShipsPageTest, TypedHitsAreKeptToTheShipTypesRangeWithANote) {
    Command("newShipAction");  // Runner: 2 hits, at most 3, 5 points a hit
    auto* hits = Find<QLineEdit>("hitsEdit");
    auto* note = Find<QLabel>("hitsNoteLabel");
    struct Case {
        const char* typed;
        const char* hits;
        const char* points;
        bool noted;
    } cases[] = {{"3", "3", "25", false},
                 {"9", "3", "25", true},
                 {"0", "1", "15", true},
                 {"2", "2", "20", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Focusing and selecting all first makes each typed value replace the whole box rather
        // than append to the previous case's digits.
        hits->setFocus();
        hits->selectAll();
        QTest::keyClicks(hits, c.typed);
        EXPECT_EQ(Hits(), c.hits);
        EXPECT_EQ(Points(), c.points);
        EXPECT_EQ(note->isVisibleTo(window.get()), c.noted);
    }
    // The note's text still gives the range after the last case has hidden the note again.
    EXPECT_EQ(note->text(), "Hits are kept to 1 to 3 for this ship type.");
    // The "x" would be appended to "2"; the box refuses it, so the value stays "2".
    QTest::keyClicks(hits, "x");
    EXPECT_EQ(Hits(), "2") << "only digits";
    // Emptied and left: the box shows the hits the design kept.
    hits->selectAll();
    QTest::keyClick(hits, Qt::Key_Backspace);
    EXPECT_EQ(Hits(), "");
    // Moving focus away from the emptied box refills it with the hits the design kept, and the
    // price stays at 20.
    Combo("fudgeCombo")->setFocus();
    EXPECT_EQ(Hits(), "2");
    EXPECT_EQ(Points(), "20");
}

// The arrows say what they change, not only "Up" and "Down".
TEST_F(ShipsPageTest, TheHitsArrowsAreNamedForWhatTheyChange) {
    // No design is opened here; the arrows carry these names even while the spin is disabled.
    auto* spin = Find<SpinButton>("hitsSpin");
    EXPECT_EQ(spin->UpButton()->accessibleName(), "One hit more");
    EXPECT_EQ(spin->DownButton()->accessibleName(), "One hit less");
}

TEST_F(ShipsPageTest, TheSpinAtTheMaximumStillRecomputes) {
    Command("newShipAction");
    SpinUp();
    ASSERT_EQ(Hits(), "3");
    QTest::keyClicks(Find<QLineEdit>("classNameEdit"), "Vigil");
    EXPECT_EQ(page->Design().name.str(), "") << "typing alone doesn't recompute";
    // A spin at the maximum leaves the hits at 3 but still recomputes. That recompute is what
    // copies the typed class name into the design.
    SpinUp();
    EXPECT_EQ(Hits(), "3");
    EXPECT_EQ(page->Design().name.str(), "Vigil");
}

TEST_F(ShipsPageTest, FudgeIsAddedToThePoints) {
    Command("newShipAction");
    ASSERT_EQ(Points(), "20");
    // Cases run in order on one design starting at 20 points: +10 gives 30, -20 gives 0 and 0
    // gives 20 again.
    const std::pair<const char*, const char*> cases[] = {{"+10", "30"}, {"-20", "0"}, {"0", "20"}};
    for (const auto& [fudge, points] : cases) {
        Choose("fudgeCombo", fudge);
        EXPECT_EQ(Points(), points) << fudge;
    }
}

// Each choice is added on top of the one before: shields take 20 to 25, turrets 25 to 30, armor 30
// to 35.
TEST_F(ShipsPageTest, EveryChoiceRecomputesThePoints) {
    Command("newShipAction");
    Choose("shieldsCombo", "1");
    EXPECT_EQ(Points(), "25");
    Choose("turretsCombo", "1");
    EXPECT_EQ(Points(), "30");
    EXPECT_EQ(page->Design().turrets, 1);
    Choose("armorCombo", "Heavy");
    EXPECT_EQ(Points(), "35");  // 1 a hit on 2 hits, and 3 for an escort
}

TEST_F(ShipsPageTest, ChangingThePointsSystemKeepsTheChoicesItStillHasAndTheHits) {
    Command("newShipAction");
    SpinUp();
    Choose("speedCombo", "5");
    Choose("shieldsCombo", "1");
    ASSERT_EQ(Hits(), "3");
    // The handler plays the user: it picks row 1 of the system list, accepts, and hands the
    // dialog's result back to the runner.
    onDialog = [](QDialog& dialog) {
        auto* systems = dialog.findChild<ListColumns*>("systemList");
        systems->SelectRow(1);
        dialog.accept();
        return dialog.result();
    };
    Command("pointsSystemAction");
    // Exactly one dialog, the points-system one, may open during the command.
    ASSERT_EQ(Strings(dialogs), Strings({"pointSystemsDialog"}));

    EXPECT_EQ(app.activeSystem->name.str(), "Second Rules");
    EXPECT_EQ(Entries(Combo("fleetCombo")), Strings({"Tenfold"}));
    EXPECT_EQ(Text("fleetCombo"), "Tenfold");
    EXPECT_EQ(Text("shipTypeCombo"), "Runner");
    EXPECT_EQ(Text("speedCombo"), "5");
    EXPECT_EQ(Text("shieldsCombo"), "1");
    EXPECT_EQ(Hits(), "3");
    EXPECT_EQ(Points(), "55");  // 40, one hit above the base, shields 10
    // The third action of the Ship menu shows the active system's name, so the menu follows the
    // switch too.
    EXPECT_EQ(window->ShipMenu()->actions().at(2)->text(), "Second Rules");
}

// Closing empties and disables the design controls but keeps the fleet list at its 2 entries with
// no current item, and it shows no message.
TEST_F(ShipsPageTest, CloseShipClearsAndDisablesTheDesignButKeepsTheRuleLists) {
    Command("newShipAction");
    QTest::keyClicks(Find<QLineEdit>("classNameEdit"), "Vigil");
    Command("closeShipAction");
    EXPECT_FALSE(page->IsShipOpen());
    EXPECT_FALSE(Combo("fleetCombo")->isEnabled());
    EXPECT_EQ(Combo("fleetCombo")->currentIndex(), -1);
    EXPECT_EQ(Combo("fleetCombo")->count(), 2);
    EXPECT_EQ(Find<QLineEdit>("classNameEdit")->text(), "");
    EXPECT_EQ(Hits(), "");
    EXPECT_EQ(Points(), "");
    EXPECT_TRUE(messages.isEmpty());
}

// Set from code, shields at 1 leave the points at 20; chosen by the user, the same change gives
// 25.
TEST_F(ShipsPageTest, ProgrammaticSelectionRaisesNoRecomputation) {
    Command("newShipAction");
    Combo("shieldsCombo")->setCurrentIndex(1);
    EXPECT_EQ(Points(), "20");
}

// 2047 one-byte characters followed by two two-byte é characters come to 2051 UTF-8 bytes. Only
// the 2047 'n' characters survive, so the cut falls between characters, never inside an é.
TEST_F(ShipsPageTest, NotesStopAtWhatTheDesignCanHoldWithoutSplittingACharacter) {
    Command("newShipAction");
    auto* notes = Find<QPlainTextEdit>("notesEdit");
    notes->setPlainText(QString(2047, QLatin1Char('n')) + QStringLiteral("\u00e9\u00e9"));
    EXPECT_EQ(notes->toPlainText().toUtf8().size(), 2047);
    EXPECT_TRUE(notes->toPlainText().endsWith(QLatin1Char('n')));
}

}  // namespace
