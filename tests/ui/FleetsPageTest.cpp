/*
 * Exercises the window's Fleets page through its widgets: building a roster, rule problems, saving
 * and loading, undo, recent rosters, shortcuts and tooltips. FleetsPageTest copies the bundled
 * data into the test directory and installs save-chooser and question handlers that record into
 * its own fields. Each test starts the window itself, after copying any extra fixture files.
 * Helpers find tree rows by name and parent and click rows and buttons as a player would.
 * ChooseNext arms onDialog so the next choice dialog is recorded and answered.
 */
#include <sys/stat.h>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

#include <filesystem>

#include "fleet/RosterFile.h"
#include "rules/Lookups.h"
#include "support/WindowFixture.h"
#include "ui/FleetsPage.h"

namespace {

// The window on the bundled data, with the save chooser and questions answered
// by the test: `saveFile` (Cancel when empty) and `answer`.
class FleetsPageTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The suggested name and filter are kept so tests can check the name and file type the
        // page offered.
        SetSaveFileHandler([this](QWidget*, const QString& suggested, const QString& filter) {
            saveSuggested = suggested;
            saveFilter = filter;
            return saveFile;
        });
        // The offered buttons are ignored here; each question is appended to questions and
        // receives answer.
        SetQuestionHandler([this](QWidget*, const QString& text, QMessageBox::StandardButtons) {
            questions << text;
            return answer;
        });
        // Only the data is copied here; the window is started in each test, so a test can add
        // fixture files, folders or pipes before StartWindow.
        dir.CopyBundledData();
    }

    // The handlers capture this, so they are cleared once the base teardown is done rather than
    // left pointing at a destroyed fixture.
    void TearDown() override {
        WindowTest::TearDown();
        SetSaveFileHandler({});
        SetQuestionHandler({});
    }

    // The Fleets tab clicked, as a player switches pages.
    FleetsPage* ShowFleetsPage() {
        // Clicks the second tab's rectangle instead of calling setCurrentIndex, so the page
        // appears through the same path as a player's switch. processEvents lets the switch finish
        // before the page is returned.
        auto* tabs = Find<QTabWidget>("pages");
        const QRect tab = tabs->tabBar()->tabRect(1);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tab.center());
        QApplication::processEvents();
        return window->FleetsPageTab();
    }

    QTreeView* Tree() const { return Find<QTreeView>("rosterTree"); }
    QString Total() const { return Find<QLabel>("totalLabel")->text(); }

    // Reads the problem texts in list order, which lets tests compare the whole list or look for
    // one entry.
    QStringList Problems() const {
        QStringList texts;
        auto* list = Find<QListWidget>("problemsList");
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }

    // The tree row with this text in the Name column under a row named `parent`
    // (a top-level row when empty).
    QModelIndex Row(const QString& name, const QString& parent = {}) const {
        // Breadth-first from the invisible root. The loop indexes rows while pushing children onto
        // it, so every level is visited, and the first row in that order whose name and parent
        // both match wins.
        const QAbstractItemModel* model = Tree()->model();
        std::vector<QModelIndex> rows{QModelIndex()};
        for (std::size_t at = 0; at < rows.size(); ++at) {
            for (int row = 0; row < model->rowCount(rows[at]); ++row) {
                const QModelIndex index = model->index(row, 0, rows[at]);
                // A top-level row's parent is an invalid index whose data converts to an empty
                // string, so the default parent matches top-level rows.
                if (index.data().toString() == name && index.parent().data().toString() == parent) {
                    return index;
                }
                rows.push_back(index);
            }
        }
        // Records a failure but returns an invalid index, which Select then stops on.
        ADD_FAILURE() << "no row " << name.toStdString() << " under " << parent.toStdString();
        return {};
    }

    // As the tests read them, column 1 holds counts (ships on a line, squadrons in a group) and
    // column 2 points.
    static QString Cell(const QModelIndex& row, int column) {
        return row.siblingAtColumn(column).data().toString();
    }

    // The Name of the selected row; empty when none is.
    QString Current() const { return Tree()->currentIndex().siblingAtColumn(0).data().toString(); }

    // Clicks the row, as a player selects it.
    void Select(const QModelIndex& row) {
        ASSERT_TRUE(row.isValid());
        QTreeView* tree = Tree();
        // Scrolled first so the row's visual rectangle is on screen for the click. The assertion
        // that follows checks that the click selected exactly this row.
        tree->scrollTo(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(row).center());
        ASSERT_EQ(tree->currentIndex().siblingAtColumn(0), row);
    }

    void Click(const char* button) {
        auto* found = Find<QPushButton>(button);
        ASSERT_NE(found, nullptr);
        // A disabled button fails here rather than being clicked with no effect.
        ASSERT_TRUE(found->isEnabled()) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }

    // Answers the next choice dialog with the entry named `name`, after noting
    // what it offered: "name points" or "name points (why not)", a ship class
    // with its ship type: "name [type] points".
    void ChooseNext(const QString& name) {
        // Cleared when armed, so offered describes only the dialog the next click opens.
        offered.clear();
        onDialog = [this, name](QDialog& dialog) {
            auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("choicesList"));
            EXPECT_NE(list, nullptr);
            if (list == nullptr) {
                return static_cast<int>(QDialog::Rejected);
            }
            QStringList headers;
            for (int column = 0; column < list->columnCount(); ++column) {
                headers << list->headerItem()->text(column);
            }
            // Columns are found by header text, so a change in column order does not break the
            // test. Type is optional and adds the bracketed ship type.
            const int type = headers.indexOf("Type");
            const int points = headers.indexOf("Points");
            const int why = headers.indexOf("Why not");
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = list->topLevelItem(i);
                QString text = item->text(0);
                if (type >= 0) {
                    text += " [" + item->text(type) + "]";
                }
                text += " " + item->text(points);
                if (!item->text(why).isEmpty()) {
                    text += " (" + item->text(why) + ")";
                    // The reason is read whole, not cut short.
                    EXPECT_GE(list->columnWidth(why),
                              list->fontMetrics().horizontalAdvance(item->text(why)))
                        << item->text(why).toStdString();
                }
                offered << text;
                // The entry whose name matches becomes current; if none matches, OK is clicked
                // with whatever is current.
                if (item->text(0) == name) {
                    list->setCurrentItem(item);
                }
            }
            // Shown before the click so the OK button can receive it; the result that click set is
            // returned as the dialog's outcome.
            dialog.show();
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("okButton")),
                              Qt::LeftButton);
            return dialog.result();
        };
    }

    // What `orvalis-cli fleet` says of a roster file: its "total" line.
    QString CliTotal(const QString& roster) {
        // Runs the tool's fleet command on the test directory and returns what follows "total\t",
        // six characters, on the first such line. When there is none it returns "<no total>", so
        // the failure shows up as a value mismatch.
        QProcess cli;
        cli.start(ORVALIS_CLI, {"--dir", QString::fromStdString(dir.Path()), "fleet", roster});
        EXPECT_TRUE(cli.waitForFinished(20000));
        for (const QString& line : QString::fromUtf8(cli.readAllStandardOutput()).split('\n')) {
            if (line.startsWith("total\t")) {
                return line.mid(6);
            }
        }
        return QStringLiteral("<no total>");
    }

    QString saveFile;
    QString saveSuggested;
    QString saveFilter;
    QStringList questions;
    // Cancel by default, so a question no test planned for leaves the roster untouched.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // Filled by ChooseNext's dialog handler in the format its comment gives.
    QStringList offered;
};

