/*
 * Runs SpecialsDialog::EditSpecial on a ship and an in-memory catalogue. A dialog handler shows
 * the dialog, lets each test act as a user through the Dialog helper, and returns the result those
 * actions left. Afterwards the tests check the ship's specials, the catalogue records, the
 * Specials.txt file in the test directory and the messages the fixture collected. Edit clears the
 * opened flag before every run, so a test can tell whether the dialog appeared at all. TearDown
 * clears the atomic-write fault hook, so a failing save set up by one test does not reach the
 * tests after it.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "platform/AtomicFile.h"
#include "ship/ShipClass.h"
#include "specials/SpecialsCatalogue.h"
#include "support/DialogFixture.h"
#include "support/TestDirectory.h"
#include "ui/DialogRunner.h"
#include "ui/MessageService.h"
#include "ui/SpecialsDialog.h"

namespace {

// The dialog as the test's user sees it while it runs.
struct Dialog {
    // Held by reference, so a Dialog is only usable inside the handler while the dialog it wraps
    // is alive.
    QDialog& dialog;

    template <class T>
    T* Find(const char* name) const {
        // Widgets are found by object name. A miss records a non-fatal failure naming the widget
        // and still returns nullptr to the caller.
        auto* found = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTreeWidget* List() const { return Find<QTreeWidget>("specialsList"); }
    QLineEdit* Name() const { return Find<QLineEdit>("nameEdit"); }
    QLineEdit* Description() const { return Find<QLineEdit>("descriptionEdit"); }
    QLineEdit* Points() const { return Find<QLineEdit>("pointsEdit"); }
    QWidget* Spin() const { return Find<QWidget>("pointsSpin"); }

    // The fields come in the same name, description, points order as Row, so the two can be
    // compared directly.
    QStringList Fields() const { return {Name()->text(), Description()->text(), Points()->text()}; }
    QStringList Row(int row) const {
        const QTreeWidgetItem* item = List()->topLevelItem(row);
        // A row past the end gives an empty list, so the comparison fails instead of reading
        // through a null item.
        if (item == nullptr) {
            return {};
        }
        return {item->text(0), item->text(1), item->text(2)};
    }
    int SelectedRow() const {
        const QList<QTreeWidgetItem*> selected = List()->selectedItems();
        // -1 means nothing is selected; otherwise the first selected item's row is returned.
        return selected.isEmpty() ? -1 : List()->indexOfTopLevelItem(selected.first());
    }
    QPoint RowCenter(int row) const {
        // The rectangle is in viewport coordinates, which is where ClickRow and DoubleClick send
        // their mouse events.
        return List()->visualItemRect(List()->topLevelItem(row)).center();
    }
    void ClickRow(int row) const {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCenter(row));
    }
    // As the platform delivers it: the first click, then the double-click.
    void DoubleClick(QPoint where) const {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, where);
    }
    void Type(QLineEdit* edit, const QString& text) const {
        // Selecting all first makes the typed text replace what the field held, including text
        // filled in from a picked row.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void PressDelete() const {
        // The list gets focus first so the Delete key reaches it whatever field held focus before.
        List()->setFocus();
        QTest::keyClick(List(), Qt::Key_Delete);
    }
    void Click(const char* button) const {
        QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
    }
    void Ok() const { Click("okButton"); }
    void Cancel() const { Click("cancelButton"); }
};

class SpecialsDialogTest : public DialogTest {
  protected:
    void SetUp() override {
        ResetShipClass(ship);
        DialogTest::SetUp();
    }

    void TearDown() override {
        // The hook is cleared after the base teardown so that no later test writes through a fault
        // set here.
        DialogTest::TearDown();
        SetAtomicWriteFaultHook({});
    }

    // Slot -1 adds a special to the ship; an index edits that special of the ship. The handler
    // stands in for the modal run: it shows the dialog so visibility and geometry checks work,
    // runs the user's steps, and returns the result they left.
    int Edit(int slot, const std::function<void(const Dialog&)>& user) {
        opened = false;
        SetDialogHandler([&](QDialog& dialog) {
            opened = true;
            dialog.show();
            user(Dialog{dialog});
            return dialog.result();
        });
        // A new dialog is built for every call, over the same catalogue and the test directory
        // where Specials.txt is saved.
        SpecialsDialog dialog(catalogue, dir.Path());
        return dialog.EditSpecial(&ship, slot);
    }

    QStringList Catalogue() const {
        QStringList entries;
        for (const ShipSpecial& special : Records(catalogue)) {
            // Each record becomes "name|effect|points" in catalogue order. The points go through a
            // second arg call because the first call takes the two strings.
            entries << QStringLiteral("%1|%2|%3")
                           .arg(QString::fromStdString(special.name.str()),
                                QString::fromStdString(special.effect.str()))
                           .arg(special.points);
        }
        return entries;
    }

    TestDirectory dir;
    SpecialsCatalogue catalogue;
    ShipClass ship{};
    bool opened = false;
};

TEST_F(SpecialsDialogTest, WithAnEmptyCatalogueOkAddsTheSpecialAndCreatesTheFile) {
    const int result = Edit(-1, [](const Dialog& d) {
        EXPECT_EQ(d.dialog.windowTitle(), "Specials");
        EXPECT_EQ(d.List()->topLevelItemCount(), 0);
        EXPECT_EQ(d.Fields(), QStringList({"", "", "0"}));
        d.Type(d.Name(), "Cloaking Device");
        d.Type(d.Description(), "Cannot be targeted beyond 30cm");
        // The points start at 0, so three Up presses at 5 each give the 15 checked on the ship.
        QTest::keyClick(d.Spin(), Qt::Key_Up);
        QTest::keyClick(d.Spin(), Qt::Key_Up);
        QTest::keyClick(d.Spin(), Qt::Key_Up);
        d.Ok();
    });

    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(ship.specialCount, 1);
    EXPECT_EQ(ship.specials[0].name.str(), "Cloaking Device");
    EXPECT_EQ(ship.specials[0].effect.str(), "Cannot be targeted beyond 30cm");
    EXPECT_EQ(ship.specials[0].points, 15);
    // The file holds one comma-separated line per special, each ending in CRLF.
    EXPECT_EQ(dir.Read("Specials.txt"), "Cloaking Device,Cannot be targeted beyond 30cm,15\r\n");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SpecialsDialogTest, PickingARowFillsTheFieldsAndOkChangesThatCatalogueEntry) {
    StoreSpecial(catalogue, "Cloak", "Hidden at range", 5);
    StoreSpecial(catalogue, "Decoy", "Draws fire", 10);

    Edit(-1, [](const Dialog& d) {
        EXPECT_EQ(d.Row(0), QStringList({"Cloak", "Hidden at range", "5"}));
        EXPECT_EQ(d.Row(1), QStringList({"Decoy", "Draws fire", "10"}));
        EXPECT_EQ(d.SelectedRow(), -1);
        d.ClickRow(1);
        // Clicking a row copies its three columns into the fields. Ok then changes that entry in
        // place and gives the same values to the ship.
        EXPECT_EQ(d.Fields(), QStringList({"Decoy", "Draws fire", "10"}));
        d.Type(d.Description(), "Lures missiles");
        d.Ok();
    });

    ASSERT_EQ(ship.specialCount, 1);
    EXPECT_EQ(ship.specials[0].name.str(), "Decoy");
    EXPECT_EQ(ship.specials[0].effect.str(), "Lures missiles");
    EXPECT_EQ(ship.specials[0].points, 10);
    EXPECT_EQ(Catalogue(), QStringList({"Cloak|Hidden at range|5", "Decoy|Lures missiles|10"}));
    EXPECT_EQ(dir.Read("Specials.txt"), "Cloak,Hidden at range,5\r\nDecoy,Lures missiles,10\r\n");
}

TEST_F(SpecialsDialogTest, ANameInAnotherCaseRenamesTheEntryInsteadOfAddingOne) {
    StoreSpecial(catalogue, "Cloak", "A", 5);
    StoreSpecial(catalogue, "Decoy", "B", 10);

    Edit(-1, [](const Dialog& d) {
        // Names match without regard to case: "CLOAK" takes over the Cloak entry in its place.
        // Nothing was picked, so the points come from the fields' starting 0.
        d.Type(d.Name(), "CLOAK");
        d.Type(d.Description(), "C");
        d.Ok();
    });

    EXPECT_EQ(Catalogue(), QStringList({"CLOAK|C|0", "Decoy|B|10"}));
    EXPECT_EQ(ship.specials[0].name.str(), "CLOAK");
}

TEST_F(SpecialsDialogTest, TheSpinStepsByFiveWithinMinusFiftyAndFifty) {
    struct Case {
        int start;
        Qt::Key key;
        const char* expected;
    };
    // Starts off the range or off the five-step grid: 73 is brought to 50 by either key, 7 steps
    // to 12 or 2 without snapping to a multiple of five, and -48 down stops at -50.
    const Case cases[] = {
        {50, Qt::Key_Up, "50"},     {-50, Qt::Key_Down, "-50"}, {73, Qt::Key_Up, "50"},
        {73, Qt::Key_Down, "50"},   {7, Qt::Key_Up, "12"},      {7, Qt::Key_Down, "2"},
        {-48, Qt::Key_Down, "-50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // Clearing first leaves the single stored entry at row 0. Each case cancels, so nothing is
        // saved between cases.
        catalogue.clear();
        StoreSpecial(catalogue, "Worth", "", c.start);
        Edit(-1, [&](const Dialog& d) {
            d.ClickRow(0);
            EXPECT_EQ(d.Points()->text(), QString::number(c.start));
            QTest::keyClick(d.Spin(), c.key);
            EXPECT_EQ(d.Points()->text(), c.expected);
            d.Cancel();
        });
    }
}

TEST_F(SpecialsDialogTest, TheSpinArrowsAddAndTakeFive) {
    Edit(-1, [](const Dialog& d) {
        QTest::mouseClick(d.Find<QWidget>("upArrow"), Qt::LeftButton);
        EXPECT_EQ(d.Points()->text(), "5");
        QTest::mouseClick(d.Find<QWidget>("downArrow"), Qt::LeftButton);
        QTest::mouseClick(d.Find<QWidget>("downArrow"), Qt::LeftButton);
        EXPECT_EQ(d.Points()->text(), "-5");
        // The box is the spin's alone.
        QTest::keyClicks(d.Points(), "9");
        EXPECT_EQ(d.Points()->text(), "-5");
        d.Cancel();
    });
}

// Typing stops at the limit and a note says why, rather than a silent stop.
TEST_F(SpecialsDialogTest, NameAndDescriptionStopAtTheirLimitsWithANote) {
    Edit(-1, [](const Dialog& d) {
        auto* note = d.Find<QLabel>("limitLabel");
        // 29 characters stay under the limit with no note. Six more keep only 30, and the note
        // appears naming that limit.
        QTest::keyClicks(d.Name(), QString(29, 'n'));
        EXPECT_FALSE(note->isVisibleTo(&d.dialog));
        QTest::keyClicks(d.Name(), QString(6, 'n'));
        EXPECT_EQ(d.Name()->text(), QString(30, 'n'));
        EXPECT_TRUE(note->isVisibleTo(&d.dialog));
        EXPECT_TRUE(note->text().contains("at most 30")) << note->text().toStdString();
        QTest::keyClicks(d.Description(), QString(70, 'd'));
        EXPECT_EQ(d.Description()->text(), QString(60, 'd'));
        EXPECT_TRUE(note->text().contains("at most 60")) << note->text().toStdString();
        // One character below the description's limit is enough to hide the note again.
        QTest::keyClick(d.Description(), Qt::Key_Backspace);
        EXPECT_FALSE(note->isVisibleTo(&d.dialog));
        d.Cancel();
    });
}

// The catalogue is edited in place: the selected entry takes the fields, or
// goes, without touching the ship.
TEST_F(SpecialsDialogTest, UpdateAndDeleteEntryChangeTheCatalogueOnly) {
    StoreSpecial(catalogue, "Cloak", "A", 5);
    StoreSpecial(catalogue, "Decoy", "B", 10);

    const int result = Edit(-1, [&](const Dialog& d) {
        d.ClickRow(0);
        d.Type(d.Name(), "Shroud");
        d.Type(d.Description(), "Hidden beyond 20 cm");
        d.Find<QPushButton>("updateButton")->click();
        EXPECT_EQ(d.Row(0), QStringList({"Shroud", "Hidden beyond 20 cm", "5"}));

        // A name another entry has would make two of one name.
        d.Type(d.Name(), "decoy");
        d.Find<QPushButton>("updateButton")->click();
        EXPECT_EQ(d.Row(0), QStringList({"Shroud", "Hidden beyond 20 cm", "5"}));

        d.ClickRow(1);
        d.Find<QPushButton>("deleteButton")->click();
        EXPECT_EQ(d.List()->topLevelItemCount(), 1);
        d.Cancel();
    });
    // Cancel rejects the dialog, yet the update and the deletion stay in the catalogue, and the
    // ship gets no special.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(messages, QStringList({"Another special is named Decoy already."}));
    ASSERT_EQ(Catalogue().size(), 1);
    EXPECT_EQ(Catalogue().front(), "Shroud|Hidden beyond 20 cm|5");
    EXPECT_EQ(ship.specialCount, 0);
}

TEST_F(SpecialsDialogTest, DeleteRemovesTheSelectedSpecialAndSelectsItsNeighbour) {
    StoreSpecial(catalogue, "Cloak", "A", 5);
    StoreSpecial(catalogue, "Decoy", "B", 10);
    StoreSpecial(catalogue, "Ram", "C", 15);

    Edit(-1, [](const Dialog& d) {
        // Deleting the last row selects the new last row and fills the fields from it; deleting
        // row 0 selects the row that moved up into its place.
        d.ClickRow(2);
        d.PressDelete();
        EXPECT_EQ(d.List()->topLevelItemCount(), 2);
        EXPECT_EQ(d.SelectedRow(), 1);
        EXPECT_EQ(d.Fields(), QStringList({"Decoy", "B", "10"}));

        d.ClickRow(0);
        d.PressDelete();
        EXPECT_EQ(d.Row(0), QStringList({"Decoy", "B", "10"}));
        EXPECT_EQ(d.SelectedRow(), 0);

        d.PressDelete();
        EXPECT_EQ(d.List()->topLevelItemCount(), 0);
        // With the list empty, nothing is selected to fill the fields from, so they keep the last
        // entry's values.
        EXPECT_EQ(d.Fields(), QStringList({"Decoy", "B", "10"})) << "the fields stay as they were";
        d.Cancel();
    });

    EXPECT_TRUE(Catalogue().isEmpty());
}

TEST_F(SpecialsDialogTest, DeleteWithoutASelectedRowRemovesNothing) {
    StoreSpecial(catalogue, "Cloak", "A", 5);

    Edit(-1, [](const Dialog& d) {
        d.PressDelete();
        EXPECT_EQ(d.List()->topLevelItemCount(), 1);
        d.Cancel();
    });

    EXPECT_EQ(Catalogue(), QStringList({"Cloak|A|5"}));
}

TEST_F(SpecialsDialogTest, ADeletionCancelledReachesTheFileAtTheNextOk) {
    StoreSpecial(catalogue, "Cloak", "A", 5);
    StoreSpecial(catalogue, "Decoy", "B", 10);
    // Saving first gives a file to compare against, which proves Cancel wrote nothing.
    ASSERT_TRUE(SaveSpecials(catalogue, dir.Path()));
    const std::string saved = dir.Read("Specials.txt");

    Edit(-1, [](const Dialog& d) {
        d.ClickRow(0);
        d.PressDelete();
        d.Cancel();
    });
    EXPECT_EQ(Catalogue(), QStringList({"Decoy|B|10"}));
    EXPECT_EQ(dir.Read("Specials.txt"), saved);
    EXPECT_EQ(ship.specialCount, 0);

    Edit(-1, [](const Dialog& d) {
        d.ClickRow(0);
        d.Ok();
    });
    // The next Ok writes the whole catalogue, the earlier cancelled deletion included.
    EXPECT_EQ(dir.Read("Specials.txt"), "Decoy,B,10\r\n");
}

TEST_F(SpecialsDialogTest, AnEmptyNameIsRefusedByOkAndByDoubleClick) {
    Edit(-1, [this](const Dialog& d) {
        d.Ok();
        EXPECT_EQ(messages, QStringList({"Please enter a name."}));
        EXPECT_TRUE(d.dialog.isVisible());

        // (10, 10) lies inside the empty list, and the double-click there meets the same name
        // check as Ok, adding a second message.
        d.DoubleClick(QPoint(10, 10));
        EXPECT_EQ(messages.size(), 2);
        EXPECT_TRUE(d.dialog.isVisible());

        d.Type(d.Name(), "Decoy");
        d.Ok();
    });

    ASSERT_EQ(ship.specialCount, 1);
    EXPECT_EQ(ship.specials[0].name.str(), "Decoy");
}

TEST_F(SpecialsDialogTest, EscapeCancelsFromTheFieldsAndFromTheList) {
    StoreSpecial(catalogue, "Cloak", "A", 5);
    for (const char* from : {"nameEdit", "specialsList"}) {
        SCOPED_TRACE(from);
        const int result = Edit(-1, [from](const Dialog& d) {
            d.ClickRow(0);
            QWidget* widget = d.Find<QWidget>(from);
            widget->setFocus();
            // Escape rejects both from an edit field and from the list. Nothing is saved either
            // time, so Specials.txt is never created.
            QTest::keyClick(widget, Qt::Key_Escape);
            EXPECT_FALSE(d.dialog.isVisible());
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(ship.specialCount, 0);
    }
    EXPECT_FALSE(dir.Exists("Specials.txt"));
}

TEST_F(SpecialsDialogTest, DoubleClickingARowChoosesIt) {
    StoreSpecial(catalogue, "Cloak", "A", 5);
    StoreSpecial(catalogue, "Decoy", "B", 10);

    // The first click selects row 1 and the double-click accepts it, so the ship gets Decoy with
    // its 10 points.
    const int result = Edit(-1, [](const Dialog& d) { d.DoubleClick(d.RowCenter(1)); });

    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(ship.specialCount, 1);
    EXPECT_EQ(ship.specials[0].name.str(), "Decoy");
    EXPECT_EQ(ship.specials[0].points, 10);
}

TEST_F(SpecialsDialogTest, EditingAShipsSpecialPutsItIntoTheCatalogueAndSelectsIt) {
    StoreSpecial(catalogue, "Cloak", "Catalogue text", 5);
    StoreSpecial(catalogue, "Decoy", "B", 10);
    ship.specialCount = 1;
    ship.specials[0].name = "cloak";
    ship.specials[0].effect = "Ship's own text";
    ship.specials[0].points = 20;

    // The ship's "cloak" matches the catalogue's Cloak without regard to case. Its own text and
    // points overwrite that entry, which is selected, and the change stays after Cancel.
    const int result = Edit(0, [](const Dialog& d) {
        EXPECT_EQ(d.SelectedRow(), 0);
        EXPECT_EQ(d.Fields(), QStringList({"cloak", "Ship's own text", "20"}));
        d.Cancel();
    });

    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(Catalogue(), QStringList({"cloak|Ship's own text|20", "Decoy|B|10"}));
    EXPECT_EQ(ship.specialCount, 1);
}

TEST_F(SpecialsDialogTest, ACatalogueThatCannotBeSavedIsReportedAndTheShipChangedAllTheSame) {
    // The hook is handed each step name of the atomic write. With it in place the save fails, so
    // the file never appears.
    SetAtomicWriteFaultHook([](std::string_view step) { return step != "rename"; });

    const int result = Edit(-1, [](const Dialog& d) {
        d.Type(d.Name(), "Cloak");
        d.Ok();
    });

    // The failed save still leaves the dialog Accepted and the special on the ship, with one
    // message naming the file.
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(ship.specialCount, 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Specials.txt")) << messages[0].toStdString();
    EXPECT_FALSE(dir.Exists("Specials.txt"));
}

TEST_F(SpecialsDialogTest, ColumnsShareTheUsableWidth) {
    Edit(-1, [](const Dialog& d) {
        QTreeWidget* list = d.List();
        EXPECT_EQ(list->headerItem()->text(0), "Name");
        EXPECT_EQ(list->headerItem()->text(1), "Description");
        EXPECT_EQ(list->headerItem()->text(2), "Points");
        const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        // A usable width of 300: 0.45 held as a float gives 134, not 135.
        list->setFixedWidth(300 + scrollBar + 2 * list->frameWidth());
        // Processing events lets the resize reach the header before its sections are read.
        QApplication::processEvents();
        EXPECT_EQ(list->header()->sectionSize(0), 90);
        EXPECT_EQ(list->header()->sectionSize(1), 134);
        EXPECT_EQ(list->header()->sectionSize(2), 75);
        d.Cancel();
    });
}

TEST_F(SpecialsDialogTest, ASlotOutsideTheShipIsRefused) {
    ship.specialCount = 1;
    // Slot 2 lies past the ship's one special, so the call is rejected before any dialog opens.
    EXPECT_EQ(Edit(2, [](const Dialog& d) { d.Ok(); }), QDialog::Rejected);
    EXPECT_FALSE(opened);

    // The page opens the dialog only below the limit; a full ship must still not overflow.
    ship.specialCount = kMaxSpecials;
    EXPECT_EQ(Edit(-1,
                   [](const Dialog& d) {
                       d.Type(d.Name(), "Cloak");
                       d.Ok();
                   }),
              QDialog::Rejected);
    EXPECT_EQ(ship.specialCount, kMaxSpecials);
}

}  // namespace
