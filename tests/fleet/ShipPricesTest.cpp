/*
 * Checks how ShipPriceBook prices a ship class from its .osf file under a given points system.
 * Each price carries a state (Priced, Unpriced, NoFile, BadName or Unreadable), the fleet and type
 * read from the file, and a why text when it has no price. The fixture starts the app on a copy of
 * the bundled data and looks up both bundled systems. The tests cover lookup regardless of letter
 * case, keeping prices until Forget or a change of system, leaving the specials catalogue
 * untouched, and the class list from AllClasses.
 */
#include "fleet/ShipPrices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppState.h"
#include "rules/Lookups.h"
#include "specials/SpecialsCatalogue.h"
#include "support/TestDirectory.h"

namespace {

class ShipPrices : public testing::Test {
  protected:
    void SetUp() override {
        dir.CopyBundledData();
        app.programDirectory = dir.Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
        // Both bundled systems are needed: some classes are priced under one system and unpriced
        // under the other.
        concord = FindPointsSystem("Tidewake Concord", app.pointsSystems);
        meridian = FindPointsSystem("Ashen Meridian", app.pointsSystems);
        ASSERT_NE(concord, nullptr);
        ASSERT_NE(meridian, nullptr);
    }
    void TearDown() override { ShutDown(app); }

    TestDirectory dir;
    AppState app;
    PointsSystem* concord = nullptr;
    PointsSystem* meridian = nullptr;
};

// The system the roster names prices each class, whatever its own file says:
// what `orvalis-cli price --system` gives.
TEST_F(ShipPrices, TheRostersSystemPricesEveryClass) {
    ShipPriceBook book(dir.Path());
    struct Case {
        const char* shipClass;
        PointsSystem* system;
        ClassPrice::State state;
        int points;
        const char* fleet;
        const char* type;
    };
    // A class whose fleet is not in the given system is Unpriced at 0 points, yet its fleet and
    // type are still read from the file.
    const Case cases[] = {
        {"Lamplighter", concord, ClassPrice::State::Priced, 120, "Halvren Dominion", "Warden"},
        {"Cinderwake", meridian, ClassPrice::State::Priced, 115, "Ember Covenant", "Pyre Warden"},
        {"Cinderwake", concord, ClassPrice::State::Unpriced, 0, "Ember Covenant", "Pyre Warden"},
        {"Lamplighter", meridian, ClassPrice::State::Unpriced, 0, "Halvren Dominion", "Warden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shipClass) + " under " + c.system->name.str());
        const ClassPrice& price = book.Price(c.shipClass, app.pointsSystems, c.system);
        EXPECT_EQ(price.state, c.state);
        EXPECT_EQ(price.points, c.points);
        EXPECT_EQ(price.fleet, c.fleet);
        EXPECT_EQ(price.type, c.type);
        EXPECT_EQ(price.file, std::string(c.shipClass) + ".osf");
        // why is empty exactly when the class has a price.
        EXPECT_EQ(price.why.empty(), c.state == ClassPrice::State::Priced) << price.why;
    }
}

TEST_F(ShipPrices, FilesAreFoundWhateverTheLetterCaseButTheExactNameWins) {
    // A lower-case copy with a different type. It is used only when asked for by its exact name,
    // and "Lamplighter" still finds the original file.
    dir.Write("lamplighter.osf", "[Fleet]=Halvren Dominion\r\n[Type]=Monarch\r\n[Hits]=8\r\n");
    ShipPriceBook book(dir.Path());
    EXPECT_EQ(book.Price("Lamplighter", app.pointsSystems, concord).type, "Warden");
    EXPECT_EQ(book.Price("lamplighter", app.pointsSystems, concord).type, "Monarch");
    // An all-capitals name with no exact file falls back to the file whose name differs only in
    // case.
    const ClassPrice& upper = book.Price("STORMCROWN", app.pointsSystems, concord);
    EXPECT_EQ(upper.file, "Stormcrown.osf");
    EXPECT_EQ(upper.points, 240);
}

TEST_F(ShipPrices, WhatCannotBePricedSaysWhy) {
    // A folder named like a ship file exists but cannot be read as one, which gives Unreadable
    // rather than NoFile.
    std::filesystem::create_directory(dir.File("Hollow.osf"));
    ShipPriceBook book(dir.Path());
    struct Case {
        const char* shipClass;
        ClassPrice::State state;
        const char* why;
    };
    // A name holding a path, or an empty name, is refused as BadName before any file is looked
    // for. Every case here is priced at 0.
    const Case cases[] = {
        {"Nowhere", ClassPrice::State::NoFile, "no ship file \"Nowhere.osf\""},
        {"../data/Lamplighter", ClassPrice::State::BadName,
         "\"../data/Lamplighter\" cannot name a ship file"},
        {"", ClassPrice::State::BadName, "\"\" cannot name a ship file"},
        {"Hollow", ClassPrice::State::Unreadable, "\"Hollow.osf\" cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shipClass);
        const ClassPrice& price = book.Price(c.shipClass, app.pointsSystems, concord);
        EXPECT_EQ(price.state, c.state);
        EXPECT_EQ(price.why, c.why);
        EXPECT_EQ(price.points, 0);
    }
    // With no system at all, the why says so rather than naming a fleet.
    EXPECT_EQ(book.Price("Lamplighter", app.pointsSystems, nullptr).why,
              "no points system is loaded");
    EXPECT_EQ(book.Price("Lamplighter", app.pointsSystems, meridian).why,
              "fleet \"Halvren Dominion\" is not in points system \"Ashen Meridian\"");
    // A blank rules file is named by its file, not as points system "".
    PointsSystem blank;
    blank.fileName = "Blank.fdf";
    // The blank system has only a file name, so the why names Blank.fdf in place of the empty
    // system name.
    EXPECT_EQ(book.Price("Swiftwater", app.pointsSystems, &blank).why,
              "fleet \"Quorin Free Worlds\" is not in the points system of Blank.fdf, which "
              "has no name");
}

TEST_F(ShipPrices, PricesAreKeptUntilForgottenOrTheSystemChanges) {
    ShipPriceBook book(dir.Path());
    // This first call keeps Lamplighter's price under Concord.
    EXPECT_EQ(book.Price("Lamplighter", app.pointsSystems, concord).points, 120);
    // A design saved on the Ships page: one more hit, 8 points more.
    std::string bytes = dir.Read("Lamplighter.osf");
    // Replaces the 8 bytes of "[Hits]=5" in place.
    bytes.replace(bytes.find("[Hits]=5"), 8, "[Hits]=6");
    dir.Write("Lamplighter.osf", bytes);
    dir.Write("Newcomer.osf", bytes);
    // The file was saved, but the kept price is still returned unchanged.
    EXPECT_EQ(book.Price("Lamplighter", app.pointsSystems, concord).points, 120);
    // Asking under another system drops the kept prices, so the next Concord call reads the saved
    // file and gives 130.
    EXPECT_EQ(book.Price("Lamplighter", app.pointsSystems, meridian).points, 0);
    EXPECT_EQ(book.Price("Lamplighter", app.pointsSystems, concord).points, 130);
    book.Forget();
    // Newcomer.osf was written after the book was made. After Forget it is found, under a
    // lower-case name.
    EXPECT_EQ(book.Price("newcomer", app.pointsSystems, concord).points, 130);
}

TEST_F(ShipPrices, PricingLeavesTheSpecialsCatalogueAlone) {
    const std::string before = FormatSpecialsFile(app.specials);
    // Names one special already in the catalogue with different values and one new special.
    // Pricing must change neither the catalogue nor its file text.
    dir.Write("Oddity.osf",
              "[Fleet]=Sable Compact\r\n[Type]=Corsair\r\n[Special]=Mist Veil,Changed,99\r\n"
              "[Special]=Brand New,Never seen,4\r\n");
    ShipPriceBook book(dir.Path());
    EXPECT_TRUE(book.Price("Oddity", app.pointsSystems, concord).priced());
    EXPECT_TRUE(book.Price("Nightfall Sovereign", app.pointsSystems, concord).priced());
    EXPECT_EQ(FormatSpecialsFile(app.specials), before);
}

TEST_F(ShipPrices, AllClassesAreTheShipFilesARosterCanName) {
    // CON.osf and the 40-letter name are both written, but only the long name shows up in the list
    // below.
    dir.Write("CON.osf", "[Fleet]=Halvren Dominion\r\n[Type]=Warden\r\n");
    dir.Write(std::string(40, 'n') + ".osf", "[Fleet]=Halvren Dominion\r\n[Type]=Warden\r\n");
    ShipPriceBook book(dir.Path());
    std::vector<std::string> names;
    for (const ClassPrice& price : book.AllClasses(app.pointsSystems, concord)) {
        names.push_back(price.shipClass + (price.priced() ? "" : " (unpriced)"));
    }
    // A name longer than a class record is still a file a roster can name.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Cinderwake (unpriced)", "Emberwick", "Lamplighter",
                                        "Nightfall Sovereign", std::string(40, 'n'), "Stormcrown",
                                        "Swiftwater", "Weftmother (unpriced)"}));
}

}  // namespace
