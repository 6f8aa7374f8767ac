#include <sys/stat.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "support/ScopedEnv.h"
#include "support/TestDirectory.h"
#include "support/WindowFixture.h"
#include "ui/FleetsPage.h"
#include "ui/LibraryModel.h"
#include "ui/LibraryPage.h"
#include "ui/LibraryTableView.h"
#include "ui/ShipClassDrag.h"

namespace {

namespace fs = std::filesystem;

// The window on the bundled data with the Library tab clicked, as a player
// switches pages.
class LibraryPageTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir.CopyBundledData();
    }

    // Starts the window the first time.
    void ShowLibrary() {
        if (!window) {
            StartWindow();
        }
        auto* tabs = Find<QTabWidget>("pages");
        ASSERT_EQ(tabs->count(), 4);
        ASSERT_EQ(tabs->tabText(2), "Library");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
        QApplication::processEvents();
        library = window->LibraryPageTab();
        ASSERT_TRUE(library->IsBuilt());
        ships = Find<QTableView>("shipsView");
        rosters = Find<QTableView>("rostersView");
        // Its drags show the class name (LibraryDrag below).
        ASSERT_NE(qobject_cast<LibraryTableView*>(ships), nullptr);
    }

    QWidget* CurrentPage() const { return Find<QTabWidget>("pages")->currentWidget(); }
    QString Count() const { return Find<QLabel>("countLabel")->text(); }

    // One column of a list, top to bottom, as shown.
    static QStringList Column(const QTableView* view, int column) {
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            texts << view->model()->index(row, column).data().toString();
        }
        return texts;
    }

    void Filter(const QString& text) {
        auto* edit = Find<QLineEdit>("filterEdit");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // Selects the file's row with the keyboard: the list's arrows from the top.
    void Select(QTableView* view, const QString& file) {
        view->setFocus();
        // Home alone goes to the row's first cell in a table; Ctrl+Home to the top.
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (view->currentIndex().data(kFileRole).toString() == file) {
                return;
            }
            QTest::keyClick(view, Qt::Key_Down);
        }
        QStringList seen;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            seen << view->model()->index(row, 0).data(kFileRole).toString();
        }
        FAIL() << "no row for " << file.toStdString() << " in " << seen.join(", ").toStdString()
               << "; at " << view->currentIndex().data(kFileRole).toString().toStdString();
    }

    // The name dialog answered with `name`, as a player types it and presses OK.
    void AnswerName(const QString& name) {
        onDialog = [name](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>("newNameEdit");
            EXPECT_NE(edit, nullptr);
            if (edit == nullptr) {
                return int(QDialog::Rejected);
            }
            edit->selectAll();
            QTest::keyClicks(edit, name);
            return int(QDialog::Accepted);
        };
    }

    LibraryPage* library = nullptr;
    QTableView* ships = nullptr;
    QTableView* rosters = nullptr;
};