TEST_F(FleetsPageTest, TheFleetsPageIsBuiltWhenFirstShownWithItsOwnMenuBar) {
    StartWindow();
    FleetsPage* fleets = window->FleetsPageTab();
    ASSERT_NE(fleets, nullptr);
    // Before the tab is shown, the page object exists but has built no widgets, so no tree is
    // found and the ship menu bar is the current one.
    EXPECT_FALSE(fleets->IsBuilt());
    EXPECT_EQ(window->findChild<QTreeView*>("rosterTree"), nullptr);
    EXPECT_EQ(window->CurrentMenuBar(), window->ShipMenu());

    ShowFleetsPage();
    EXPECT_TRUE(fleets->IsBuilt());
    EXPECT_EQ(window->CurrentMenuBar(), fleets->FleetMenu());
    EXPECT_TRUE(fleets->FleetMenu()->isVisible());
    EXPECT_FALSE(window->ShipMenu()->isVisible());
    QStringList items;
    // Separators are skipped; the texts keep their & mnemonics.
    for (QAction* action : fleets->FleetMenu()->findChild<QMenu*>("fleetFileMenu")->actions()) {
        if (!action->isSeparator()) {
            items << action->text();
        }
    }
    EXPECT_EQ(items, QStringList({"&New Fleet", "&Load Fleet", "&Save Fleet", "Save Fleet &As...",
                                  "&Close Fleet", "Copy as &Text", "&Print...", "Print Pre&view...",
                                  "&Export PDF...", "Recent &Rosters", "E&xit"}));
    // Nothing open yet: only New and Load do anything.
    EXPECT_FALSE(Find<QAction>("saveFleetAction")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("addCommanderButton")->isEnabled());

    auto* tabs = Find<QTabWidget>("pages");
    // Back on the first tab the menu bars swap back: the ship bar is shown and the fleet bar
    // hidden.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
    QApplication::processEvents();
    EXPECT_EQ(window->CurrentMenuBar(), window->ShipMenu());
    EXPECT_TRUE(window->ShipMenu()->isVisible());
    EXPECT_FALSE(fleets->FleetMenu()->isVisible());
}

