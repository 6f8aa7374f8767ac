#include "app/AppState.h"

#include <gtest/gtest.h>

#include <string>

#include "app/RulesReload.h"
#include "app/ShipDocument.h"
#include "platform/Settings.h"
#include "specials/SpecialsCatalogue.h"
#include "support/SettingsFile.h"
#include "support/TestDirectory.h"

namespace {

// The value the settings file holds for a remembered name: 64 bytes, zero-filled.
std::string Remembered(std::string_view name) {
    std::string value(name);
    value.resize(64, '\0');
    return value;
}

// As a session, or a hand edit, left it.
void Remember(std::string_view name) {
    PlaceSettingsValue("Config", name.size() < 64 ? Remembered(name) : name);
}

class AppStateTest : public ::testing::Test {
  protected:
    void TearDown() override { ShutDown(app); }

    // Three systems in file-name order: Alpha, one without a name, Beta.
    void WriteSystems() {
        dir.Write("a.fdf", "Name=Alpha\r\n");
        dir.Write("b.fdf", "Author=Nobody\r\n");
        dir.Write("c.fdf", "Name=Beta\r\n");
    }

    std::string ActiveName() const {
        return app.activeSystem == nullptr ? "<none>" : app.activeSystem->name.str();
    }

    TestDirectory dir;
    AppState app;
};

TEST_F(AppStateTest, WithoutDefinitionFilesNothingElseIsLoaded) {
    dir.Write("Specials.txt", "Mist Veil,Hides,12\r\n");
    dir.Write("Home.fls", "Name=Home\r\nFleet=Anyone\r\n");
    app.programDirectory = dir.Path();
    EXPECT_EQ(StartUp(app), StartUpResult::NoDefinitionFiles);
    EXPECT_TRUE(app.pointsSystems.empty());
    EXPECT_EQ(app.activeSystem, nullptr);
    EXPECT_TRUE(app.fleetLists.empty());
    EXPECT_FALSE(app.specials.empty()) << "the catalogue comes first";
    EXPECT_STREQ(kNoDefinitionFiles, "No fleet definition files were found.");
}

TEST_F(AppStateTest, StartUpLoadsEverythingInOrder) {
    WriteSystems();
    dir.Write("Specials.txt", "Mist Veil,Hides,12\r\n");
    dir.Write("Home.fls", "Name=Home\r\nFleet=Anyone\r\n");
    Remember("Beta");
    app.programDirectory = dir.Path();
    ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    ASSERT_FALSE(app.specials.empty());
    EXPECT_EQ(app.specials.front().name.view(), "Mist Veil");
    ASSERT_FALSE(app.fleetLists.empty());
    EXPECT_EQ(app.fleetLists.front().name.view(), "Home");
    EXPECT_EQ(ActiveName(), "Beta");
}

// Which system start-up makes active, by what the settings remember.
TEST_F(AppStateTest, TheRememberedSystemIsActiveElseTheFirst) {
    struct Case {
        const char* what;
        std::string remembered;  // empty: nothing stored
        bool unnamedSystem;      // whether b.fdf (no Name=) is there
        std::string active;
    };
    const Case cases[] = {
        {"nothing remembered, no unnamed system", "", false, "Alpha"},
        {"nothing remembered picks a system without a name", "", true, ""},
        {"the remembered one", "Beta", true, "Beta"},
        {"case ignored", "bEtA", true, "Beta"},
        {"an unknown name falls back to the first", "Gamma", true, "Alpha"},
        {"64 bytes without a terminator", std::string(64, 'B'), false, "Alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShutDown(app);
        TestDirectory local;
        local.Write("a.fdf", "Name=Alpha\r\n");
        if (c.unnamedSystem) {
            // Without a name, but a points system by its fleet.
            local.Write("b.fdf", "Author=Nobody\r\n[Fleets]\r\nFleet=Nameless\r\n[EndFleets]\r\n");
        }
        local.Write("c.fdf", "Name=Beta\r\n");
        if (!c.remembered.empty()) {
            Remember(c.remembered);
        }
        app.programDirectory = local.Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
        EXPECT_EQ(ActiveName(), c.active);
        // What was remembered stays remembered, unknown or not (cut to a text).
        EXPECT_EQ(app.activeSystemName, c.remembered.substr(0, 63));
        ShutDown(app);
    }
}

// The remembered name is a text: cut to the 63 bytes the settings keep, never
// inside a UTF-8 sequence, and ended by a zero byte.
TEST(RememberedSystemName, CutsToTheStoredLengthOnACharacterBoundary) {
    using namespace std::string_literals;
    const std::string e = "\xC3\xA9";  // é, two bytes
    const struct {
        std::string name;
        std::string remembered;
    } cases[] = {
        {"Alpha", "Alpha"},
        {std::string(63, 'a'), std::string(63, 'a')},
        {std::string(64, 'a'), std::string(63, 'a')},
        {std::string(61, 'a') + e, std::string(61, 'a') + e},
        {std::string(62, 'a') + e, std::string(62, 'a')},
        {"Al\0pha"s, "Al"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RememberedSystemName(c.name), c.remembered) << c.name;
    }
}

TEST_F(AppStateTest, ChoosingASystemMakesItActiveAndRemembersIt) {
    WriteSystems();
    Remember("Beta");
    app.programDirectory = dir.Path();
    ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    app.activeSystemName = std::string(100, 'x');
    ChooseActiveSystem(app, &app.pointsSystems.front());  // Alpha

    EXPECT_EQ(ActiveName(), "Alpha");
    EXPECT_EQ(app.activeSystemName, "Alpha");
    EXPECT_NE(
        SettingsText().find("[Software\\Orvalis]\n" + SettingsLine("Config", Remembered("Alpha"))),
        std::string::npos)
        << SettingsText();

    // The next start begins where the user left off.
    ShutDown(app);
    app.programDirectory = dir.Path();
    ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    EXPECT_EQ(ActiveName(), "Alpha");

    ChooseActiveSystem(app, nullptr);  // no choice, no change
    EXPECT_EQ(ActiveName(), "Alpha");
}

TEST_F(AppStateTest, ShutDownFreesEverything) {
    WriteSystems();
    dir.Write("Specials.txt", "Mist Veil,Hides,12\r\n");
    dir.Write("Home.fls", "Name=Home\r\n");
    app.programDirectory = dir.Path();
    ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    ShutDown(app);
    EXPECT_TRUE(app.specials.empty());
    EXPECT_TRUE(app.pointsSystems.empty());
    EXPECT_EQ(app.activeSystem, nullptr);
    EXPECT_TRUE(app.fleetLists.empty());
    ShutDown(app);  // twice is harmless
}

// Two sessions side by side, each on its own folder: what one loads, saves or
// reloads never shows in the other.
TEST_F(AppStateTest, TwoStatesKeepTheirOwnFolderAndSpecials) {
    WriteSystems();
    dir.Write("Specials.txt", "Mist Veil,Hides,12\r\n");
    TestDirectory otherDir;
    otherDir.Write("g.fdf", "Name=Gamma\r\n[Fleets]\r\nFleet=Home\r\n");
    otherDir.Write("Specials.txt", "Tow Cables,Tows,2\r\n");
    AppState other;
    other.programDirectory = otherDir.Path();
    app.programDirectory = dir.Path();
    ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    ASSERT_EQ(StartUp(other), StartUpResult::Ready);
    EXPECT_EQ(FormatSpecialsFile(app.specials), "Mist Veil,Hides,12\r\n");
    EXPECT_EQ(FormatSpecialsFile(other.specials), "Tow Cables,Tows,2\r\n");

    // Load Ship in one stores the ship's special in that one's catalogue only.
    ShipDocument document(app);
    ASSERT_TRUE(document.Open(FixturePath("ship/plain.osf")));
    EXPECT_EQ(FormatSpecialsFile(app.specials),
              "Mist Veil,Hides,12\r\nDecoy Buoys,Enemies re-roll one hit,5\r\n");
    EXPECT_EQ(FormatSpecialsFile(other.specials), "Tow Cables,Tows,2\r\n");

    // Each saves into its own folder.
    ASSERT_TRUE(SaveSpecials(app.specials, app.programDirectory));
    EXPECT_EQ(dir.Read("Specials.txt"), FormatSpecialsFile(app.specials));
    EXPECT_EQ(otherDir.Read("Specials.txt"), "Tow Cables,Tows,2\r\n");

    // Reading a folder's rules report touches no catalogue; a reload merges its
    // own folder's file into its own state's catalogue only.
    otherDir.Write("Specials.txt", "Tow Cables,Tows,3\r\nRam Prow,Rams,4\r\n");
    const SpecialsCatalogue before = app.specials;
    ReadRulesReport(otherDir.Path());
    EXPECT_EQ(FormatSpecialsFile(other.specials), "Tow Cables,Tows,2\r\n");
    const ReloadResult reloaded = ReloadRules(other);
    ASSERT_TRUE(reloaded.reloaded) << reloaded.summary;
    EXPECT_EQ(FormatSpecialsFile(other.specials), "Tow Cables,Tows,3\r\nRam Prow,Rams,4\r\n");
    EXPECT_EQ(FormatSpecialsFile(app.specials), FormatSpecialsFile(before));
    EXPECT_EQ(other.activeSystem->name.view(), "Gamma");
    ShutDown(other);
}

}  // namespace
