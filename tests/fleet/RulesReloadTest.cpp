/*
 * Checks that reloading the rules from the program directory picks the points system to use,
 * reprices what the window watches, and sums the outcome in one summary line. Each test starts the
 * app on a fresh copy of the bundled data, then edits or deletes definition, fleet list or ship
 * files before calling ReloadRules. Watched() passes ReloadRules a name and a pricing callback for
 * the open design and for the roster, and the summary gives each one's old and new price. When a
 * ShipPriceBook over the same folder is passed in, the result also lists the saved ship files
 * whose price moved. TearDown's ShutDown releases what StartUp built.
 */
#include "app/RulesReload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fleet/RosterFile.h"
#include "fleet/RosterRules.h"
#include "fleet/ShipPrices.h"
#include "platform/ProgramDirectory.h"
#include "ship/ShipFile.h"
#include "specials/SpecialsCatalogue.h"
#include "support/TestDirectory.h"

namespace {

// Replaces the first `from` in a file of the folder; the test fails when it is not there.
void Edit(const TestDirectory& dir, const std::string& name, const std::string& from,
          const std::string& to) {
    std::string text = dir.Read(name);
    const std::size_t at = text.find(from);
    // A fatal assertion in a void helper returns only from Edit, so the file is left as it was and
    // the calling test carries on to its own checks.
    ASSERT_NE(at, std::string::npos) << from << " not in " << name;
    dir.Write(name, text.replace(at, from.size(), to));
}

void Remove(const TestDirectory& dir, const std::string& name) {
    // The bool that remove returns is dropped, so removing a file that is already gone is not
    // reported.
    std::filesystem::remove(dir.File(name));
}

// The bundled data with Lamplighter open on the Ships page and the sample roster
// on the Fleets page, as the window would watch them.
class RulesReloadTest : public ::testing::Test {
  protected:
    // The ASSERTs here stop the test before its body runs, so no test body prices against rules or
    // files that failed to load.
    void SetUp() override {
        dir.CopyBundledData();
        // The program directory is set before StartUp because StartUp loads the rules from it.
        app.programDirectory = dir.Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
        // The design is reset before it is read, so the read starts from a known blank class and
        // not from the value-initialised struct alone.
        ResetShipClass(design);
        ASSERT_TRUE(ReadShipFile(dir.File("Lamplighter.osf"), design));
        ASSERT_TRUE(ReadRosterFile(dir.File("Greyreach Patrol.ofr"), roster));
    }
    void TearDown() override { ShutDown(app); }

    // Each callback captures this and prices from the state it is given, so one callback yields
    // the old price and the new price across a reload. The roster callback builds its own
    // ShipPriceBook on every call, so no ship price cached under the old rules carries over. The
    // design price can be empty, as in the case where the active system is lost, while the roster
    // always has a total.
    std::vector<WatchedPrice> Watched() {
        return {
            {"Lamplighter", [this](const AppState& state) { return DesignPrice(design, state); }},
            {"Greyreach Patrol", [this](const AppState& state) {
                 ShipPriceBook book(state.programDirectory);
                 return std::optional<std::int64_t>(PriceRoster(roster, state, book).total);
             }}};
    }

