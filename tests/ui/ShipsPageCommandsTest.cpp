/*
 * Drives the Ships page of the main window through its menu commands, buttons and keys, and checks
 * what the page shows, what it prices and what lands on disk. Each test starts from WindowTest
 * with two rules files written before the window starts. Ship files are made by appending lines to
 * ShipFile's fixed text, then loaded through Load, which writes the file and hands its path to the
 * load command. Dialogs are answered through onDialog, questions through answer, and the test
 * reads back what was recorded in messages, questions and dialogs.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <string>

#include "platform/AtomicFile.h"
#include "support/PageRules.h"
#include "support/SettingsFile.h"
#include "support/WindowFixture.h"
#include "ui/ListColumns.h"

namespace {

// A ship file of Tenfold's Runner under Test Rules, with the given extra lines.
std::string ShipFile(const std::string& extra) {
    // Lines are CRLF-separated, and extra goes after the fixed keys, so a repeated key such as
    // [Hits]=3 follows [Hits]=2; the load test below expects the later value to be the one shown.
    return "Version=1.0\r\n[Fleet]=Tenfold\r\nSystem=Test Rules\r\n[Type]=Runner\r\n"
           "[Name]=Vigil\r\n[Speed]=50\r\n[Hits]=2\r\n[Armor]=Light\r\n[Turn]=90\r\n"
           "[Shields]=0\r\n[Turrets]=0\r\n" +
           extra;
}

// Concatenates line times over; times of zero or less gives an empty string, which ShipFile
// accepts as no extra lines.
std::string Repeated(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) {
        lines += line;
    }
    return lines;
}

// Fixture for the page's commands. The rules files are written in SetUp before StartWindow, so
// both systems exist when the window starts; Load and Click are shorthand used by every test
// below.
class ShipsPageCommandsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir.Write("A-Test.fdf", kTestRules);
        dir.Write("B-Second.fdf", kSecondRules);
        StartWindow();
    }

    // The path goes into openFile before the command runs, so the load command takes it as the
    // file chosen; an empty openFile instead stands for Cancel in the chooser, as the first test
    // shows.
    void Load(const std::string& name, const std::string& contents) {
        dir.Write(name, contents);
        openFile = QString::fromStdString(dir.File(name));
        Command("loadShipAction");
    }

    void Click(const char* buttonName) {
        QTest::mouseClick(Find<QPushButton>(buttonName), Qt::LeftButton);
    }

    // Both lists are looked up afresh by object name on each call rather than cached.
    ListColumns* Weapons() const { return Find<ListColumns>("weaponsList"); }
    ListColumns* Specials() const { return Find<ListColumns>("specialsList"); }

    // The weapon system dialog confirmed as it opens: a Lance, strength 1, forward.
    static int AcceptDialog(QDialog& dialog) {
        // No control is touched, so the dialog is accepted with the defaults it opened with. The
        // result is returned because onDialog stands in for the dialog's exec.
        dialog.accept();
        return dialog.result();
    }
};

TEST_F(ShipsPageCommandsTest, LoadShipStartsInTheProgramDirectoryAndCancelLeavesNoDesignOpen) {
    // A design is opened first so that the test proves a cancelled load closes it, not merely that
    // nothing was open.
    Command("newShipAction");
    ASSERT_TRUE(page->IsShipOpen());
    openFile.clear();
    Command("loadShipAction");
    EXPECT_EQ(chooserDirectory.toStdString(), dir.Path());
    EXPECT_EQ(chooserFilter, "Orvalis Ship Files (*.osf)");
    // After the cancelled load no design is open, the fleet box is disabled and the Points box is
    // blank.
    EXPECT_FALSE(page->IsShipOpen());
    EXPECT_FALSE(Combo("fleetCombo")->isEnabled());
    EXPECT_EQ(Points(), "");
}

TEST_F(ShipsPageCommandsTest, LoadShipShowsTheFilesChoicesAndPricesThem) {
    Load("Vigil.osf", ShipFile("[Hits]=3\r\n[Weapon]=Lance,2,30,Forward\r\n"
                               "[Special]=Beacon,Lights the way,5\r\n[Fudge]=15\r\n"
                               "[Notes]=Picket duty\r\n"));
    ASSERT_TRUE(page->IsShipOpen());
    EXPECT_EQ(Find<QLineEdit>("classNameEdit")->text(), "Vigil");
    EXPECT_EQ(Text("fleetCombo"), "Tenfold");
    EXPECT_EQ(Text("shipTypeCombo"), "Runner");
    EXPECT_EQ(Hits(), "3");
    EXPECT_EQ(Text("fudgeCombo"), "+15");
    EXPECT_EQ(Find<QPlainTextEdit>("notesEdit")->toPlainText(), "Picket duty");
    // CellText takes a row first and a column last. The weapon row reads, column by column: the
    // mount and kind, 30, the strength 2, and Front.
    ASSERT_EQ(Weapons()->RowCount(), 1);
    EXPECT_EQ(Weapons()->CellText(0, 0, 0), "Forward Lance");
    EXPECT_EQ(Weapons()->CellText(0, 0, 1), "30");
    EXPECT_EQ(Weapons()->CellText(0, 0, 2), "2");
    EXPECT_EQ(Weapons()->CellText(0, 0, 3), "Front");
    ASSERT_EQ(Specials()->RowCount(), 1);
    EXPECT_EQ(Specials()->CellText(0, 0, 1), "Lights the way");
    // After loading, the first special is selected.
    EXPECT_EQ(Specials()->SelectedRow(), 0);
    // 20 for the hull, 5 for the extra hit, 10 for the lance, 5 for the beacon, 15 fudge.
    EXPECT_EQ(Points(), "55");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ShipsPageCommandsTest, ANameFromAn8BitFileShowsAndIsSavedAgainAsUtf8) {
    std::string file = ShipFile("");
    // Twelve is the length of "[Name]=Vigil". It is replaced by the name with the single 8-bit
    // byte 0xE9, which the page is expected to show as é.
    file.replace(file.find("[Name]=Vigil"), 12, "[Name]=Cr\xe9puscule");
    Load("Old.osf", file);
    EXPECT_EQ(Find<QLineEdit>("classNameEdit")->text(), QStringLiteral("Cr\u00e9puscule"));
    Command("saveShipAction");
    EXPECT_TRUE(messages.isEmpty());
    // On save, the é is written as the two UTF-8 bytes C3 A9, both in the file name and in the
    // [Name] line.
    ASSERT_TRUE(dir.Exists("Cr\xc3\xa9puscule.osf"));
    EXPECT_NE(dir.Read("Cr\xc3\xa9puscule.osf").find("[Name]=Cr\xc3\xa9puscule\r\n"),
              std::string::npos);
}

TEST_F(ShipsPageCommandsTest, AFudgeTheListDoesNotOfferStaysInTheDesignUnselected) {
    Load("Odd.osf", ShipFile("[Fudge]=7\r\n"));
    // Index -1 means no entry of the fudge list is selected, yet the design keeps 7 and prices it.
    EXPECT_EQ(Combo("fudgeCombo")->currentIndex(), -1);
    EXPECT_EQ(page->Design().fudge, 7);
    EXPECT_EQ(Points(), "25");  // 20 + 7, to the nearest five
}

TEST_F(ShipsPageCommandsTest, AFileOfAnotherSystemIsPricedUnderItWithoutChangingTheDefault) {
    std::string file = ShipFile("");
    // Ten is the length of "Test Rules". The lower-case "second rules" still loads under Second
    // Rules, so the test expects system names to match regardless of letter case.
    file.replace(file.find("Test Rules"), 10, "second rules");
    Load("Other.osf", file);
    ASSERT_NE(page->Document().System(), nullptr);
    EXPECT_EQ(page->Document().System()->name.str(), "Second Rules");
    EXPECT_EQ(app.activeSystem->name.str(), "Test Rules") << "the default for new documents";
    EXPECT_EQ(Entries(Combo("fleetCombo")), Strings({"Tenfold"}));
    EXPECT_EQ(Points(), "40");
    // The third action of the Ship menu names the open document's system, not the default for new
    // documents.
    EXPECT_EQ(window->ShipMenu()->actions().at(2)->text(), "Second Rules");
    // The settings file now lists the file among the recent ships; the system
    // is not remembered there.
    EXPECT_NE(SettingsText().find("RecentShips="), std::string::npos);
    EXPECT_EQ(SettingsText().find("Config="), std::string::npos);
    EXPECT_EQ(app.activeSystemName, "");
}

TEST_F(ShipsPageCommandsTest, TheEleventhWeaponSystemOrSpecialIsRefusedWithoutADialog) {
    // Ten weapon lines and ten special lines fill both lists, so the next press of either add
    // button is the eleventh.
    Load("Full.osf", ShipFile(Repeated("[Weapon]=Lance,1,30,Forward\r\n", 10) +
                              Repeated("[Special]=Beacon,Lights the way,1\r\n", 10)));
    ASSERT_EQ(Weapons()->RowCount(), 10);
    ASSERT_EQ(Specials()->RowCount(), 10);
    Click("addWeaponButton");
    Click("newSpecialButton");
    EXPECT_EQ(Strings(messages), Strings({"Only 10 weapon systems may be added to a single ship.",
                                          "Only 10 specials may be added to a single ship."}));
    // The limit is enforced before any dialog opens.
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(ShipsPageCommandsTest, EditingOrRemovingWithoutASelectedRowAsksForOne) {
    Command("newShipAction");
    // A new design has empty lists, so no row is selected. Edit and Delete give the same message,
    // which is why it appears twice in the list below.
    Click("editWeaponButton");
    Click("deleteWeaponButton");
    Click("removeSpecialButton");
    EXPECT_EQ(Strings(messages), Strings({"Please select a weapon.", "Please select a weapon.",
                                          "Please select a special."}));
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(ShipsPageCommandsTest, TheButtonsAnswerTheirMnemonics) {
    Command("newShipAction");
    // The window must be active before the Alt keys reach it as mnemonics. The keys go to the
    // fleet box only as a focus target inside the window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // A mnemonic presses its button visibly, so the click comes a moment later.
    QTest::keyClick(Combo("fleetCombo"), Qt::Key_E, Qt::AltModifier);
    EXPECT_EVENTUALLY_EQ(messages.size(), 1);
    // Alt+E gave the weapon message and Alt+R gives the special one. Alt+A then opens the weapon
    // dialog, which AcceptDialog confirms.
    QTest::keyClick(Combo("fleetCombo"), Qt::Key_R, Qt::AltModifier);
    EXPECT_EVENTUALLY_EQ(messages.size(), 2);
    EXPECT_EQ(Strings(messages), Strings({"Please select a weapon.", "Please select a special."}));
    onDialog = AcceptDialog;
    QTest::keyClick(Combo("fleetCombo"), Qt::Key_A, Qt::AltModifier);
    EXPECT_EVENTUALLY_EQ(Weapons()->RowCount(), 1);
}

TEST_F(ShipsPageCommandsTest, AnAddedWeaponSystemShowsItsRowAndCosts) {
    Command("newShipAction");
    onDialog = AcceptDialog;
    Click("addWeaponButton");
    EXPECT_EQ(Strings(dialogs), Strings({"weaponSystemDialog"}));
    ASSERT_EQ(Weapons()->RowCount(), 1);
    EXPECT_EQ(Weapons()->CellText(0, 0, 0), "Forward Lance");
    EXPECT_EQ(page->Design().weaponCount, 1);
    // A Lance of strength 1 adds 5 to the 20-point hull: 20 + 5 = 25.
    EXPECT_EQ(Points(), "25");

    // Rejecting the dialog stands for Cancel; the list and the price must stay as they were.
    onDialog = [](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    };
    Click("addWeaponButton");
    EXPECT_EQ(Weapons()->RowCount(), 1) << "Cancel adds nothing";
}

TEST_F(ShipsPageCommandsTest, DoubleClickingAWeaponRowEditsThatRow) {
    Load("Two.osf", ShipFile("[Weapon]=Lance,1,30,Forward\r\n[Weapon]=Lance,2,30,Forward\r\n"));
    QString strength;
    onDialog = [&](QDialog& dialog) {
        strength = dialog.findChild<QComboBox*>("strengthCombo")->currentText();
        dialog.reject();
        return dialog.result();
    };
    ListColumns* list = Weapons();
    // The double-click goes to the centre of row 1's first cell, so it lands on the second weapon
    // and not the first.
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(Strings(dialogs), Strings({"weaponSystemDialog"}));
    // The dialog opens on the clicked row, so it shows that row's strength of 2 rather than 1.
    EXPECT_EQ(strength, "2");
    EXPECT_EQ(list->CellText(1, 0, 2), "2") << "the row is shown again after Cancel";
}

TEST_F(ShipsPageCommandsTest, DeletingAWeaponMovesTheLaterOnesUpAndSelectsTheNextRow) {
    // The three lances of strength 1, 2 and 1 cost 5, 10 and 5 over the 20-point hull: 40 in all.
    Load("Three.osf", ShipFile("[Weapon]=Lance,1,30,Forward\r\n[Weapon]=Lance,2,30,Forward\r\n"
                               "[Weapon]=Lance,1,30,Forward\r\n"));
    ASSERT_EQ(Points(), "40");
    Weapons()->SelectRow(0);
    Click("deleteWeaponButton");
    // Deleting row 0 moves the strength-2 lance up into slot 0, and the next row, now at index 0,
    // is selected. The price drops by 5, from 40 to 35.
    EXPECT_EQ(page->Design().weaponCount, 2);
    EXPECT_EQ(page->Design().weapons[0].strength.str(), "2");
    EXPECT_EQ(Weapons()->SelectedRow(), 0);
    EXPECT_EQ(Weapons()->CellText(0, 0, 2), "2");
    EXPECT_EQ(Points(), "35");

    // Row 1 is now the last row. Deleting it moves the selection back to row 0; deleting that one
    // leaves nothing selected and the bare hull at 20.
    Weapons()->SelectRow(1);
    Click("deleteWeaponButton");
    EXPECT_EQ(Weapons()->SelectedRow(), 0) << "the new last row";
    Click("deleteWeaponButton");
    EXPECT_EQ(Weapons()->SelectedRow(), -1);
    EXPECT_EQ(Points(), "20");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ShipsPageCommandsTest, ANewSpecialIsAddedSelectedAndRemovedAgain) {
    Command("newShipAction");
    onDialog = [](QDialog& dialog) {
        // The name and description are typed into the dialog before it is accepted, so the new row
        // carries them.
        QTest::keyClicks(dialog.findChild<QLineEdit*>("nameEdit"), "Beacon");
        QTest::keyClicks(dialog.findChild<QLineEdit*>("descriptionEdit"), "Lights the way");
        dialog.accept();
        return dialog.result();
    };
    Click("newSpecialButton");
    ASSERT_EQ(Specials()->RowCount(), 1);
    EXPECT_EQ(Specials()->CellText(0, 0, 0), "Beacon");
    EXPECT_EQ(Specials()->SelectedRow(), 0);
    EXPECT_EQ(page->Design().specialCount, 1);

    Click("removeSpecialButton");
    EXPECT_EQ(Specials()->RowCount(), 0);
    EXPECT_EQ(page->Design().specialCount, 0);
}

TEST_F(ShipsPageCommandsTest, EnterSavesTheOpenDesignEvenFromTheNotes) {
    Command("newShipAction");
    QTest::keyClicks(Find<QLineEdit>("classNameEdit"), "Vigil");
    auto* notes = Find<QPlainTextEdit>("notesEdit");
    notes->setFocus();
    QTest::keyClicks(notes, "Picket");
    // Return in the notes saves instead of inserting a line break. The save also writes
    // Specials.txt beside the ship file, even though the design has no specials.
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(notes->toPlainText(), "Picket") << "no new line";
    ASSERT_TRUE(dir.Exists("Vigil.osf"));
    const std::string saved = dir.Read("Vigil.osf");
    EXPECT_NE(saved.find("[Name]=Vigil\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[Notes]=Picket"), std::string::npos);
    EXPECT_NE(saved.find("[Points]=20\r\n"), std::string::npos);
    EXPECT_TRUE(dir.Exists("Specials.txt"));
    EXPECT_TRUE(messages.isEmpty());

    // The file is removed so that its return proves the keypad Enter, pressed in the fudge box,
    // saved it again.
    std::filesystem::remove(dir.File("Vigil.osf"));
    QTest::keyClick(Combo("fudgeCombo"), Qt::Key_Enter);
    EXPECT_TRUE(dir.Exists("Vigil.osf")) << "the keypad's Enter saves too";
}

// Enter saves from the notes; Shift+Enter is their line break.
TEST_F(ShipsPageCommandsTest, ShiftEnterInTheNotesBreaksTheLine) {
    Command("newShipAction");
    QTest::keyClicks(Find<QLineEdit>("classNameEdit"), "Vigil");
    auto* notes = Find<QPlainTextEdit>("notesEdit");
    notes->setFocus();
    QTest::keyClicks(notes, "Picket");
    // Shift+Return inserts the break and does not save. The later plain Return saves, and the
    // break is stored under its own [NotesBreak] key.
    QTest::keyClick(notes, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(notes, "duty");
    EXPECT_EQ(notes->toPlainText(), "Picket\nduty");
    EXPECT_FALSE(dir.Exists("Vigil.osf")) << "a line break saves nothing";
    QTest::keyClick(notes, Qt::Key_Return);
    ASSERT_TRUE(dir.Exists("Vigil.osf"));
    EXPECT_NE(dir.Read("Vigil.osf").find("[NotesBreak]="), std::string::npos);
}

// The file, the class and every roster that names it agree: blanks around the
// name are no part of it, and a file of the name in another letter case is
// the same file where case is ignored.
TEST_F(ShipsPageCommandsTest, SaveTrimsTheNameAndAsksBeforeReplacingItInAnyCase) {
    Command("newShipAction");
    // The name is typed with a blank on each side. It is saved trimmed, and the box is updated to
    // show the trimmed name.
    QTest::keyClicks(Find<QLineEdit>("classNameEdit"), " Pad ");
    Command("saveShipAction");
    ASSERT_TRUE(dir.Exists("Pad.osf"));
    EXPECT_NE(dir.Read("Pad.osf").find("[Name]=Pad\r\n"), std::string::npos);
    EXPECT_EQ(Find<QLineEdit>("classNameEdit")->text(), "Pad");

    // The offset comes from a second, identical ShipFile text, so it is valid for the copy being
    // edited. Five is the length of "Vigil".
    dir.Write("Stormcrown.osf", ShipFile("").replace(ShipFile("").find("Vigil"), 5, "Stormcrown"));
    Command("newShipAction");
    QTest::keyClicks(Find<QLineEdit>("classNameEdit"), "stormcrown");
    // With Cancel as the answer, the replace question is asked, naming the existing file in its
    // own letter case, and nothing is written.
    answer = QMessageBox::Cancel;
    Command("saveShipAction");
    EXPECT_EQ(questions, QStringList({"Replace Stormcrown.osf?"}));
    EXPECT_FALSE(dir.Exists("stormcrown.osf"));
    answer = QMessageBox::Yes;
    Command("saveShipAction");
    // After Yes, only the file in the newly typed case is expected to remain, so the design is not
    // left in two files whose names differ only in case.
    EXPECT_TRUE(dir.Exists("stormcrown.osf"));
    EXPECT_FALSE(dir.Exists("Stormcrown.osf")) << "one class, one file";
}

// What a weapon costs on this ship, said in the dialog as its choices change.
TEST_F(ShipsPageCommandsTest, TheWeaponDialogSaysWhatTheWeaponCostsOnTheShip) {
    Command("newShipAction");
    ASSERT_EQ(Points(), "20");
    QString cost;
    onDialog = [&cost](QDialog& dialog) {
        // The label's text is read while the dialog is open. Its accessible name must match, so a
        // screen reader announces the same cost.
        auto* label = dialog.findChild<QLabel*>("costLabel");
        EXPECT_NE(label, nullptr);
        if (label != nullptr) {
            cost = label->text();
            EXPECT_EQ(label->accessibleName(), cost);
        }
        dialog.accept();
        return dialog.result();
    };
    Click("addWeaponButton");
    EXPECT_EQ(Points(), "25");
    // The dialog's cost equals the rise in the ship's price: from 20 to 25.
    EXPECT_EQ(cost, "5 points for the weapon; the ship's price goes up by 5.");
}

TEST_F(ShipsPageCommandsTest, EnterWithoutAnOpenDesignSavesNothing) {
    // With no design open, Return reaches the window but shows no message and does not close it.
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ShipsPageCommandsTest, SaveTellsWhyAClassNameCannotBeSaved) {
    struct Case {
        const char* name;
        const char* typed;
        const char* message;
    } cases[] = {
        {"empty", "", "Please enter a name for this ship class."},
        {"a path", "Bad/Name",
         "This ship class was not saved. The class name cannot hold the character /."},
    };
    // Each case starts a new design and clears the messages, so each expects exactly its own
    // message. Focus goes back to the name box, and the design stays open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Command("newShipAction");
        messages.clear();
        QTest::keyClicks(Find<QLineEdit>("classNameEdit"), c.typed);
        Command("saveShipAction");
        EXPECT_EQ(Strings(messages), Strings({c.message}));
        EXPECT_TRUE(Find<QLineEdit>("classNameEdit")->hasFocus());
        EXPECT_TRUE(page->IsShipOpen());
    }
    // No case may leave any .osf file in the directory.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_NE(entry.path().extension(), ".osf") << entry.path();
    }
}

// A special that only came in with a loaded ship is not lost at exit because
// the ship's own name was refused.
TEST_F(ShipsPageCommandsTest, ARefusedNameStillSavesTheSpecialsCatalogue) {
    Load("Vigil.osf", ShipFile("[Special]=Lantern Drones,Spot for the fleet,5\r\n"));
    // Specials.txt is deleted after the load, so its presence afterwards proves this refused save
    // wrote it.
    std::filesystem::remove(dir.File("Specials.txt"));
    auto* name = Find<QLineEdit>("classNameEdit");
    name->setFocus();
    // Selecting all lets the typed name replace Vigil instead of being added to it.
    name->selectAll();
    QTest::keyClicks(name, "Vigil/II");
    Command("saveShipAction");
    EXPECT_EQ(
        Strings(messages),
        Strings({"This ship class was not saved. The class name cannot hold the character /."}));
    EXPECT_NE(dir.Read("Specials.txt").find("Lantern Drones,Spot for the fleet,5\r\n"),
              std::string::npos);
}

// Found: a failed save showed a second message, that the specials catalogue
// was not saved, though no special had changed. One message names all that
// was not saved: the catalogue only where it held what the file did not.
TEST_F(ShipsPageCommandsTest, SaveTellsWhenTheFileCannotBeWrittenAndKeepsTheDesign) {
    const struct {
        const char* design;
        std::string file;  // empty: a new design
        const char* said;
    } cases[] = {
        {"new", "", "This ship class was not saved. "},
        {"loaded with a special new to the catalogue",
         ShipFile("[Special]=Lantern Drones,Spot for the fleet,5\r\n"),
         "This ship class and the specials catalogue were not saved. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.design);
        // An empty file stands for a new design, named by typing into the box. The loaded file
        // carries the name Vigil already.
        if (c.file.empty()) {
            Command("newShipAction");
            QTest::keyClicks(Find<QLineEdit>("classNameEdit"), "Vigil");
        } else {
            Load("Loaded.osf", c.file);
        }
        messages.clear();
        // The fault hook is set only around this one save and is cleared with an empty function
        // right after, so the next case writes normally.
        SetAtomicWriteFaultHook([](std::string_view step) { return step != "rename"; });
        Command("saveShipAction");
        SetAtomicWriteFaultHook({});
        // Exactly one message is expected. Only the loaded case, whose special the catalogue did
        // not hold, also names the catalogue.
        ASSERT_EQ(messages.size(), 1) << messages.join("; ").toStdString();
        EXPECT_TRUE(messages.at(0).startsWith(c.said)) << messages.at(0).toStdString();
        EXPECT_FALSE(dir.Exists("Vigil.osf"));
        EXPECT_TRUE(page->IsShipOpen());
        EXPECT_EQ(Find<QLineEdit>("classNameEdit")->text(), "Vigil");
    }
}

TEST_F(ShipsPageCommandsTest, SaveWithNoDesignOpenAsksForAName) {
    // With no design open, saving gives the same message as an empty class name.
    Command("saveShipAction");
    EXPECT_EQ(Strings(messages), Strings({"Please enter a name for this ship class."}));
}

}  // namespace