TEST_F(LibraryPageTest, TheFilterNarrowsTheRowsAndEveryColumnSorts) {
    ShowLibrary();
    EXPECT_EQ(Count(), "7 ships, 1 roster");
    EXPECT_EQ(Column(ships, LibraryShipsModel::ClassColumn),
              QStringList({"Cinderwake", "Emberwick", "Lamplighter", "Nightfall Sovereign",
                           "Stormcrown", "Swiftwater", "Weftmother"}));
    // Priced as opening the file prices it: a ship saved under the other system
    // shows that system's price, which the System column names.
    const QModelIndex cinder = ships->model()->index(0, LibraryShipsModel::PointsColumn);
    EXPECT_EQ(cinder.data().toString(), "115");
    EXPECT_EQ(cinder.siblingAtColumn(LibraryShipsModel::SystemColumn).data().toString(),
              "Ashen Meridian");
    EXPECT_EQ(cinder.siblingAtColumn(LibraryShipsModel::SavedColumn).data().toString(), "");
    EXPECT_EQ(Column(ships, LibraryShipsModel::SystemColumn).count("Tidewake Concord"), 5);
    // Every column as wide as what it holds: no fleet or type cut short.
    for (int row = 0; row < ships->model()->rowCount(); ++row) {
        for (int column : {LibraryShipsModel::FleetColumn, LibraryShipsModel::TypeColumn,
                           LibraryShipsModel::SystemColumn}) {
            const QString text = ships->model()->index(row, column).data().toString();
            EXPECT_GT(ships->columnWidth(column), ships->fontMetrics().horizontalAdvance(text))
                << text.toStdString();
        }
    }

    struct Case {
        const char* typed;
        QStringList classes;
        const char* count;
    };
    const Case cases[] = {
        {"halvren", {"Emberwick", "Lamplighter", "Stormcrown"}, "3 of 7 ships, 1 roster"},
        {"HALVREN monarch", {"Stormcrown"}, "1 of 7 ships, 0 of 1 roster"},  // type, every word
        {"sovereign.osf", {"Nightfall Sovereign"}, "1 of 7 ships, 0 of 1 roster"},  // file
        {"courier", {"Swiftwater"}, "1 of 7 ships, 0 of 1 roster"},
        {"nothing like it", {}, "0 of 7 ships, 0 of 1 roster"},
        {"",
         {"Cinderwake", "Emberwick", "Lamplighter", "Nightfall Sovereign", "Stormcrown",
          "Swiftwater", "Weftmother"},
         "7 ships, 1 roster"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Filter(QString::fromUtf8(c.typed));
        EXPECT_EQ(Column(ships, LibraryShipsModel::ClassColumn), c.classes);
        EXPECT_EQ(Count().toStdString(), c.count);
    }

    // A click on a column's header sorts by it, numbers as numbers; a second
    // click turns the order round.
    QHeaderView* header = ships->horizontalHeader();
    const auto clickHeader = [header](int column) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    clickHeader(LibraryShipsModel::PointsColumn);
    EXPECT_EQ(Column(ships, LibraryShipsModel::PointsColumn),
              QStringList({"25", "35", "115", "120", "240", "240", "290"}));
    clickHeader(LibraryShipsModel::PointsColumn);
    EXPECT_EQ(Column(ships, LibraryShipsModel::PointsColumn).first(2), QStringList({"290", "240"}));
    clickHeader(LibraryShipsModel::TypeColumn);
    EXPECT_EQ(Column(ships, LibraryShipsModel::TypeColumn).first(3),
              QStringList({"Courier", "Dusk Regent", "Great Loom"}));
    EXPECT_EQ(Column(rosters, LibraryRostersModel::TotalColumn), QStringList({"1190 / 1200"}));
}

// Open goes through the pages' own open: the unsaved design is asked about first.
// Rules without the Lamplighter's hull: its price is the first hull's, and its
// row says so.
TEST_F(LibraryPageTest, APriceOnWhatTheRulesLackSaysSo) {
    std::string rules = dir.Read("Concord.fdf");
    rules.replace(rules.find("Name=Warden"), 11, "Name=Watchrock");
    dir.Write("Concord.fdf", rules);
    ShowLibrary();
    const QModelIndex lamplighter = ships->model()->index(2, LibraryShipsModel::PointsColumn);
    ASSERT_EQ(lamplighter.siblingAtColumn(LibraryShipsModel::ClassColumn).data(), "Lamplighter");
    EXPECT_TRUE(lamplighter.data().toString().endsWith(" (not as designed)"))
        << lamplighter.data().toString().toStdString();
    EXPECT_TRUE(lamplighter.data(Qt::ToolTipRole)
                    .toString()
                    .contains("ship type \"Warden\" is not in fleet \"Halvren Dominion\"; "
                              "priced as \"Bastion Platform\""))
        << lamplighter.data(Qt::ToolTipRole).toString().toStdString();
    // Stormcrown keeps its Monarch: a plain price.
    EXPECT_EQ(ships->model()->index(4, LibraryShipsModel::PointsColumn).data().toString(), "240");
    // The roster fielding it has the problem on that entry.
    EXPECT_EQ(Column(rosters, LibraryRostersModel::StateColumn).front().contains("problem"), true);
}

TEST_F(LibraryPageTest, OpenLoadsTheDesignOrTheRosterOnItsPage) {
    ShowLibrary();
    Select(ships, "Lamplighter.osf");
    QTest::keyClick(ships, Qt::Key_Return);
    EXPECT_EQ(CurrentPage(), page);
    EXPECT_EQ(page->ClassNameShown(), "Lamplighter");
    EXPECT_TRUE(questions.isEmpty());

    QTest::keyClicks(Find<QLineEdit>("classNameEdit"), " Mk II");
    ASSERT_TRUE(page->IsModified());
    ShowLibrary();
    answer = QMessageBox::Cancel;
    Select(ships, "Stormcrown.osf");
    const QRect row = ships->visualRect(ships->currentIndex());
    // As the platform delivers it: the first click, then the double-click.
    QTest::mouseClick(ships->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(ships->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith("Save changes to Lamplighter Mk II"))
        << questions[0].toStdString();
    EXPECT_EQ(page->ClassNameShown(), "Lamplighter Mk II");

    Select(rosters, "Greyreach Patrol.ofr");
    Find<QPushButton>("openButton")->click();
    EXPECT_EQ(CurrentPage(), window->FleetsPageTab());
    EXPECT_TRUE(window->FleetsPageTab()->IsRosterOpen());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

TEST_F(LibraryPageTest, DuplicateAndRenameChangeClassAndFileTogether) {
    ShowLibrary();
    Select(ships, "Lamplighter.osf");
    AnswerName("Beacon");
    Find<QPushButton>("duplicateButton")->click();
    EXPECT_EQ(dialogs, QStringList({"newNameDialog"}));
    EXPECT_TRUE(dir.Exists("Beacon.osf"));
    EXPECT_TRUE(dir.Exists("Lamplighter.osf"));
    EXPECT_EQ(library->SelectedPath().toStdString(), dir.File("Beacon.osf"));
    EXPECT_EQ(Count(), "8 ships, 1 roster");

    // A name in use, in any letter case, is refused with the reason.
    AnswerName("stormcrown");
    QTest::keyClick(ships, Qt::Key_F2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              "Beacon.osf was not renamed. \"Stormcrown.osf\" is there already; choose another "
              "name.");
    EXPECT_TRUE(dir.Exists("Beacon.osf"));

    AnswerName("Harbour Light");
    Find<QPushButton>("renameButton")->click();
    EXPECT_FALSE(dir.Exists("Beacon.osf"));
    ASSERT_TRUE(dir.Exists("Harbour Light.osf"));
    EXPECT_TRUE(dir.Read("Harbour Light.osf").find("[Name]=Harbour Light\r\n") !=
                std::string::npos);
    EXPECT_EQ(ships->currentIndex().siblingAtColumn(LibraryShipsModel::ClassColumn).data(),
              "Harbour Light");
    EXPECT_EQ(ships->currentIndex().siblingAtColumn(LibraryShipsModel::PointsColumn).data(), "120");

    // Cancel changes nothing.
    onDialog = nullptr;
    Find<QPushButton>("duplicateButton")->click();
    EXPECT_EQ(Count(), "8 ships, 1 roster");
}

TEST_F(LibraryPageTest, DeleteAsksFirstAndMovesTheFileToTheTrash) {
    // A home of the test's own, on the disk of the program directory: its trash is
    // the one the file goes to.
    const std::string home = dir.Path() + "../home";
    fs::create_directories(home + "/.local/share");
    ScopedEnv homeEnv("HOME", home.c_str());
    ScopedEnv dataEnv("XDG_DATA_HOME", (home + "/.local/share").c_str());
    ShowLibrary();

    Select(ships, "Swiftwater.osf");
    answer = QMessageBox::No;
    QTest::keyClick(ships, Qt::Key_Delete);
    ASSERT_EQ(questions, QStringList({"Move the ship file Swiftwater.osf to the trash?"}));
    EXPECT_TRUE(dir.Exists("Swiftwater.osf"));

    answer = QMessageBox::Yes;
    Find<QPushButton>("deleteButton")->click();
    EXPECT_FALSE(dir.Exists("Swiftwater.osf"));
    EXPECT_TRUE(fs::exists(home + "/.local/share/Trash/files/Swiftwater.osf"));
    EXPECT_EQ(Count(), "6 ships, 1 roster");
    // The row below takes the selection.
    EXPECT_EQ(library->SelectedPath().toStdString(), dir.File("Weftmother.osf"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();

    // A design a roster fields: the roster is named before anything goes.
    Select(ships, "Lamplighter.osf");
    answer = QMessageBox::No;
    QTest::keyClick(ships, Qt::Key_Delete);
    EXPECT_EQ(questions.back(),
              "Move the ship file Lamplighter.osf to the trash? The roster \"Greyreach Patrol\" "
              "fields it and will lose those ships.");
    EXPECT_TRUE(dir.Exists("Lamplighter.osf"));
}

// A data folder on a disk without the user's trash: asking to move the file to
// the trash would promise what cannot be done, and trying it could leave
// folders of a trash among the player's files.
TEST_F(LibraryPageTest, WithoutATrashDeleteAsksToDeleteForGood) {
    struct stat program {};
    struct stat shm {};
    if (stat(dir.Path().c_str(), &program) != 0 || stat("/dev/shm", &shm) != 0 ||
        program.st_dev == shm.st_dev) {
        GTEST_SKIP() << "no second disk to hold the trash";
    }
    // The trash's folder need not exist: its disk is what counts.
    ScopedEnv dataEnv("XDG_DATA_HOME", "/dev/shm/orvalis-test-no-such-folder/share");
    ShowLibrary();
    Select(ships, "Swiftwater.osf");
    answer = QMessageBox::No;
    QTest::keyClick(ships, Qt::Key_Delete);
    ASSERT_EQ(questions, QStringList({"There is no trash for this folder. Delete the ship file "
                                      "Swiftwater.osf for good?"}));
    EXPECT_TRUE(dir.Exists("Swiftwater.osf"));

    answer = QMessageBox::Yes;
    QTest::keyClick(ships, Qt::Key_Delete);
    EXPECT_FALSE(dir.Exists("Swiftwater.osf"));
    EXPECT_FALSE(dir.Exists("files"));
    EXPECT_FALSE(dir.Exists("info"));
    EXPECT_FALSE(fs::exists("/dev/shm/orvalis-test-no-such-folder"));
    EXPECT_EQ(Count(), "6 ships, 1 roster");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

// A fresh account has no data folder yet: the trash is made where it belongs.
// Where none can be made, the page asks to delete for good. Either way no
// folder appears in the working folder or beside the program.
TEST_F(LibraryPageTest, WithoutATrashYetDeleteMakesOneOrAsksToDeleteForGood) {
    struct Case {
        const char* what;
        bool dataIsAFile;  // a file stands where the data folder goes
        const char* question;
    };
    const Case cases[] = {
        {"no data folder yet", false, "Move the ship file Swiftwater.osf to the trash?"},
        {"a file where the data folder goes", true,
         "There is no trash for this folder. Delete the ship file Swiftwater.osf for good?"},
    };
    const std::string home = dir.Path() + "../home";
    const std::string work = dir.Path() + "../work";
    const std::string data = home + "/.local/share";
    const fs::path oldWork = fs::current_path();
    ShowLibrary();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home);
        fs::create_directories(home);
        fs::create_directories(work);
        if (c.dataIsAFile) {
            fs::create_directories(home + "/.local");
            std::ofstream(data) << "not a folder";
        }
        if (!dir.Exists("Swiftwater.osf")) {
            fs::copy_file(fs::path(ORVALIS_DATA) / "Swiftwater.osf", dir.File("Swiftwater.osf"));
            Command("refreshAction");
        }
        ScopedEnv homeEnv("HOME", home.c_str());
        ScopedEnv dataEnv("XDG_DATA_HOME", nullptr);
        fs::current_path(work);
        questions.clear();
        Select(ships, "Swiftwater.osf");
        answer = QMessageBox::Yes;
        QTest::keyClick(ships, Qt::Key_Delete);
        fs::current_path(oldWork);
        EXPECT_EQ(questions, QStringList({c.question}));
        EXPECT_FALSE(dir.Exists("Swiftwater.osf"));
        EXPECT_EQ(fs::exists(data + "/Trash/files/Swiftwater.osf"), !c.dataIsAFile);
        EXPECT_TRUE(fs::is_empty(work));
        EXPECT_FALSE(dir.Exists("files"));
        EXPECT_FALSE(dir.Exists("info"));
        EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    }
}

// Renaming a design that a roster fields names the roster and offers to take it
// along: Yes rewrites the roster file and the open roster as one step of its
// Undo; No renames the design alone; Cancel does nothing.
TEST_F(LibraryPageTest, ARosterFollowsTheRenameOfADesignItFields) {
    ShowLibrary();
    Select(rosters, "Greyreach Patrol.ofr");
    Find<QPushButton>("openButton")->click();
    ASSERT_TRUE(window->FleetsPageTab()->IsRosterOpen());
    const QString total = Find<QLabel>("totalLabel")->text();
    ASSERT_TRUE(total.startsWith("1190")) << total.toStdString();
    ShowLibrary();

    Select(ships, "Lamplighter.osf");
    AnswerName("Lamplighter Refit");
    answer = QMessageBox::Cancel;
    QTest::keyClick(ships, Qt::Key_F2);
    ASSERT_EQ(questions,
              QStringList({"The roster \"Greyreach Patrol\" fields Lamplighter. Update it "
                           "to field Lamplighter Refit? If not, it will no longer find "
                           "that design."}));
    EXPECT_TRUE(dir.Exists("Lamplighter.osf"));
    EXPECT_FALSE(dir.Exists("Lamplighter Refit.osf"));

    answer = QMessageBox::Yes;
    QTest::keyClick(ships, Qt::Key_F2);
    ASSERT_TRUE(dir.Exists("Lamplighter Refit.osf"));
    EXPECT_NE(dir.Read("Greyreach Patrol.ofr").find("[Ship]=3,Lamplighter Refit\r\n"),
              std::string::npos);
    EXPECT_EQ(Column(rosters, LibraryRostersModel::TotalColumn), QStringList({"1190 / 1200"}));
    EXPECT_EQ(Find<QLabel>("totalLabel")->text(), total);
    auto* undo = Find<QAction>("fleetUndoAction");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo Rename Ship Class");
    EXPECT_FALSE(window->windowTitle().contains('*')) << window->windowTitle().toStdString();

    // No: the design alone is renamed, and the roster loses it.
    Select(ships, "Stormcrown.osf");
    AnswerName("Stormcrown II");
    answer = QMessageBox::No;
    Find<QPushButton>("renameButton")->click();
    EXPECT_TRUE(questions.back().startsWith("The roster \"Greyreach Patrol\" fields Stormcrown."))
        << questions.back().toStdString();
    ASSERT_TRUE(dir.Exists("Stormcrown II.osf"));
    EXPECT_NE(dir.Read("Greyreach Patrol.ofr").find("[Ship]=2,Stormcrown\r\n"), std::string::npos);
    EXPECT_NE(Column(rosters, LibraryRostersModel::TotalColumn), QStringList({"1190 / 1200"}));

    // A change of letter case leaves the roster finding the design: no question.
    const qsizetype asked = questions.size();
    Select(ships, "Emberwick.osf");
    AnswerName("EMBERWICK");
    QTest::keyClick(ships, Qt::Key_F2);
    EXPECT_EQ(questions.size(), asked);
    EXPECT_TRUE(dir.Exists("EMBERWICK.osf"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

// Files written, changed or removed by another program show up, as do ships
// saved on the Ships page.
TEST_F(LibraryPageTest, ThePageFollowsTheFolder) {
    ShowLibrary();
    dir.Write("Outsider.osf",
              "[Fleet]=Halvren Dominion\r\n[Type]=Lantern Skiff\r\n[Name]=Outsider\r\n"
              "[Hits]=2\r\n");
    ASSERT_EVENTUALLY_EQ(Count(), QString("8 ships, 1 roster"));
    ASSERT_TRUE(library->SelectFile("Outsider.osf"));
    EXPECT_EQ(ships->currentIndex().siblingAtColumn(LibraryShipsModel::PointsColumn).data(), "20");

    // Replaced as the programs save: a new file renamed over the old one. Four
    // hits: 20 + 2 x 6 = 32, rounded up to 35 (the wait that once hid a wrong
    // figure here now fails on one).
    dir.Write("Outsider.tmp",
              "[Fleet]=Halvren Dominion\r\n[Type]=Lantern Skiff\r\n[Name]=Outsider\r\n"
              "[Hits]=4\r\n");
    fs::rename(dir.File("Outsider.tmp"), dir.File("Outsider.osf"));
    ASSERT_EVENTUALLY_EQ(
        ships->currentIndex().siblingAtColumn(LibraryShipsModel::PointsColumn).data().toString(),
        QString("35"));

    fs::remove(dir.File("Outsider.osf"));
    ASSERT_EVENTUALLY_EQ(Count(), QString("7 ships, 1 roster"));

    // Saved on the Ships page while the Library is hidden: there on its return.
    window->OpenFile(QString::fromStdString(dir.File("Emberwick.osf")));
    auto* name = Find<QLineEdit>("classNameEdit");
    name->selectAll();
    QTest::keyClicks(name, "Emberwake");
    Command("saveShipAction");
    ASSERT_TRUE(dir.Exists("Emberwake.osf"));
    ShowLibrary();
    EXPECT_EQ(Count(), "8 ships, 1 roster");
}

TEST_F(LibraryPageTest, TheMenuBarIsThePagesAndCommandsWaitForASelection) {
    ShowLibrary();
    QApplication::processEvents();
    EXPECT_EQ(window->CurrentMenuBar(), library->LibraryMenu());
    EXPECT_FALSE(Find<QPushButton>("openButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("deleteButton")->isEnabled());
    // Down from the filter box goes to the list's first row.
    Find<QLineEdit>("filterEdit")->setFocus();
    QTest::keyClick(Find<QLineEdit>("filterEdit"), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), ships);
    EXPECT_EQ(library->SelectedPath().toStdString(), dir.File("Cinderwake.osf"));
    EXPECT_TRUE(Find<QPushButton>("openButton")->isEnabled());

    // Refresh reads the folder the watcher may not have reported yet.
    dir.Write("Late.osf", "[Name]=Late\r\n");
    Command("refreshAction");
    EXPECT_EQ(Count(), "8 ships, 1 roster");
}

// As the platform delivers a drag that ends at `at` over `target`: whether the
// cursor showed the drop as taken there, and whether the drop was taken.
struct DragResult {
    bool moveTaken;
    bool dropTaken;
};

DragResult DragAndDrop(QWidget* target, const QPoint& at, const QMimeData* data) {
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    // Dropped even where refused: the page must refuse the drop as well.
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents();
    return {move.isAccepted() && move.dropAction() == Qt::CopyAction, drop.isAccepted()};
}

// The row of the roster tree showing `name` under a row showing `parent`.
QModelIndex TreeRow(const QTreeView* tree, const QString& name, const QString& parent) {
    std::vector<QModelIndex> rows{QModelIndex()};
    for (std::size_t at = 0; at < rows.size(); ++at) {
        for (int i = 0; i < tree->model()->rowCount(rows[at]); ++i) {
            const QModelIndex index = tree->model()->index(i, 0, rows[at]);
            if (index.data().toString() == name && index.parent().data().toString() == parent) {
                return index;
            }
            rows.push_back(index);
        }
    }
    return QModelIndex();
}

// A design travels from the Library over the Fleets tab onto a squadron, which
// takes it under Add Ship's checks.
TEST_F(LibraryPageTest, ADesignDraggedOntoASquadronJoinsIt) {
    ShowLibrary();
    std::map<QString, std::unique_ptr<QMimeData>> dragged;
    for (const char* shipClass : {"Lamplighter", "Stormcrown"}) {
        Select(ships, QString(shipClass) + ".osf");
        dragged[shipClass].reset(
            ships->model()->mimeData(ships->selectionModel()->selectedIndexes()));
        const QMimeData* data = dragged[shipClass].get();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(QString::fromUtf8(data->data(kShipClassMimeType)), shipClass);
        EXPECT_EQ(data->text(), shipClass);  // for other programs
    }

    // Held over the Fleets tab, the drag opens its page; the tab takes no drop.
    QTabBar* tabBar = Find<QTabWidget>("pages")->tabBar();
    const QPoint fleetsTab = tabBar->tabRect(1).center();
    QDragEnterEvent enter(fleetsTab, Qt::CopyAction, dragged["Lamplighter"].get(), Qt::LeftButton,
                          {});
    QApplication::sendEvent(tabBar, &enter);
    QDragMoveEvent hover(fleetsTab, Qt::CopyAction, dragged["Lamplighter"].get(), Qt::LeftButton,
                         {});
    QApplication::sendEvent(tabBar, &hover);
    EXPECT_FALSE(hover.isAccepted());
    FleetsPage* fleets = window->FleetsPageTab();
    EXPECT_EVENTUALLY(CurrentPage() == fleets);
    QDragLeaveEvent leave;
    QApplication::sendEvent(tabBar, &leave);
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));

    QApplication::processEvents();  // the page laid out, as the player sees it
    auto* tree = Find<QTreeView>("rosterTree");
    const auto row = [tree](const QString& name, const QString& parent) {
        return TreeRow(tree, name, parent);
    };

    struct Case {
        const char* shipClass;
        const char* row;
        const char* parent;
        int joins;            // the squadron it joins; -1 when refused
        const char* message;  // the refusal's, when it is told
    };
    const Case cases[] = {
        {"Lamplighter", "Squadron 1", "Line of Battle", 0, nullptr},
        {"Stormcrown", "Stormcrown", "Squadron 2", 1, nullptr},  // a ship: its squadron
        {"Lamplighter", "Lamplighter", "Squadron 1", -1,
         "Lamplighter was not added: at most 4 ships in a squadron."},
        {"Stormcrown", "Squadron 2", "Lantern Screen", -1,
         "Stormcrown was not added: Stormcrown is not among the ship classes Lantern Screen "
         "takes."},
        {"Lamplighter", "Line of Battle", "", -1, nullptr},  // a group takes no ship
        {"Lamplighter", "Lord of the Tide", "Commanders", -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shipClass) + " onto " + c.row);
        messages.clear();
        const QModelIndex target = row(c.row, c.parent);
        ASSERT_TRUE(target.isValid());
        tree->scrollTo(target);
        const Roster before = fleets->CurrentRoster();
        const DragResult result = DragAndDrop(tree->viewport(), tree->visualRect(target).center(),
                                              dragged[c.shipClass].get());
        const Roster& after = fleets->CurrentRoster();
        if (c.joins >= 0) {
            EXPECT_TRUE(result.moveTaken);
            EXPECT_TRUE(result.dropTaken);
            EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
            // One ship more of the class: on its line when the squadron has one.
            const auto shipsOf = [&c](const Roster& roster) {
                int count = 0;
                for (const RosterShip& ship :
                     roster.squadrons[static_cast<std::size_t>(c.joins)].ships) {
                    count += ship.shipClass == c.shipClass ? ship.count : 0;
                }
                return count;
            };
            EXPECT_EQ(shipsOf(after), shipsOf(before) + 1);
            EXPECT_EQ(fleets->Document().UndoName(), "Add Ship");
            continue;
        }
        EXPECT_EQ(after, before);
        // A squadron takes the drop and says why not; any other row refuses the cursor.
        EXPECT_EQ(result.moveTaken, c.message != nullptr);
        EXPECT_EQ(result.dropTaken, c.message != nullptr);
        EXPECT_EQ(messages, c.message ? QStringList{c.message} : QStringList{});
    }
}

// A class name saved in an older 8-bit text travels as the file holds it, so
// the squadron finds the file and takes the design.
TEST_F(LibraryPageTest, ADesignWithAn8BitClassNameJoinsASquadron) {
    const std::string name = "St\xf6rmcrown";
    std::string design = ReadWholeFile(dir.File("Stormcrown.osf"));
    const std::size_t at = design.find("Stormcrown");
    ASSERT_NE(at, std::string::npos);
    design.replace(at, std::string("Stormcrown").size(), name);
    dir.Write(name + ".osf", design);

    ShowLibrary();
    Select(ships, QFile::decodeName(QByteArray::fromStdString(name + ".osf")));
    std::unique_ptr<QMimeData> data(
        ships->model()->mimeData(ships->selectionModel()->selectedIndexes()));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QString::fromLatin1(name.c_str()));

    FleetsPage* fleets = window->FleetsPageTab();
    QTabWidget* tabs = Find<QTabWidget>("pages");
    tabs->setCurrentWidget(fleets);
    ASSERT_TRUE(fleets->OpenRosterFile(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    QApplication::processEvents();
    auto* tree = Find<QTreeView>("rosterTree");
    const QModelIndex squadron = TreeRow(tree, "Squadron 2", "Line of Battle");
    ASSERT_TRUE(squadron.isValid());
    tree->scrollTo(squadron);
    messages.clear();
    const DragResult result =
        DragAndDrop(tree->viewport(), tree->visualRect(squadron).center(), data.get());
    EXPECT_TRUE(result.dropTaken);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    const auto& joined = fleets->CurrentRoster().squadrons[1].ships;
    ASSERT_FALSE(joined.empty());
    EXPECT_EQ(joined.back().shipClass, name);
}

}  // namespace

namespace {

// Found: a design dragged from the Library showed its whole eight-column row
// under the pointer; it shows its class name.
TEST(LibraryDrag, ThePictureIsTheClassName) {
    const QFont font;
    const QFontMetrics metrics(font);
    const QPixmap plate = DragPixmap(QStringLiteral("Lamplighter"), font, QPalette(), 2.0);
    const QSize shown = plate.deviceIndependentSize().toSize();
    EXPECT_GE(shown.width(), metrics.horizontalAdvance(QStringLiteral("Lamplighter")));
    EXPECT_LT(shown.width(),
              metrics.horizontalAdvance(QStringLiteral("Lamplighter")) + 2 * metrics.height());
    EXPECT_LT(shown.height(), 2 * metrics.height());
    EXPECT_EQ(plate.devicePixelRatio(), 2.0);
}

}  // namespace
