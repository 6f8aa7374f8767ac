#include "fleet/RulesImpact.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/DefinitionFile.h"
#include "ship/ShipFile.h"
#include "support/TestDirectory.h"

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string Figure(const std::optional<std::int64_t>& points) {
    return points ? std::to_string(*points) : "-";
}

std::string Row(const ShipImpact& ship) {
    return ship.file + " " + Figure(ship.before) + " " + Figure(ship.after);
}

// The bundled data, its Tidewake Concord or its fleet list edited in memory.
class RulesImpactTest : public ::testing::Test {
  protected:
    void SetUp() override { dir.CopyBundledData(); }

    RulesEditImpact Impact(const std::string& file, const std::string& text,
                           std::vector<WatchedPrice> watched = {}) {
        ShipPriceBook ships(dir.Path());
        return ImpactOfEdit({dir.Path(), file, text, "Tidewake Concord", std::move(watched)},
                            ships);
    }

    TestDirectory dir;
};

TEST_F(RulesImpactTest, EachEditGivesItsRowsAndSummary) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::pair<std::string, std::string>> edits;
        std::vector<std::string> firstRows;  // largest change first
        std::string summary;
        bool problems = false;  // the edit leaves lines the reader reports
    };
    const std::string lamplighter = "Lamplighter.osf 120 ";
    const Case cases[] = {
        {"nothing changed", "Concord.fdf", {}, {}, "No price changes"},
        {"two hulls dearer",
         "Concord.fdf",
         {{"Points=55", "Points=70"}, {"Points=110", "Points=115"}},
         {"Lamplighter.osf 120 135", "Stormcrown.osf 240 245"},
         "2 ships dearer; Greyreach Patrol 1190 \u2192 1245, over its limit"},
        {"one hull cheaper",
         "Concord.fdf",
         {{"Points=55", "Points=50"}},
         {"Lamplighter.osf 120 115"},
         "1 ship cheaper; Greyreach Patrol 1190 \u2192 1175"},
        {"dearer and cheaper",
         "Concord.fdf",
         {{"Points=55", "Points=50"}, {"Points=110", "Points=120"}},
         {"Stormcrown.osf 240 250", "Lamplighter.osf 120 115"},
         "1 ship dearer, 1 cheaper; Greyreach Patrol 1190 \u2192 1195"},
        // Its weapon types name the old fleet, which the report says.
        {"the fleet renamed: nothing of it priced",
         "Concord.fdf",
         {{"Fleet=Halvren Dominion", "Fleet=Halvren Realm"}},
         {},
         "3 ships no longer priced; Greyreach Patrol 1190 \u2192 150",
         true},
        {"a dearer commander in the fleet list",
         "Halvren.fls",
         {{"Points=95", "Points=105"}},
         {},
         "Greyreach Patrol 1190 \u2192 1200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = dir.Read(c.file);
        for (const auto& [from, to] : c.edits) {
            text = Replaced(text, from, to);
        }
        const RulesEditImpact result = Impact(c.file, text);
        EXPECT_EQ(ImpactSummary(result.impact), c.summary);
        EXPECT_EQ(!result.problems.empty(), c.problems);
        std::vector<std::string> rows;
        for (const ShipImpact& ship : result.impact.ships) {
            rows.push_back(Row(ship));
        }
        ASSERT_GE(rows.size(), c.firstRows.size());
        EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + c.firstRows.size()),
                  c.firstRows);
        // A definition file's edit lists the five ship files of its system; a
        // fleet list's prices no ship.
        EXPECT_EQ(rows.size(), c.file == "Concord.fdf" ? 5u : 0u);
        ASSERT_EQ(result.impact.rosters.size(), 1u);
        EXPECT_EQ(result.impact.rosters[0].name, "Greyreach Patrol");
        EXPECT_EQ(result.impact.rosters[0].before, 1190);
    }
}

TEST_F(RulesImpactTest, AShipNoLongerPricedSaysWhy) {
    const RulesEditImpact result =
        Impact("Concord.fdf",
               Replaced(dir.Read("Concord.fdf"), "Fleet=Halvren Dominion", "Fleet=Halvren Realm"));
    ASSERT_FALSE(result.impact.ships.empty());
    const ShipImpact& ship = result.impact.ships.front();
    EXPECT_TRUE(ship.before.has_value());
    EXPECT_EQ(ship.whyBefore, "");
    EXPECT_EQ(ship.after, std::nullopt);
    EXPECT_EQ(ship.whyAfter,
              "fleet \"Halvren Dominion\" is not in points system \"Tidewake Concord\"");
}

TEST_F(RulesImpactTest, ProblemsAreTheEditedFilesOnlyInLineOrder) {
    dir.Write("Meridian.fdf", dir.Read("Meridian.fdf") + "Stray=1\r\n");
    std::string text = dir.Read("Concord.fdf");
    text = "Bogus=1\r\n" + text + "Odd=2\r\n";
    const RulesEditImpact result = Impact("Concord.fdf", text);
    ASSERT_EQ(result.problems.size(), 2u);
    EXPECT_EQ(IssueLine(result.problems[0]), "Concord.fdf:1: unknown key 'Bogus='");
    EXPECT_EQ(result.problems[1].message, "unknown key 'Odd='");
    EXPECT_GT(result.problems[1].line, 100);
    EXPECT_TRUE(result.readsAsSystem);
}

TEST_F(RulesImpactTest, ATextWithNeitherNameNorFleetDoesNotReadAsASystem) {
    for (const std::string& text :
         {std::string(), std::string("; only a comment\r\n"), std::string("Author=Someone\r\n")}) {
        SCOPED_TRACE(text);
        const RulesEditImpact result = Impact("Concord.fdf", text);
        EXPECT_FALSE(result.readsAsSystem);
        EXPECT_EQ(ImpactSummary(result.impact).rfind("5 ships no longer priced", 0), 0u)
            << ImpactSummary(result.impact);
    }
    EXPECT_TRUE(Impact("New.fdf", "Name=Fresh\r\n").readsAsSystem);
    EXPECT_TRUE(Impact("Halvren.fls", "").readsAsSystem) << "a fleet list is no system";
}

TEST_F(RulesImpactTest, WatchedPricesAndTheTermsThatMoved) {
    ShipClass design{};
    ASSERT_TRUE(ReadShipFile(dir.File("Lamplighter.osf"), design));
    const std::string dearer = Replaced(dir.Read("Concord.fdf"), "Points=55", "Points=70");
    const RulesEditImpact result = Impact(
        "Concord.fdf", dearer,
        {{"Lamplighter", [&](const AppState& state) { return DesignPrice(design, state); }}});
    ASSERT_EQ(result.impact.watched.size(), 1u);
    EXPECT_EQ(result.impact.watched[0].before, 120);
    EXPECT_EQ(result.impact.watched[0].after, 135);

    PointsSystem saved;
    PointsSystem edited;
    ParseDefinitionText(saved, dir.Read("Concord.fdf"), "Concord.fdf");
    ParseDefinitionText(edited, dearer, "Concord.fdf");
    EXPECT_EQ(MovedTerms(design, &saved, &edited), "hull +15");
    EXPECT_EQ(MovedTerms(design, &saved, &saved), "");
    EXPECT_EQ(MovedTerms(design, &saved, nullptr), "");
}

}  // namespace
