/*
 * Tests the specials catalogue: loading Specials.txt lines of name, effect and points, storing a
 * special by name, formatting and saving. Fields are cut to 31 and 63 bytes and points are
 * clamped. Names match regardless of case, and the first match wins. A save goes through
 * WriteFileAtomically, whose fault hook lets a test fail any single step. The fixture resets that
 * hook after each test and works in a TestDirectory.
 */
#include "specials/SpecialsCatalogue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "rules/Records.h"
#include "support/TestDirectory.h"

namespace fs = std::filesystem;

namespace {

using Entry = std::tuple<std::string, std::string, int>;

// Lists every entry of the folder by file name, so a test can prove a save left no temporary file
// behind.
std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class SpecialsCatalogueTest : public ::testing::Test {
  protected:
    // Without this reset, a hook that refuses steps would make every later save in the run fail.
    void TearDown() override { SetAtomicWriteFaultHook({}); }

    // Reads `text` as if it came from Specials.txt, so any issues in `report` name that file.
    void LoadText(const std::string& text, ReadReport* report = nullptr) {
        std::istringstream in(text);
        LoadSpecialsStream(catalogue, in, "Specials.txt", report);
    }

    // Flattens the records into tuples so a whole catalogue compares in one EXPECT_EQ.
    std::vector<Entry> Catalogue() const {
        std::vector<Entry> entries;
        for (const ShipSpecial& special : Records(catalogue)) {
            entries.emplace_back(special.name.str(), special.effect.str(), special.points);
        }
        return entries;
    }

    TestDirectory dir;
    SpecialsCatalogue catalogue;
};

TEST_F(SpecialsCatalogueTest, EveryLineBecomesASpecial) {
    dir.CopyFixture("specials/edge-lines.txt", "Specials.txt");
    LoadSpecials(catalogue, dir.Path());
    // Each line yields one special: an empty line gives an all-empty one with 0 points, padding
    // spaces are kept, negative points are read, and a comma inside a name survives. LF-only
    // endings and a last line without an ending are read too.
    EXPECT_EQ(Catalogue(), (std::vector<Entry>{
                               {"Mist Veil", "", 0},
                               {"Hull Plating", "+1 armor", -5},
                               {"Spare Capacitors", "Extra shields", 12},
                               {"", "", 0},
                               {"Twin, Lance", "Heavy weapon", 10},
                               {"  Padded ", " spaced ", 7},
                               {"Unix line", "ends in LF only", 3},
                               {"No line end", "at the last line", 4},
                           }));
}

TEST_F(SpecialsCatalogueTest, LoadingAppendsToWhatIsThere) {
    StoreSpecial(catalogue, "Already", "here", 1);
    // The loaded special follows the stored one rather than replacing it.
    LoadText("Mist Veil,Hides,15\r\n");
    EXPECT_EQ(Catalogue(),
              (std::vector<Entry>{{"Already", "here", 1}, {"Mist Veil", "Hides", 15}}));
}

TEST_F(SpecialsCatalogueTest, NoFileLeavesTheCatalogueEmptyAndASaveCreatesIt) {
    LoadSpecials(catalogue, dir.Path());
    EXPECT_TRUE(catalogue.empty());
    // Saving an empty catalogue still creates the file, with no bytes in it.
    ASSERT_TRUE(SaveSpecials(catalogue, dir.Path()));
    EXPECT_TRUE(dir.Exists("Specials.txt"));
    EXPECT_EQ(dir.Read("Specials.txt"), "");

    StoreSpecial(catalogue, "Mist Veil", "Hides", 15);
    ASSERT_TRUE(SaveSpecials(catalogue, dir.Path()));
    EXPECT_EQ(dir.Read("Specials.txt"), "Mist Veil,Hides,15\r\n");
}

TEST_F(SpecialsCatalogueTest, APlainFileRoundTripsByteForByte) {
    dir.CopyFixture("specials/plain.txt", "Specials.txt");
    const std::string bytes = dir.Read("Specials.txt");
    LoadSpecials(catalogue, dir.Path());
    EXPECT_EQ(Catalogue().size(), 5u);
    // Formatting alone reproduces the plain fixture exactly, CRLF endings included, before any
    // file is written.
    EXPECT_EQ(FormatSpecialsFile(catalogue), bytes);
    ASSERT_TRUE(SaveSpecials(catalogue, dir.Path()));
    EXPECT_EQ(dir.Read("Specials.txt"), bytes);
}

TEST_F(SpecialsCatalogueTest, AnEmptyLineIsWrittenBackAsTwoCommasAndAZero) {
    LoadText("\r\n");
    // Empty fields are still written, with their separators and a 0 for points.
    EXPECT_EQ(FormatSpecialsFile(catalogue), ",,0\r\n");
}

// 511 bytes per read: a longer line becomes several specials, and a last piece
// holding only the line end is an empty special.
TEST_F(SpecialsCatalogueTest, LongLinesAreReadInPieces) {
    ReadReport report;
    // Pieces of up to 511 bytes: the 600 x's split into 511 and 89 (each name cut to 31). The 511
    // y's fill one read exactly, so the CRLF after them becomes a fourth, empty special.
    LoadText(std::string(600, 'x') + "\r\n" + std::string(511, 'y') + "\r\n", &report);
    const std::vector<Entry> entries = Catalogue();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(std::get<0>(entries[0]), std::string(31, 'x'));
    EXPECT_EQ(std::get<0>(entries[1]), std::string(31, 'x'));
    EXPECT_EQ(std::get<0>(entries[2]), std::string(31, 'y'));
    EXPECT_EQ(entries[3], (Entry{"", "", 0}));
    // The cut names are reported.
    EXPECT_FALSE(report.issues.empty());
}

TEST_F(SpecialsCatalogueTest, OverLongFieldsAreCutAndReported) {
    ReadReport report;
    // The 40-byte name is cut to 31 and the 100-byte effect to 63. 99999999999 exceeds int and is
    // clamped to 2147483647 without an issue of its own, so only two issues appear.
    LoadText(std::string(40, 'N') + "," + std::string(100, 'E') + ",99999999999\r\n", &report);
    ASSERT_FALSE(catalogue.empty());
    EXPECT_EQ(catalogue.front().name.view(), std::string(31, 'N'));
    EXPECT_EQ(catalogue.front().effect.view(), std::string(63, 'E'));
    EXPECT_EQ(catalogue.front().points, 2147483647);
    ASSERT_EQ(report.issues.size(), 2u);
    EXPECT_EQ(report.issues[0].file, "Specials.txt");
    EXPECT_EQ(report.issues[0].line, 1);
    EXPECT_EQ(report.issues[0].message, "name value cut to 31 bytes (40 given, at most 31)");
    EXPECT_EQ(report.issues[1].message, "effect value cut to 63 bytes (100 given, at most 63)");
}

TEST_F(SpecialsCatalogueTest, StoreSpecialFindsByNameOrAppends) {
    StoreSpecial(catalogue, "Mist Veil", "A", 5);
    StoreSpecial(catalogue, "Tow Cables", "T", 2);
    // "MIST VEIL" finds "Mist Veil" regardless of case, replaces its name, effect and points, and
    // returns that record.
    ShipSpecial* stored = StoreSpecial(catalogue, "MIST VEIL", "B", 7);
    EXPECT_EQ(stored, &catalogue.front());
    StoreSpecial(catalogue, "Decoy", "", 0);
    EXPECT_EQ(Catalogue(), (std::vector<Entry>{
                               {"MIST VEIL", "B", 7}, {"Tow Cables", "T", 2}, {"Decoy", "", 0}}));

    // A name longer than the field finds the record it made.
    const std::string longName(40, 'L');
    StoreSpecial(catalogue, longName.c_str(), "first", 1);
    // The name is cut to 31 bytes before matching, so this call updates the record the first call
    // appended and the count stays 4.
    StoreSpecial(catalogue, longName.c_str(), "second", 2);
    EXPECT_EQ(Catalogue().size(), 4u);
    EXPECT_EQ(Catalogue().back(), (Entry{std::string(31, 'L'), "second", 2}));

    // Null name and effect are taken as empty strings.
    StoreSpecial(catalogue, nullptr, nullptr, 3);  // as the empty name
    EXPECT_EQ(Catalogue().back(), (Entry{"", "", 3}));
}

TEST_F(SpecialsCatalogueTest, StoreSpecialFindsTheFirstOfDuplicates) {
    LoadText("Twin,first,1\r\nTwin,second,2\r\n");
    // Only the first of two matching records is updated; the duplicate stays as it was.
    StoreSpecial(catalogue, "twin", "updated", 3);
    EXPECT_EQ(Catalogue(), (std::vector<Entry>{{"twin", "updated", 3}, {"Twin", "second", 2}}));
}

TEST_F(SpecialsCatalogueTest, AwkwardNamesAndEffectsSurviveASaveAndLoad) {
    struct Case {
        std::string value;
        std::string expected;
    };
    // Commas survive a round trip, while double quotes come back as single quotes and a newline as
    // a space.
    const Case cases[] = {
        {"Twin, Lance", "Twin, Lance"}, {"12\" guns", "12\" guns"},  {"\"Ace\" crew", "'Ace' crew"},
        {"a \"b\", c", "a 'b', c"},     {"two\nlines", "two lines"}, {",", ","},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("value '" + c.value + "'");
        StoreSpecial(catalogue, c.value.c_str(), c.value.c_str(), -4);
        StoreSpecial(catalogue, "After", "it", 1);
        ASSERT_TRUE(SaveSpecials(catalogue, dir.Path()));
        // Cleared so the reload shows only what the file held.
        catalogue.clear();
        LoadSpecials(catalogue, dir.Path());
        EXPECT_EQ(Catalogue(),
                  (std::vector<Entry>{{c.expected, c.expected, -4}, {"After", "it", 1}}));
        catalogue.clear();
    }
}

// Every step of a save failed in turn: Specials.txt keeps its old bytes until the
// new ones are complete, and no temporary file stays behind.
TEST_F(SpecialsCatalogueTest, ASaveFailingAtAnyStepKeepsTheOldFile) {
    dir.CopyFixture("specials/plain.txt", "Specials.txt");
    const std::string oldBytes = dir.Read("Specials.txt");
    // 100 lines, each over 60 bytes, make the formatted file longer than 4096 bytes.
    for (int i = 0; i < 100; ++i) {
        StoreSpecial(catalogue, ("Special " + std::to_string(i)).c_str(),
                     std::string(60, 'e').c_str(), i);
    }
    const std::string newBytes = FormatSpecialsFile(catalogue);
    ASSERT_GT(newBytes.size(), 4096u) << "the walk should cover more than one write";

    std::vector<std::string> steps;
    // A hook that lets every step pass, used once on a probe file just to record the names of all
    // the steps a full save takes.
    SetAtomicWriteFaultHook([&](std::string_view step) {
        steps.emplace_back(step);
        return true;
    });
    ASSERT_TRUE(WriteFileAtomically(dir.File("probe"), newBytes));
    fs::remove(dir.File("probe"));

    // The last pass, where `failing` equals the step count, lets every step through.
    for (std::size_t failing = 0; failing <= steps.size(); ++failing) {
        const bool fails = failing < steps.size();
        SCOPED_TRACE(fails ? "failing " + steps[failing] + " (step " + std::to_string(failing) + ")"
                           : std::string("no failure"));
        SetAtomicWriteFaultHook({});
        dir.Write("Specials.txt", oldBytes);
        std::size_t step = 0;
        // Counts every step and refuses only step number `failing`.
        SetAtomicWriteFaultHook([&](std::string_view) { return step++ != failing; });

        const WriteResult result = SaveSpecials(catalogue, dir.Path());

        EXPECT_EQ(result.ok, !fails);
        EXPECT_EQ(dir.Read("Specials.txt"), fails ? oldBytes : newBytes);
        if (fails) {
            // rfind at position 0 tests that the error starts with this prefix.
            EXPECT_EQ(result.error.rfind("cannot write " + dir.File("Specials.txt") + ": ", 0), 0u)
                << result.error;
        }
        // Only Specials.txt remains: neither a temporary file nor the probe.
        EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"Specials.txt"});
    }
}

