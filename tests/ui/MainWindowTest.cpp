/*
 * Tests the main window around the Ships page: its four tabs and which pages are built at start,
 * the Ships menu bar's menus, item texts and object names, which menu bar page activation puts up,
 * how Exit, the close box and Escape behave, the About box, and when the Points System item is
 * renamed. The fixture writes two rules files and starts the window. Each test then drives the
 * window through commands, key clicks and posted events, and checks what it shows along with the
 * messages and dialogs it recorded.
 */
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "support/PageRules.h"
#include "support/WindowFixture.h"
#include "ui/FleetsPage.h"
#include "ui/LibraryPage.h"
#include "ui/ListColumns.h"
#include "ui/PageActivatedEvent.h"
#include "ui/RulesPage.h"

namespace {

// The main window around the Ships page.
class MainWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Both rules files are written before StartWindow, so the window starts with them already
        // in its folder.
        dir.Write("A-Test.fdf", kTestRules);
        dir.Write("B-Second.fdf", kSecondRules);
        StartWindow();
    }
};

TEST_F(MainWindowTest, OpensWithTheShipsTabTheShipMenuAndNoDialogButtons) {
    EXPECT_EQ(window->windowTitle(), "Orvalis");
    auto* tabs = Find<QTabWidget>("pages");
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "Ships");
    EXPECT_EQ(tabs->tabText(1), "Fleets");
    EXPECT_EQ(tabs->tabText(2), "Library");
    EXPECT_EQ(tabs->tabText(3), "Rules");
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The pages not shown yet are not built: start-up does not pay for them.
    EXPECT_FALSE(window->FleetsPageTab()->IsBuilt());
    EXPECT_FALSE(window->LibraryPageTab()->IsBuilt());
    EXPECT_FALSE(window->RulesPageTab()->IsBuilt());

    QMenuBar* bar = window->CurrentMenuBar();
    // Asserted first, so that every positional lookup below reads the Ships page's menu bar and
    // not another page's.
    ASSERT_EQ(bar, window->ShipMenu());
    QStringList top;
    for (QAction* action : bar->actions()) {
        top << action->text();
    }
    // Edit second and Help last, as desktop programs have them.
    EXPECT_EQ(Strings(top),
              Strings({"&File", "Ed&it", "&Points System", "R&ules", "&Cost", "&Help"}));
    // The Points System entry is found by position and object name, because its text changes once
    // a system is chosen (see the last test).
    EXPECT_EQ(bar->actions().at(2)->objectName(), "pointsSystemAction");

    // Each menu's items (a separator as "-") and the object names they carry.
    struct MenuItems {
        int position;
        QStringList texts;
        QStringList names;
    };
    // Position 2 is left out of this table: the Points System entry is checked by name above, not
    // as a menu with items.
    const MenuItems menus[] = {
        {0,
         {"&New Ship", "&Load Ship", "&Save Ship", "Save Ship &As...", "&Close Ship", "-",
          "&Print...", "Print Pre&view...", "&Export PDF...", "-", "&Recent Ships", "-", "E&xit"},
         {"newShipAction", "loadShipAction", "saveShipAction", "saveShipAsAction",
          "closeShipAction", "cardSeparator", "printAction", "printPreviewAction",
          "exportPdfAction", "recentSeparator", "recentShipsMenuAction", "fileSeparator",
          "exitAction"}},
        {1,
         {"&Undo", "&Redo", "-", "&Copy as Text"},
         {"undoAction", "redoAction", "editSeparator", "copyAsTextAction"}},
        {3,
         {"Re&load Rules", "Rules &Report...", "Price &Changes..."},
         {"reloadRulesAction", "rulesReportAction", "priceChangesAction"}},
        {4,
         {"Cost &Breakdown...", "Prices under &Every System..."},
         {"costBreakdownAction", "everySystemAction"}},
        {5,
         {"Orvalis &Help", "-", "&About Orvalis..."},
         {"helpAction", "helpSeparator", "aboutAction"}},
    };
    for (const MenuItems& menu : menus) {
        // top.value gives an empty string rather than failing when the position is past the end,
        // so the trace itself cannot crash.
        SCOPED_TRACE(top.value(menu.position).toStdString());
        QStringList texts;
        QStringList names;
        // Each listed position is assumed to hold a menu; menu() is dereferenced without a null
        // check.
        for (QAction* action : bar->actions().at(menu.position)->menu()->actions()) {
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
            names << action->objectName();
        }
        EXPECT_EQ(Strings(texts), Strings(menu.texts));
        EXPECT_EQ(Strings(names), Strings(menu.names));
    }

    // A std::function rather than a plain lambda lets the check call itself for submenus such as
    // Recent Ships. It requires a non-empty object name at every depth, separators included.
    std::function<void(const QList<QAction*>&)> expectNamed = [&](const QList<QAction*>& items) {
        for (QAction* action : items) {
            EXPECT_FALSE(action->objectName().isEmpty()) << action->text().toStdString();
            if (action->menu() != nullptr) {
                expectNamed(action->menu()->actions());
            }
        }
    };
    expectNamed(bar->actions());
    // Every push button in the window is checked, so no standard dialog button text may appear
    // anywhere in it.
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        for (const char* text : {"OK", "Cancel", "Apply", "&Apply"}) {
            EXPECT_NE(button->text(), text);
        }
    }
}

