/*
 * Tests how ship files are read and formatted. A ship file holds "[Key]=value" lines ended by CRLF
 * or LF; ReadShipStream and ReadShipFile read it into a ShipClass, and FormatShipFile writes one.
 * A read can also fill a ReadReport with issues, a SavedPoints record with the stored price, and a
 * SpecialsCatalogue with each special read. The tests fix the key rules, the quoting of awkward
 * values, and how notes are split into pieces of at most 60 bytes, with [NotesBreak]= lines for
 * line breaks. They also fix field and line length limits, and what a failed or partial read does
 * to the record. ReadDesignFile and ShipFileProblem judge whether a whole file is a design.
 */
#include "ship/ShipFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "rules/TextConventions.h"
#include "specials/SpecialsCatalogue.h"
#include "support/FailingFiles.h"
#include "support/FailingStream.h"
#include "support/TestDirectory.h"

namespace fs = std::filesystem;

namespace {

// Must equal the notes held in the plain fixture; its commas come back because notes are written
// unquoted, as the notes cases below also show.
const std::string kPlainNotes =
    "Fast picket for the outer lanes: screens the line, trades shots at long range, falls back "
    "before heavy hulls, and never ever rams.";

class ShipFileTest : public ::testing::Test {
  protected:
    // Every special read is stored in `catalogue`, as Load Ship stores them.
    ShipClass Read(const std::string& text, ReadReport* report = nullptr) {
        std::istringstream in(text);
        ShipClass ship{};
        // The arguments after the file name are the report, the saved-points output and the
        // catalogue. The fixture's catalogue is passed so that tests can inspect it, and it keeps
        // what each Read stored.
        ReadShipStream(in, ship, "test.osf", report, nullptr, &catalogue);
        return ship;
    }