// A whole evening at the table: a fleet built from nothing, a rule broken and
// mended, saved, closed and loaded again, priced as the command line prices it.
TEST_F(FleetsPageTest, APlayerBuildsAFleetSavesItAndLoadsItBack) {
    StartWindow();
    FleetsPage* fleets = ShowFleetsPage();
    // A new roster takes the first fleet list offered and starts at 0 points, with the screen's
    // minimum already listed as a problem.
    Command("newFleetAction");
    ASSERT_TRUE(fleets->IsRosterOpen());
    EXPECT_EQ(Entries(Combo("fleetListCombo")), Strings({"Halvren Home Fleet, Tidewake Concord"}));
    EXPECT_EQ(Total().toStdString(), "0 points");
    EXPECT_TRUE(Problems().contains("Lantern Screen: no squadron, at least 1"));

    // A commander, and an extra from those it may take.
    ChooseNext("Commodore");
    Click("addCommanderButton");
    EXPECT_EQ(offered, QStringList({"Harbour Captain 0", "Commodore 40", "Lord of the Tide 95"}));
    // Extras go under the selected commander, so the commander row is selected first.
    Select(Row("Commodore", "Commanders"));
    ChooseNext("Signal Kites");
    Click("addExtraButton");
    EXPECT_EQ(offered, QStringList({"Signal Kites 10", "Veteran Gunnery Crew 20",
                                    "Tide Charts 25 (needs limit level 2)"}));
    // The Commodore is at its maximum now: offered, but not to be taken.
    ChooseNext("Harbour Captain");
    Click("addCommanderButton");
    EXPECT_TRUE(offered.contains("Commodore 40 (at most 1 in a fleet)"))
        << offered.join("; ").toStdString();

    // A squadron of the line: Wardens or Monarchs, never mixed.
    Select(Row("Line of Battle"));
    Click("addSquadronButton");
    Select(Row("Squadron 1", "Line of Battle"));
    ChooseNext("Lamplighter");
    Click("addShipButton");
    EXPECT_EQ(offered, QStringList({"Lamplighter [Warden] 120", "Stormcrown [Monarch] 240"}));
    Select(Row("Squadron 1", "Line of Battle"));
    ChooseNext("Lamplighter");
    Click("addShipButton");
    // With one Warden in the squadron, the Monarch is still offered but refused with the group's
    // reason.
    EXPECT_EQ(offered, QStringList({"Lamplighter [Warden] 120",
                                    "Stormcrown [Monarch] 240 (Line of Battle takes one ship "
                                    "type to a squadron, this one holds Warden)"}));
    // A class the squadron holds already: one ship more on its line.
    Select(Row("Lamplighter", "Squadron 1"));
    auto* count = Find<QSpinBox>("countSpin");
    ASSERT_TRUE(count->isEnabled());
    // Two adds of the same class made one line of count 2 rather than two lines.
    EXPECT_EQ(count->value(), 2);
    count->setFocus();
    // Up to 3: 3 x 120 = 360 on the line.
    QTest::keyClick(count, Qt::Key_Up);
    EXPECT_EQ(Cell(Row("Lamplighter", "Squadron 1"), 2), "360");
    EXPECT_EQ(Total().toStdString(), "410 points");  // 40 + 10 + 0 + 3 x 120
    // Off a ship the box is blank, not the last ship's count.
    Select(Row("Squadron 1", "Line of Battle"));
    EXPECT_FALSE(count->isEnabled());
    // Off a ship row the spin box is disabled and shows no number.
    EXPECT_EQ(count->text().trimmed(), "");
    Select(Row("Lamplighter", "Squadron 1"));
    EXPECT_EQ(count->text(), "3");

    // A points limit below the total breaks a rule; the total says so.
    auto* limit = Find<QSpinBox>("pointsLimitSpin");
    limit->setFocus();
    limit->selectAll();
    // Typing over the selected text sets the limit as a player does. 410 against 400 puts the
    // fleet 10 over.
    QTest::keyClicks(limit, "400");
    EXPECT_EQ(Total().toStdString(), "410 / 400 points");
    EXPECT_EQ(Find<QLabel>("leftLabel")->text(), "10 over");
    // The total's text colour differs from the default palette's, and the "over" label must use
    // the same colour.
    const QColor red = Find<QLabel>("totalLabel")->palette().color(QPalette::WindowText);
    EXPECT_NE(red, QPalette().color(QPalette::WindowText));
    EXPECT_EQ(Find<QLabel>("leftLabel")->palette().color(QPalette::WindowText), red)
        << "over in red, as the total";
    EXPECT_EQ(Find<QLabel>("totalLabel")->accessibleDescription(), "Over the points limit");
    EXPECT_TRUE(Problems().contains("Total: 410 points, limit 400"));
    // Two steps of 50 up mend it.
    QTest::keyClick(limit, Qt::Key_Up);
    QTest::keyClick(limit, Qt::Key_Up);
    EXPECT_EQ(Total().toStdString(), "410 / 500 points");
    // 500 - 410 = 90 left. Colour and accessible description return to their defaults once the
    // fleet is under the limit.
    EXPECT_EQ(Find<QLabel>("leftLabel")->text(), "90 left");
    EXPECT_EQ(Find<QLabel>("leftLabel")->palette().color(QPalette::WindowText),
              QPalette().color(QPalette::WindowText));
    EXPECT_EQ(Find<QLabel>("totalLabel")->accessibleDescription(), "");

    // The screen the list asks for, three skiffs at least.
    Select(Row("Lantern Screen"));
    Click("addSquadronButton");
    Select(Row("Squadron 1", "Lantern Screen"));
    ChooseNext("Emberwick");
    Click("addShipButton");
    // The screen offers only its one skiff class; a single ship breaks its minimum of three.
    EXPECT_EQ(offered, QStringList({"Emberwick [Lantern Skiff] 25"}));
    EXPECT_TRUE(Problems().contains("Lantern Screen, squadron 1: 1 ship, at least 3"));
    Select(Row("Emberwick", "Squadron 1"));
    count->setFocus();
    QTest::keyClick(count, Qt::Key_Up);
    // Two steps up make 3 skiffs: 3 x 25 = 75, and 410 + 75 = 485.
    QTest::keyClick(count, Qt::Key_Up);
    EXPECT_EQ(Total().toStdString(), "485 / 500 points");
    // With every rule kept, the list holds a single "None" line instead of being empty.
    EXPECT_EQ(Problems(), QStringList({"None: the fleet keeps every rule of its list."}));
    EXPECT_TRUE(fleets->IsModified());

    // Saved under a name typed without its extension.
    saveFile = QString::fromStdString(dir.File("Harbour Night"));
    Command("saveFleetAsAction");
    EXPECT_EQ(saveFilter, "Orvalis Fleet Rosters (*.ofr)");
    // The page added the .ofr extension the chooser's answer lacked.
    ASSERT_TRUE(dir.Exists("Harbour Night.ofr"));
    EXPECT_FALSE(fleets->IsModified());
    // The command-line tool reprices the saved file on its own and reaches the same 485.
    EXPECT_EQ(CliTotal(QString::fromStdString(dir.File("Harbour Night.ofr"))).toStdString(), "485");

    // Closing a roster that was just saved asks nothing and empties the tree.
    Command("closeFleetAction");
    EXPECT_FALSE(fleets->IsRosterOpen());
    EXPECT_EQ(Tree()->model()->rowCount(), 0);
    EXPECT_TRUE(questions.isEmpty());

    openFile = QString::fromStdString(dir.File("Harbour Night.ofr"));
    Command("loadFleetAction");
    ASSERT_TRUE(fleets->IsRosterOpen());
    EXPECT_EQ(chooserFilter, "Orvalis Fleet Rosters (*.ofr)");
    // Loading back restores the limit, the line counts and the extras under their commander.
    EXPECT_EQ(Total().toStdString(), "485 / 500 points");
    EXPECT_EQ(Cell(Row("Lamplighter", "Squadron 1"), 2), "360");
    EXPECT_EQ(Cell(Row("Signal Kites", "Commodore"), 2), "10");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

TEST_F(FleetsPageTest, AProblemSelectsTheRowItIsAbout) {
    dir.CopyFixture("fleet/broken.ofr");
    StartWindow();
    FleetsPage* fleets = ShowFleetsPage();
    // Problems are found by their exact text, and clicking each must make the tree's current row
    // the one it names, under the named parent.
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("broken.ofr"))));
    const QStringList problems = Problems();
    auto* list = Find<QListWidget>("problemsList");
    struct Case {
        const char* problem;
        const char* row;
        const char* parent;
    };
    const Case cases[] = {
        {"Commodore: Tide Charts needs limit level 2, Commodore has 1", "Tide Charts", "Commodore"},
        {"Line of Battle, squadron 1: Swiftwater belongs to fleet Quorin Free Worlds, the list is "
         "for Halvren Dominion",
         "Swiftwater", "Squadron 1"},
        {"Line of Battle, squadron 2: no ships", "Squadron 2", "Line of Battle"},
        {"Lantern Screen: no squadron, at least 1", "Lantern Screen", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        const int row = problems.indexOf(c.problem);
        ASSERT_GE(row, 0) << problems.join("; ").toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        const QModelIndex current = Tree()->currentIndex().siblingAtColumn(0);
        ASSERT_TRUE(current.isValid());
        EXPECT_EQ(current.data().toString(), c.row);
        EXPECT_EQ(current.parent().data().toString(), c.parent);
        // The row carries its problem for whoever points at it.
        EXPECT_TRUE(current.data(Qt::ToolTipRole).toString().contains(c.problem));
    }
}

