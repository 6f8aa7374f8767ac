#include <QApplication>
#include <QTreeView>

#include "support/WindowFixture.h"
#include "ui/FleetsPage.h"

namespace {

// The Fleets page as a player sees it with the bundled sample roster open. With
// ORVALIS_RENDER_TO set, the picture is also written there
// (scripts/render-fleets-page).
class FleetsPagePictureTest : public WindowTest {};

TEST_F(FleetsPagePictureTest, TheBundledRosterFillsThePage) {
    dir.CopyBundledData();
    StartWindow();
    window->resize(900, 660);
    ASSERT_TRUE(window->OpenRoster(QString::fromStdString(dir.File("Greyreach Patrol.ofr"))));
    QApplication::processEvents();
    FleetsPage* fleets = window->FleetsPageTab();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(Find<QLabel>("totalLabel")->text(), "1190 / 1200 points");
    auto* tree = Find<QTreeView>("rosterTree");
    // Commanders and the list's three groups.
    EXPECT_EQ(tree->model()->rowCount(), 4);
    const QModelIndexList stormcrown = tree->model()->match(
        tree->model()->index(0, 0), Qt::DisplayRole, "Stormcrown", 1, Qt::MatchRecursive);
    ASSERT_EQ(stormcrown.size(), 1);
    tree->setCurrentIndex(stormcrown[0]);
    EXPECT_TRUE(fleets->Costs().problems.empty());

    GrabWindow();
}

}  // namespace
