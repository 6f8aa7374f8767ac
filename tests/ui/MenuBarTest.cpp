#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyCombination>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <algorithm>
#include <functional>

#include "support/CutText.h"
#include "support/WindowFixture.h"
#include "ui/FleetsPage.h"
#include "ui/GuideDialog.h"
#include "ui/MessageService.h"

namespace {

// The menu bars of both pages as a player meets them: in the order desktop
// programs use, and every Alt letter doing one thing only.
class MenuBarTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir.CopyBundledData();
        StartWindow();
    }

    // The page on that tab, shown as a click on its tab shows it; its menu bar.
    QMenuBar* ShowPage(int tab) {
        auto* tabs = Find<QTabWidget>("pages");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                          tabs->tabBar()->tabRect(tab).center());
        QApplication::processEvents();
        return window->CurrentMenuBar();
    }

    // The letter Alt reaches an item by: its mnemonic, else an Alt+letter shortcut.
    static QChar AltKey(const QAction* action) {
        if (const QChar letter = Mnemonic(action->text()); !letter.isNull()) {
            return letter;
        }
        const QKeyCombination keys = action->shortcut()[0];
        if (keys.keyboardModifiers() == Qt::AltModifier && keys.key() >= Qt::Key_A &&
            keys.key() <= Qt::Key_Z) {
            return QChar(u'a' + (keys.key() - Qt::Key_A));
        }
        return {};
    }

    // The letter Alt reaches in a text ("Ed&it": i), none for "&&" alone.
    static QChar Mnemonic(const QString& text) {
        for (int i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == QLatin1Char('&')) {
                if (text[i + 1] != QLatin1Char('&')) {
                    return text[i + 1].toLower();
                }
                ++i;
            }
        }
        return {};
    }
};

TEST_F(MenuBarTest, EachPageRunsFileEditPointsSystemCostHelp) {
    struct Case {
        int tab;
        QStringList menus;  // the menu bar's items by objectName, left to right
    };
    const Case cases[] = {
        {0,
         {"fileMenuAction", "editMenuAction", "pointsSystemAction", "rulesMenuAction",
          "costMenuAction", "helpMenuAction"}},
        // No Cost menu there; the same order for what it has.
        {1,
         {"fleetFileMenuAction", "fleetEditMenuAction", "fleetPointsSystemAction",
          "fleetRulesMenuAction", "fleetHelpMenuAction"}},
        {2,
         {"libraryFileMenuAction", "libraryPointsSystemAction", "libraryRulesMenuAction",
          "libraryHelpMenuAction"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        QMenuBar* bar = ShowPage(c.tab);
        ASSERT_NE(bar, nullptr);
        QStringList shown;
        for (QAction* action : bar->actions()) {
            shown << action->objectName();
        }
        EXPECT_EQ(shown, c.menus);
        EXPECT_EQ(bar->actions().last()->text(), "&Help");
    }
}

// One letter for Edit on every page, and Alt+P for the Points System item
// whichever system's name it shows: a design and a roster under two systems
// once gave it T on one page and A on another.
TEST_F(MenuBarTest, EditAndThePointsSystemKeepTheirLettersOnEveryPage) {
    for (const bool named : {false, true}) {
        if (named) {
            openFile = QString::fromStdString(dir.File("Cinderwake.osf"));
            Command("loadShipAction");
            ASSERT_EQ(Find<QAction>("pointsSystemAction")->text(), "Ashen Meridian");
        }
        for (int tab : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "tab " << tab << (named ? ", named" : ""));
            QMenuBar* bar = ShowPage(tab);
            ASSERT_NE(bar, nullptr);
            int systems = 0;
            for (QAction* action : bar->actions()) {
                const QString name = action->objectName();
                if (name.endsWith(QStringLiteral("ditMenuAction"))) {
                    EXPECT_EQ(Mnemonic(action->text()), QLatin1Char('i')) << name.toStdString();
                }
                if (name.endsWith(QStringLiteral("ointsSystemAction"))) {
                    ++systems;
                    EXPECT_EQ(AltKey(action), QLatin1Char('p')) << action->text().toStdString();
                }
            }
            EXPECT_EQ(systems, 1);
        }
    }
}

// The unsaved-changes question answers to Alt letters whatever the style
// gives its standard buttons; a button a question names keeps its own text.
TEST(QuestionButtons, SaveDiscardAndCancelHaveAltLetters) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Orvalis"), QStringLiteral("Save?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    LabelQuestionButtons(box);
    EXPECT_EQ(box.button(QMessageBox::Save)->text(), "&Save");
    EXPECT_EQ(box.button(QMessageBox::Discard)->text(), "&Discard");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "&Cancel");
    LabelQuestionButtons(box, {{QMessageBox::Save, QStringLiteral("&Replace")}});
    EXPECT_EQ(box.button(QMessageBox::Save)->text(), "&Replace");
}