    TestDirectory dir;
    AppState app;
    ShipClass design{};
    Roster roster;
};

TEST_F(RulesReloadTest, EachChangeGivesItsRulesPricesAndLine) {
    struct Case {
        const char* what;
        std::function<void(const TestDirectory&)> change;
        std::string active;
        std::optional<std::int64_t> design;
        std::int64_t roster;
        std::string summary;
    };
    // Appended to every summary of a refused reload, whatever the reason.
    const std::string unread = "; the rules loaded before stay";
    // Each case sets the expected active system, design price, roster total and summary line. For
    // example, raising a Concord hull from 55 to 60 points takes Lamplighter from 120 to 125 and
    // the roster from 1190 to 1205.
    const Case cases[] = {
        {"nothing changed", [](const TestDirectory&) {}, "Tidewake Concord", 120, 1190,
         "Tidewake Concord reloaded: no price changed"},
        {"a dearer hull",
         [](const TestDirectory& d) { Edit(d, "Concord.fdf", "Points=55", "Points=60"); },
         "Tidewake Concord", 125, 1205,
         "Tidewake Concord reloaded: Lamplighter 120 -> 125 points, Greyreach Patrol 1190 -> "
         "1205 points, 1 ship file changes price"},
        {"a dearer commander in the fleet list",
         [](const TestDirectory& d) { Edit(d, "Halvren.fls", "Points=95", "Points=105"); },
         "Tidewake Concord", 120, 1200,
         "Tidewake Concord reloaded: Greyreach Patrol 1190 -> 1200 points"},
        {"lines the reader skips",
         [](const TestDirectory& d) {
             // Puts two keys the reader does not know ahead of Name=, which gives the "2 lines
             // skipped" in this summary.
             Edit(d, "Concord.fdf", "Name=Tidewake Concord",
                  "Colour=Blue\r\nShade=Grey\r\nName=Tidewake Concord");
         },
         "Tidewake Concord", 120, 1190,
         "Tidewake Concord reloaded: no price changed, 2 lines skipped"},
        {"the active system's file gone: the first takes over",
         // Only the fleet list's commanders and extras still have a price; the five
         // Tidewake Concord ship files have none, and the fleet list's fleet is in no
         // system now, which the report says.
         [](const TestDirectory& d) { Remove(d, "Concord.fdf"); }, "Ashen Meridian", std::nullopt,
         150,
         "Ashen Meridian reloaded (no points system is named Tidewake Concord now): Lamplighter "
         "120 -> no price, Greyreach Patrol 1190 -> 150 points, 5 ship files change price, 1 "
         "line skipped"},
        {"no system with a fleet left",
         [](const TestDirectory& d) {
             // Both files still parse, but neither gives a fleet, so the reload is refused and
             // Tidewake Concord stays active with its old prices.
             d.Write("Concord.fdf", "Name=Tidewake Concord\r\n");
             d.Write("Meridian.fdf", "Name=Ashen Meridian\r\nFleets=\r\n");
         },
         "Tidewake Concord", 120, 1190,
         "Rules not reloaded: no definition file gives a points system with a fleet (1 line "
         "skipped)" +
             unread},
        {"no definition file left",
         [](const TestDirectory& d) {
             // With no *.fdf left, the reload is refused for a different reason than in the case
             // above, and the summary names it.
             Remove(d, "Concord.fdf");
             Remove(d, "Meridian.fdf");
         },
         "Tidewake Concord", 120, 1190,
         "Rules not reloaded: there is no definition file (*.fdf) in the program directory" +
             unread},
    };
    // Each case starts from a fresh copy of the data, so an edit made in one case never reaches
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shuts down the app that SetUp or the previous case started before the state is replaced
        // with a blank one. The design and roster read in SetUp stay as they are.
        TearDown();
        TestDirectory fresh;
        fresh.CopyBundledData();
        app = AppState{};
        app.programDirectory = fresh.Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
        // The book is made over the folder before the change is applied, so the prices it later
        // compares against come from the untouched data.
        ShipPriceBook folder(fresh.Path());
        c.change(fresh);

        ReloadResult result = ReloadRules(app, Watched(), &folder);
        EXPECT_EQ(result.summary, c.summary);
        // The reloaded flag must agree with the summary's wording: false exactly when the summary
        // says "not reloaded".
        EXPECT_EQ(result.reloaded, c.summary.find("not reloaded") == std::string::npos);
        // Even a refused reload or a lost system leaves an active system, so the name check can
        // dereference it.
        ASSERT_NE(app.activeSystem, nullptr);
        EXPECT_EQ(app.activeSystem->name.view(), c.active);
        EXPECT_EQ(DesignPrice(design, app), c.design);
        // A new book, so the roster total comes from the rules now in force and not from any price
        // kept earlier.
        ShipPriceBook book(fresh.Path());
        EXPECT_EQ(PriceRoster(roster, app, book).total, c.roster);
        // retired holds the rules the reload replaced. Freeing them before the next check lets
        // that check catch any price that still reaches into them.
        result.retired.Free();
        // The rules in use stay whole once the old ones are gone.
        EXPECT_EQ(DesignPrice(design, app), c.design);
    }
}

TEST_F(RulesReloadTest, ShipFilesWhosePriceChangedAreListedLargestChangeFirst) {
    ShipPriceBook folder(dir.Path());
    // The first Prices call records the prices from before the edit, and the reload compares
    // against them.
    folder.Prices(app.pointsSystems, app.activeSystem);  // read once, as the window does
    Edit(dir, "Concord.fdf", "Points=55", "Points=70");
    Edit(dir, "Concord.fdf", "Points=110", "Points=115");
    // No watched prices, so the result carries only the ship file changes.
    const ReloadResult result = ReloadRules(app, {}, &folder);
    ASSERT_TRUE(result.reloaded);
    std::vector<std::string> lines;
    for (const ShipPriceChange& change : result.ships) {
        // value_or(-1) writes a missing price as -1, so a file that lost or gained its price still
        // gives a line.
        lines.push_back(change.file + " " + std::to_string(change.before.value_or(-1)) + " " +
                        std::to_string(change.after.value_or(-1)));
    }
    // The Warden got 15 dearer, the Monarch 5; Weftmother is of the other system.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Lamplighter.osf 120 135", "Stormcrown.osf 240 245"}));
    // ReloadDetails puts the summary first, followed by one line per changed ship file in the same
    // order as result.ships.
    const std::vector<std::string> details = ReloadDetails(result);
    ASSERT_GE(details.size(), 2u);
    EXPECT_EQ(details[0], result.summary);
    EXPECT_EQ(details[1], "Lamplighter.osf 120 -> 135 points");
}