TEST_F(FleetsPageTest, ARosterSavedAtAnotherTotalSaysSo) {
    dir.CopyFixture("fleet/broken.ofr");
    StartWindow();
    ShowFleetsPage();
    openFile = QString::fromStdString(dir.File("broken.ofr"));
    Command("loadFleetAction");
    // The file keeps the total it was saved at; repricing under the current data gives a different
    // total, which is reported once when the roster loads.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("broken.ofr: saved at 300 points, 340 now."))
        << messages[0].toStdString();
}

TEST_F(FleetsPageTest, WhatCannotBeOpenedLeavesTheOpenRosterAlone) {
    std::filesystem::create_directory(dir.File("folder.ofr"));
    ASSERT_EQ(mkfifo(dir.File("pipe.ofr").c_str(), 0600), 0);
    StartWindow();
    FleetsPage* fleets = ShowFleetsPage();
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    Select(Row("Harbour Captain", "Commanders"));
    // Removing a commander makes the open roster modified, so Load Fleet has something to ask
    // about.
    Click("removeButton");
    const std::pair<const char*, const char*> cases[] = {
        {"folder.ofr", "it is a folder"},
        {"pipe.ofr", "it is not a regular file"},
        {"missing.ofr", "No such file or directory"},
    };
    for (const auto& [file, why] : cases) {
        SCOPED_TRACE(file);
        messages.clear();
        questions.clear();
        openFile = QString::fromStdString(dir.File(file));
        // Discard lets Load Fleet get past its question to the chooser, which returns the bad
        // path.
        answer = QMessageBox::Discard;
        Command("loadFleetAction");
        // Opening the same path by name gives the same message without asking, so messages ends
        // with two equal entries and questions with one.
        EXPECT_FALSE(window->OpenRoster(openFile));
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages[0].toStdString(),
                  "The fleet roster " + dir.File(file) + " could not be opened: " + why + ".");
        EXPECT_EQ(messages[1], messages[0]);
        // Load Fleet asks before the chooser; a file given by name is looked at first.
        EXPECT_EQ(questions.size(), 1);
        // After both failures the open roster keeps its change and its path.
        EXPECT_TRUE(fleets->IsModified());
        EXPECT_EQ(fleets->RosterPath().toStdString(), dir.File("Greyreach Patrol.ofr"));
    }
}

