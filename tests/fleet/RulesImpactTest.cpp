/*
 * Checks that editing a points-system definition file or a fleet list in memory reports which ship
 * files change price, how the one roster's total and problems move, and whether the text reads as
 * a system. SetUp copies the bundled data into a test directory. Some tests then rewrite a file on
 * disk, and every check goes through the fixture's Impact helper, which builds a fresh
 * ShipPriceBook and calls ImpactOfEdit. Results are read through ImpactSummary, ImpactNote,
 * KindOf, StandInProblems and MovedTerms. Tables of cases run under SCOPED_TRACE so that a failure
 * names its case.
 */
#include "fleet/RulesImpact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/DefinitionFile.h"
#include "ship/ShipFile.h"
#include "support/TestDirectory.h"

namespace {

// Replaces only the first occurrence of from. If from is absent, it records a non-fatal failure
// naming the missing text and returns the text unchanged, so the case runs on and reports its
// other failures too.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Shows an unpriced side as "-" so that a row still has three fields, e.g. "X.osf 240 -".
std::string Figure(const std::optional<std::int64_t>& points) {
    return points ? std::to_string(*points) : "-";
}

// Gives rows such as "Lamplighter.osf 120 135": file, price before, price after.
std::string Row(const ShipImpact& ship) {
    return ship.file + " " + Figure(ship.before) + " " + Figure(ship.after);
}

// The bundled data, its Tidewake Concord or its fleet list edited in memory.
class RulesImpactTest : public ::testing::Test {
  protected:
    void SetUp() override { dir.CopyBundledData(); }

    // The price book reads the directory as it is at the call, so a file written earlier in a test
    // becomes the before side, while the given text stands in for that file only inside
    // ImpactOfEdit. The points system is always "Tidewake Concord".
    RulesEditImpact Impact(const std::string& file, const std::string& text,
                           std::vector<WatchedPrice> watched = {}) {
        ShipPriceBook ships(dir.Path());
        return ImpactOfEdit({dir.Path(), file, text, "Tidewake Concord", std::move(watched)},
                            ships);
    }

    TestDirectory dir;
};

TEST_F(RulesImpactTest, EachEditGivesItsRowsAndSummary) {
    // Each case names the file edited, the replacements made on its saved text, the leading rows
    // expected, the exact summary, and whether the reader reports problems.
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
         "2 ships dearer; Greyreach Patrol 1190 \u2192 1245, over its limit, 1 new problem"},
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
         "3 ships no longer priced; Greyreach Patrol 1190 \u2192 150, 5 new problems",
         true},
        {"a dearer commander in the fleet list",
         "Halvren.fls",
         {{"Points=95", "Points=105"}},
         {},
         "Greyreach Patrol 1190 \u2192 1200"},
    };
    // Each case starts again from the saved file on disk, so one case's edits never carry into the
    // next.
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
        // Only the leading rows the case lists are compared; the ASSERT stops the case before the
        // slice could run past the end of rows.
        ASSERT_GE(rows.size(), c.firstRows.size());
        EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + c.firstRows.size()),
                  c.firstRows);
        // A definition file's edit lists the five ship files of its system; a
        // fleet list's prices no ship.
        EXPECT_EQ(rows.size(), c.file == "Concord.fdf" ? 5u : 0u);
        // The summaries fit a roster fielding Lamplighter three times and Stormcrown twice:
        // 3×15+2×5=55 gives 1190→1245, 3×(−5) gives 1175, and 3×(−5)+2×10 gives 1195.
        ASSERT_EQ(result.impact.rosters.size(), 1u);
        EXPECT_EQ(result.impact.rosters[0].name, "Greyreach Patrol");
        EXPECT_EQ(result.impact.rosters[0].before, 1190);
    }
}

// Renaming the fleet leaves the first ship priced before, with an empty reason, and unpriced
// after, with a reason that names the fleet the ship still refers to.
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