    // True when any issue message contains words as a substring.
    static bool Mentions(const ReadReport& report, std::string_view words) {
        for (const ReadIssue& issue : report.issues) {
            if (issue.message.find(words) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    TestDirectory dir;
    // Fills up across Read calls within a test, so the tests that loop clear it after each round.
    SpecialsCatalogue catalogue;
};

// The lines of the notes section of a formatted file, keys included.
std::vector<std::string> NotesLines(const std::string& file) {
    std::vector<std::string> lines;
    std::istringstream in(file);
    // getline splits at LF only, so each collected line still ends in the CR that the next step
    // drops.
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("[Notes", 0) == 0) {
            lines.push_back(line.substr(0, line.size() - 1));  // without the CR
        }
    }
    return lines;
}

TEST_F(ShipFileTest, APlainFileReadsAsWrittenAndFormatsBackByteForByte) {
    const std::string bytes = ReadWholeFile(FixturePath("ship/plain.osf"));
    ShipClass ship{};
    ASSERT_TRUE(ReadShipFile(FixturePath("ship/plain.osf"), ship));

    EXPECT_EQ(ship.fleet.view(), "Brine League");
    EXPECT_EQ(ship.system.view(), "Harbour Rules");
    EXPECT_EQ(ship.type.view(), "Picket");
    EXPECT_EQ(ship.name.view(), "Salt Wren");
    EXPECT_EQ(ship.speed.view(), "25");
    EXPECT_EQ(ship.hits, 6);
    EXPECT_EQ(ship.armor.view(), "Plated");
    EXPECT_EQ(ship.turn.view(), "90");
    EXPECT_EQ(ship.shields.view(), "1");
    EXPECT_EQ(ship.turrets, 2);
    ASSERT_EQ(ship.weaponCount, 2);
    EXPECT_EQ(ship.weapons[0].weaponType.view(), "Coil Battery");
    EXPECT_EQ(ship.weapons[0].strength.view(), "4");
    EXPECT_EQ(ship.weapons[0].range.view(), "30");
    EXPECT_EQ(ship.weapons[0].fireArc.view(), "Fore");
    EXPECT_EQ(ship.weapons[1].fireArc.view(), "Left/Right");
    ASSERT_EQ(ship.specialCount, 1);
    EXPECT_EQ(ship.specials[0].name.view(), "Decoy Buoys");
    EXPECT_EQ(ship.specials[0].effect.view(), "Enemies re-roll one hit");
    EXPECT_EQ(ship.specials[0].points, 5);
    EXPECT_EQ(ship.fudge, -5);
    EXPECT_EQ(ship.notes.view(), kPlainNotes);  // commas and all
    EXPECT_EQ(ship.points, 0);                  // always computed anew
    EXPECT_EQ(ship.hullClass, 0);

    // The reader leaves points at 0, so the value is set here before formatting; the output then
    // equals the fixture byte for byte.
    ship.points = 140;
    EXPECT_EQ(FormatShipFile(ship), bytes);
}

TEST_F(ShipFileTest, ReadingStoresEverySpecialInTheCatalogue) {
    // The first stored entry differs from the file's special only in letter case; reading
    // overwrites that entry's name, effect and points instead of adding a third entry.
    StoreSpecial(catalogue, "DECOY BUOYS", "old effect", 1);
    StoreSpecial(catalogue, "Ram Prow", "Rams", 3);
    ShipClass ship{};
    ASSERT_TRUE(ReadShipFile(FixturePath("ship/plain.osf"), ship, nullptr, nullptr, &catalogue));

    ASSERT_FALSE(catalogue.empty());
    EXPECT_EQ(catalogue.front().name.view(), "Decoy Buoys");
    EXPECT_EQ(catalogue.front().effect.view(), "Enemies re-roll one hit");
    EXPECT_EQ(catalogue.front().points, 5);
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(catalogue.back().name.view(), "Ram Prow");

    // Without a catalogue the specials are read into the ship only.
    const SpecialsCatalogue before = catalogue;
    ShipClass again{};
    ASSERT_TRUE(ReadShipFile(FixturePath("ship/plain.osf"), again));
    EXPECT_EQ(again.specialCount, ship.specialCount);
    // The catalogue is compared through its formatted text, to show that a read with no catalogue
    // left it unchanged.
    EXPECT_EQ(FormatSpecialsFile(catalogue), FormatSpecialsFile(before));
}

TEST_F(ShipFileTest, ReadingFollowsTheKeyRules) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(const ShipClass&)> check;
    };
    // Each case reads its text into a fresh record and checks one rule. A key counts only at the
    // very start of a line; an unknown hull word leaves the earlier value; numbers parse a leading
    // sign and digits and stop at the first other byte, as " 7x" gives 7.
    const Case cases[] = {
        {"keys ignore letter case", "[name]=Low\r\n[FLEET]=High\r\n",
         [](const ShipClass& s) {
             EXPECT_EQ(s.name.view(), "Low");
             EXPECT_EQ(s.fleet.view(), "High");
         }},
        {"a later line wins", "[Name]=First\r\n[Name]=Second\r\n",
         [](const ShipClass& s) { EXPECT_EQ(s.name.view(), "Second"); }},
        {"hull class by word", "[Hull]=cruiser\r\n",
         [](const ShipClass& s) { EXPECT_EQ(s.hullClass, Cruiser); }},
        {"an unknown hull class changes nothing", "[Hull]=Battleship\r\n[Hull]=Frigate\r\n",
         [](const ShipClass& s) { EXPECT_EQ(s.hullClass, Battleship); }},
        {"a short weapon line", "[Weapon]=Coil Battery,4\r\n",
         [](const ShipClass& s) {
             ASSERT_EQ(s.weaponCount, 1);
             EXPECT_EQ(s.weapons[0].strength.view(), "4");
             EXPECT_EQ(s.weapons[0].range.view(), "");
             EXPECT_EQ(s.weapons[0].fireArc.view(), "");
         }},
        {"numbers like atoi", "[Hits]= 7x\r\n[Turrets]=-1\r\n[Fudge]=+15\r\n",
         [](const ShipClass& s) {
             EXPECT_EQ(s.hits, 7);
             EXPECT_EQ(s.turrets, -1);
             EXPECT_EQ(s.fudge, 15);
         }},
        {"a blank before the key is no key", " [Name]=Hidden\r\n",
         [](const ShipClass& s) { EXPECT_EQ(s.name.view(), ""); }},
        {"only the first field of a one-value line", "[Name]=A,B\r\n",
         [](const ShipClass& s) { EXPECT_EQ(s.name.view(), "A"); }},
        {"a last line without its line end", "[Fudge]=5",
         [](const ShipClass& s) { EXPECT_EQ(s.fudge, 5); }},
        {"a NUL ends its line, not the notes", std::string("[Notes]=ab\0cd\r\n[Notes]=ef\r\n", 26),
         [](const ShipClass& s) { EXPECT_EQ(s.notes.view(), "abef"); }},
        {"LF alone ends lines too", "[Name]=Unix\n[Hits]=3\n",
         [](const ShipClass& s) {
             EXPECT_EQ(s.name.view(), "Unix");
             EXPECT_EQ(s.hits, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(Read(c.text));
    }
}

// The price a file was saved with is reported beside the design, never put into it.
TEST_F(ShipFileTest, SavedPointsAreReportedWithTheirLine) {
    struct Case {
        const char* what;
        std::string text;
        SavedPoints expected;
    };
    const Case cases[] = {
        {"as Save writes it", "Version=1.0\r\n[Fudge]=0\r\n[Points]=120\r\n", {true, 120, 3}},
        {"no line", "[Name]=Quiet\r\n", {false, 0, 0}},
        {"the later line wins", "[Points]=5\r\n[points]=-15\r\n", {true, -15, 2}},
        {"not a number reads as 0", "[Name]=X\r\n[Points]=many\r\n", {true, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.text);
        ShipClass ship{};
        SavedPoints saved{true, 99, 99};  // a reused report starts afresh
        ReadReport report;
        ReadShipStream(in, ship, "x.osf", &report, &saved);
        EXPECT_EQ(saved.present, c.expected.present);
        EXPECT_EQ(saved.points, c.expected.points);
        EXPECT_EQ(saved.line, c.expected.line);
        EXPECT_EQ(ship.points, 0);
        // A [Points]= line is not reported as an issue, and ship.points above stays 0 in every
        // case.
        EXPECT_TRUE(report.issues.empty());
    }
}

TEST_F(ShipFileTest, ReadingStartsFromAResetRecord) {
    ShipClass ship{};
    ship.name = "Leftover";
    // Old values that the text does not set must not survive, so the read clears the record first.
    ship.weaponCount = 3;
    ship.notes = "old";
    std::istringstream in("[Fleet]=Brine League\r\n");
    ReadShipStream(in, ship, "x.osf");
    EXPECT_EQ(ship.name.view(), "");
    EXPECT_EQ(ship.weaponCount, 0);
    EXPECT_EQ(ship.notes.view(), "");
}

// The fixture's weapons past the tenth are dropped with a report, and reading goes on, so the
// later fudge line still counts. Specials past the tenth never reach the catalogue: S11 is absent
// and exactly ten entries are there.
TEST_F(ShipFileTest, MoreThanTenWeaponsOrSpecialsKeepTheFirstTen) {
    ReadReport report;
    ShipClass ship{};
    ASSERT_TRUE(ReadShipFile(FixturePath("ship/twelve-weapons.osf"), ship, &report));
    ASSERT_EQ(ship.weaponCount, 10);
    EXPECT_EQ(ship.weapons[9].strength.view(), "10");
    EXPECT_EQ(ship.fudge, 10);  // lines after the extra ones still count
    EXPECT_TRUE(Mentions(report, "[Weapon]= line ignored (at most 10)"));

    std::string specials;
    for (int i = 1; i <= 12; ++i) {
        specials += "[Special]=S" + std::to_string(i) + ",e," + std::to_string(i) + "\r\n";
    }
    const ShipClass many = Read(specials);
    ASSERT_EQ(many.specialCount, 10);
    EXPECT_EQ(many.specials[9].name.view(), "S10");
    int catalogued = 0;
    for (const ShipSpecial& special : Records(catalogue)) {
        EXPECT_NE(special.name.view(), "S11");
        ++catalogued;
    }
    EXPECT_EQ(catalogued, 10);
}

// Values that the plain format could not carry come back as they went out.
TEST_F(ShipFileTest, AwkwardValuesSurviveASaveAndLoad) {
    struct Case {
        std::string value;
        std::string expected;
    };
    const Case cases[] = {
        {"Plain", "Plain"},
        {"Mk II, refit", "Mk II, refit"},
        {",", ","},
        {"trailing,", "trailing,"},
        {",leading", ",leading"},
        {"12\" gun", "12\" gun"},        // a quote that does not lead needs nothing
        {"\"Ace\" wing", "'Ace' wing"},  // a leading quote cannot be carried
        {"a \"b\", c", "a 'b', c"},      // neither can a quote inside quotes
        {"\"", "'"},
        {"two\nlines", "two lines"},
        {"cr\rhere", "cr here"},
        {" blanks ", " blanks "},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("value '" + c.value + "'");
        ShipClass ship{};
        ship.fleet = c.value;
        ship.system = c.value;
        ship.type = c.value;
        ship.name = c.value;
        ship.speed = c.value;
        ship.armor = c.value;
        ship.turn = c.value;
        ship.shields = c.value;
        ship.weaponCount = 1;
        ship.weapons[0].weaponType = c.value;
        ship.weapons[0].strength = c.value;
        ship.weapons[0].range = c.value;
        ship.weapons[0].fireArc = c.value;
        ship.specialCount = 1;
        ship.specials[0].name = c.value;
        ship.specials[0].effect = c.value;
        ship.specials[0].points = -3;
        ship.fudge = 15;

        // Every text field of the ship carries the same value, and the formatted file is read
        // straight back.
        const ShipClass back = Read(FormatShipFile(ship));
        // Each field as it holds the expected text (Turn is only 7 bytes wide).
        auto expect = [&](const auto& field, const char* name) {
            // wanted has the field's own type, so assigning the expected text cuts it just as the
            // field was cut. For example, " blanks " (8 bytes) becomes " blanks" in the 7-byte
            // Turn.
            std::remove_cvref_t<decltype(field)> wanted{};
            wanted = c.expected;
            EXPECT_EQ(field.view(), wanted.view()) << name;
        };
        expect(back.fleet, "fleet");
        expect(back.system, "system");
        expect(back.type, "type");
        expect(back.name, "name");
        expect(back.speed, "speed");
        expect(back.armor, "armor");
        expect(back.turn, "turn");
        expect(back.shields, "shields");
        ASSERT_EQ(back.weaponCount, 1);
        expect(back.weapons[0].weaponType, "weapon type");
        expect(back.weapons[0].strength, "strength");
        expect(back.weapons[0].range, "range");
        expect(back.weapons[0].fireArc, "fire arc");
        ASSERT_EQ(back.specialCount, 1);
        expect(back.specials[0].name, "special name");
        expect(back.specials[0].effect, "special effect");
        EXPECT_EQ(back.specials[0].points, -3);
        EXPECT_EQ(back.fudge, 15);
        // Each Read stores the special in the catalogue, so it is emptied before the next value.
        catalogue.clear();
    }
}

// A value with a comma is wrapped in double quotes, both as a whole value and as the first field
// of [Weapon]=, while the fields after it stay plain.
TEST_F(ShipFileTest, QuotedValuesAreWrittenInQuotes) {
    ShipClass ship{};
    ship.name = "Vigil, Mk II";
    ship.weaponCount = 1;
    ship.weapons[0].weaponType = "Coil, Heavy";
    ship.weapons[0].strength = "4";
    ship.weapons[0].range = "30";
    ship.weapons[0].fireArc = "Fore";
    const std::string file = FormatShipFile(ship);
    EXPECT_NE(file.find("\r\n[Name]=\"Vigil, Mk II\"\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\r\n[Weapon]=\"Coil, Heavy\",4,30,Fore\r\n"), std::string::npos) << file;
}

TEST_F(ShipFileTest, NotesKeepTheirLineBreaks) {
    struct Case {
        std::string notes;
        std::vector<std::string> lines;  // the notes section as written
        std::string readBack;
    };
    const std::string sixty(60, 's');
    // A piece holds at most 60 bytes, so 61 bytes give "[Notes]=" with 60 bytes and then
    // "[Notes]=x". Each line break becomes its own [NotesBreak]= line, even at the start or end.
    // CRLF and a lone CR are written as one break and read back as LF.
    const Case cases[] = {
        {"", {}, ""},
        {sixty, {"[Notes]=" + sixty}, sixty},
        {sixty + "x", {"[Notes]=" + sixty, "[Notes]=x"}, sixty + "x"},
        {"first\nsecond", {"[Notes]=first", "[NotesBreak]=", "[Notes]=second"}, "first\nsecond"},
        {"a\n\n\nb",
         {"[Notes]=a", "[NotesBreak]=", "[NotesBreak]=", "[NotesBreak]=", "[Notes]=b"},
         "a\n\n\nb"},
        {"\nleading", {"[NotesBreak]=", "[Notes]=leading"}, "\nleading"},
        {"trailing\n", {"[Notes]=trailing", "[NotesBreak]="}, "trailing\n"},
        {"\n", {"[NotesBreak]="}, "\n"},
        {sixty + "tail\nnext",
         {"[Notes]=" + sixty, "[Notes]=tail", "[NotesBreak]=", "[Notes]=next"},
         sixty + "tail\nnext"},
        {"dos\r\nline", {"[Notes]=dos", "[NotesBreak]=", "[Notes]=line"}, "dos\nline"},
        {"old mac\rline", {"[Notes]=old mac", "[NotesBreak]=", "[Notes]=line"}, "old mac\nline"},
        {"x, y, \"z\"", {"[Notes]=x, y, \"z\""}, "x, y, \"z\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("notes '" + c.notes + "'");
        ShipClass ship{};
        ship.notes = c.notes;
        const std::string file = FormatShipFile(ship);
        EXPECT_EQ(NotesLines(file), c.lines);
        EXPECT_EQ(Read(file).notes.view(), c.readBack);
    }
}

TEST_F(ShipFileTest, NotesPiecesNeverSplitACharacter) {
    ShipClass ship{};
    std::string notes = "a";
    // After the leading "a", the two-byte é fill the field, so a plain 60-byte cut would end on
    // the first byte of an é; the writer must end that piece one byte earlier.
    while (notes.size() + 2 <= ship.notes.capacity) {
        notes += "\xC3\xA9";  // é
    }
    ship.notes = notes;
    ASSERT_EQ(ship.notes.view(), notes);
    const std::string file = FormatShipFile(ship);
    for (const std::string& line : NotesLines(file)) {
        // Drops the 8 bytes of "[Notes]=", leaving the piece itself.
        const std::string piece = line.substr(8);
        EXPECT_LE(piece.size(), 60u);
        // A byte of the form 10xxxxxx continues a UTF-8 character, so a piece must never start
        // with one.
        EXPECT_NE(static_cast<unsigned char>(piece[0]) & 0xC0, 0x80) << "starts mid-character";
    }
    EXPECT_EQ(Read(file).notes.view(), notes);
}

TEST_F(ShipFileTest, NotesBeyondTheFieldAreCutNotSpilled) {
    std::string text;
    for (int i = 0; i < 40; ++i) {  // 40 x 60 bytes, past the 2048 of the field
        // Each line carries 59 'n' and a two-byte é, so the total passes the field and the cut may
        // fall inside an é.
        text += "[Notes]=" + std::string(59, 'n') + "\xC3\xA9" + "\r\n";
    }
    text += "[NotesBreak]=\r\n[Fudge]=7\r\n[Points]=99\r\n";
    ReadReport report;
    const ShipClass ship = Read(text, &report);
    EXPECT_LE(ship.notes.view().size(), 2048u);
    // The cut lands on a character boundary, so up to two bytes below 2048 may go unused; the
    // lines after the notes are still read.
    EXPECT_GE(ship.notes.view().size(), 2046u);
    EXPECT_NE(static_cast<unsigned char>(ship.notes.view().back()), 0xC3) << "a split é";
    EXPECT_EQ(ship.fudge, 7);
    EXPECT_EQ(ship.points, 0);
    EXPECT_TRUE(Mentions(report, "[Notes]= lines add up to more than 2048 bytes"));
}

TEST_F(ShipFileTest, TheWriterNeverWritesALineTheReaderWouldSplit) {
    ShipClass ship{};
    std::string system(250, 'S');
    // "[Name]=" sits at byte 240, so a reader that broke the line in two would take its tail as a
    // name key.
    system.replace(240, 7, "[Name]=");  // would read as a key if the line were split
    ship.system = system;
    ship.name = "Kept";
    const std::string file = FormatShipFile(ship);
    std::istringstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        // Every written line, counting the CR that getline keeps, plus one more byte, fits within
        // kShipLineCapacity.
        EXPECT_LE(line.size() + 1, kShipLineCapacity) << line.substr(0, 20);
    }
    const ShipClass back = Read(file);
    EXPECT_EQ(back.name.view(), "Kept");
    EXPECT_EQ(back.system.view(), system.substr(0, back.system.view().size()));
    // The system value reads back as a prefix of what was set, at least 240 bytes long, and the
    // name stays "Kept".
    EXPECT_GE(back.system.view().size(), 240u);
}

TEST_F(ShipFileTest, HostileValuesAreCutToTheirFields) {
    ReadReport report;
    ShipClass ship{};
    ASSERT_TRUE(ReadShipFile(FixturePath("ship/hostile-values.osf"), ship, &report));
    // Each value is cut to its field: 31 bytes for names, types and strength, 7 for turn, 15 for
    // the fire arc and 63 for the effect. The overlong line reads at most 255 bytes.
    EXPECT_EQ(ship.name.view(), std::string(31, 'N'));
    EXPECT_EQ(ship.fleet.view(), std::string(31, 'F'));
    EXPECT_EQ(ship.system.view(), std::string(248, 'S'));  // a 255-byte piece less the key
    EXPECT_EQ(ship.turn.view(), std::string(7, 'T'));
    ASSERT_EQ(ship.weaponCount, 1);
    EXPECT_EQ(ship.weapons[0].weaponType.view(), std::string(31, 'W'));
    EXPECT_EQ(ship.weapons[0].strength.view(), std::string(31, 's'));
    EXPECT_EQ(ship.weapons[0].fireArc.view(), std::string(15, 'a'));
    ASSERT_EQ(ship.specialCount, 1);
    EXPECT_EQ(ship.specials[0].name.view(), std::string(31, 'P'));
    EXPECT_EQ(ship.specials[0].effect.view(), std::string(63, 'E'));
    EXPECT_EQ(ship.specials[0].points, 12);
    // hits and fudge hold the largest and smallest int.
    EXPECT_EQ(ship.hits, 2147483647);
    EXPECT_EQ(ship.fudge, -2147483647 - 1);
    EXPECT_EQ(ship.speed.view(), "1");    // a NUL ends the text
    EXPECT_EQ(ship.armor.view(), "Cut");  // a CR ends the value
    EXPECT_EQ(ship.shields.view(), "unclosed, quote");
    EXPECT_EQ(ship.turrets, 3);  // after junk and an LF-only line end
    EXPECT_TRUE(Mentions(report, "[Name]= value cut to 31 bytes"));
    EXPECT_TRUE(Mentions(report, "line longer than 255 bytes"));
    EXPECT_TRUE(Mentions(report, "NUL byte"));
    EXPECT_TRUE(Mentions(report, "unknown key"));
}

// Any bytes at all: no crash, no overflow (the sanitizers watch), limits held.
TEST_F(ShipFileTest, JunkNeverBreaksTheReader) {
    const char* keys[] = {"[Fleet]=",      "[Hull]=",   "System=",    "[Type]=",  "[Name]=",
                          "[Speed]=",      "[Hits]=",   "[Armor]=",   "[Turn]=",  "[Shields]=",
                          "[Turrets]=",    "[Weapon]=", "[Special]=", "[Fudge]=", "[Notes]=",
                          "[NotesBreak]=", ""};
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(20261214);
    for (int round = 0; round < 20; ++round) {
        std::string text;
        for (int line = 0; line < 400; ++line) {
            text += keys[random() % std::size(keys)];
            const std::size_t length = random() % 400;
            for (std::size_t i = 0; i < length; ++i) {
                // About one byte in four is a comma, quote, NUL or CR; the rest are random bytes.
                const unsigned r = random() % 16;
                text += r == 0   ? ','
                        : r == 1 ? '"'
                        : r == 2 ? '\0'
                        : r == 3 ? '\r'
                                 : static_cast<char>(random());
            }
            // One line in four ends in LF alone.
            text += random() % 4 == 0 ? "\n" : "\r\n";
        }
        const ShipClass ship = Read(text);
        EXPECT_LE(ship.weaponCount, 10);
        EXPECT_LE(ship.specialCount, 10);
        EXPECT_LE(ship.notes.view().size(), 2048u);
        // Points are never taken from a file into the record.
        EXPECT_EQ(ship.points, 0);
        catalogue.clear();
    }
}

// A device that fails part-way: what was read is no ship to save over the file.
TEST_F(ShipFileTest, AReadThatFailsPartWaySaysSo) {
    const std::string text =
        "[Fleet]=Sable Compact\r\n[Type]=Corsair\r\n[Name]=Night Heron\r\n[Notes]=Long\r\n";
    // The three counts put the failure at the start, part-way, and after the whole text; each read
    // returns false. The same text from a plain stream reads and returns true.
    for (const std::size_t good : {std::size_t{0}, std::size_t{30}, text.size()}) {
        SCOPED_TRACE(good);
        FailingStream in(text, good);
        ShipClass ship{};
        EXPECT_FALSE(ReadShipStream(in, ship, "x.osf"));
    }
    std::istringstream whole(text);
    ShipClass ship{};
    EXPECT_TRUE(ReadShipStream(whole, ship, "x.osf"));
    EXPECT_EQ(ship.name.view(), "Night Heron");
}

// Whether a file is a design, decided once for Load Ship, the Library and
// orvalis-cli: a file read in full that names no fleet, type or class is none.
TEST_F(ShipFileTest, ReadingAFileAsADesignSaysWhatItFound) {
    const std::string design = "[Fleet]=Sable Compact\r\n[Type]=Corsair\r\n[Name]=Night Heron\r\n";
    dir.Write("Design.osf", design);
    dir.Write("NameOnly.osf", "[Name]=Night Heron\r\n");
    dir.Write("Empty.osf", "");
    // Bytes that form no key line at all.
    const char junk[] = "\x7f\x45\x4c\x46\x02\x01\x00\x00 \xff\xfe junk\r\n";
    dir.Write("Junk.osf", std::string(junk, sizeof junk - 1));
    // Has keys, but no fleet, type or name, so it counts as no design.
    dir.Write("Notes.osf", "[Notes]=Only notes\r\n[Hits]=4\r\n");
    dir.Write("Cut.osf", design);
    const struct {
        const char* file;
        ShipFileState state;
        const char* problem;
    } cases[] = {
        {"Design.osf", ShipFileState::Read, ""},
        {"NameOnly.osf", ShipFileState::Read, ""},
        {"Empty.osf", ShipFileState::NotAShipFile, kNotAShipFile},
        {"Junk.osf", ShipFileState::NotAShipFile, kNotAShipFile},
        {"Notes.osf", ShipFileState::NotAShipFile, kNotAShipFile},
        {"Missing.osf", ShipFileState::CannotOpen, "cannot open: not a readable file"},
        {"Cut.osf", ShipFileState::FailedPartWay, "reading failed part-way"},
    };
    // Reads of Cut.osf fail while this object lives; Design.osf holds the same text, so only the
    // failure tells the two apart.
    const FailingFileInPlace failing("Cut.osf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ShipClass ship{};
        EXPECT_EQ(ReadDesignFile(dir.File(c.file), ship), c.state);
        // ShipFileProblem gives an empty text for a read design and a fixed message for each other
        // state.
        EXPECT_STREQ(ShipFileProblem(c.state), c.problem);
    }
}

// A file whose device fails part-way is never taken for what it holds: the file
// reader, not only the stream reader, says so.
TEST_F(ShipFileTest, AFileWhoseReadFailsPartWayIsNotRead) {
    dir.Write("Cut.osf",
              "[Fleet]=Sable Compact\r\n[Type]=Corsair\r\n[Name]=Night Heron\r\n[Notes]=Long\r\n");
    const FailingFileInPlace failing("Cut.osf");
    ShipClass ship{};
    ReadReport report;
    // ReadShipFile returns false and reports the part-way failure, as the stream reader does.
    EXPECT_FALSE(ReadShipFile(dir.File("Cut.osf"), ship, &report));
    EXPECT_TRUE(Mentions(report, "reading failed part-way")) << report.issues.size();
}

TEST_F(ShipFileTest, WhatCannotBeOpenedLeavesTheRecordAlone) {
    fs::create_directory(dir.File("folder.osf"));
    // Besides a missing file, a folder and a FIFO cannot be read as a plain file; the FIFO has no
    // writer, so opening it must not wait for one.
    ASSERT_EQ(mkfifo(dir.File("pipe.osf").c_str(), 0600), 0);
    for (const std::string name : {"missing.osf", "folder.osf", "pipe.osf"}) {
        SCOPED_TRACE(name);
        ShipClass ship{};
        ship.name = "Untouched";
        ReadReport report;
        EXPECT_FALSE(ReadShipFile(dir.File(name), ship, &report));
        // The name survives, so the record is cleared only after the file has been opened.
        EXPECT_EQ(ship.name.view(), "Untouched");
        EXPECT_FALSE(report.issues.empty());
    }
}

TEST_F(ShipFileTest, AnUnreadableFileLeavesTheRecordAlone) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    dir.Write("locked.osf", "[Name]=Secret\r\n");
    // Mode 0 removes read permission, so the open fails before the record is touched.
    ASSERT_EQ(chmod(dir.File("locked.osf").c_str(), 0), 0);
    ShipClass ship{};
    ship.name = "Untouched";
    EXPECT_FALSE(ReadShipFile(dir.File("locked.osf"), ship));
    EXPECT_EQ(ship.name.view(), "Untouched");
}

}  // namespace