TEST_F(FleetsPageTest, UnsavedChangesAreNeverDroppedWithoutAsking) {
    StartWindow();
    FleetsPage* fleets = ShowFleetsPage();
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    Select(Row("Harbour Captain", "Commanders"));
    Click("removeButton");
    ASSERT_TRUE(fleets->IsModified());
    const std::string before = dir.Read("Greyreach Patrol.ofr");

    answer = QMessageBox::Cancel;
    // With Cancel, Close, New and the close box each ask once and none goes on: three questions,
    // window still visible, roster still open.
    Command("closeFleetAction");
    Command("newFleetAction");
    window->close();
    EXPECT_EQ(questions.size(), 3);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(fleets->IsRosterOpen());
    EXPECT_TRUE(questions[0].contains("Greyreach Patrol.ofr")) << questions[0].toStdString();

    // Save writes it where it came from, then the roster closes.
    answer = QMessageBox::Save;
    Command("closeFleetAction");
    EXPECT_FALSE(fleets->IsRosterOpen());
    EXPECT_NE(dir.Read("Greyreach Patrol.ofr"), before);
    Roster saved;
    // Read back from disk: one commander is left, and the points stored in the file are those of
    // the save.
    ASSERT_TRUE(ReadRosterFile(dir.File("Greyreach Patrol.ofr"), saved));
    EXPECT_EQ(saved.commanders.size(), 1u);
    EXPECT_EQ(saved.savedPoints, 1180);

    // Discard drops the change.
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    Select(Row("Lord of the Tide", "Commanders"));
    Click("removeButton");
    answer = QMessageBox::Discard;
    questions.clear();
    Command("newFleetAction");
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(fleets->RosterPath().isEmpty());
    // Discard wrote nothing, so the file still names the commander removed from the page.
    EXPECT_EQ(dir.Read("Greyreach Patrol.ofr").find("Lord of the Tide") != std::string::npos, true);
}

TEST_F(FleetsPageTest, SavingAShipClassOrChangingTheSystemRepricesTheRoster) {
    StartWindow();
    FleetsPage* fleets = ShowFleetsPage();
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    EXPECT_EQ(Total().toStdString(), "1190 / 1200 points");

    // One more hit for the Lamplighter on the Ships page: 8 points, rounded up
    // to 130 a ship, three ships in the roster.
    Find<QTabWidget>("pages")->setCurrentIndex(0);
    openFile = QString::fromStdString(dir.File("Lamplighter.osf"));
    Command("loadShipAction");
    ASSERT_TRUE(page->IsShipOpen());
    // Called on the page directly rather than through its spin box.
    page->OnHitsSpin(-1);
    Command("saveShipAction");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    // Three Lamplighters at 130 instead of 120 add 30: 1190 + 30 = 1220, which is over the 1200
    // limit.
    EXPECT_EQ(Total().toStdString(), "1220 / 1200 points");
    EXPECT_TRUE(Problems().contains("Total: 1220 points, limit 1200"));

    // Under rules without the list's fleet nothing can be priced.
    window->Work().ChooseSystem(DocumentKind::Roster,
                                FindPointsSystem("Ashen Meridian", app.pointsSystems));
    EXPECT_EQ(fleets->CurrentRoster().system, "Ashen Meridian");
    EXPECT_EQ(Total().toStdString(), "150 / 1200 points");
    EXPECT_TRUE(fleets->IsModified());
    EXPECT_EQ(Find<QAction>("fleetPointsSystemAction")->text(), "Ashen Meridian");
    // No list is for that system: the page says which system has one.
    auto* noList = Find<QLabel>("noListLabel");
    EXPECT_FALSE(noList->isHidden());
    EXPECT_EQ(noList->text(),
              "No fleet list is for \"Ashen Meridian\". There is one for "
              "\"Tidewake Concord\": choose it with the Points System menu.");
    // Choosing the system that has a list again hides the explanation.
    window->Work().ChooseSystem(DocumentKind::Roster,
                                FindPointsSystem("Tidewake Concord", app.pointsSystems));
    EXPECT_TRUE(noList->isHidden());
}

TEST_F(FleetsPageTest, ASquadronIsDuplicatedWithItsShips) {
    StartWindow();
    FleetsPage* fleets = ShowFleetsPage();
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    auto* duplicate = Find<QAction>("duplicateSquadronAction");
    Select(Row("Squadron 1", "Line of Battle"));
    ASSERT_TRUE(duplicate->isEnabled());
    // Duplicating Squadron 1 adds its three Lamplighters at 120: 1190 + 360 = 1550, which is 1550
    // - 1200 = 350 over.
    duplicate->trigger();
    EXPECT_EQ(Total().toStdString(), "1550 / 1200 points");
    EXPECT_EQ(Find<QLabel>("leftLabel")->text(), "350 over");
    // The group holds three squadrons now, its most.
    Select(Row("Squadron 3", "Line of Battle"));
    EXPECT_FALSE(duplicate->isEnabled());
    EXPECT_EQ(duplicate->toolTip(), "Line of Battle takes at most 3 squadrons");
}

TEST_F(FleetsPageTest, CopyAsTextAndTheRosterSheet) {
    StartWindow();
    FleetsPage* fleets = ShowFleetsPage();
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    Command("copyRosterAction");
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.contains("360  Line of Battle, squadron 1: 3 x Lamplighter\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Total: 1190 / 1200 points\n"));
    // The clipboard must equal RosterText on the page's roster and costs, so the page adds nothing
    // of its own.
    EXPECT_EQ(text, QString::fromStdString(RosterText(fleets->CurrentRoster(), fleets->Costs())));

    // The chooser answers "sheet" without an extension; the page adds .pdf, having suggested the
    // roster's own name.
    saveFile = QString::fromStdString(dir.File("sheet"));
    Command("exportRosterPdfAction");
    EXPECT_TRUE(saveSuggested.endsWith("Greyreach Patrol.pdf")) << saveSuggested.toStdString();
    ASSERT_TRUE(dir.Exists("sheet.pdf"));
    // What the pack holds is tested with the pack's printing.
    EXPECT_EQ(dir.Read("sheet.pdf").substr(0, 5), "%PDF-");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