TEST_F(SpecialsCatalogueTest, AFolderNamedSpecialsTxtIsNeitherReadNorReplaced) {
    fs::create_directory(dir.File("Specials.txt"));
    LoadSpecials(catalogue, dir.Path());
    EXPECT_TRUE(catalogue.empty());
    StoreSpecial(catalogue, "Mist Veil", "Hides", 15);
    const WriteResult result = SaveSpecials(catalogue, dir.Path());
    // The error ends in the system's text for the directory failure.
    EXPECT_EQ(result.error, "cannot write " + dir.File("Specials.txt") + ": Is a directory");
    EXPECT_TRUE(fs::is_directory(dir.File("Specials.txt")));
}

TEST_F(SpecialsCatalogueTest, AnUnreadableFileLeavesTheCatalogueAlone) {
    // Root bypasses file permissions, so the read would succeed.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    dir.CopyFixture("specials/plain.txt", "Specials.txt");
    // Mode 0 removes every permission.
    ASSERT_EQ(chmod(dir.File("Specials.txt").c_str(), 0), 0);
    LoadSpecials(catalogue, dir.Path());
    EXPECT_TRUE(catalogue.empty());
}

TEST_F(SpecialsCatalogueTest, JunkNeverBreaksTheReader) {
    // A fixed seed makes the junk the same on every run.
    std::mt19937 random(1214);
    std::string junk;
    for (int i = 0; i < 200000; ++i) {
        // Each of newline, comma, quote and NUL appears about once in 64 bytes.
        const unsigned r = random() % 64;
        junk += r == 0   ? '\n'
                : r == 1 ? ','
                : r == 2 ? '"'
                : r == 3 ? '\0'
                         : static_cast<char>(random());
    }
    LoadText(junk);
    std::size_t count = 0;
    for (const ShipSpecial& special : Records(catalogue)) {
        EXPECT_LE(special.name.view().size(), 31u);
        EXPECT_LE(special.effect.view().size(), 63u);
        ++count;
    }
    // About 200000 / 64 = 3125 newlines are expected, and half of that, 1562, is a loose floor on
    // the count of specials read.
    EXPECT_GE(count, 200000u / 64 / 2);
}

}  // namespace
