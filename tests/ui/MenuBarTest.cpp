#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>

#include "WindowFixture.h"
#include "ui/CDlgFleet.h"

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
         {"fileMenuAction", "editMenuAction", "pointsSystemAction", "costMenuAction",
          "helpMenuAction"}},
        // No Cost menu there; the same order for what it has.
        {1, {"fleetFileMenuAction", "fleetPointsSystemAction", "fleetHelpMenuAction"}},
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

// Two controls on one Alt letter: Alt then reaches neither at once.
TEST_F(MenuBarTest, NoAltLetterServesTwoThingsOnAPage) {
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        QMenuBar* bar = ShowPage(tab);
        ASSERT_NE(bar, nullptr);
        QWidget* pageWidget = Find<QTabWidget>("pages")->widget(tab);
        QMap<QChar, QStringList> users;
        const auto note = [&](const QString& text) {
            if (const QChar letter = Mnemonic(text); !letter.isNull()) {
                users[letter] << text;
            }
        };
        for (QAction* action : bar->actions()) {
            note(action->text());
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

}  // namespace
