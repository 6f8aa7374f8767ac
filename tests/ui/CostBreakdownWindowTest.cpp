#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "ship/Currency.h"
#include "support/CutText.h"
#include "support/WindowFixture.h"
#include "ui/CostBreakdownDialog.h"
#include "ui/DialogControls.h"
#include "ui/SpinButton.h"

namespace {

// The cost breakdown beside the Ships page, as a player opens and uses it.
class CostBreakdownWindowTest : public WindowTest {
  protected:
    void LoadBundled(const char* file) {
        openFile = QString::fromStdString(dir.File(file));
        Command("loadShipAction");
        ASSERT_TRUE(page->IsShipOpen());
    }

    CostBreakdownDialog* OpenBreakdown() {
        QTest::mouseClick(Find<QPushButton>("costBreakdownButton"), Qt::LeftButton);
        CostBreakdownDialog* dialog = page->BreakdownDialog();
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            EXPECT_TRUE(dialog->isVisible());
        }
        return dialog;
    }

    static QTreeWidget* Tree(QWidget* dialog, const char* name) {
        auto* tree = dialog->findChild<QTreeWidget*>(QLatin1String(name));
        EXPECT_NE(tree, nullptr) << name;
        return tree;
    }
    static QString Summary(QWidget* dialog) {
        return dialog->findChild<QLabel*>("summaryLabel")->text();
    }

    // The what-if rows of one list: entry, points, change.
    static std::vector<std::array<QString, 3>> WhatIf(QWidget* dialog, const QString& list) {
        std::vector<std::array<QString, 3>> rows;
        QTreeWidget* tree = Tree(dialog, "whatIfTree");
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* group = tree->topLevelItem(i);
            if (group->text(0) != list) {
                continue;
            }
            for (int k = 0; k < group->childCount(); ++k) {
                QTreeWidgetItem* row = group->child(k);
                rows.push_back({row->text(0), row->text(1), row->text(2)});
            }
        }
        return rows;
    }
};

TEST_F(CostBreakdownWindowTest, TheTermsAddUpToThePointsShown) {
    dir.CopyBundledData();
    StartWindow();
    EXPECT_FALSE(Find<QPushButton>("costBreakdownButton")->isEnabled()) << "no design open";
    LoadBundled("Nightfall Sovereign.osf");
    CostBreakdownDialog* dialog = OpenBreakdown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Summary(dialog), "Nightfall Sovereign: 290 points under Tidewake Concord");

    QTreeWidget* terms = Tree(dialog, "breakdownTree");
    ASSERT_GT(terms->topLevelItemCount(), 10);
    Currency sum;
    for (int i = 0; i + 1 < terms->topLevelItemCount(); ++i) {
        sum += ParseAmount(terms->topLevelItem(i)->text(1).toStdString(), ".");
    }
    QTreeWidgetItem* total = terms->topLevelItem(terms->topLevelItemCount() - 1);
    EXPECT_EQ(total->text(0), "Points");
    EXPECT_EQ(total->text(1).toStdString(), Points());
    EXPECT_EQ(sum, Currency::FromWhole(290));
    EXPECT_EQ(terms->topLevelItem(0)->text(0), "Hull");
    EXPECT_EQ(terms->topLevelItem(0)->text(2), "Dusk Regent");
    EXPECT_TRUE(messages.isEmpty());

    const QString target = qEnvironmentVariable("ORVALIS_RENDER_BREAKDOWN_TO");
    if (!target.isEmpty()) {
        EXPECT_TRUE(dialog->grab().toImage().save(target, "PNG"));
    }
}