TEST_F(FleetsPageTest, ARosterGivenByNameOpensOnTheFleetsPage) {
    StartWindow();
    // OpenRoster switches to the Fleets tab even though that tab was never shown. A missing file
    // returns false with a single message.
    EXPECT_TRUE(window->OpenRoster(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    EXPECT_EQ(Find<QTabWidget>("pages")->currentWidget(), window->FleetsPageTab());
    EXPECT_TRUE(window->FleetsPageTab()->IsRosterOpen());
    EXPECT_FALSE(window->OpenRoster(QString::fromStdString(dir.File("missing.ofr"))));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].toStdString(), "The fleet roster " + dir.File("missing.ofr") +
                                             " could not be opened: No such file or directory.");
}

TEST_F(FleetsPageTest, TheContextMenuAndTheDeleteKeyWorkOnTheSelectedRow) {
    StartWindow();
    FleetsPage* fleets = ShowFleetsPage();
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    // What the player folds stays folded while the roster changes.
    Tree()->collapse(Row("Lord of the Tide", "Commanders"));
    Select(Row("Emberwick", "Squadron 2"));
    EXPECT_FALSE(Find<QAction>("addExtraAction")->isEnabled());
    EXPECT_TRUE(Find<QAction>("addShipAction")->isEnabled());
    // Delete on the tree removes the selected Emberwick line: 1190 - 1090 = 100 points, leaving
    // its squadron without ships.
    QTest::keyClick(Tree(), Qt::Key_Delete);
    EXPECT_EQ(Total().toStdString(), "1090 / 1200 points");
    EXPECT_TRUE(Problems().contains("Lantern Screen, squadron 2: no ships"));
    // Fold state survives the rebuild after a change: the collapsed commander stays folded while
    // the others stay expanded.
    EXPECT_FALSE(Tree()->isExpanded(Row("Lord of the Tide", "Commanders")));
    EXPECT_TRUE(Tree()->isExpanded(Row("Harbour Captain", "Commanders")));
    // Removing a squadron selects its group.
    Select(Row("Squadron 2", "Lantern Screen"));
    Find<QAction>("removeAction")->trigger();
    EXPECT_EQ(Current(), "Lantern Screen");
    EXPECT_EQ(Problems(), QStringList({"None: the fleet keeps every rule of its list."}));

    // A group at its maximum takes no more squadrons, and the button says why.
    Select(Row("Stormcrown", "Squadron 2"));
    // With a ship row selected, the new squadron goes to that ship's group, Line of Battle. That
    // group reaches 3 squadrons, so the button disables and its tooltip gives the reason.
    Click("addSquadronButton");
    auto* add = Find<QPushButton>("addSquadronButton");
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(add->toolTip(), "Line of Battle: at most 3 squadrons");
    EXPECT_EQ(Cell(Row("Line of Battle"), 1), "3");
    // A group below its maximum enables the button again, and the tooltip goes back to describing
    // the command.
    Select(Row("Harbour Watch"));
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(add->toolTip().startsWith("Add a squadron to the selected group"))
        << add->toolTip().toStdString();
}

// Limits per full points follow the points limit, which alone changes them;
// without a points limit the page says they go unchecked.
TEST_F(FleetsPageTest, StatedLimitsFollowThePointsLimit) {
    StartWindow();
    FleetsPage* fleets = ShowFleetsPage();
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    auto* add = Find<QPushButton>("addSquadronButton");
    Select(Row("Harbour Watch"));
    Click("addSquadronButton");
    Select(Row("Harbour Watch"));
    EXPECT_TRUE(add->isEnabled());  // 1 of 2 at 1200 points

    auto* limit = Find<QSpinBox>("pointsLimitSpin");
    limit->setFocus();
    limit->selectAll();
    // At 900, the full 500s are 900 / 500 = 1, rounded down, so Harbour Watch is at its most. Lord
    // of the Tide allows one per full 1000, and 900 holds none, so its single entry becomes a
    // problem.
    QTest::keyClicks(limit, "900");
    Select(Row("Harbour Watch"));
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(add->toolTip(), "Harbour Watch: at most 1 per full 500 points of a 900-point limit");
    EXPECT_TRUE(Problems().contains(
        "Lord of the Tide: 1 in the fleet; at most 1 per full 1000 points of a 900-point limit"))
        << Problems().join("; ").toStdString();

    // A limit of 0 means no limit: the per-points limits go unchecked and a single problem line
    // names them.
    limit->setValue(0);
    Select(Row("Harbour Watch"));
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(
        Problems().contains("No points limit is set, so the per-points limits of Lord of "
                            "the Tide and Harbour Watch are not checked"))
        << Problems().join("; ").toStdString();
}

// The shortcuts of the page shown act; those of the other page's hidden menu
// bar do not.
TEST_F(FleetsPageTest, ShortcutsActOnThePageShown) {
    StartWindow();
    // A new ship gives the hidden Ships menu a Save Ship that a misrouted Ctrl+S would trigger;
    // the flag records any such trigger.
    Command("newShipAction");
    bool shipSaved = false;
    QObject::connect(Find<QAction>("saveShipAction"), &QAction::triggered,
                     [&] { shipSaved = true; });
    FleetsPage* fleets = ShowFleetsPage();
    // The window is made active so key clicks reach it as shortcuts.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    Select(Row("Harbour Captain", "Commanders"));
    Click("removeButton");
    ASSERT_TRUE(fleets->IsModified());

    // Ctrl+S saves the roster, without the removed captain, and never triggers Save Ship.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(fleets->IsModified());
    EXPECT_FALSE(shipSaved);
    EXPECT_EQ(dir.Read("Greyreach Patrol.ofr").find("Harbour Captain"), std::string::npos);

    // Back on the Ships page, the same keys reach Save Ship.
    Find<QTabWidget>("pages")->setCurrentIndex(0);
    QApplication::processEvents();
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(shipSaved);
}

