/*
 * Checks the text UnpricedMessage gives when a loaded ship's fleet is not in its points system. A
 * system with an empty name is named by its file, and once the system has a name, that name is
 * quoted instead.
 */
#include "app/Unresolved.h"

#include <gtest/gtest.h>

#include "app/ShipChoices.h"
#include "rules/PointsSystem.h"
#include "ship/ShipClass.h"

namespace {

// Found: a blank rules file's system was named 'points system ""'.
TEST(UnpricedMessage, ANamelessSystemIsNamedByItsFile) {
    PointsSystem blank;
    blank.fileName = "Blank.fdf";
    ShipClass fresh{};
    fresh.fleet = "Halvren Dominion";
    fresh.type = "Warden";
    fresh.name = "Lamplighter";
    LoadedShip loaded;
    loaded.system = &blank;
    EXPECT_EQ(UnpricedMessage(loaded, fresh),
              "fleet \"Halvren Dominion\" is not in points system (no name, in Blank.fdf)");
    blank.name = "Tidewake Concord";
    EXPECT_EQ(UnpricedMessage(loaded, fresh),
              "fleet \"Halvren Dominion\" is not in points system \"Tidewake Concord\"");
}

}  // namespace