// Every what-if figure is what the Points box says once the player picks that
// entry, and the breakdown follows every change.
TEST_F(CostBreakdownWindowTest, WhatIfPricesAreWhatChoosingGives) {
    dir.CopyBundledData();
    StartWindow();
    LoadBundled("Lamplighter.osf");
    CostBreakdownDialog* dialog = OpenBreakdown();
    ASSERT_NE(dialog, nullptr);

    const std::pair<const char*, const char*> lists[] = {
        {"Speed", "speedCombo"},     {"Turn", "turnCombo"},   {"Shields", "shieldsCombo"},
        {"Turrets", "turretsCombo"}, {"Armor", "armorCombo"}, {"Fudge", "fudgeCombo"}};
    for (const auto& [list, combo] : lists) {
        SCOPED_TRACE(list);
        const auto rows = WhatIf(dialog, list);
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [](const auto& row) { return row[2] == "chosen"; }),
                  1);
        for (const auto& row : rows) {
            if (row[2] == "chosen") {
                EXPECT_EQ(row[1].toStdString(), Points());
                continue;
            }
            const int before = std::stoi(Points());
            QString entry = row[0];
            entry.remove(QStringLiteral(" cm"));
            Choose(combo, entry);
            EXPECT_EQ(row[1].toStdString(), Points()) << entry.toStdString();
            const int change = std::stoi(Points()) - before;
            EXPECT_EQ(row[2],
                      change > 0 ? QStringLiteral("+%1").arg(change) : QString::number(change));
            // The breakdown now shows the new choice as chosen and the new price.
            EXPECT_TRUE(Summary(dialog).contains(QString::fromStdString(": " + Points() + " ")));
            const auto now = WhatIf(dialog, list);
            EXPECT_TRUE(std::any_of(now.begin(), now.end(), [&](const auto& r) {
                return r[0] == row[0] && r[2] == "chosen";
            }));
            break;  // one other entry per list is enough; the core test tries them all
        }
    }

    const auto hits = WhatIf(dialog, "Hits");
    ASSERT_EQ(hits.size(), 2u);  // Lamplighter's hits are neither 1 nor its maximum
    const QString oneMore = hits[1][1];
    QTest::mouseClick(Find<SpinButton>("hitsSpin")->UpButton(), Qt::LeftButton);
    EXPECT_EQ(oneMore.toStdString(), Points());
}

TEST_F(CostBreakdownWindowTest, PricesUnderEverySystemAndTheMenu) {
    dir.CopyBundledData();
    StartWindow();
    LoadBundled("Swiftwater.osf");
    QStringList rows;
    onDialog = [&rows](QDialog& shown) {
        auto* tree = shown.findChild<QTreeWidget*>("systemPricesTree");
        for (int i = 0; tree != nullptr && i < tree->topLevelItemCount(); ++i) {
            rows << (tree->topLevelItem(i)->text(0) + " " + tree->topLevelItem(i)->text(1) + " " +
                     tree->topLevelItem(i)->text(2))
                        .trimmed();
        }
        return static_cast<int>(QDialog::Accepted);
    };
    Command("costBreakdownAction");
    CostBreakdownDialog* dialog = page->BreakdownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->findChild<QPushButton*>("everySystemButton"), Qt::LeftButton);
    EXPECT_EQ(dialogs, QStringList({"everySystemDialog"}));
    EXPECT_EQ(rows, QStringList({"Tidewake Concord (active) 35",
                                 "Ashen Meridian - it has no fleet \"Quorin Free Worlds\""}));

    rows.clear();
    Command("everySystemAction");
    EXPECT_EQ(rows, QStringList({"Tidewake Concord (active) 35",
                                 "Ashen Meridian - it has no fleet \"Quorin Free Worlds\""}));

    Command("closeShipAction");
    EXPECT_EQ(Summary(dialog), "No design is open.");
    EXPECT_EQ(Tree(dialog, "breakdownTree")->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog->findChild<QPushButton*>("everySystemButton")->isEnabled());
}

