/*
 * Tests the Ships page as a view of the open document: which system prices it, what the page shows
 * when that system cannot price it, and how Save and Save As treat files that belong to other
 * designs. SetUp writes two rules files and two ship files, Vigil and Warden, before the window
 * starts. ChooseSystem answers the points system window with a given row. Shown captures every
 * control's text, so that a whole page can be compared before and after a change. The last test
 * walks the page and its dialogs, looking for focusable controls that have no tooltip.
 */
#include <QAccessible>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <map>
#include <string>

#include "support/PageRules.h"
#include "support/WindowFixture.h"
#include "ui/CostBreakdownDialog.h"
#include "ui/ListColumns.h"

// The Ships page as the view of its document, through the faults players found:
// a points system that cannot price the design, and saving over another design.

namespace {

// Unlike the commands file's ShipFile, the name is a parameter and [Fudge]=0 is always present.
std::string ShipFile(const std::string& name) {
    return "Version=1.0\r\n[Fleet]=Tenfold\r\nSystem=Test Rules\r\n[Type]=Runner\r\n"
           "[Name]=" +
           name +
           "\r\n[Speed]=50\r\n[Hits]=2\r\n[Armor]=Light\r\n[Turn]=90\r\n"
           "[Shields]=0\r\n[Turrets]=0\r\n[Fudge]=0\r\n";
}

// Typed key by key; QTest's own typing knows only ASCII.
void TypeText(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        // Each character is sent as the text of a key event with Qt::Key_unknown, so characters
        // outside ASCII, such as é, arrive as typed text.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

class ShipsPageDocumentTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir.Write("A-Test.fdf", kTestRules);
        dir.Write("B-Second.fdf", kSecondRules);
        dir.Write("Vigil.osf", ShipFile("Vigil"));
        dir.Write("Warden.osf", ShipFile("Warden"));
        StartWindow();
    }

    // Row 0 of the system list is Test Rules and row 1 is Second Rules, as the tests below assert.
    void ChooseSystem(int row) {
        onDialog = [row](QDialog& dialog) {
            dialog.findChild<ListColumns*>("systemList")->SelectRow(row);
            dialog.accept();
            return dialog.result();
        };
        Command("pointsSystemAction");
        // onDialog is cleared after the command, so later dialogs are not answered by this row
        // choice.
        onDialog = nullptr;
    }

    void Load(const char* name) {
        openFile = QString::fromStdString(dir.File(name));
        Command("loadShipAction");
        ASSERT_TRUE(page->IsShipOpen());
    }

    // What the page shows of the design, control by control.
    std::map<std::string, std::string> Shown() const {
        // The Points and Hits texts are added after the combos so that one map holds all of them,
        // and a test can compare a whole page with one equality.
        std::map<std::string, std::string> shown;
        for (const char* combo : {"fleetCombo", "shipTypeCombo", "speedCombo", "turnCombo",
                                  "shieldsCombo", "turretsCombo", "armorCombo", "fudgeCombo"}) {
            shown[combo] = Text(combo);
        }
        shown["classNameEdit"] = Find<QLineEdit>("classNameEdit")->text().toStdString();
        shown["hitsEdit"] = Hits();
        shown["pointsEdit"] = Points();
        return shown;
    }

    QLabel* Note(const char* name) const { return Find<QLabel>(name); }
    std::string Title() const { return window->windowTitle().toStdString(); }
};

// Found: the window marked the remembered system, not the design's, so Enter
// moved a design loaded under another system to the remembered one.
TEST_F(ShipsPageDocumentTest, ThePointsSystemWindowOpensOnTheDesignsSystem) {
    // Second Rules is made the remembered default before Vigil, priced under Test Rules, is
    // loaded.
    ChooseSystem(1);
    Load("Vigil.osf");
    const std::string price = Points();
    int marked = -1;
    onDialog = [&marked](QDialog& dialog) {
        marked = dialog.findChild<ListColumns*>("systemList")->SelectedRow();
        dialog.accept();  // as Enter does
        return dialog.result();
    };
    Command("pointsSystemAction");
    onDialog = nullptr;
    // Row 0 must be marked. Accepting that row keeps the design under Test Rules, so the price
    // does not change.
    EXPECT_EQ(marked, 0) << "Vigil is priced under Test Rules, the default is Second Rules";
    EXPECT_EQ(window->ShipMenu()->actions().at(2)->text(), "Test Rules");
    EXPECT_EQ(Points(), price);
}

