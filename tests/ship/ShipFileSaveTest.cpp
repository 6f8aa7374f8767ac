/*
 * Tests SaveShipFile, which writes a ShipClass, as formatted by FormatShipFile, to "<name>.osf"
 * inside a program directory by way of an atomic write. A hook installed with
 * SetAtomicWriteFaultHook is called with the name of each step of that write, and the step fails
 * when the hook returns false. The fixture clears the hook in TearDown. The tests check several
 * things: the old file survives a failure at any step, no temporary file is left, and every error
 * begins "cannot write <path>: ". Each class name is either saved inside the program directory or
 * refused with the same text ShipNameProblem gives.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/ProgramDirectory.h"
#include "ship/ShipFile.h"
#include "specials/SpecialsCatalogue.h"
#include "support/TestDirectory.h"

namespace fs = std::filesystem;

namespace {

// Lists every path below folder, recursing, so a stray temporary file or a file written outside
// the program directory shows up in the set.
std::set<std::string> FilesUnder(const std::string& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        files.insert(entry.path().string());
    }
    return files;
}

// Lists only .osf files directly in folder; with the error_code overload, a missing or unreadable
// folder yields an empty set instead of throwing.
std::set<std::string> OsfFilesIn(const fs::path& folder) {
    std::set<std::string> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.path().extension() == ".osf") {
            files.insert(entry.path().string());
        }
    }
    return files;
}

// A ship with a few text fields, hits and notes, and no weapons or specials.
ShipClass SmallShip(std::string_view name) {
    ShipClass ship{};
    ship.fleet = "Brine League";
    ship.system = "Harbour Rules";
    ship.type = "Picket";
    ship.name = name;
    ship.hits = 4;
    ship.notes = "Old notes.";
    return ship;
}

// Every field in use, long enough that the file goes out in several chunks.
ShipClass FullShip(std::string_view name) {
    ShipClass ship = SmallShip(name);
    // Long weapon texts, 60-byte special effects and notes of at least 2000 bytes push the
    // formatted file past 4096 bytes, as the failure walk below requires.
    for (int i = 0; i < kMaxWeaponSystems; ++i) {
        WeaponSystem& weapon = ship.weapons[i];
        weapon.weaponType = "Coil Battery, long pattern " + std::to_string(i);
        weapon.strength = std::to_string(i + 1);
        weapon.range = "30";
        weapon.fireArc = "Left/Right";
    }
    ship.weaponCount = kMaxWeaponSystems;
    for (int i = 0; i < kMaxSpecials; ++i) {
        ship.specials[i].name = "Special " + std::to_string(i);
        ship.specials[i].effect = std::string(60, 'e');
        ship.specials[i].points = i;
    }
    ship.specialCount = kMaxSpecials;
    std::string notes;
    while (notes.size() < 2000) {
        notes += "A line of notes, then a break.\n";
    }
    ship.notes = notes;
    return ship;
}

class ShipFileSaveTest : public ::testing::Test {
  protected:
    // Removes any hook a test installed, so it cannot fail writes in the next test.
    void TearDown() override { SetAtomicWriteFaultHook({}); }

    TestDirectory dir;
};

TEST_F(ShipFileSaveTest, SavesIntoTheProgramDirectoryUnderTheClassName) {
    const ShipClass ship = FullShip("Salt Wren");
    ASSERT_TRUE(SaveShipFile(dir.Path(), ship));
    EXPECT_EQ(ShipFilePath(dir.Path(), "Salt Wren"), dir.File("Salt Wren.osf"));
    EXPECT_EQ(dir.Read("Salt Wren.osf"), FormatShipFile(ship));

    ShipClass back{};
    ASSERT_TRUE(ReadShipFile(dir.File("Salt Wren.osf"), back));
    // Compares the formatted text of the ship read back with that of the original, not the two
    // structs field by field.
    EXPECT_EQ(FormatShipFile(back), FormatShipFile(ship));

    // Saving again replaces the file whole.
    ASSERT_TRUE(SaveShipFile(dir.Path(), SmallShip("Salt Wren")));
    EXPECT_EQ(dir.Read("Salt Wren.osf"), FormatShipFile(SmallShip("Salt Wren")));
}

// The save is cut short at every step in turn: the file holds the old bytes
// until the new ones are complete, and no temporary file stays behind.
TEST_F(ShipFileSaveTest, ASaveFailingAtAnyStepKeepsTheOldFile) {
    const ShipClass before = SmallShip("Salt Wren");
    const ShipClass after = FullShip("Salt Wren");
    ASSERT_TRUE(SaveShipFile(dir.Path(), before));
    const std::string oldBytes = dir.Read("Salt Wren.osf");
    const std::string newBytes = FormatShipFile(after);
    ASSERT_GT(newBytes.size(), 4096u) << "the walk should cover more than one write";

    // A probe write with a hook that passes every step records the step names in order. The loop
    // then fails each step by its index, plus one last round where failing equals steps.size() and
    // nothing fails. For example, with five recorded steps, rounds 0 to 4 each fail one step and
    // round 5 succeeds.
    std::vector<std::string> steps;
    SetAtomicWriteFaultHook([&](std::string_view step) {
        steps.emplace_back(step);
        return true;
    });
    ASSERT_TRUE(WriteShipFile(dir.File("probe.osf"), after));
    fs::remove(dir.File("probe.osf"));
    // At least two "write" steps means the data goes out in more than one piece, so a failure
    // between pieces is among the rounds tried.
    ASSERT_GE(std::count(steps.begin(), steps.end(), "write"), 2);

    for (std::size_t failing = 0; failing <= steps.size(); ++failing) {
        const bool fails = failing < steps.size();
        SCOPED_TRACE(fails ? "failing " + steps[failing] + " (step " + std::to_string(failing) + ")"
                           : std::string("no failure"));
        SetAtomicWriteFaultHook({});
        // Puts the old bytes back with no hook before each round, because the success round and
        // any earlier one may have changed the file.
        ASSERT_TRUE(WriteFileAtomically(dir.File("Salt Wren.osf"), oldBytes));
        std::size_t step = 0;
        // The counter advances on every step, so the one call that returns false is the step at
        // index failing.
        SetAtomicWriteFaultHook([&](std::string_view) { return step++ != failing; });

        const WriteResult result = SaveShipFile(dir.Path(), after);

        EXPECT_EQ(result.ok, !fails);
        EXPECT_EQ(dir.Read("Salt Wren.osf"), fails ? oldBytes : newBytes);
        if (fails) {
            EXPECT_EQ(result.error.rfind("cannot write " + dir.File("Salt Wren.osf") + ": ", 0), 0u)
                << result.error;
        }
        // Only the target remains in the folder: no temporary file is left by a failed round.
        EXPECT_EQ(FilesUnder(dir.Path()), std::set<std::string>{dir.File("Salt Wren.osf")});
    }
}

TEST_F(ShipFileSaveTest, AFullDiskPartWayThroughKeepsTheOldFile) {
    ASSERT_TRUE(SaveShipFile(dir.Path(), SmallShip("Salt Wren")));
    const std::string oldBytes = dir.Read("Salt Wren.osf");
    int writes = 0;
    // The first write step passes and the second fails; the expected text shows how a failed write
    // is reported in the error.
    SetAtomicWriteFaultHook([&](std::string_view step) { return step != "write" || ++writes < 2; });
    const WriteResult result = SaveShipFile(dir.Path(), FullShip("Salt Wren"));
    EXPECT_EQ(result.error,
              "cannot write " + dir.File("Salt Wren.osf") + ": No space left on device");
    EXPECT_EQ(dir.Read("Salt Wren.osf"), oldBytes);
}

TEST_F(ShipFileSaveTest, ATargetThatIsAFolderIsLeftAlone) {
    // The target path is a folder holding a file; the save must fail with "Is a directory" and
    // leave that file's content alone.
    fs::create_directory(dir.File("Salt Wren.osf"));
    dir.Write("Salt Wren.osf/inside", "keep");
    const WriteResult result = SaveShipFile(dir.Path(), SmallShip("Salt Wren"));
    EXPECT_EQ(result.error, "cannot write " + dir.File("Salt Wren.osf") + ": Is a directory");
    EXPECT_EQ(dir.Read("Salt Wren.osf/inside"), "keep");
}

TEST_F(ShipFileSaveTest, AProgramDirectoryThatIsAFileFailsClearly) {
    dir.Write("not-a-folder", "keep");
    // The program directory path names a plain file, so the target below it fails with "Not a
    // directory" and the file keeps its content.
    const WriteResult result = SaveShipFile(dir.File("not-a-folder"), SmallShip("Salt Wren"));
    EXPECT_EQ(result.error,
              "cannot write " + dir.File("not-a-folder/Salt Wren.osf") + ": Not a directory");
    EXPECT_EQ(dir.Read("not-a-folder"), "keep");
}

// The ship file is writable, its folder is not: the save goes in place; a new
// class cannot be saved there.
TEST_F(ShipFileSaveTest, AReadOnlyProgramDirectoryStillTakesAnExistingShip) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    ASSERT_TRUE(SaveShipFile(dir.Path(), SmallShip("Salt Wren")));
    // Mode 0555 takes write permission off the folder. Rewriting the existing, writable file still
    // succeeds, because it is written in place. A new file needs the folder to be writable, so
    // that save is refused with "Permission denied".
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    const WriteResult saved = SaveShipFile(dir.Path(), FullShip("Salt Wren"));
    const WriteResult added = SaveShipFile(dir.Path(), FullShip("Grey Heron"));
    // Permission is restored before any check runs, so a failing check cannot leave the folder
    // locked.
    chmod(dir.Path().c_str(), 0755);
    EXPECT_TRUE(saved) << saved.error;
    EXPECT_EQ(dir.Read("Salt Wren.osf"), FormatShipFile(FullShip("Salt Wren")));
    EXPECT_EQ(added.error, "cannot write " + dir.File("Grey Heron.osf") + ": Permission denied");
}

// Each odd class name is either saved in the program directory under a name
// that loads back as the same class, or refused with a reason; nothing is ever
// written anywhere else. The program directory sits deep in the test folder so
// that an escape upwards would still show in the listing.
TEST_F(ShipFileSaveTest, OddClassNamesAreSavedInPlaceOrRefused) {
    struct Case {
        std::string name;     // as typed; the record keeps at most 31 bytes of it
        const char* refusal;  // part of the reason, or null when the name is saved
    };
    const std::string e = "\xC3\xA9";         // é, two bytes
    const std::string euro = "\xE2\x82\xAC";  // €, three bytes
    // The refused names cover empty and dot-only names, path separators, device names with or
    // without an extension (even "CON .txt"), reserved punctuation and control characters. Names
    // just beside those rules must save: "...", "COM10", "CONSOLE", "LPT0", "a..b", a trailing dot
    // or blank, and multi-byte text cut by the record.
    const Case cases[] = {
        {"", "empty"},
        {".", "\".\" or \"..\""},
        {"..", "\".\" or \"..\""},
        {"...", nullptr},
        {" ", nullptr},
        {"a/b", "character /"},
        {"a\\b", "character \\"},
        {"../escape", "character /"},
        {"../../../../../../escape", "character /"},
        {"/tmp/absolute", "character /"},
        {"..\\..\\windows", "character \\"},
        {"CON", "device name"},
        {"con", "device name"},
        {"Con.txt", "device name"},
        {"com1.txt", "device name"},
        {"COM9", "device name"},
        {"lpt1", "device name"},
        {"LPT9.osf", "device name"},
        {"PRN", "device name"},
        {"aux", "device name"},
        {"NUL", "device name"},
        {"nul.tar.gz", "device name"},
        {"CON .txt", "device name"},
        {"a:b", "character :"},
        {"a*b", "character *"},
        {"why?", "character ?"},
        {"say \"hi\"", "character \""},
        {"a<b", "character <"},
        {"a>b", "character >"},
        {"a|b", "character |"},
        {"tab\there", "control characters"},
        {"new\nline", "control characters"},
        {"return\r", "control characters"},
        {"bell\a", "control characters"},
        {"esc\x1b[31m", "control characters"},
        {"del\x7f", "control characters"},
        {"dot.", nullptr},
        {"Vigil Mk.", nullptr},
        {"blank ", nullptr},
        {std::string(30, 'w') + ".osf", nullptr},  // the cut leaves a dot at the end
        {std::string(30, 'w') + "  more", nullptr},
        {"Salt Wren", nullptr},
        {"Vigil, Mk II", nullptr},
        {"Tiger's Claw", nullptr},
        {"K"
         "j\xC3\xB6"
         "lur",
         nullptr},
        {"\xC3\x86renfryd", nullptr},
        {"Caf" + e + " Noir", nullptr},
        {"\xE6\xB5\xB7\xE9\xB3\xA5", nullptr},
        {e + e + e + e + e + e + e + e + e + e + e + e + e + e + e + e, nullptr},  // cut mid-é
        {euro + euro + euro + euro + euro + euro + euro + euro + euro + euro + euro, nullptr},
        {std::string(300, 'x'), nullptr},
        {"COM10", nullptr},
        {"CONSOLE", nullptr},
        {"LPT0", nullptr},
        {"com", nullptr},
        {".hidden", nullptr},
        {"a..b", nullptr},
        {" leading blank", nullptr},
        {"-dash", nullptr},
        {"#1 Hull", nullptr},
        {"100%", nullptr},
        {"semi;colon", nullptr},
        {"x=y", nullptr},
        {"[Name]=", nullptr},
        {"'single'", nullptr},
        {std::string("ab\0cd", 5), nullptr},  // the record ends the text at the NUL
    };
    // Guards against the case list shrinking unnoticed.
    ASSERT_GE(std::size(cases), 40u);

    // Six folder levels above program end at dir.Path()/a, so "../../../../../../escape" would
    // still land inside the listed tree.
    const std::string program = dir.Path() + "a/b/c/d/e/f/program/";
    fs::create_directories(program);
    // The system temporary folder is watched as well, since a temporary .osf file left there would
    // not appear under dir.Path().
    const fs::path tempRoot = fs::temp_directory_path();

    for (const Case& c : cases) {
        ShipClass ship = SmallShip("");
        ship.name = c.name;
        // stored is the name as the record holds it after its field cut it; for example, 300 'x'
        // becomes 31 'x'. The expected file name and the ShipNameProblem check use stored, not the
        // typed name.
        const std::string stored(ship.name.view());
        SCOPED_TRACE("name '" + stored + "' (typed '" + c.name + "')");
        const std::set<std::string> before = FilesUnder(dir.Path());
        const std::set<std::string> tempBefore = OsfFilesIn(tempRoot);

        const WriteResult result = SaveShipFile(program, ship);

        std::set<std::string> added;
        for (const std::string& file : FilesUnder(dir.Path())) {
            if (!before.count(file)) {
                added.insert(file);
            }
        }
        EXPECT_EQ(OsfFilesIn(tempRoot), tempBefore);
        if (c.refusal != nullptr) {
            EXPECT_FALSE(result);
            EXPECT_NE(result.error.find(c.refusal), std::string::npos) << result.error;
            // SaveShipFile refuses with exactly the text ShipNameProblem gives for the stored
            // name.
            EXPECT_EQ(ShipNameProblem(stored), result.error);
            EXPECT_TRUE(added.empty());
            continue;
        }
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(ShipNameProblem(stored), "");
        // Exactly one new file appears anywhere in the tree, and it is stored + ".osf" in the
        // program directory.
        EXPECT_EQ(added, std::set<std::string>{program + stored + ".osf"});
        ShipClass back{};
        ASSERT_TRUE(ReadShipFile(program + stored + ".osf", back));
        EXPECT_EQ(back.name.view(), stored);
    }
}

// ShipNameProblem enforces the length limit itself for names that never passed through the record:
// 31 bytes pass and 32 are refused.
TEST_F(ShipFileSaveTest, ANameTooLongForTheRecordIsRefusedWhenNotCutFirst) {
    EXPECT_NE(ShipNameProblem(std::string(32, 'x')).find("longer than 31 bytes"),
              std::string::npos);
    EXPECT_EQ(ShipNameProblem(std::string(31, 'x')), "");
}

}  // namespace