// Two controls on one Alt letter: Alt then reaches neither at once.
// Found on the Rules page: Alt+F reached the File box before the File menu,
// and with Find open Alt+P pressed Replace instead of the Points System item.
TEST_F(MenuBarTest, NoAltLetterServesTwoThingsOnAPage) {
    openFile = QString::fromStdString(dir.File("Cinderwake.osf"));
    Command("loadShipAction");
    for (int tab : {0, 1, 2, 3, 4}) {
        const bool findOpen = tab == 4;
        tab = std::min(tab, 3);
        SCOPED_TRACE(testing::Message() << "tab " << tab << (findOpen ? ", Find open" : ""));
        QMenuBar* bar = ShowPage(tab);
        ASSERT_NE(bar, nullptr);
        if (findOpen) {
            Find<QAction>("replaceAction")->trigger();
        }
        QWidget* pageWidget = Find<QTabWidget>("pages")->widget(tab);
        QMap<QChar, QStringList> users;
        const auto note = [&](const QString& text) {
            if (const QChar letter = Mnemonic(text); !letter.isNull()) {
                users[letter] << text;
            }
        };
        for (QAction* action : bar->actions()) {
            if (const QChar letter = AltKey(action); !letter.isNull()) {
                users[letter] << action->text();
            }
        }
        for (QAbstractButton* button : pageWidget->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(window.get())) {
                note(button->text());
            }
        }
        for (QLabel* label : pageWidget->findChildren<QLabel*>()) {
            if (label->buddy() != nullptr && label->isVisibleTo(window.get())) {
                note(label->text());
            }
        }
        for (QGroupBox* group : pageWidget->findChildren<QGroupBox*>()) {
            note(group->title());
        }
        ASSERT_GT(users.size(), 3) << "the page's letters were found";
        for (auto it = users.cbegin(); it != users.cend(); ++it) {
            EXPECT_EQ(it.value().size(), 1) << it.value().join(QStringLiteral(", ")).toStdString();
        }
    }
}

// Inside an open menu too, each letter reaches one item.
TEST_F(MenuBarTest, NoAltLetterServesTwoItemsOfAMenu) {
    for (int tab : {0, 1, 2, 3}) {
        QMenuBar* bar = ShowPage(tab);
        ASSERT_NE(bar, nullptr);
        std::function<void(QMenu*)> check = [&](QMenu* menu) {
            SCOPED_TRACE(menu->objectName().toStdString());
            QMap<QChar, QStringList> users;
            for (QAction* action : menu->actions()) {
                if (const QChar letter = Mnemonic(action->text()); !letter.isNull()) {
                    users[letter] << action->text();
                }
                if (action->menu() != nullptr) {
                    check(action->menu());
                }
            }
            for (auto it = users.cbegin(); it != users.cend(); ++it) {
                EXPECT_EQ(it.value().size(), 1) << it.value().join(", ").toStdString();
            }
        };
        for (QAction* action : bar->actions()) {
            if (action->menu() != nullptr) {
                check(action->menu());
            }
        }
    }
}

// The guide's headings, as a player scans them.
QStringList Headings(const QTextDocument* document) {
    QStringList headings;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0) {
            headings << block.text().trimmed();
        }
    }
    return headings;
}

// F1 on either page opens the guide beside the window, not in the way of it;
// About stays in the Help menu.
TEST_F(MenuBarTest, F1OpensThePlayersGuideAndAboutStaysInTheHelpMenu) {
    GuideDialog* guide = nullptr;
    for (const auto& [tab, aboutAction] : {std::pair{0, "aboutAction"}, {1, "fleetAboutAction"}}) {
        SCOPED_TRACE(tab);
        ShowPage(tab);
        // As a click on the window brings it back once the guide is closed.
        window->activateWindow();
        ASSERT_EVENTUALLY(QApplication::activeWindow() == window.get());
        QTest::keyClick(window.get(), Qt::Key_F1);
        ASSERT_NE(window->GuideWindow(), nullptr);
        if (guide != nullptr) {
            EXPECT_EQ(window->GuideWindow(), guide) << "one guide, brought forward";
        }
        guide = window->GuideWindow();
        EXPECT_TRUE(guide->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(guide)) << "brought forward";
        EXPECT_FALSE(guide->isModal());
        EXPECT_TRUE(guide->isWindow());
        EXPECT_EQ(guide->windowTitle(), "Orvalis Help");
        EXPECT_TRUE(dialogs.isEmpty()) << "F1 is no longer About";
        EXPECT_TRUE(window->isEnabled()) << "the window stays usable beside the guide";

        Command(aboutAction);
        EXPECT_EQ(dialogs, QStringList({"aboutDialog"}));
        dialogs.clear();
        guide->close();
    }

    const QTextDocument* document = guide->Browser()->document();
    EXPECT_EQ(Headings(document),
              QStringList({"Orvalis Help", "Your first ship", "Your first fleet",
                           "Choosing a points system", "The Ships page", "What makes up the price",
                           "The Fleets page", "The Library page", "When the rules change",
                           "The Rules page", "Keys", "Where your files live"}));
    // This computer's folders, not placeholders.
    const QString text = document->toPlainText();
    const QString folder = QString::fromStdString(dir.Path()).chopped(1);
    EXPECT_TRUE(text.contains(folder)) << folder.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("{{")));
    for (const char* term : {"Hull", "Heavy weapon", "Firepower rounding", "Points rounding",
                             "Extra hits", "Fudge", "Turrets", "Armor"}) {
        EXPECT_TRUE(text.contains(QLatin1String(term))) << term;
    }
}

}  // namespace

namespace {

// At the first-start size every page shows its lists' and labels' texts whole,
// or whole in the cell's tooltip: with the bundled design and roster open.
class FirstStartSize : public WindowTest {};

TEST_F(FirstStartSize, NoPageCutsATextItShows) {
    dir.CopyBundledData();
    StartWindow();
    openFile = QString::fromStdString(dir.File("Nightfall Sovereign.osf"));
    Command("loadShipAction");
    auto* tabs = Find<QTabWidget>("pages");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        if (tab == 1) {
            openFile = QString::fromStdString(dir.File("Greyreach Patrol.ofr"));
            Command("loadFleetAction");
            QApplication::processEvents();
        }
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        EXPECT_EQ(CutTexts(tabs->widget(tab)), QStringList());
    }
}

}  // namespace