// Found: under a system without the design's fleet the Points box kept its price,
// Fleet and Shields went blank, and the first system did not bring it back.
TEST_F(ShipsPageDocumentTest, ASystemThatCannotPriceTheDesignShowsItAndTheFirstPricesItAgain) {
    Command("newShipAction");
    Choose("fleetCombo", "Other");
    Choose("shieldsCombo", "1");
    QTest::keyClick(Find<QWidget>("hitsSpin"), Qt::Key_Up);
    QTest::keyClicks(Find<QLineEdit>("classNameEdit"), "Keelhaul");
    const std::map<std::string, std::string> before = Shown();
    // The Keel hull costs 35, the extra hit 5 and one shield 5: 45 in all.
    ASSERT_EQ(before.at("pointsEdit"), "45");  // Keel 35, a hit 5, shields 5
    EXPECT_FALSE(Note("unpricedLabel")->isVisible());

    ChooseSystem(1);
    ASSERT_EQ(app.activeSystem->name.str(), "Second Rules");
    std::map<std::string, std::string> expected = before;
    // Under Second Rules only the price is blank. Every other control must still show the same
    // choice as before.
    expected["pointsEdit"] = "";
    EXPECT_EQ(Shown(), expected) << "every choice still shown, no price";
    EXPECT_TRUE(Note("unpricedLabel")->isVisible());
    EXPECT_EQ(Note("unpricedLabel")->text(), "Other is not a fleet of Second Rules");
    // The fleet box lists the system's own fleet followed by the design's fleet, Other, so the
    // design's choice stays visible.
    EXPECT_EQ(Entries(Combo("fleetCombo")), Strings({"Tenfold", "Other"}))
        << "the system's fleets, and the design's own";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Note("unpricedLabel"))
                  ->text(QAccessible::Name)
                  .toStdString(),
              "Other is not a fleet of Second Rules");

    // Saved as it is shown: its choices, under the system shown, without a price.
    Command("saveShipAction");
    const std::string saved = dir.Read("Keelhaul.osf");
    for (const char* line : {"[Fleet]=Other\r\n", "System=Second Rules\r\n", "[Type]=Keel\r\n",
                             "[Shields]=1\r\n", "[Hits]=5\r\n", "[Points]=0\r\n"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
    }

    ChooseSystem(0);
    // Choosing Test Rules again brings back the exact page captured before, price included, and
    // hides the note.
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(Note("unpricedLabel")->isVisible());
    EXPECT_EQ(Entries(Combo("fleetCombo")), Strings({"Tenfold", "Other"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

// Found: a new design saved under a class name whose file existed replaced that
// other design without a word.
TEST_F(ShipsPageDocumentTest, SavingOverAnotherDesignsFileAsksFirst) {
    const std::string warden = dir.Read("Warden.osf");
    Command("newShipAction");
    QTest::keyClicks(Find<QLineEdit>("classNameEdit"), "Warden");

    answer = QMessageBox::Cancel;
    Command("saveShipAction");
    EXPECT_EQ(Strings(questions), Strings({"Replace Warden.osf?"}));
    // The question offers only Yes and Cancel.
    EXPECT_EQ(questionButtons, QMessageBox::Yes | QMessageBox::Cancel);
    EXPECT_EQ(dir.Read("Warden.osf"), warden);
    // After Cancel the title keeps its trailing asterisk, since the design is still unsaved. After
    // Yes the asterisk goes.
    EXPECT_EQ(Title(), "Warden* - Orvalis");

    questions.clear();
    answer = QMessageBox::Yes;
    Command("saveShipAction");
    EXPECT_EQ(Strings(questions), Strings({"Replace Warden.osf?"}));
    EXPECT_NE(dir.Read("Warden.osf"), warden);
    EXPECT_EQ(Title(), "Warden - Orvalis");

    // Its own file now, and a loaded design's own file, are saved without a question.
    questions.clear();
    // Warden is this design's own file now, and Vigil.osf is the loaded design's own file, so
    // saving either asks nothing.
    Choose("fudgeCombo", "+5");
    Command("saveShipAction");
    Load("Vigil.osf");
    Choose("fudgeCombo", "+10");
    Command("saveShipAction");
    EXPECT_TRUE(questions.isEmpty()) << questions.join("; ").toStdString();
    EXPECT_NE(dir.Read("Vigil.osf").find("[Fudge]=10\r\n"), std::string::npos);
}

TEST_F(ShipsPageDocumentTest, SaveShipAsSavesUnderTheNameGiven) {
    Load("Vigil.osf");
    const std::string vigil = dir.Read("Vigil.osf");
    Choose("fudgeCombo", "+5");
    // The window must be active for the Ctrl+Shift+S shortcut to reach it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QString offered;
    onDialog = [&offered](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("saveAsNameEdit");
        offered = name->text();
        name->setText("Vigil II");
        dialog.accept();
        return dialog.result();
    };
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Strings(dialogs), Strings({"saveAsDialog"}));
    // The name box in the dialog is offered the design's current name.
    EXPECT_EQ(offered, "Vigil");
    ASSERT_TRUE(dir.Exists("Vigil II.osf"));
    EXPECT_NE(dir.Read("Vigil II.osf").find("[Name]=Vigil II\r\n[Speed]"), std::string::npos);
    EXPECT_NE(dir.Read("Vigil II.osf").find("[Fudge]=5\r\n"), std::string::npos);
    // Save As writes only the new file and leaves the original untouched. Afterwards the page and
    // the title carry the new name.
    EXPECT_EQ(dir.Read("Vigil.osf"), vigil);
    EXPECT_EQ(Find<QLineEdit>("classNameEdit")->text(), "Vigil II");
    EXPECT_EQ(Title(), "Vigil II - Orvalis");
    EXPECT_TRUE(questions.isEmpty());

    // Vigil.osf is another design's file now.
    onDialog = [](QDialog& dialog) {
        // Naming the other design's file leads to the replace question, and Cancel there leaves
        // both the file and the page as they were.
        dialog.findChild<QLineEdit*>("saveAsNameEdit")->setText("Vigil");
        dialog.accept();
        return dialog.result();
    };
    answer = QMessageBox::Cancel;
    Command("saveShipAsAction");
    EXPECT_EQ(Strings(questions), Strings({"Replace Vigil.osf?"}));
    EXPECT_EQ(dir.Read("Vigil.osf"), vigil);
    EXPECT_EQ(Find<QLineEdit>("classNameEdit")->text(), "Vigil II") << "Cancel changes nothing";

    // Cancel in the dialog saves nothing.
    dialogs.clear();
    onDialog = nullptr;
    Command("saveShipAsAction");
    EXPECT_EQ(Strings(dialogs), Strings({"saveAsDialog"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

// Found: Save As of a design no system can price wrote [Points]=0 without a
// word. It asks first; Cancel saves nothing and opens no name dialog.
TEST_F(ShipsPageDocumentTest, SaveAsOfAnUnpricedDesignAsksFirst) {
    // The fleet here is not in any system, so the loaded design has no price and the Points box is
    // blank.
    dir.Write("Stray.osf", "[Fleet]=Nowhere Fleet\r\n[Type]=Keel\r\n[Name]=Stray\r\n");
    openFile = QString::fromStdString(dir.File("Stray.osf"));
    Command("loadShipAction");
    ASSERT_EQ(Find<QLineEdit>("pointsEdit")->text(), "");
    const std::string stray = dir.Read("Stray.osf");
    onDialog = [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("saveAsNameEdit")->setText("Stray II");
        dialog.accept();
        return dialog.result();
    };

    answer = QMessageBox::Cancel;
    Command("saveShipAsAction");
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].toStdString(),
              "This design has no price under Test Rules, so its file would say [Points]=0. "
              "Save it anyway?");
    EXPECT_EQ(questionButtons, QMessageBox::Save | QMessageBox::Cancel);
    // The question comes before the name dialog, so after Cancel no dialog was opened.
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join("; ").toStdString();
    EXPECT_FALSE(dir.Exists("Stray II.osf"));

    answer = QMessageBox::Save;
    Command("saveShipAsAction");
    // Each Save As attempt asks once, so the count reaches 2 after the second.
    EXPECT_EQ(questions.size(), 2);
    ASSERT_TRUE(dir.Exists("Stray II.osf"));
    EXPECT_NE(dir.Read("Stray II.osf").find("[Points]=0\r\n"), std::string::npos);
    EXPECT_EQ(dir.Read("Stray.osf"), stray);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

// Found: the box took 117 characters and Save refused them.
TEST_F(ShipsPageDocumentTest, TheClassNameBoxStopsAtWhatAShipFileHoldsAndSaysWhy) {
    Command("newShipAction");
    auto* name = Find<QLineEdit>("classNameEdit");
    const struct {
        const char* what;
        QString typed;
        QString kept;
        bool said;  // the note says why
    } rows[] = {
        {"short", "Vigil", "Vigil", false},
        {"long", QString(40, QLatin1Char('n')), QString(31, QLatin1Char('n')), true},
        {"an accent that would not fit whole", QString(30, QLatin1Char('a')) + QChar(0xe9),
         QString(30, QLatin1Char('a')), true},
        {"an accent that fits", QString(29, QLatin1Char('a')) + QChar(0xe9),
         QString(29, QLatin1Char('a')) + QChar(0xe9), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        name->clear();
        name->setFocus();
        TypeText(name, row.typed);
        EXPECT_EQ(name->text(), row.kept);
        EXPECT_EQ(Note("classNameLimitLabel")->isVisible(), row.said);
    }
    EXPECT_TRUE(Note("classNameLimitLabel")->text().contains("31 bytes"));

    // Typed in the middle, the end of the name stays.
    name->setText(QString(31, QLatin1Char('b')));
    name->setCursorPosition(3);
    QTest::keyClicks(name, "XYZ");
    EXPECT_EQ(name->text(), QString(31, QLatin1Char('b')));

    name->clear();
    // The same 40 letters typed with QTest are cut to 31, and they save with no message.
    QTest::keyClicks(name, QString(40, QLatin1Char('n')));
    Command("saveShipAction");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    EXPECT_TRUE(dir.Exists(std::string(31, 'n') + ".osf"));
}

}  // namespace

namespace {

// The controls of `root` a player can reach without a tooltip, by objectName.
QStringList WithoutToolTips(QWidget* root) {
    // A control counts when it takes focus, is visible within root, has no tooltip, and hands its
    // focus to no other control.
    QStringList missing;
    for (QWidget* control : root->findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(root) &&
            control->toolTip().isEmpty() && control->focusProxy() == nullptr) {
            missing << control->objectName();
        }
    }
    return missing;
}

TEST_F(ShipsPageDocumentTest, EveryControlOfThePageAndItsDialogsExplainsItself) {
    Command("newShipAction");
    EXPECT_EQ(WithoutToolTips(page), QStringList());
    for (const char* button : {"addWeaponButton", "newSpecialButton"}) {
        SCOPED_TRACE(button);
        QStringList missing = {"<no dialog>"};
        // The dialog is shown so that visibility checks pass, then answered Rejected without
        // running it. If no dialog opens, the placeholder entry stays in missing and fails the
        // check.
        onDialog = [&missing](QDialog& dialog) {
            dialog.show();
            missing = WithoutToolTips(&dialog);
            return static_cast<int>(QDialog::Rejected);
        };
        QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
        EXPECT_EQ(missing, QStringList());
    }
    // The breakdown dialog is reached through the page after the click, and it is checked the same
    // way as the page itself.
    QTest::mouseClick(Find<QPushButton>("costBreakdownButton"), Qt::LeftButton);
    ASSERT_NE(page->BreakdownDialog(), nullptr);
    EXPECT_EQ(WithoutToolTips(page->BreakdownDialog()), QStringList());
}

}  // namespace