TEST_F(MainWindowTest, OnlyTheShipsPageActivationPutsUpItsMenu) {
    FleetsPage* fleets = window->FleetsPageTab();
    // The Fleets page is built before its activation event is sent, since the event names it and
    // its menu must exist.
    fleets->EnsureBuilt();
    QCoreApplication::postEvent(window.get(), new PageActivatedEvent(fleets));
    // sendPostedEvents handles the posted event at once, so the menu bar can be checked right
    // after.
    QCoreApplication::sendPostedEvents(window.get());
    ASSERT_EQ(window->CurrentMenuBar(), fleets->FleetMenu());
    QWidget stranger;
    // An activation event for a widget that is not one of the pages leaves the current menu bar as
    // it was.
    QCoreApplication::postEvent(window.get(), new PageActivatedEvent(&stranger));
    QCoreApplication::sendPostedEvents(window.get());
    EXPECT_EQ(window->CurrentMenuBar(), fleets->FleetMenu());
    QCoreApplication::postEvent(window.get(), new PageActivatedEvent(page));
    QCoreApplication::sendPostedEvents(window.get());
    EXPECT_EQ(window->CurrentMenuBar(), window->ShipMenu());
}

TEST_F(MainWindowTest, ExitAndTheCloseBoxEndItWithoutAQuestionButEscapeDoesNot) {
    Command("newShipAction");
    // Escape with a new ship open does not end the program; only Exit and the close box do.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());

    Command("exitAction");
    EXPECT_FALSE(window->isVisible());

    // The window is shown again and the test waits until it is exposed, so close() acts on a
    // visible window.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(MainWindowTest, TheAboutBoxShowsTheProgramAndClosesWithOk) {
    QString title;
    QStringList texts;
    bool hasIcon = false;
    // The handler records the title, every label text and whether any label shows a pixmap, then
    // clicks OK and returns the dialog's result.
    onDialog = [&](QDialog& dialog) {
        title = dialog.windowTitle();
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) {
                hasIcon = true;
            } else {
                texts << label->text();
            }
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        return dialog.result();
    };
    Command("aboutAction");
    ASSERT_EQ(Strings(dialogs), Strings({"aboutDialog"}));
    EXPECT_EQ(title, "About Orvalis");
    EXPECT_TRUE(hasIcon);
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts.at(0), "Orvalis Version 1.0");
    // dir.Path() ends in a separator, so the last character is dropped: "/tmp/x/" becomes
    // "/tmp/x", as the About box shows it.
    const std::string folder = dir.Path().substr(0, dir.Path().size() - 1);
    EXPECT_EQ(texts.at(2).toStdString(), "Data folder: " + folder);
}

TEST_F(MainWindowTest, ThePointsSystemItemIsRenamedOnlyOnceTheSystemChanges) {
    EXPECT_EQ(window->ShipMenu()->actions().at(2)->text(), "&Points System");
    // Rejecting the dialog first checks that Cancel leaves the item's text unchanged.
    onDialog = [](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    };
    Command("pointsSystemAction");
    EXPECT_EQ(window->ShipMenu()->actions().at(2)->text(), "&Points System")
        << "Cancel changes nothing";
    onDialog = [](QDialog& dialog) {
        // Selecting row 0 and accepting changes the system, so the item takes the system's name
        // while keeping its object name.
        dialog.findChild<ListColumns*>("systemList")->SelectRow(0);
        dialog.accept();
        return dialog.result();
    };
    Command("pointsSystemAction");
    EXPECT_EQ(window->ShipMenu()->actions().at(2)->text(), "Test Rules");
    EXPECT_EQ(window->ShipMenu()->actions().at(2)->objectName(), "pointsSystemAction");
}

}  // namespace