// A saved price the rules no longer give is said under the Points box, never in
// a message box.
TEST_F(CostBreakdownWindowTest, AStaleSavedPriceIsSaidUnderThePoints) {
    dir.CopyBundledData();
    std::string file = dir.Read("Lamplighter.osf");  // 120 points
    const std::size_t at = file.find("[Points]=120");
    ASSERT_NE(at, std::string::npos);
    dir.Write("Lamplighter.osf", file.replace(at, 12, "[Points]=100"));
    StartWindow();
    auto* stale = Find<QLabel>("stalePriceLabel");
    EXPECT_FALSE(stale->isVisible());

    LoadBundled("Lamplighter.osf");
    EXPECT_TRUE(stale->isVisible());
    EXPECT_EQ(stale->text(), "Saved at 100 points; 120 under Tidewake Concord now");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(dialogs.isEmpty());

    // Saving puts today's price into the file.
    Command("saveShipAction");
    EXPECT_FALSE(stale->isVisible());
    EXPECT_NE(dir.Read("Lamplighter.osf").find("[Points]=120\r\n"), std::string::npos);

    // A ship whose file says what it costs shows nothing.
    LoadBundled("Swiftwater.osf");
    EXPECT_FALSE(stale->isVisible());
    Command("closeShipAction");
    EXPECT_FALSE(stale->isVisible());
}

// The breakdown opens beside the window, so it hides none of the controls it
// explains: to the right where the screen has room, else to the left, else at
// the screen's edge, always within the screen's height.
TEST(BreakdownPlace, BesideTheWindowWhereTheScreenHasRoom) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize breakdown(400, 500);
    const struct {
        const char* name;
        QRect window;
        QPoint at;
    } cases[] = {
        {"room to the right", QRect(100, 50, 900, 660), QPoint(1000, 50)},
        {"only to the left", QRect(1000, 50, 900, 660), QPoint(600, 50)},
        {"neither side", QRect(200, 50, 1500, 660), QPoint(1520, 50)},
        {"low on the screen", QRect(100, 800, 900, 200), QPoint(1000, 580)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceBeside(c.window, breakdown, screen), c.at);
    }
}

// Found: at the first-start size on a 1400 x 1000 screen the breakdown opened
// at 540 x 282 over the window, its What-if list showing only Choice, prices cut
// to "1". Beside the window it takes the room there is, and every column shows
// its contents whole (or in the cell's tooltip).
TEST(BreakdownPlace, SizedToTheRoomBesideTheWindow) {
    const QRect screen(0, 0, 1400, 1000);
    const QSize wanted(860, 520);
    const QSize least(300, 200);
    EXPECT_EQ(SizeBeside(QRect(0, 0, 820, 640), wanted, least, screen), QSize(580, 520));
    EXPECT_EQ(SizeBeside(QRect(500, 0, 820, 640), wanted, least, screen), QSize(500, 520));
    EXPECT_EQ(SizeBeside(QRect(0, 0, 400, 640), wanted, least, screen), wanted);
    EXPECT_EQ(SizeBeside(QRect(0, 0, 1300, 640), wanted, least, screen), QSize(300, 520));
    EXPECT_EQ(SizeBeside(QRect(0, 0, 820, 640), wanted, least, QRect(0, 0, 1400, 400)),
              QSize(580, 400));
}

TEST_F(CostBreakdownWindowTest, BesideTheFirstStartWindowEveryColumnReadsWhole) {
    dir.CopyBundledData();
    StartWindow();
    LoadBundled("Nightfall Sovereign.osf");
    Command("costBreakdownAction");
    CostBreakdownDialog* dialog = page->BreakdownDialog();
    ASSERT_NE(dialog, nullptr);
    const QRect first(0, 0, window->frameGeometry().width(), window->frameGeometry().height());
    dialog->resize(
        SizeBeside(first, QSize(860, 520), dialog->minimumSizeHint(), QRect(0, 0, 1400, 1000)));
    QApplication::processEvents();
    ASSERT_LE(dialog->width(), 1400 - first.width());
    EXPECT_EQ(CutTexts(dialog), QStringList());
}

}  // namespace
