#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "support/CliPoints.h"
#include "support/WindowFixture.h"

namespace {

namespace fs = std::filesystem;

struct ShipFileCase {
    std::string path;
    // False only where the rules cannot price the file at all (its fleet is unknown).
    bool priced = true;
};

// The bundled ship files and the odd ones: a hull type, a speed, a fleet or a
// system the rules don't have, armor in another case, turrets not listed, fudge 7.
std::vector<ShipFileCase> ShipFiles() {
    std::vector<ShipFileCase> files;
    for (const char* folder : {ORVALIS_DATA, ORVALIS_FIXTURES "/ui"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".osf") {
                const bool priced = entry.path().filename() != "unknown-fleet.osf";
                files.push_back({entry.path().string(), priced});
            }
        }
    }
    std::sort(files.begin(), files.end(),
              [](const ShipFileCase& a, const ShipFileCase& b) { return a.path < b.path; });
    return files;
}

std::string CaseName(const ::testing::TestParamInfo<ShipFileCase>& info) {
    std::string name = fs::path(info.param.path).stem().string();
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name + "_" + std::to_string(info.index);
}

class LoadShipTest : public WindowTest, public ::testing::WithParamInterface<ShipFileCase> {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir.CopyBundledData();
    }
};

TEST_P(LoadShipTest, ThePageShowsThePointsOrvalisCliPrints) {
    const ShipFileCase& ship = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    openFile = QString::fromStdString(ship.path);
    Command("loadShipAction");
    EXPECT_TRUE(page->IsShipOpen());
    const QString shown = QString::fromStdString(Points());

    EXPECT_EQ(shown, CliPoints(dir.Path(), ship.path));
    EXPECT_EQ(!shown.isEmpty(), ship.priced) << "points shown: " << shown.toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    // The design is never left with unsaved changes, and loading opens no dialog.
    EXPECT_TRUE(questions.isEmpty()) << questions.join("; ").toStdString();
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(ShipFiles, LoadShipTest, ::testing::ValuesIn(ShipFiles()), CaseName);

// What the rules price otherwise than the file reads is named on the page, so a
// weapon never costs nothing without a word.
class LoadShipProblemsTest : public WindowTest {};

TEST_F(LoadShipProblemsTest, AWeaponTheRulesDoNotKnowIsNamedUnderThePoints) {
    dir.CopyBundledData();
    std::string ship = dir.Read("Lamplighter.osf");
    ship.replace(ship.find("Torpedo Salvo"), 13, "Railgun");
    dir.Write("Odd.osf", ship);
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    QLabel* problems = Find<QLabel>("designProblemsLabel");

    openFile = QString::fromStdString(dir.File("Odd.osf"));
    Command("loadShipAction");
    ASSERT_TRUE(page->IsShipOpen());
    EXPECT_TRUE(problems->isVisible());
    EXPECT_TRUE(problems->text().contains("Railgun")) << problems->text().toStdString();
    EXPECT_EQ(problems->accessibleName(), problems->text());

    openFile = QString::fromStdString(dir.File("Lamplighter.osf"));
    Command("loadShipAction");
    EXPECT_FALSE(problems->isVisible());
}

}  // namespace
