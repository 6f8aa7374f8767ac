#include <QApplication>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>

#include "support/WindowFixture.h"
#include "ui/FleetsPage.h"
#include "ui/LibraryPage.h"
#include "ui/ListColumns.h"

namespace {

// The window on the bundled data: Tidewake Concord the default system, Ashen
// Meridian the other. Each page shows its own document under its own system.
class PagesFollowTheirDocumentsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir.CopyBundledData();
        StartWindow();
    }

    void ShowPage(int index) {
        auto* tabs = Find<QTabWidget>("pages");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                          tabs->tabBar()->tabRect(index).center());
        QApplication::processEvents();
    }

    // Points System on the current page, choosing the row of `system`.
    void ChooseSystem(const char* action, const QString& system) {
        onDialog = [system](QDialog& dialog) {
            auto* list = dialog.findChild<ListColumns*>("systemList");
            for (int row = 0; row < list->RowCount(); ++row) {
                if (list->CellText(row, 0, 0) == system) {
                    list->SelectRow(row);
                }
            }
            dialog.accept();
            return dialog.result();
        };
        Command(action);
        onDialog = {};
    }

    // The system a Points System item names, without its Alt letter.
    static QString SystemNamed(const QAction* item) {
        return QString(item->text()).remove(QLatin1Char('&'));
    }

    void LoadShip(const char* file) {
        ShowPage(0);
        openFile = QString::fromStdString(dir.File(file));
        Command("loadShipAction");
    }
};

// Cinderwake on Ships; Tidewake Concord chosen on Fleets. Back on Ships the
// design is as it was: priced, not modified, and Load asks nothing.
TEST_F(PagesFollowTheirDocumentsTest, ASystemChosenOnFleetsLeavesTheDesignAlone) {
    LoadShip("Cinderwake.osf");
    const std::string price = Points();
    ASSERT_FALSE(price.empty());
    EXPECT_EQ(SystemNamed(window->ShipMenu()->actions().at(2)), "Ashen Meridian");

    ShowPage(1);
    ChooseSystem("fleetPointsSystemAction", QStringLiteral("Tidewake Concord"));
    EXPECT_EQ(SystemNamed(Find<QAction>("fleetPointsSystemAction")), "Tidewake Concord");

    ShowPage(0);
    EXPECT_EQ(window->windowTitle(), "Cinderwake - Orvalis");
    EXPECT_EQ(Points(), price);
    EXPECT_EQ(SystemNamed(window->ShipMenu()->actions().at(2)), "Ashen Meridian");
    openFile.clear();
    Command("loadShipAction");
    EXPECT_TRUE(questions.isEmpty()) << questions.join("; ").toStdString();
}

// Greyreach Patrol on Fleets; Weftmother loaded on Ships. The roster keeps its
// total and its system, and is no more modified than before.
TEST_F(PagesFollowTheirDocumentsTest, ADesignLoadedOnShipsLeavesTheRosterAlone) {
    ASSERT_TRUE(window->OpenRoster(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    FleetsPage* fleets = window->FleetsPageTab();
    ASSERT_EQ(fleets->Costs().total, 1190);

    LoadShip("Weftmother.osf");
    ShowPage(1);
    EXPECT_EQ(Find<QLabel>("totalLabel")->text(), "1190 / 1200 points");
    EXPECT_FALSE(fleets->IsModified());
    EXPECT_EQ(SystemNamed(Find<QAction>("fleetPointsSystemAction")), "Tidewake Concord");
    EXPECT_EQ(window->windowTitle(), "Greyreach Patrol - Orvalis");
}

// The Points System command on Fleets is the roster's, and its Undo takes it back.
TEST_F(PagesFollowTheirDocumentsTest, ASystemChosenOnFleetsIsAStepOfTheRoster) {
    LoadShip("Lamplighter.osf");
    const std::string price = Points();
    ASSERT_TRUE(window->OpenRoster(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    ChooseSystem("fleetPointsSystemAction", QStringLiteral("Ashen Meridian"));
    EXPECT_EQ(SystemNamed(Find<QAction>("fleetPointsSystemAction")), "Ashen Meridian");
    EXPECT_EQ(window->windowTitle(), "Greyreach Patrol* - Orvalis");
    EXPECT_EQ(Find<QAction>("fleetUndoAction")->text(), "&Undo Change Points System");

    Command("fleetUndoAction");
    EXPECT_EQ(SystemNamed(Find<QAction>("fleetPointsSystemAction")), "Tidewake Concord");
    EXPECT_EQ(Find<QLabel>("totalLabel")->text(), "1190 / 1200 points");
    EXPECT_EQ(window->windowTitle(), "Greyreach Patrol - Orvalis");

    ShowPage(0);
    EXPECT_EQ(Points(), price) << "the design was never the roster's";
    EXPECT_FALSE(page->IsModified());
}

// Renamed in the Library while open: the title and the next Save follow.
TEST_F(PagesFollowTheirDocumentsTest, ARenameInTheLibraryIsFollowedByTheOpenDesign) {
    LoadShip("Lamplighter.osf");
    ShowPage(2);
    ASSERT_TRUE(window->LibraryPageTab()->SelectFile(QStringLiteral("Lamplighter.osf")));
    onDialog = [](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>();
        name->setText(QStringLiteral("Lamplighter Prime"));
        dialog.accept();
        return dialog.result();
    };
    // The bundled roster fields the design: it follows too.
    answer = QMessageBox::Yes;
    Command("renameAction");
    onDialog = {};
    ASSERT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();

    ShowPage(0);
    EXPECT_EQ(window->windowTitle(), "Lamplighter Prime - Orvalis");
    Choose("fudgeCombo", "+5");
    Command("saveShipAction");
    EXPECT_TRUE(dir.Exists("Lamplighter Prime.osf"));
    EXPECT_FALSE(dir.Exists("Lamplighter.osf")) << "no second file";
}

}  // namespace