// Every change of the roster is a step Edit > Undo takes back, a removed
// squadron with its ships included, and the page shows it as it was.
TEST_F(FleetsPageTest, UndoBringsBackARemovedSquadronAndEveryOtherChange) {
    dir.CopyFixture("fleet/open-limits.fls");
    StartWindow();
    FleetsPage* fleets = ShowFleetsPage();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    auto* undo = Find<QAction>("fleetUndoAction");
    auto* redo = Find<QAction>("fleetRedoAction");
    EXPECT_FALSE(undo->isEnabled());

    Select(Row("Squadron 1", "Line of Battle"));
    Click("removeButton");
    // Removing Squadron 1 takes its 360 points: 1190 - 360 = 830. Its group becomes current, and
    // Undo's text names the step.
    EXPECT_EQ(Total().toStdString(), "830 / 1200 points");
    EXPECT_EQ(Current(), "Line of Battle");
    EXPECT_EQ(undo->text(), "&Undo Remove");

    auto* limit = Find<QSpinBox>("pointsLimitSpin");
    limit->setFocus();
    limit->selectAll();
    QTest::keyClicks(limit, "900");
    EXPECT_EQ(Total().toStdString(), "830 / 900 points");
    EXPECT_EQ(undo->text(), "&Undo Change Points Limit");

    // Ctrl+Z where the roster tree has the focus, as a player presses it.
    Tree()->setFocus();
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    // The first Ctrl+Z takes back the later step, the limit change; the spin box shows 1200 again.
    EXPECT_EQ(limit->value(), 1200);
    EXPECT_EQ(Total().toStdString(), "830 / 1200 points");
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    // The second brings back the squadron with its three Lamplighters and selects it. With the
    // history back at the file's state, the roster is no longer modified and Undo is disabled.
    EXPECT_EQ(Total().toStdString(), "1190 / 1200 points");
    EXPECT_EQ(Current(), "Squadron 1");
    EXPECT_EQ(Cell(Row("Lamplighter", "Squadron 1"), 1), "3");
    EXPECT_FALSE(fleets->IsModified());
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), "&Redo Remove");

    // Redo by either key.
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Total().toStdString(), "830 / 1200 points");
    // Ctrl+Shift+Z is the second redo key; it brings back the limit change, and the roster is
    // modified again.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Total().toStdString(), "830 / 900 points");
    EXPECT_TRUE(fleets->IsModified());

    // The list is a step too; what was chosen from the old one stays.
    Command("fleetUndoAction");
    Command("fleetUndoAction");
    Choose("fleetListCombo", "Open Levy");
    EXPECT_EQ(fleets->CurrentRoster().list, "Open Levy");
    EXPECT_EQ(fleets->CurrentRoster().commanders.size(), 2u);
    EXPECT_EQ(undo->text(), "&Undo Choose Fleet List");
    // One undo brings back both the old list and its total, unmodified.
    Command("fleetUndoAction");
    EXPECT_EQ(Text("fleetListCombo"), "Halvren Home Fleet, Tidewake Concord");
    EXPECT_EQ(Total().toStdString(), "1190 / 1200 points");
    EXPECT_FALSE(fleets->IsModified());

    // Opening another roster starts its history afresh.
    Select(Row("Harbour Captain", "Commanders"));
    Click("removeButton");
    // Discard lets New go on; the new roster starts with no undo or redo.
    answer = QMessageBox::Discard;
    Command("newFleetAction");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
}

TEST_F(FleetsPageTest, TheTitleNamesTheActivePagesDocumentWithAStarWhileItDiffersFromItsFile) {
    StartWindow();
    FleetsPage* fleets = ShowFleetsPage();
    EXPECT_EQ(window->windowTitle(), "Orvalis");
    Command("newFleetAction");
    EXPECT_EQ(window->windowTitle(), "Untitled - Orvalis");
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    EXPECT_EQ(window->windowTitle(), "Greyreach Patrol - Orvalis");

    Select(Row("Harbour Captain", "Commanders"));
    Click("removeButton");
    EXPECT_EQ(window->windowTitle(), "Greyreach Patrol* - Orvalis");
    Command("fleetUndoAction");
    EXPECT_EQ(window->windowTitle(), "Greyreach Patrol - Orvalis");
    Command("fleetRedoAction");

    // The Ships page names its own document; coming back names the roster again.
    auto* tabs = Find<QTabWidget>("pages");
    tabs->setCurrentIndex(0);
    // The title follows the page shown: the Ships page has no design open, so only the program
    // name appears.
    EXPECT_EQ(window->windowTitle(), "Orvalis");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(window->windowTitle(), "Greyreach Patrol* - Orvalis");

    saveFile = QString::fromStdString(dir.File("Harbour Night.ofr"));
    // Save As retitles with the new file name and clears the star.
    Command("saveFleetAsAction");
    EXPECT_EQ(window->windowTitle(), "Harbour Night - Orvalis");
    Command("closeFleetAction");
    EXPECT_EQ(window->windowTitle(), "Orvalis");
}

