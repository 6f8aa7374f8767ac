#include "app/AppState.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/SettingsStore.h"
#include "specials/SpecialsCatalogue.h"
#include "support/TestDirectory.h"

namespace {

std::array<char, kSettingsSize> Remembered(std::string_view name) {
    std::array<char, kSettingsSize> value{};
    std::memcpy(value.data(), name.data(), std::min(name.size(), value.size()));
    return value;
}

void Remember(std::string_view name) {
    const auto value = Remembered(name);
    ASSERT_TRUE(WriteRegistryValue(kSettingsKey, kSettingsValue, value.data(), value.size()));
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
    EXPECT_EQ(StartUp(app), StartUpResult::NoDefinitionFiles);
    EXPECT_TRUE(app.pointsSystems.empty());
    EXPECT_EQ(app.activeSystem, nullptr);
    EXPECT_TRUE(app.fleetLists.empty());
    EXPECT_FALSE(specialsCatalogue.empty()) << "the catalogue comes first";
    EXPECT_STREQ(kNoDefinitionFiles, "No fleet definition files were found.");
}

TEST_F(AppStateTest, StartUpLoadsEverythingInOrder) {
    WriteSystems();
    dir.Write("Specials.txt", "Mist Veil,Hides,12\r\n");
    dir.Write("Home.fls", "Name=Home\r\nFleet=Anyone\r\n");
    Remember("Beta");
    ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    ASSERT_FALSE(specialsCatalogue.empty());
    EXPECT_EQ(specialsCatalogue.front().name.view(), "Mist Veil");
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
            local.Write("b.fdf", "Author=Nobody\r\n");
        }
        local.Write("c.fdf", "Name=Beta\r\n");
        if (!c.remembered.empty()) {
            Remember(c.remembered);
        }
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
        EXPECT_EQ(ActiveName(), c.active);
        // What was remembered stays remembered, unknown or not (cut to a text).
        EXPECT_EQ(std::string(app.activeSystemName), c.remembered.substr(0, kSettingsSize - 1));
        ShutDown(app);
    }
}

TEST_F(AppStateTest, ChoosingASystemMakesItActiveAndRemembersIt) {
    WriteSystems();
    Remember("Beta");
    ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    std::memset(app.activeSystemName, 'x', sizeof app.activeSystemName);
    ChooseActiveSystem(app, &app.pointsSystems.front());  // Alpha

    EXPECT_EQ(ActiveName(), "Alpha");
    EXPECT_EQ(std::string(app.activeSystemName, sizeof app.activeSystemName),
              std::string(Remembered("Alpha").data(), kSettingsSize));
    std::array<char, kSettingsSize> stored{};
    ASSERT_TRUE(ReadRegistryValue(kSettingsKey, kSettingsValue, stored.data(), stored.size()));
    EXPECT_EQ(stored, Remembered("Alpha"));

    // The next start begins where the user left off.
    ShutDown(app);
    ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    EXPECT_EQ(ActiveName(), "Alpha");

    ChooseActiveSystem(app, nullptr);  // no choice, no change
    EXPECT_EQ(ActiveName(), "Alpha");
}

TEST_F(AppStateTest, ShutDownFreesEverything) {
    WriteSystems();
    dir.Write("Specials.txt", "Mist Veil,Hides,12\r\n");
    dir.Write("Home.fls", "Name=Home\r\n");
    ASSERT_EQ(StartUp(app), StartUpResult::Ready);
    ShutDown(app);
    EXPECT_TRUE(specialsCatalogue.empty());
    EXPECT_TRUE(app.pointsSystems.empty());
    EXPECT_EQ(app.activeSystem, nullptr);
    EXPECT_TRUE(app.fleetLists.empty());
    ShutDown(app);  // twice is harmless
}

}  // namespace
