#include <gtest/gtest.h>

#include <string>

#include "app/AppState.h"
#include "app/ShipChoices.h"
#include "platform/ProgramDirectory.h"
#include "rules/TextConventions.h"
#include "ship/ShipFile.h"
#include "specials/SpecialsCatalogue.h"
#include "support/TestDirectory.h"

namespace {

// The [Points]= line a bundled file was saved with.
int SavedPoints(const std::string& file) {
    const std::size_t at = file.find("\r\n[Points]=");
    return at == std::string::npos ? -1 : ParseWholeNumber(file.substr(at + 11));
}

class BundledData : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.CopyBundledData();
        app.programDirectory = dir.Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    }
    void TearDown() override { ShutDown(app); }

    TestDirectory dir;
    AppState app;
};

TEST_F(BundledData, StartsWithBothSystemsTheFleetListAndTheSpecials) {
    int systems = 0;
    for (const PointsSystem& system : Records(app.pointsSystems)) {
        EXPECT_FALSE(system.name.empty());
        ++systems;
    }
    EXPECT_GE(systems, 2);
    EXPECT_FALSE(app.fleetLists.empty());
    int specials = 0;
    for (const ShipSpecial& special : Records(app.specials)) {
        EXPECT_FALSE(special.name.empty());
        ++specials;
    }
    EXPECT_GE(specials, 5);
    // The bundled catalogue is what the program writes: saving changes nothing.
    EXPECT_EQ(FormatSpecialsFile(app.specials), dir.Read("Specials.txt"));
}

// Every bundled ship loads under its own system with nothing unresolved, costs
// what it was saved with, and is in the form the writer gives.
TEST_F(BundledData, EveryShipFileLoadsAndCostsWhatItSays) {
    const std::vector<std::string> files = ListFilesWithExtension(dir.Path(), ".osf");
    ASSERT_GE(files.size(), 4u);
    bool someNotesWithBreaks = false;
    bool someSpecials = false;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::string bytes = dir.Read(name);
        ShipClass fresh{};
        ASSERT_TRUE(ReadShipFile(dir.File(name), fresh, nullptr, nullptr, &app.specials));
        EXPECT_EQ(fresh.name.str() + ".osf", name);

        const LoadedShip loaded = ResolveLoadedShip(fresh, app.pointsSystems, app.activeSystem);
        EXPECT_TRUE(loaded.unresolved.empty()) << loaded.unresolved.front();
        ASSERT_TRUE(loaded.priced);
        EXPECT_EQ(loaded.design.points, SavedPoints(bytes));
        for (int i = 0; i < fresh.weaponCount; ++i) {
            const auto row = WeaponRowTexts(loaded.fleet, fresh.weapons[i]);
            EXPECT_FALSE(row[3].empty()) << "fire arc of weapon " << i << " unknown";
        }

        fresh.points = SavedPoints(bytes);
        EXPECT_EQ(FormatShipFile(fresh), bytes);
        someNotesWithBreaks |= fresh.notes.view().find('\n') != std::string_view::npos;
        someSpecials |= fresh.specialCount > 0;
    }
    EXPECT_TRUE(someNotesWithBreaks);
    EXPECT_TRUE(someSpecials);
    // Their specials are the catalogue's own: loading them changed nothing.
    EXPECT_EQ(FormatSpecialsFile(app.specials), dir.Read("Specials.txt"));
}

}  // namespace
