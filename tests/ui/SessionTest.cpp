/*
 * Drives the main window through whole player sessions: designing a ship, repricing it under
 * another points system, saving, closing and loading it again; walking every edit back with Undo
 * and forward with Redo; and a save-and-load round trip checked against the command-line pricer.
 * The free helpers find widgets by object name and act on them with real key and mouse events, and
 * PageShows captures everything the Ships page shows as one map, so two states compare whole.
 * SessionTest sends each modal dialog to the one-shot handler set with OnNextDialog just before
 * the click that opens it.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "platform/Settings.h"
#include "support/CliPoints.h"
#include "support/WidgetSteps.h"
#include "support/WindowFixture.h"
#include "ui/ListColumns.h"

namespace {

// A missed name records a non-fatal failure and returns null, so the test goes on and reports
// further misses; Type and Click assert on the result before using it.
template <class T>
T* Find(QObject* root, const char* name) {
    auto* found = root->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The text goes in as key clicks on the focused widget, so it passes through the widget's own key
// handling and its undo grouping. A failed assert here returns from this helper only.
void Type(QWidget* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

void Click(QObject* root, const char* button) {
    auto* found = Find<QPushButton>(root, button);
    ASSERT_NE(found, nullptr);
    QTest::mouseClick(found, Qt::LeftButton);
}

// Each row becomes its cells joined with " | " across every model column, read through CellText
// with the middle argument 0, e.g. "Ghost Drive | Moves after all others | 10". A null list gives
// an empty result, because the loop condition checks it before RowCount.
QStringList Rows(ListColumns* list) {
    QStringList rows;
    for (int row = 0; list != nullptr && row < list->RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list->model()->columnCount(); ++column) {
            cells << list->CellText(row, 0, column);
        }
        rows << cells.join(" | ");
    }
    return rows;
}

// Everything the page shows of the design, by control.
std::map<QString, QString> PageShows(ShipsPage* page) {
    // An ordered map keyed by control name, so two snapshots compare entry by entry and a failure
    // prints them in a fixed order; the two lists are flattened to newline-joined rows.
    std::map<QString, QString> shown;
    for (const char* combo : {"fleetCombo", "shipTypeCombo", "speedCombo", "turnCombo",
                              "shieldsCombo", "turretsCombo", "armorCombo", "fudgeCombo"}) {
        shown[combo] = Find<QComboBox>(page, combo)->currentText();
    }
    shown["classNameEdit"] = Find<QLineEdit>(page, "classNameEdit")->text();
    shown["pointsEdit"] = Find<QLineEdit>(page, "pointsEdit")->text();
    shown["hitsEdit"] = Find<QLineEdit>(page, "hitsEdit")->text();
    shown["notesEdit"] = Find<QPlainTextEdit>(page, "notesEdit")->toPlainText();
    shown["weaponsList"] = Rows(Find<ListColumns>(page, "weaponsList")).join("\n");
    shown["specialsList"] = Rows(Find<ListColumns>(page, "specialsList")).join("\n");
    return shown;
}

class SessionTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir.CopyBundledData();
        dir.CopyFixture("ui/Revised.fdf");
        // Each dialog goes to the step that expects it; one nobody expects fails.
        onDialog = [this](QDialog& dialog) {
            // The handler is moved out and nextDialog cleared before it runs, so each handler
            // answers exactly one dialog, and any later dialog needs its own OnNextDialog or it
            // fails.
            const std::function<void(QDialog&)> user = std::move(nextDialog);
            nextDialog = nullptr;
            if (!user) {
                ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            // Shown before the handler runs so its widgets take key and mouse events; the returned
            // result is whatever the handler's OK click or rejection set on the dialog.
            dialog.show();
            user(dialog);
            return dialog.result();
        };
    }

    // Replaces any handler not yet used.
    void OnNextDialog(std::function<void(QDialog&)> user) { nextDialog = std::move(user); }

    void TearDown() override {
        // The design is never left with unsaved changes here.
        EXPECT_TRUE(questions.isEmpty()) << questions.join("; ").toStdString();
        WindowTest::TearDown();
    }

    // The fixture's Find looks in the window; these steps look in a page or a dialog.
    template <class T>
    static T* Find(QObject* root, const char* name) {
        // Qualified with :: so the call reaches the free Find and not this static member of the
        // same name.
        return ::Find<T>(root, name);
    }

    void AddWeapon(const QString& type, const QString& arc, const QString& strength,
                   const QString& range) {
        // The flag proves the click opened a dialog; without it a click that opened nothing would
        // pass, since the expectations inside the handler would never run.
        bool opened = false;
        OnNextDialog([&](QDialog& dialog) {
            opened = true;
            EXPECT_EQ(dialog.windowTitle(), "Weapon System");
            Pick(Find<QComboBox>(&dialog, "weaponTypeCombo"), type);
            Pick(Find<QComboBox>(&dialog, "fireArcCombo"), arc);
            Pick(Find<QComboBox>(&dialog, "strengthCombo"), strength);
            Pick(Find<QComboBox>(&dialog, "rangeSpeedCombo"), range);
            Click(&dialog, "okButton");
        });
        Click(page, "addWeaponButton");
        EXPECT_TRUE(opened);
    }

    // spinUps counts Up presses on pointsSpin; in the first session two presses end at the 10
    // points the specials list then shows.
    void AddSpecial(const QString& name, const QString& description, int spinUps) {
        bool opened = false;
        OnNextDialog([&](QDialog& dialog) {
            opened = true;
            EXPECT_EQ(dialog.windowTitle(), "Specials");
            Type(Find<QLineEdit>(&dialog, "nameEdit"), name);
            Type(Find<QLineEdit>(&dialog, "descriptionEdit"), description);
            for (int i = 0; i < spinUps; ++i) {
                QTest::keyClick(Find<QWidget>(&dialog, "pointsSpin"), Qt::Key_Up);
            }
            Click(&dialog, "okButton");
        });
        Click(page, "newSpecialButton");
        EXPECT_TRUE(opened);
    }

    // Clicks, at the centre of its first cell, every row whose first column names the system; if
    // no row matches, the selection is left as it was and OK is still pressed.
    void ChooseSystem(const QString& system) {
        bool opened = false;
        OnNextDialog([&](QDialog& dialog) {
            opened = true;
            auto* list = Find<ListColumns>(&dialog, "systemList");
            ASSERT_NE(list, nullptr);
            for (int row = 0; row < list->RowCount(); ++row) {
                if (list->CellText(row, 0, 0) == system) {
                    const QRect rect = list->visualRect(list->model()->index(row, 0));
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
                }
            }
            Click(&dialog, "okButton");
        });
        // The dialog comes from the pointsSystemAction command, whose text then names the chosen
        // system.
        Command("pointsSystemAction");
        EXPECT_TRUE(opened);
    }

    QString Points() const { return Find<QLineEdit>(page, "pointsEdit")->text(); }

    std::function<void(QDialog&)> nextDialog;
};

TEST_F(SessionTest, APlayerDesignsRepricesSavesClosesAndLoadsAShip) {
    const std::string catalogueBefore = dir.Read("Specials.txt");
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    // A new design must be open and already priced before any choice is made.
    Command("newShipAction");
    ASSERT_TRUE(page->IsShipOpen());
    EXPECT_FALSE(Points().isEmpty()) << "a new design is priced at once";

    Pick(Find<QComboBox>(page, "fleetCombo"), "Sable Compact");
    Pick(Find<QComboBox>(page, "shipTypeCombo"), "Corsair");
    Pick(Find<QComboBox>(page, "shieldsCombo"), "1");
    Type(Find<QLineEdit>(page, "classNameEdit"), "Night Heron");
    Type(Find<QPlainTextEdit>(page, "notesEdit"), "Raider of the outer lanes.");
    AddWeapon("Lance Battery", "Broadside", "5", "45");
    AddWeapon("Torpedo Salvo", "Forward Port", "4", "30");
    AddSpecial("Ghost Drive", "Moves after all others", 2);
    EXPECT_EQ(Rows(Find<ListColumns>(page, "weaponsList")).size(), 2);
    EXPECT_EQ(Rows(Find<ListColumns>(page, "specialsList")),
              QStringList({"Ghost Drive | Moves after all others | 10"}));
    // Kept so that the switch of system can be shown to change the price.
    const QString underConcord = Points();

    ChooseSystem("Tidewake Revised");
    EXPECT_EQ(Find<QAction>(window.get(), "pointsSystemAction")->text(), "Tidewake Revised");
    EXPECT_EQ(Settings().PointsSystemName(), "Tidewake Revised");
    // The revised rules price the Corsair and its shields higher; every choice stays.
    EXPECT_NE(Points(), underConcord);
    // This snapshot is what the loaded file must show again, control for control.
    const std::map<QString, QString> designed = PageShows(page);
    EXPECT_EQ(designed.at("fleetCombo"), "Sable Compact");
    EXPECT_EQ(designed.at("shipTypeCombo"), "Corsair");
    EXPECT_EQ(designed.at("shieldsCombo"), "1");

    Command("saveShipAction");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    // The saved file is named from the class name typed above.
    ASSERT_TRUE(dir.Exists("Night Heron.osf"));

    Command("closeShipAction");
    EXPECT_FALSE(page->IsShipOpen());
    EXPECT_EQ(Points(), "");
    EXPECT_EQ(Rows(Find<ListColumns>(page, "weaponsList")), QStringList());

    // openFile answers the file chooser the load command opens; the chooser must start in the data
    // folder and filter on .osf.
    openFile = QString::fromStdString(dir.File("Night Heron.osf"));
    Command("loadShipAction");
    EXPECT_EQ(chooserDirectory.toStdString(), dir.Path());
    EXPECT_TRUE(chooserFilter.contains("*.osf"));
    ASSERT_TRUE(page->IsShipOpen());
    EXPECT_EQ(PageShows(page), designed);

    const std::string ship = dir.Read("Night Heron.osf");
    // Each field must sit on its own line ending in CR LF, and the stored points must equal the
    // page's price.
    for (const std::string& line : std::vector<std::string>{
             "System=Tidewake Revised", "[Fleet]=Sable Compact", "[Type]=Corsair",
             "[Name]=Night Heron", "[Shields]=1", "[Weapon]=Lance Battery,5,45,Broadside",
             "[Weapon]=Torpedo Salvo,4,30,Forward Port",
             "[Special]=Ghost Drive,Moves after all others,10",
             "[Notes]=Raider of the outer lanes.",
             "[Points]=" + designed.at("pointsEdit").toStdString()}) {
        EXPECT_NE(ship.find(line + "\r\n"), std::string::npos) << line;
    }
    // The catalogue keeps what it held and gains the new special at its end.
    EXPECT_EQ(dir.Read("Specials.txt"),
              catalogueBefore + "Ghost Drive,Moves after all others,10\r\n");
    // CliPoints prices the saved file outside the window and must agree with the page.
    EXPECT_EQ(CliPoints(dir.Path(), dir.File("Night Heron.osf")), designed.at("pointsEdit"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

// Every change a player makes is one step back: Undo walks a whole session of
// edits back to the file as loaded, showing each earlier state exactly, and Redo
// walks it forward again.
TEST_F(SessionTest, UndoAndRedoWalkEveryEditBackToTheLoadedFileAndForwardAgain) {
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    // The window is made active so the Ctrl+Z and redo key clicks below reach its shortcuts.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    openFile = QString::fromStdString(dir.File("Nightfall Sovereign.osf"));
    Command("loadShipAction");
    ASSERT_TRUE(page->IsShipOpen());
    EXPECT_EQ(Points(), "290");
    EXPECT_FALSE(Find<QAction>(window.get(), "undoAction")->isEnabled());

    auto* weapons = Find<ListColumns>(page, "weaponsList");
    auto* specials = Find<ListColumns>(page, "specialsList");
    // Selects a row by clicking the centre of its first cell, as a player would.
    auto selectRow = [](ListColumns* list, int row) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    };
    // Each step pairs one edit with the Undo text the action must show right after it.
    struct Step {
        const char* undoText;
        std::function<void()> edit;
    };
    // Each step one choice: picking with the arrow keys chooses every entry passed.
    const std::vector<Step> steps = {
        {"&Undo Change Turrets", [&] { Pick(Find<QComboBox>(page, "turretsCombo"), "1"); }},
        {"&Undo Change Armor", [&] { Pick(Find<QComboBox>(page, "armorCombo"), "Plated"); }},
        {"&Undo Change Fudge", [&] { Pick(Find<QComboBox>(page, "fudgeCombo"), "+10"); }},
        {"&Undo Change Hits",
         [&] { QTest::keyClick(Find<QWidget>(page, "hitsSpin"), Qt::Key_Down); }},
        {"&Undo Edit Class Name", [&] { Type(Find<QLineEdit>(page, "classNameEdit"), " II"); }},
        {"&Undo Edit Notes", [&] { Type(Find<QPlainTextEdit>(page, "notesEdit"), " Refitted."); }},
        {"&Undo Add Weapon", [&] { AddWeapon("Lance Battery", "Aft", "2", "30"); }},
        {"&Undo Edit Weapon",
         [&] {
             selectRow(weapons, 0);
             OnNextDialog([](QDialog& dialog) {
                 Pick(Find<QComboBox>(&dialog, "strengthCombo"), "4");
                 Click(&dialog, "okButton");
             });
             Click(page, "editWeaponButton");
         }},
        {"&Undo Delete Weapon",
         [&] {
             selectRow(weapons, 1);
             Click(page, "deleteWeaponButton");
         }},
        {"&Undo Add Special", [&] { AddSpecial("Ghost Drive", "Moves after all others", 1); }},
        {"&Undo Remove Special",
         [&] {
             selectRow(specials, 0);
             Click(page, "removeSpecialButton");
         }},
        {"&Undo Change Ship Type",
         [&] { Pick(Find<QComboBox>(page, "shipTypeCombo"), "Longstrider"); }},
        {"&Undo Change Points System", [&] { ChooseSystem("Tidewake Revised"); }},
        {"&Undo Change Fleet",
         [&] { Pick(Find<QComboBox>(page, "fleetCombo"), "Quorin Free Worlds"); }},
    };

    // What the page shows, and the system it prices under, as one text.
    auto shownNow = [&] {
        // The system name goes into the snapshot because changing the system alters pricing while
        // the controls could stay the same.
        QString text = QStringLiteral("system: %1\n").arg(page->Document().System()->name.c_str());
        for (const auto& [control, value] : PageShows(page)) {
            text += control + ": " + value + "\n";
        }
        return text.toStdString();
    };
    // shown[0] is the state as loaded and shown[i] the state after step i, so the fourteen steps
    // leave fifteen states.
    std::vector<std::string> shown = {shownNow()};
    QAction* undo = Find<QAction>(window.get(), "undoAction");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.undoText);
        step.edit();
        // An edit that changed nothing would make its undo untestable.
        EXPECT_NE(shownNow(), shown.back()) << "the edit changed nothing";
        EXPECT_EQ(undo->text(), step.undoText);
        shown.push_back(shownNow());
    }
    QStringList recorded;
    const ShipDocument& history = page->Document();
    // StepCount equal to the number of steps proves that each multi-key edit, such as typing "
    // II", was recorded as a single step.
    for (std::size_t i = 0; i < history.StepCount(); ++i) {
        recorded << QString::fromStdString(history.StepName(i));
    }
    ASSERT_EQ(history.StepCount(), steps.size())
        << "typing in one box is one step: " << recorded.join(", ").toStdString();

    // Back, with the keys, to the file as loaded...
    for (std::size_t i = shown.size() - 1; i > 0; --i) {
        SCOPED_TRACE(steps[i - 1].undoText);
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(shownNow(), shown[i - 1]);
    }
    // Back at the loaded file: its price, Undo disabled, and the system it was loaded under.
    EXPECT_EQ(Points(), "290");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(Find<QAction>(window.get(), "pointsSystemAction")->text(), "Tidewake Concord");

    // ...and forward again, with either of the redo keys.
    for (std::size_t i = 1; i < shown.size(); ++i) {
        SCOPED_TRACE(steps[i - 1].undoText);
        // Even indices use Ctrl+Y and odd ones Ctrl+Shift+Z, so both redo keys are exercised
        // across the walk.
        if (i % 2 == 0) {
            QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
        } else {
            QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        EXPECT_EQ(shownNow(), shown[i]);
    }
    // After the last redo nothing is left to redo.
    EXPECT_FALSE(Find<QAction>(window.get(), "redoAction")->isEnabled());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

// Saving a design and loading it again changes nothing the player sees, and
// orvalis-cli prices the saved file as the page does: the bundled ships, and one
// under rules whose Turrets list does not start at 0.
class SaveAndLoadAgain : public SessionTest {
  protected:
    // The Stepped fixtures are copied before StartWindow so the window reads that rules file along
    // with the bundled ones.
    void SetUp() override {
        SessionTest::SetUp();
        dir.CopyFixture("turrets/Stepped.fdf");
        dir.CopyFixture("turrets/Stepped Bulwark.osf");
        ASSERT_NO_FATAL_FAILURE(StartWindow());
    }

    void LoadFile(const std::string& name) {
        openFile = QString::fromStdString(dir.File(name));
        Command("loadShipAction");
        ASSERT_TRUE(page->IsShipOpen()) << name;
    }

    // The caller passes the file name the save is expected to write; loading it again replaces the
    // page's contents.
    void SaveCloseAndLoadAgain(const std::string& name) {
        Command("saveShipAction");
        Command("closeShipAction");
        LoadFile(name);
    }
};

TEST_F(SaveAndLoadAgain, EveryShipShowsTheSameChoicesAndPoints) {
    std::vector<std::string> ships{"Stepped Bulwark.osf"};
    // The names come from the bundled data folder, but each is loaded from the test folder, which
    // holds a copy of that data.
    for (const auto& entry : std::filesystem::directory_iterator(ORVALIS_DATA)) {
        if (entry.path().extension() == ".osf") {
            ships.push_back(entry.path().filename().string());
        }
    }
    for (const std::string& ship : ships) {
        SCOPED_TRACE(ship);
        LoadFile(ship);
        const std::map<QString, QString> loaded = PageShows(page);
        // Saving writes a file named after the class name, which is then the file loaded again.
        const std::string saved = loaded.at("classNameEdit").toStdString() + ".osf";
        SaveCloseAndLoadAgain(saved);
        // Every control must match what the first load showed, and the command-line price must
        // match the page.
        EXPECT_EQ(PageShows(page), loaded);
        EXPECT_EQ(CliPoints(dir.Path(), dir.File(saved)), loaded.at("pointsEdit"));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

TEST_F(SaveAndLoadAgain, TheTurretsChosenAreStoredAsTheirNumber) {
    LoadFile("Stepped Bulwark.osf");
    auto* turrets = Find<QComboBox>(page, "turretsCombo");
    // The file stores 3 and the combo must show 3 as its text, in a Turrets list that does not
    // start at 0.
    EXPECT_EQ(turrets->currentText(), "3");
    EXPECT_EQ(Points(), "120");  // hull 100 + three turrets 20

    Pick(turrets, "5");
    EXPECT_EQ(Points(), "140");
    SaveCloseAndLoadAgain("Stepped Bulwark.osf");
    // The file must hold the number chosen, 5, as written in the list, and the 140 must survive
    // saving, loading and pricing by the command line.
    EXPECT_NE(dir.Read("Stepped Bulwark.osf").find("[Turrets]=5\r\n"), std::string::npos);
    EXPECT_EQ(turrets->currentText(), "5");
    EXPECT_EQ(Points(), "140");
    EXPECT_EQ(CliPoints(dir.Path(), dir.File("Stepped Bulwark.osf")), "140");
}

}  // namespace