// Found: a design whose hull was renamed away counted as an ordinary change of
// price in the reload's line; it is said apart, even where its figure stays.
TEST_F(RulesReloadTest, APriceOnWhatTheRulesLackIsNoChangeOfPrice) {
    ShipPriceBook folder(dir.Path());
    folder.Prices(app.pointsSystems, app.activeSystem);
    // Renaming the Warden hull leaves the Lamplighter design with a type these rules lack. Its
    // price then comes from elsewhere, and the result flags it with standsIn.
    Edit(dir, "Concord.fdf", "Name=Warden", "Name=Watchrock");
    Edit(dir, "Concord.fdf", "Points=110", "Points=115");
    const ReloadResult result = ReloadRules(app, {}, &folder);
    ASSERT_TRUE(result.reloaded);
    std::vector<std::string> lines;
    for (const ShipPriceChange& change : result.ships) {
        // standsIn sets such a file apart from one whose price simply moved, and the summary
        // counts the two kinds separately.
        lines.push_back(change.file + (change.standsIn ? " stands in" : " moved"));
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Lamplighter.osf stands in", "Stormcrown.osf moved"}))
        << result.summary;
    EXPECT_NE(result.summary.find("1 ship file changes price"), std::string::npos)
        << result.summary;
    EXPECT_NE(result.summary.find("1 ship file is priced on what the rules lack"),
              std::string::npos)
        << result.summary;
}

TEST_F(RulesReloadTest, ASavedShipFileIsReadAgainOnlyWhenItChanged) {
    ShipPriceBook folder(dir.Path());
    // Scans the book's current prices for Lamplighter. It gives an empty optional when the file is
    // no longer listed.
    const auto lamplighter = [&] {
        for (const ShipFilePrice& price : folder.Prices(app.pointsSystems, app.activeSystem)) {
            if (price.file == "Lamplighter.osf") {
                return price.points;
            }
        }
        return std::optional<std::int32_t>();
    };
    EXPECT_EQ(lamplighter(), 120);
    // Raising [Fudge] by 5 takes the price from 120 to 125, so the book reads the file again once
    // it has changed.
    Edit(dir, "Lamplighter.osf", "[Fudge]=0", "[Fudge]=5");
    EXPECT_EQ(lamplighter(), 125);
    // Once the file is gone, the book lists no price for it.
    Remove(dir, "Lamplighter.osf");
    EXPECT_EQ(lamplighter(), std::nullopt);
}

TEST_F(RulesReloadTest, SpecialsAreAddedAndUpdatedAndTheFindingsReported) {
    // A special that exists only in memory, stored before the reload, which must survive it.
    ASSERT_TRUE(StoreSpecial(app.specials, "Entered Today", "Only in memory", 3) != nullptr);
    // Each line holds a name, an effect and a points value. Tow Cables updates the entry of that
    // name and New Trick adds one.
    dir.Write("Specials.txt", "Tow Cables,Drags harder,4\r\nNew Trick,Fresh,7\r\n");
    dir.Write("Broken.fls", "Name=Broken\r\nOdd=1\r\n");
    const ReloadResult result = ReloadRules(app);
    ASSERT_TRUE(result.reloaded);
    // Returns a pointer into app.specials, or null when no special has that name.
    const auto find = [this](std::string_view name) -> const ShipSpecial* {
        for (const ShipSpecial& s : app.specials) {
            if (s.name.view() == name) {
                return &s;
            }
        }
        return nullptr;
    };
    ASSERT_NE(find("Tow Cables"), nullptr);
    EXPECT_EQ(find("Tow Cables")->points, 4);
    EXPECT_EQ(find("Tow Cables")->effect.view(), "Drags harder");
    EXPECT_NE(find("New Trick"), nullptr);
    EXPECT_NE(find("Entered Today"), nullptr) << "what the session entered stays";
    ASSERT_FALSE(result.report.issues.empty());
    // A finding prints as file:line: message, and a fleet list's findings come after those of the
    // other files.
    EXPECT_EQ(IssueLine(result.report.issues.back()), "Broken.fls:2: unknown key 'Odd='");
    // A definition that leads nowhere is marked as check marks it.
    ReadReport warned;
    // A warning prints with "warning:" between its line number and its message.
    warned.Warn("Concord.fdf", 26, "Arc= 'Stern' allows nothing");
    EXPECT_EQ(IssueLine(warned.issues[0]), "Concord.fdf:26: warning: Arc= 'Stern' allows nothing");
    // The one unknown key in Broken.fls is the skipped line the summary counts.
    EXPECT_NE(result.summary.find("1 line skipped"), std::string::npos) << result.summary;
}

}  // namespace