// Meridian.fdf gets a stray key on disk, yet it must not be reported: only the two unknown keys in
// the edited Concord text are, in line order.
TEST_F(RulesImpactTest, ProblemsAreTheEditedFilesOnlyInLineOrder) {
    dir.Write("Meridian.fdf", dir.Read("Meridian.fdf") + "Stray=1\r\n");
    std::string text = dir.Read("Concord.fdf");
    text = "Bogus=1\r\n" + text + "Odd=2\r\n";
    const RulesEditImpact result = Impact("Concord.fdf", text);
    ASSERT_EQ(result.problems.size(), 2u);
    EXPECT_EQ(IssueLine(result.problems[0]), "Concord.fdf:1: unknown key 'Bogus='");
    EXPECT_EQ(result.problems[1].message, "unknown key 'Odd='");
    // Odd= is counted after the prepended line and every line of the saved file, so its line
    // number lands past 100.
    EXPECT_GT(result.problems[1].line, 100);
    // Unknown keys alone do not stop the text reading as a system.
    EXPECT_TRUE(result.readsAsSystem);
}

// Empty text, a lone comment, or keys with neither Name= nor Fleet= do not read as a system, and
// each of the five ship files then loses its price.
TEST_F(RulesImpactTest, ATextWithNeitherNameNorFleetDoesNotReadAsASystem) {
    for (const std::string& text :
         {std::string(), std::string("; only a comment\r\n"), std::string("Author=Someone\r\n")}) {
        SCOPED_TRACE(text);
        const RulesEditImpact result = Impact("Concord.fdf", text);
        EXPECT_FALSE(result.readsAsSystem);
        EXPECT_EQ(ImpactSummary(result.impact).rfind("5 ships no longer priced", 0), 0u)
            << ImpactSummary(result.impact);
    }
    // A Name= line alone is enough, even for a file not yet on disk.
    EXPECT_TRUE(Impact("New.fdf", "Name=Fresh\r\n").readsAsSystem);
    EXPECT_TRUE(Impact("Halvren.fls", "").readsAsSystem) << "a fleet list is no system";
}

// The watch callback prices the Lamplighter design against whichever state it is given, so one
// callback yields both the before and the after price. Raising the hull from 55 to 70 takes it
// from 120 to 135.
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
    // MovedTerms names each cost term that differs between the two systems. An unchanged system,
    // or a null edited one, gives the empty string.
    EXPECT_EQ(MovedTerms(design, &saved, &edited), "hull +15");
    EXPECT_EQ(MovedTerms(design, &saved, &saved), "");
    EXPECT_EQ(MovedTerms(design, &saved, nullptr), "");
}

}  // namespace

namespace {

// Erases from the first from up to, but not including, the next to found at or after it. If to is
// not found, it records a failure and returns the text unchanged.
std::string Cut(std::string text, const std::string& from, const std::string& to) {
    const std::size_t start = text.find(from);
    const std::size_t end = text.find(to, start);
    EXPECT_NE(end, std::string::npos) << from << " .. " << to;
    return end == std::string::npos ? text : text.erase(start, end - start);
}

// Is true when any string contains part as a substring, and false for an empty vector.
bool AnyHas(const std::vector<std::string>& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
        return text.find(part) != std::string::npos;
    });
}

}  // namespace

