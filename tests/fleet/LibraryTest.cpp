#include "fleet/Library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fleet/RosterFile.h"
#include "platform/ProgramDirectory.h"
#include "rules/Lookups.h"
#include "support/TestDirectory.h"

namespace {

namespace fs = std::filesystem;

// The bundled rules, and the files of one folder of tests/fixtures/library.
class Library : public testing::Test {
  protected:
    // A fresh program directory holding the rules and the given fixture folders.
    void Start(std::initializer_list<const char*> folders) {
        Stop();
        folder.emplace();
        for (const char* rules : {"Concord.fdf", "Meridian.fdf", "Halvren.fls"}) {
            fs::copy_file(fs::path(ORVALIS_DATA) / rules, Dir().File(rules));
        }
        for (const char* name : folders) {
            for (const auto& entry :
                 fs::directory_iterator(FixturePath(std::string("library/") + name))) {
                fs::copy_file(entry.path(), Dir().File(entry.path().filename().string()));
            }
        }
        app.programDirectory = Dir().Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
        started = true;
    }
    void Stop() {
        if (started) {
            ShutDown(app);
            app = AppState{};
            started = false;
        }
        folder.reset();
    }
    const TestDirectory& Dir() const { return *folder; }
    void UseSystem(const char* name) {
        app.activeSystem = FindPointsSystem(name, app.pointsSystems);
        ASSERT_NE(app.activeSystem, nullptr) << name;
    }
    void TearDown() override { Stop(); }
    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(Dir().Path())) {
            files.push_back(entry.path().filename().string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    std::optional<TestDirectory> folder;
    AppState app;
    bool started = false;
};

struct ShipRow {
    const char* file;
    const char* shipClass;
    const char* fleet;
    const char* type;
    std::optional<int> points;
    std::optional<int> saved;
    const char* why;
    const char* system = nullptr;  // what priced it; null: not checked
};

struct RosterRow {
    const char* name;
    const char* list;
    std::int64_t total;
    int limit;
    const char* state;
};

TEST_F(Library, EveryShipAndRosterOfTheFolderIsARow) {
    struct Case {
        const char* folder;
        const char* system;
        std::vector<ShipRow> ships;
        std::vector<RosterRow> rosters;
    };
    const char* noBrinefolk = "fleet \"Brinefolk Reach\" is not in points system ";
    const Case cases[] = {
        // Saved points show only where they differ, and never a saved 0; a
        // ship the system cannot price says why and keeps its saved price.
        {"stale",
         "Tidewake Concord",
         {{"Fresh.osf", "Fresh", "Halvren Dominion", "Lantern Skiff", 20, {}, ""},
          {"Unpriced.osf", "Unpriced", "Brinefolk Reach", "Drifter", {}, 45, noBrinefolk},
          {"Vigil.osf", "Vigil", "Halvren Dominion", "Warden", 55, 70, ""}},
         {}},
        // Under another active system: as opening each file prices it, so a
        // file naming a loaded system keeps it, and one naming none takes the
        // active one.
        {"stale",
         "Ashen Meridian",
         {{"Fresh.osf",
           "Fresh",
           "Halvren Dominion",
           "Lantern Skiff",
           {},
           {},
           "fleet ",
           "Ashen Meridian"},
          {"Unpriced.osf", "Unpriced", "Brinefolk Reach", "Drifter", {}, 45, noBrinefolk},
          {"Vigil.osf", "Vigil", "Halvren Dominion", "Warden", 55, 70, "", "Tidewake Concord"}},
         {}},
        // Rosters priced as `fleet` prices them: a valid one, one over its
        // limit with a missing class, and an empty file.
        {"rosters",
         "Tidewake Concord",
         {{"Guard.osf", "Guard", "Halvren Dominion", "Warden", 55, {}, ""},
          {"Picket.osf", "Picket", "Halvren Dominion", "Lantern Skiff", 20, {}, ""}},
         {{"Blank", "", 0, 0, "1 problem"},
          {"Overdrawn", "Halvren Home Fleet, Tidewake Concord", 60, 50, "3 problems"},
          {"Quiet", "Halvren Home Fleet, Tidewake Concord", 170, 1000, "valid"}}},
        // The class is the name the file holds; the extension's case is no matter.
        {"names",
         "Tidewake Concord",
         {{"Old Name.osf", "New Name", "Halvren Dominion", "Lantern Skiff", 20, {}, ""},
          {"SHOUT.OSF", "Shout", "Halvren Dominion", "Lantern Skiff", 20, {}, ""}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " under " + c.system);
        Start({c.folder});
        UseSystem(c.system);
        const LibraryRows rows = ListLibrary(Dir().Path(), app);
        ASSERT_EQ(rows.ships.size(), c.ships.size());
        for (std::size_t i = 0; i < c.ships.size(); ++i) {
            const ShipRow& want = c.ships[i];
            const LibraryShip& got = rows.ships[i];
            SCOPED_TRACE(want.file);
            EXPECT_EQ(got.file, want.file);
            EXPECT_EQ(got.shipClass, want.shipClass);
            EXPECT_EQ(got.fleet, want.fleet);
            EXPECT_EQ(got.type, want.type);
            EXPECT_EQ(got.points, want.points);
            EXPECT_EQ(got.savedPoints, want.saved);
            EXPECT_TRUE(got.why.starts_with(want.why)) << got.why;
            EXPECT_EQ(got.why.empty(), got.points.has_value()) << got.why;
            if (want.system != nullptr) {
                EXPECT_EQ(got.system, want.system);
            }
            EXPECT_GT(got.modified, 0);
        }
        ASSERT_EQ(rows.rosters.size(), c.rosters.size());
        for (std::size_t i = 0; i < c.rosters.size(); ++i) {
            const RosterRow& want = c.rosters[i];
            const LibraryRoster& got = rows.rosters[i];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(got.name, want.name);
            EXPECT_EQ(got.file, std::string(want.name) + ".ofr");
            EXPECT_EQ(got.list, want.list);
            EXPECT_EQ(got.total, want.total);
            EXPECT_EQ(got.limit, want.limit);
            EXPECT_EQ(RosterStateText(got), want.state);
        }
    }
}

// `list --system`: every ship under the one system, whatever its file names.
TEST_F(Library, UnderOneSystemEveryShipIsPricedByIt) {
    Start({"stale"});
    UseSystem("Tidewake Concord");
    const LibraryRows rows =
        ListLibrary(Dir().Path(), app, FindPointsSystem("Ashen Meridian", app.pointsSystems));
    ASSERT_EQ(rows.ships.size(), 3u);
    for (const LibraryShip& ship : rows.ships) {
        EXPECT_EQ(ship.system, "Ashen Meridian") << ship.file;
        EXPECT_EQ(ship.points, std::nullopt) << ship.file;
    }
    EXPECT_EQ(rows.ships[2].savedPoints, 70);
}

TEST_F(Library, AnEmptyFolderHasNoRowsAndTimesReadTheSameEverywhere) {
    Start({});
    const LibraryRows none = ListLibrary(Dir().Path(), app);
    EXPECT_TRUE(none.ships.empty());
    EXPECT_TRUE(none.rosters.empty());

    Start({"rosters"});
    // 2025-03-01 12:34:56 UTC.
    const auto when = std::chrono::sys_seconds(std::chrono::seconds(1740832496));
    fs::last_write_time(Dir().File("Guard.osf"), std::chrono::file_clock::from_sys(when));
    const LibraryShip guard = ReadLibraryShip(Dir().Path(), "Guard.osf", app);
    EXPECT_EQ(UtcTimeText(guard.modified), "2025-03-01T12:34:56Z");
}

TEST_F(Library, TotalsReadAgainstTheLimit) {
    LibraryRoster roster;
    roster.total = 1190;
    EXPECT_EQ(RosterTotalText(roster), "1190");
    roster.limit = 1200;
    EXPECT_EQ(RosterTotalText(roster), "1190 / 1200");
}

// Duplicate and Rename: the class name and the file go together, and a name
// that is taken (in any letter case) or cannot name a file changes nothing.
TEST_F(Library, DuplicateAndRenameKeepNameAndFileTogether) {
    enum class Op { DuplicateShip, RenameShip, DuplicateRoster, RenameRoster };
    struct Case {
        Op op;
        const char* file;
        const char* newName;
        const char* why;  // empty: done
    };
    const Case cases[] = {
        {Op::DuplicateShip, "Vigil.osf", "Vigil Mk II", ""},
        {Op::RenameShip, "Vigil.osf", "Warden's Vigil", ""},
        {Op::RenameShip, "Vigil.osf", "VIGIL", ""},
        {Op::DuplicateShip, "Vigil.osf", "vigil",
         "\"Vigil.osf\" is there already; choose another name."},
        {Op::RenameShip, "Vigil.osf", "fresh",
         "\"Fresh.osf\" is there already; choose another name."},
        {Op::RenameShip, "Vigil.osf", "Fore/Aft", "The class name cannot hold the character /."},
        {Op::DuplicateShip, "Vigil.osf", "", "The class name is empty."},
        {Op::DuplicateRoster, "Quiet.ofr", "Quiet Too", ""},
        {Op::RenameRoster, "Quiet.ofr", "Night Watch", ""},
        {Op::RenameRoster, "Quiet.ofr", "blank",
         "\"Blank.ofr\" is there already; choose another name."},
        {Op::DuplicateRoster, "Quiet.ofr", "CON",
         "The roster name \"CON\" is a device name on some systems and cannot name a file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.newName);
        Start({"stale", "rosters"});
        const std::vector<std::string> before = Files();
        const bool ship = c.op == Op::DuplicateShip || c.op == Op::RenameShip;
        const bool rename = c.op == Op::RenameShip || c.op == Op::RenameRoster;
        const LibraryChange change =
            c.op == Op::DuplicateShip     ? DuplicateShipFile(Dir().Path(), c.file, c.newName)
            : c.op == Op::RenameShip      ? RenameShipFile(Dir().Path(), c.file, c.newName)
            : c.op == Op::DuplicateRoster ? DuplicateRosterFile(Dir().Path(), c.file, c.newName)
                                          : RenameRosterFile(Dir().Path(), c.file, c.newName);
        EXPECT_EQ(change.why, c.why);
        if (!change.ok) {
            EXPECT_EQ(Files(), before);
            continue;
        }
        const std::string newFile = std::string(c.newName) + (ship ? ".osf" : ".ofr");
        EXPECT_EQ(change.file, newFile);
        EXPECT_TRUE(Dir().Exists(newFile));
        EXPECT_EQ(Dir().Exists(c.file), !rename);
        EXPECT_EQ(Files().size(), before.size() + (rename ? 0 : 1));
        if (ship) {
            const LibraryShip row = ReadLibraryShip(Dir().Path(), newFile, app);
            EXPECT_EQ(row.shipClass, c.newName);
            EXPECT_EQ(row.points, 55);
            // Only the name changed: the saved price stays.
            EXPECT_EQ(row.savedPoints, 70);
        } else {
            EXPECT_EQ(Dir().Read(newFile), ReadWholeFile(FixturePath("library/rosters/Quiet.ofr")));
        }
    }
}

// Rosters name their ships by ship file, as pricing finds it: its own name, else
// one differing in letter case. A renamed design's rosters are rewritten with
// its new name and nothing else changed, the saved price included.
TEST_F(Library, RostersFieldingADesignFollowItsRename) {
    Start({"rosters"});
    // Written where file names ignore case: PICKET finds Picket.osf.
    Dir().Write("Shouting.ofr",
                "List=Halvren Home Fleet, Tidewake Concord\r\n[Squadron]=Lantern Screen\r\n"
                "[Ship]=2,PICKET\r\n[Points]=140\r\n");
    struct Case {
        const char* ship;
        std::vector<std::string> rosters;
    };
    const Case cases[] = {
        {"Picket.osf", {"Overdrawn.ofr", "Quiet.ofr", "Shouting.ofr"}},
        {"Guard.osf", {"Quiet.ofr"}},
        {"Missing.osf", {}},  // Overdrawn names it, but there is no such file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ship);
        EXPECT_EQ(RostersFieldingShip(Dir().Path(), c.ship), c.rosters);
    }

    const std::vector<std::string> shipFiles = ListFilesWithExtension(Dir().Path(), ".osf");
    const std::string overdrawn = Dir().Read("Overdrawn.ofr");
    const auto totals = [&] {
        std::map<std::string, std::int64_t> byFile;
        for (const LibraryRoster& row : ListLibrary(Dir().Path(), app).rosters) {
            byFile[row.file] = row.total;
        }
        return byFile;
    };
    const std::map<std::string, std::int64_t> before = totals();
    ASSERT_TRUE(RenameShipFile(Dir().Path(), "Picket.osf", "Lantern Picket").ok);
    for (const char* roster : {"Quiet.ofr", "Shouting.ofr"}) {
        SCOPED_TRACE(roster);
        const LibraryChange change =
            RenameShipInRosterFile(Dir().Path(), roster, shipFiles, "Picket.osf", "Lantern Picket");
        EXPECT_TRUE(change.ok) << change.why;
    }
    Roster quiet;
    ASSERT_TRUE(ReadRosterFile(Dir().File("Quiet.ofr"), quiet));
    ASSERT_EQ(quiet.squadrons.size(), 2u);
    EXPECT_EQ(quiet.squadrons[0].ships[0].shipClass, "Guard");
    EXPECT_EQ(quiet.squadrons[1].ships[0].shipClass, "Lantern Picket");
    EXPECT_EQ(quiet.squadrons[1].ships[0].count, 3);
    EXPECT_EQ(quiet.commanders.size(), 1u);
    Roster shouting;
    ASSERT_TRUE(ReadRosterFile(Dir().File("Shouting.ofr"), shouting));
    EXPECT_EQ(shouting.squadrons[0].ships[0].shipClass, "Lantern Picket");
    EXPECT_EQ(shouting.savedPoints, 140);
    // The rosters that followed price as before; the one left names a file gone.
    std::map<std::string, std::int64_t> after = totals();
    EXPECT_LT(after["Overdrawn.ofr"], before.at("Overdrawn.ofr"));
    after["Overdrawn.ofr"] = before.at("Overdrawn.ofr");
    EXPECT_EQ(after, before);
    EXPECT_EQ(Dir().Read("Overdrawn.ofr"), overdrawn);

    // A roster that cannot be written says so and stays as it was.
    const FileWriter refusing = [](const std::string&, std::string_view) {
        return WriteResult::Failure("the disk is full.");
    };
    const LibraryChange refused = RenameShipInRosterFile(Dir().Path(), "Overdrawn.ofr", shipFiles,
                                                         "Picket.osf", "Lantern Picket", refusing);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.why, "\"Overdrawn.ofr\" could not be written: the disk is full.");
    EXPECT_EQ(Dir().Read("Overdrawn.ofr"), overdrawn);
}

}  // namespace