TEST_F(FleetsPageTest, RecentRostersListsTheRostersLoadedAndSaved) {
    StartWindow();
    FleetsPage* fleets = ShowFleetsPage();
    // Refills the menu as opening it would, then lists the entry texts without separators.
    const auto entries = [&] {
        fleets->FillRecentRostersMenu();
        QStringList texts;
        for (QAction* action : fleets->RecentRostersMenu()->actions()) {
            if (!action->isSeparator()) {
                texts << action->text();
            }
        }
        return texts;
    };
    EXPECT_EQ(entries(), QStringList({"(none)"}));

    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    saveFile = QString::fromStdString(dir.File("Harbour Night.ofr"));
    Command("saveFleetAsAction");
    // Both the roster loaded and the one saved under a new name are listed, newest first.
    EXPECT_EQ(entries(),
              QStringList({"&1 Harbour Night.ofr", "&2 Greyreach Patrol.ofr", "&Clear List"}));
    // A list of its own: the ships' is untouched.
    window->ShipsPageTab()->FillRecentShipsMenu();
    // The ships' menu holds only its single placeholder entry.
    EXPECT_EQ(window->ShipsPageTab()->RecentShipsMenu()->actions().size(), 1);

    Command("closeFleetAction");
    // The menu is refilled before its numbered action is triggered, so recentRosterAction2 refers
    // to the list as it stands now.
    entries();
    Command("recentRosterAction2");
    EXPECT_EQ(fleets->RosterPath().toStdString(), dir.File("Greyreach Patrol.ofr"));
    EXPECT_EQ(entries().first(), "&1 Greyreach Patrol.ofr");

    // A roster that is gone leaves the list, with a word why.
    std::filesystem::remove(dir.File("Harbour Night.ofr"));
    entries();
    // After Greyreach moved to the top, Harbour Night is second; its file is gone, so it is
    // reported and dropped.
    Command("recentRosterAction2");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].toStdString(), "The fleet roster " + dir.File("Harbour Night.ofr") +
                                             " no longer exists; it was removed from the Recent "
                                             "Rosters list.");
    EXPECT_EQ(entries(), QStringList({"&1 Greyreach Patrol.ofr", "&Clear List"}));
    Command("clearRecentRostersAction");
    EXPECT_EQ(entries(), QStringList({"(none)"}));
}

// The entry point a dragged design uses: the Add Ship checks, and a word why not.
TEST_F(FleetsPageTest, AShipClassGivenByNameJoinsASquadronOnlyWhenItsGroupTakesIt) {
    StartWindow();
    FleetsPage* fleets = ShowFleetsPage();
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    Select(Row("Squadron 1", "Lantern Screen"));
    // Lantern Screen does not take Stormcrown: the call returns false with a single message, and
    // the total stays the same.
    EXPECT_FALSE(fleets->AddShipClass("Stormcrown"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              "Stormcrown was not added: Stormcrown is not among the ship classes Lantern Screen "
              "takes.");
    EXPECT_EQ(Total().toStdString(), "1190 / 1200 points");

    EXPECT_TRUE(fleets->AddShipClass("Lamplighter", 0));
    // One more Lamplighter: 1190 + 120 = 1310. The add is not stopped by the limit, since that is
    // reported as a problem instead.
    EXPECT_EQ(Total().toStdString(), "1310 / 1200 points");
    // The squadron holds Lamplighters already: one more on their line.
    EXPECT_EQ(Current(), "Lamplighter");
    EXPECT_EQ(Cell(Tree()->currentIndex(), 1), "4");
    // The add is a single undo step under the same name the Add Ship command gives it.
    EXPECT_EQ(fleets->Document().UndoName(), "Add Ship");
}

// A player who has not read the fleet list learns from the controls what they
// do and what limits them.
TEST_F(FleetsPageTest, EveryControlAndAddDialogExplainsItself) {
    StartWindow();
    FleetsPage* fleets = ShowFleetsPage();
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    // Here a control is a focusable widget with an object name that forwards its focus to no other
    // widget, menus and menu bars excepted; every one must have a tooltip.
    const auto unexplained = [](QWidget* root) {
        QStringList missing;
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            const bool control = widget->focusPolicy() != Qt::NoFocus &&
                                 widget->focusProxy() == nullptr &&
                                 !widget->objectName().isEmpty() && !widget->inherits("QMenuBar") &&
                                 !widget->inherits("QMenu");
            if (control && widget->toolTip().isEmpty()) {
                missing << widget->objectName();
            }
        }
        return missing;
    };
    EXPECT_EQ(unexplained(fleets), QStringList());
    EXPECT_TRUE(Find<QWidget>("totalLabel")->toolTip().contains("points system"));
    EXPECT_TRUE(Find<QWidget>("pointsLimitSpin")->toolTip().contains("steps of 50"));

    // Harbour Captain is selected so that Add Extra has a commander to add to.
    Select(Row("Harbour Captain", "Commanders"));
    for (const char* button : {"addCommanderButton", "addExtraButton"}) {
        SCOPED_TRACE(button);
        QStringList missing{"<no dialog>"};
        QString listTip;
        // Each dialog is inspected and then rejected, so nothing is added. missing starts as "<no
        // dialog>" so that a dialog that never opens fails the check.
        onDialog = [&](QDialog& dialog) {
            missing = unexplained(&dialog);
            listTip = dialog.findChild<QWidget*>("choicesList")->toolTip();
            return static_cast<int>(QDialog::Rejected);
        };
        Click(button);
        EXPECT_EQ(missing, QStringList());
        EXPECT_TRUE(listTip.contains("greyed out", Qt::CaseInsensitive)) << listTip.toStdString();
    }
}

}  // namespace