// A design whose rules lost one of its choices, or whose total overflows, keeps
// the price the fallback gives, but is never read as a plain change.
TEST_F(RulesImpactTest, APriceOnWhatTheRulesLackIsNamedNotCounted) {
    // kind is what KindOf must return for Lamplighter, and note must appear inside its ImpactNote.
    struct Case {
        const char* what;
        std::string text;
        ImpactKind kind;
        std::string note;  // a part of Lamplighter's note
        std::string summary;
    };
    const std::string saved = dir.Read("Concord.fdf");
    const std::string warden =
        "ship type \"Warden\" is not in fleet \"Halvren Dominion\"; priced as \"Bastion "
        "Platform\"";
    const Case cases[] = {
        {"a hull removed", Cut(saved, "Hull=2\n", "Hull=3\n"), ImpactKind::StandIn, warden,
         "1 ship priced on what its rules lack"},
        {"a hull renamed", Replaced(saved, "Name=Warden", "Name=Watchrock"), ImpactKind::StandIn,
         warden, "1 ship priced on what its rules lack"},
        {"shields renamed", Replaced(saved, "Shields=1,6", "Shields=Shroud,6"), ImpactKind::StandIn,
         "shields \"1\" are not in points system \"Tidewake Concord\"; priced without shields",
         "1 ship priced on what its rules lack"},
        {"a total that overflows", Replaced(saved, "Points=55", "Points=99999999999"),
         ImpactKind::Overflow, "the total is too large for a price; priced as 0",
         "1 ship whose total overflows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RulesEditImpact result = Impact("Concord.fdf", c.text);
        const auto lamplighter =
            std::find_if(result.impact.ships.begin(), result.impact.ships.end(),
                         [](const ShipImpact& ship) { return ship.file == "Lamplighter.osf"; });
        ASSERT_NE(lamplighter, result.impact.ships.end());
        // Entries priced by a fallback sort ahead of every plain change.
        EXPECT_EQ(lamplighter, result.impact.ships.begin()) << "named before plain changes";
        EXPECT_TRUE(lamplighter->after.has_value()) << "the fallback still prices it";
        EXPECT_EQ(KindOf(*lamplighter), c.kind);
        EXPECT_NE(ImpactNote(*lamplighter).find(c.note), std::string::npos)
            << ImpactNote(*lamplighter);
        const std::string summary = ImpactSummary(result.impact);
        // rfind with position 0 is a prefix test: the summary must start with the expected text.
        EXPECT_EQ(summary.rfind(c.summary, 0), 0u) << summary;
        // Even the overflow case, whose price falls from 120 to 0, must not be counted as cheaper.
        EXPECT_EQ(summary.find("cheaper"), std::string::npos) << summary;
        const std::vector<std::string> problems = StandInProblems(result.impact.ships);
        EXPECT_TRUE(AnyHas(problems, "Lamplighter.osf: " + c.note))
            << ::testing::PrintToString(problems);
        // The roster fielding it gains a problem on that entry.
        ASSERT_EQ(result.impact.rosters.size(), 1u);
        // The roster's new problem names the design without its .osf suffix and repeats the note.
        EXPECT_TRUE(AnyHas(result.impact.rosters[0].newProblems,
                           "Lamplighter is not priced as designed: " + c.note))
            << ::testing::PrintToString(result.impact.rosters[0].newProblems);
    }
    // The saved rules price it as designed: nothing to say.
    const RulesEditImpact same = Impact("Concord.fdf", saved);
    // With the saved text, nothing uses a fallback and nothing changes.
    EXPECT_TRUE(StandInProblems(same.impact.ships).empty());
    EXPECT_EQ(ImpactSummary(same.impact), "No price changes");
}

// Cutting MaxShips from 4 to 1 moves no price, but it adds two roster problems and removes none.
TEST_F(RulesImpactTest, AFleetListEditShowsTheProblemsItBringsAndEnds) {
    const std::string saved = dir.Read("Halvren.fls");
    const RulesEditImpact tighter =
        Impact("Halvren.fls", Replaced(saved, "MaxShips=4", "MaxShips=1"));
    ASSERT_EQ(tighter.impact.rosters.size(), 1u);
    const RosterImpact& roster = tighter.impact.rosters[0];
    EXPECT_EQ(roster.before, roster.after) << "no price moved";
    EXPECT_EQ(roster.newProblems.size(), 2u) << ::testing::PrintToString(roster.newProblems);
    EXPECT_TRUE(roster.goneProblems.empty());
    EXPECT_EQ(ImpactSummary(tighter.impact), "Greyreach Patrol: 2 new problems");

    // Saved with the tighter list, the saved one ends them again.
    dir.Write("Halvren.fls", Replaced(saved, "MaxShips=4", "MaxShips=1"));
    // Once the tighter list is on disk it becomes the before side, so editing back to the saved
    // text must report the same two problems as gone, in the same order.
    const RulesEditImpact looser = Impact("Halvren.fls", saved);
    EXPECT_EQ(looser.impact.rosters[0].goneProblems, roster.newProblems);
    EXPECT_EQ(ImpactSummary(looser.impact), "Greyreach Patrol: 2 problems gone");
}
