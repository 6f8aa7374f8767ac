
#include "support/WindowFixture.h"
#include "ui/ListColumns.h"

namespace {

// The Ships page as a player sees it with a bundled ship loaded. With
// ORVALIS_RENDER_TO set, the picture is also written there (scripts/render-ships-page).
class ShipsPagePictureTest : public WindowTest {};

TEST_F(ShipsPagePictureTest, ABundledShipFillsThePage) {
    dir.CopyBundledData();
    StartWindow();
    window->resize(900, 660);
    openFile = QString::fromStdString(dir.File("Nightfall Sovereign.osf"));
    Command("loadShipAction");
    ASSERT_TRUE(page->IsShipOpen());
    EXPECT_TRUE(messages.isEmpty());

    EXPECT_EQ(Find<QLineEdit>("classNameEdit")->text(), "Nightfall Sovereign");
    EXPECT_EQ(Text("fleetCombo"), "Sable Compact");
    EXPECT_EQ(Text("shipTypeCombo"), "Dusk Regent");
    EXPECT_EQ(Points(), std::to_string(page->Design().points));
    EXPECT_GT(page->Design().points, 0);
    EXPECT_EQ(Find<ListColumns>("weaponsList")->RowCount(), 3);
    EXPECT_EQ(Find<ListColumns>("specialsList")->RowCount(), 2);

    GrabWindow();
}

}  // namespace
