/*
 * Checks how roster files are read and written. Text goes through ReadRosterStream into a Roster,
 * which Describe flattens so a whole roster can be compared, and the ReadReport's issues become
 * "line: message" strings. Each parameterised case gives one text and expects both the roster read
 * from it and every message, in order. The writer tests format a roster with FormatRosterFile,
 * then read the bytes back and expect the same roster with no issues. The file tests make a save
 * fail through a fault hook in a TestDirectory, make a read fail part way with a FailingStream,
 * and open paths that cannot be read.
 */
#include "fleet/RosterFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/FailingStream.h"
#include "support/TestDirectory.h"

namespace {

// Reads one text when constructed and keeps both the roster and the report, so a case can check
// what was kept and what was said about it. The read's result is not looked at here; the
// read-failure tests call ReadRosterStream themselves.
struct Read {
    Roster roster;
    ReadReport report;

    explicit Read(const std::string& text) {
        std::istringstream in(text, std::ios::binary);
        ReadRosterStream(in, roster, "test.ofr", &report);
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const ReadIssue& issue : report.issues) {
            messages.push_back(std::to_string(issue.line) + ": " + issue.message);
        }
        return messages;
    }
};

// A flat picture of a roster, so two can be compared whole and a failure shows
// where they differ.
std::string Describe(const Roster& roster) {
    // An absent saved total prints as "none" rather than as a number, so a roster with no saved
    // total never describes the same as one saved at a real total. SavedAtZeroIsNoSavedTotal
    // relies on this: [Points]=0 still gives none.
    std::string text = "list=" + roster.list + "|system=" + roster.system +
                       "|limit=" + std::to_string(roster.limit) + "|saved=" +
                       (roster.savedPoints ? std::to_string(*roster.savedPoints) : "none");
    // Line numbers are not part of the picture, so the sample test checks them separately. Each
    // commander is followed by its extras and each squadron by its ships, so an entry moved to
    // another owner changes the text.
    for (const RosterCommander& commander : roster.commanders) {
        text += "|commander=" + commander.rank;
        for (const RosterExtra& extra : commander.extras) {
            text += "|extra=" + extra.name;
        }
    }
    for (const RosterSquadron& squadron : roster.squadrons) {
        text += "|squadron=" + squadron.group;
        for (const RosterShip& ship : squadron.ships) {
            text += "|ship=" + std::to_string(ship.count) + "x" + ship.shipClass;
        }
    }
    return text;
}

// Every [Squadron]= line starts a new squadron even when its group repeats. So the sample's two
// Line of Battle lines and two Lantern Screen lines give four squadrons, each with its own ships.
TEST(RosterFileRead, ReadsTheBundledSampleEntryByEntryWithItsLines) {
    const Read read(ReadWholeFile(std::string(ORVALIS_DATA) + "/Greyreach Patrol.ofr"));
    EXPECT_TRUE(read.report.issues.empty());
    const Roster& roster = read.roster;
    EXPECT_EQ(Describe(roster),
              "list=Halvren Home Fleet, Tidewake Concord|system=Tidewake Concord|limit=1200|"
              "saved=1190|commander=Lord of the Tide|extra=Veteran Gunnery Crew|"
              "extra=Tide Charts|commander=Harbour Captain|extra=Signal Kites|"
              "squadron=Line of Battle|ship=3xLamplighter|squadron=Line of Battle|"
              "ship=2xStormcrown|squadron=Lantern Screen|ship=4xEmberwick|"
              "squadron=Lantern Screen|ship=4xEmberwick");
    ASSERT_EQ(roster.commanders.size(), 2u);
    EXPECT_EQ(roster.commanders[1].line, 8);
    EXPECT_EQ(roster.commanders[1].extras[0].line, 9);
    ASSERT_EQ(roster.squadrons.size(), 4u);
    EXPECT_EQ(roster.squadrons[1].line, 12);
    EXPECT_EQ(roster.squadrons[1].ships[0].line, 13);
}

// One reader case: the text to read, the Describe() picture expected of it, and every message
// expected, in order. name is also used as the test's name.
struct LineCase {
    const char* name;
    std::string text;
    std::string roster;                 // Describe() of what was read
    std::vector<std::string> messages;  // "line: message"
};

// Lets gtest print a case by its name alone, so a failure does not dump the whole text of the long
// cases.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class RosterFileLines : public testing::TestWithParam<LineCase> {};

TEST_P(RosterFileLines, ReadsWhatItCanAndSaysWhatItSkipped) {
    const LineCase& c = GetParam();
    const Read read(c.text);
    EXPECT_EQ(Describe(read.roster), c.roster);
    EXPECT_EQ(read.Messages(), c.messages);
}

// The picture of a roster with nothing read: empty names, limit 0 and no saved total. Cases append
// only what their text adds.
const std::string kEmpty = "list=|system=|limit=0|saved=none";

INSTANTIATE_TEST_SUITE_P(
    Cases, RosterFileLines,
    testing::Values(
        LineCase{"KeysIgnoreLetterCaseAndLfAloneEndsALine",
                 "list=A, B\nSYSTEM=Rules\nlimit=50\n[commander]=Chief\n[EXTRA]=Flag\n"
                 "[squadron]=Line\n[SHIP]=2,Hull\n[points]=9\n",
                 "list=A, B|system=Rules|limit=50|saved=9|commander=Chief|extra=Flag|"
                 "squadron=Line|ship=2xHull",
                 {}},
        LineCase{"TheListIsTheWholeLineOtherValuesTheirFirstField",
                 "List=\"Odd\", list; with, commas\r\nSystem=Rules,extra\r\n"
                 "[Commander]=\"Chief, First\",x\r\n[Squadron]=Line,ignored\r\n"
                 "[Ship]=3,\"Vigil, Mk II\",more\r\n",
                 "list=\"Odd\", list; with, commas|system=Rules|limit=0|saved=none|"
                 "commander=Chief, First|squadron=Line|ship=3xVigil, Mk II",
                 {}},
        LineCase{"EntriesWithoutAnOwnerAreSkipped",
                 "[Extra]=Flag\r\n[Ship]=1,Hull\r\n[Commander]=Chief\r\n",
                 kEmpty + "|commander=Chief",
                 {"1: [Extra]= before any [Commander]=: skipped",
                  "2: [Ship]= before any [Squadron]=: skipped"}},
        // What is wrong with a ship line is for the roster's rules to say, so
        // that every reader of the roster says the same.
        LineCase{"CountsAreKeptAsWritten",
                 "[Squadron]=Line\r\n[Ship]=0,A\r\n[Ship]=-3,B\r\n[Ship]=5000,C\r\n"
                 "[Ship]=x,D\r\n[Ship]=999,E\r\n",
                 kEmpty + "|squadron=Line|ship=0xA|ship=-3xB|ship=5000xC|ship=0xD|ship=999xE",
                 {}},
        LineCase{"AShipWithoutAClassIsKept",
                 "[Squadron]=Line\r\n[Ship]=2,\r\n[Ship]=3\r\n",
                 kEmpty + "|squadron=Line|ship=2x|ship=3x",
                 {}},
        LineCase{"BlanksAroundNamesAreNoPartOfThem",
                 "List= A, B \r\nSystem=\tRules \r\n[Commander]= Chief\r\n[Extra]=Flag \r\n"
                 "[Squadron]= Line \r\n[Ship]=5, Gannet Watch \r\n",
                 "list=A, B|system=Rules|limit=0|saved=none|commander=Chief|extra=Flag|"
                 "squadron=Line|ship=5xGannet Watch",
                 {}},
        LineCase{"SavedAtZeroIsNoSavedTotal", "[Points]=0\r\n", kEmpty, {}},
        LineCase{"AClassNameIsAFileNameAndKeptWhole",
                 "[Squadron]=Line\r\n[Ship]=1,Indomitable Sovereign of the Earth\r\n",
                 kEmpty + "|squadron=Line|ship=1xIndomitable Sovereign of the Earth",
                 {}},
        LineCase{"ANegativeLimitIsNone",
                 "Limit=-100\r\n",
                 kEmpty,
                 {"1: Limit= -100 is below 0: read as 0, no limit"}},
        LineCase{"ALimitThatIsNotANumberSaysWhatItReadAs",
                 "Limit=abc\r\nLimit=1500.5\r\n",
                 "list=|system=|limit=1500|saved=none",
                 {"1: Limit= 'abc' is not a number: read as 0, no limit",
                  "2: Limit= '1500.5' has decimals: read as 1500 (limits are whole numbers)"}},
        LineCase{"UnknownLinesAreReportedBlankOnesAndTheVersionAreNot",
                 "Version=1.0\r\n\r\nColour=blue\r\n;comment\r\n",
                 kEmpty,
                 {"3: unknown key 'Colour='", "4: unknown key ';comment'"}},
        LineCase{"PointsThatAreNoNumberAreIgnoredHugeOnesKept",
                 "[Points]=many\r\n",
                 kEmpty,
                 {"1: [Points]= 'many' is not a whole number: ignored"}},
        LineCase{"PointsBeyondThirtyTwoBits",
                 "[Points]=+98765432100\r\n",
                 "list=|system=|limit=0|saved=98765432100",
                 {}},
        LineCase{"LongValuesAreCutToTheirRecords",
                 "[Commander]=" + std::string(40, 'r') + "\r\n[Squadron]=" + std::string(32, 'g') +
                     "\r\nList=" + std::string(70, 'l') + "\r\n",
                 "list=" + std::string(63, 'l') + "|system=|limit=0|saved=none|commander=" +
                     std::string(31, 'r') + "|squadron=" + std::string(31, 'g'),
                 {"1: [Commander]= value cut to 31 bytes (40 given, at most 31)",
                  "2: [Squadron]= value cut to 31 bytes (32 given, at most 31)",
                  "3: List= value cut to 63 bytes (70 given, at most 63)"}},
        LineCase{"TheTailOfALongLineIsNeverReadAsAKey",
                 "System=" + std::string(kRosterLineCapacity - 7, 's') +
                     "[Commander]=Smuggled\r\nLimit=5\r\n",
                 "list=|system=" + std::string(63, 's') + "|limit=5|saved=none",
                 {"1: System= value cut to 63 bytes (" + std::to_string(kRosterLineCapacity - 7) +
                      " given, at most 63)",
                  "1: line longer than " + std::to_string(kRosterLineCapacity) +
                      " bytes: the rest is ignored"}},
        LineCase{"ANulEndsTheLine",
                 std::string("[Commander]=Chief\0tain\r\n", 24),
                 kEmpty + "|commander=Chief",
                 {"1: NUL byte: the rest of the line is ignored"}},
        LineCase{"ALineBreakInsideAFieldBecomesABlank",
                 "[Commander]=\"Chief\rof Staff\"\r\n",
                 kEmpty + "|commander=Chief of Staff",
                 {}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// A round trip: the bytes are compared in full first, then read back. The List= line keeps its
// comma unquoted, while "Chart, Old" and "Vigil, Mk II" are quoted. A commander without extras and
// a squadron without ships are still written.
TEST(RosterFileWrite, WritesEveryEntryInTheFormatTheReaderReads) {
    Roster roster;
    roster.list = "Halvren Home Fleet, Tidewake Concord";
    roster.system = "Tidewake Concord";
    roster.limit = 1500;
    roster.commanders = {{"Commodore", {{"Signal Kites"}, {"Chart, Old"}}},
                         {"Harbour Captain", {}}};
    roster.squadrons = {{"Line of Battle", {{"Lamplighter", 2}, {"Vigil, Mk II", 1}}},
                        {"Lantern Screen", {}}};
    // The total to save is passed as an argument rather than taken from roster.savedPoints, and it
    // is written as the last line, [Points]=1245.
    const std::string bytes = FormatRosterFile(roster, 1245);
    EXPECT_EQ(bytes,
              "Version=1.0\r\nList=Halvren Home Fleet, Tidewake Concord\r\n"
              "System=Tidewake Concord\r\nLimit=1500\r\n[Commander]=Commodore\r\n"
              "[Extra]=Signal Kites\r\n[Extra]=\"Chart, Old\"\r\n[Commander]=Harbour Captain\r\n"
              "[Squadron]=Line of Battle\r\n[Ship]=2,Lamplighter\r\n[Ship]=1,\"Vigil, Mk II\"\r\n"
              "[Squadron]=Lantern Screen\r\n[Points]=1245\r\n");

    const Read read(bytes);
    EXPECT_TRUE(read.report.issues.empty());
    // The roster read back carries the saved total from that argument, so the original is given
    // the same value before the two are compared.
    roster.savedPoints = 1245;
    EXPECT_EQ(Describe(read.roster), Describe(roster));
}

// Values the format cannot hold come back changed, yet they read back without a single issue. Each
// CR and LF in the list becomes a blank, giving "Two  lines", and double quotes become single
// ones. A limit of -5 reads back as 0, and the 40-byte rank loses its line break and is cut to 31
// bytes. Counts of 0 and 123456 and a saved total of -7 are kept as given.
TEST(RosterFileWrite, WhatCannotStandInTheFileIsMadeToFit) {
    Roster roster;
    roster.list = "Two\r\nlines";
    roster.system = "\"Quoted\" rules";
    roster.limit = -5;
    roster.commanders = {{std::string(40, 'r') + "\nx", {}}};
    roster.squadrons = {{"Line", {{"Hull", 0}, {"Hull", 123456}}}};
    const Read read(FormatRosterFile(roster, -7));
    // The message after << is built only when the expectation fails, so front() is called only
    // when there is an issue to show.
    EXPECT_TRUE(read.report.issues.empty()) << read.Messages().front();
    EXPECT_EQ(Describe(read.roster),
              "list=Two  lines|system='Quoted' rules|limit=0|saved=-7|"
              "commander=" +
                  std::string(31, 'r') + "|squadron=Line|ship=0xHull|ship=123456xHull");
}

// The longest lines the writer makes read back whole: a class name of the
// most bytes, quoted for its comma, after any count.
TEST(RosterFileWrite, TheLongestLinesReadBackWhole) {
    // The first class name is quoted for its comma and fills the class field. The second fills the
    // field unquoted, beside a count with a sign and ten digits. Neither line may lose a byte to
    // the line limit.
    Roster roster;
    roster.squadrons = {{"Line",
                         {{"a," + std::string(kRosterClassNameBytes - 2, 'x'), 0},
                          {std::string(kRosterClassNameBytes, 'y'), -2147483647}}}};
    const Read read(FormatRosterFile(roster, 0));
    EXPECT_TRUE(read.report.issues.empty()) << read.Messages().front();
    EXPECT_EQ(Describe(read.roster), Describe(roster));
}

// A name quoted after blanks is read as quoted; read as text it would start
// with a quote, which the writer cannot give back, and a save would change it.
TEST(RosterFileRead, ANameQuotedAfterBlanksIsReadAsQuotedAndSavedAsRead) {
    // Blanks and tabs before a quote are skipped, and an unclosed quote runs to the end of the
    // line, so "\t\"Lord" reads as Lord. Blanks inside the quotes are trimmed as well, so "\"
    // Line" reads as Line.
    const Read read(
        "System=  \"Tidewake, Concord\"\r\n"
        "[Commander]=\t\"Lord\r\n"
        "[Extra]= \"Tide, Charts\"\r\n"
        "[Squadron]=      \"     Line\r\n"
        "[Ship]=2,   \"Lamp, lighter\"\r\n");
    EXPECT_EQ(Describe(read.roster),
              "list=|system=Tidewake, Concord|limit=0|saved=none|commander=Lord|"
              "extra=Tide, Charts|squadron=Line|ship=2xLamp, lighter");
    // Formatting what was read and reading it again gives the same roster, so opening and then
    // saving leaves these names unchanged.
    const Read again(FormatRosterFile(read.roster, 0));
    EXPECT_EQ(Describe(again.roster), Describe(read.roster));
}

// The hook is asked about each named step of the save; answering false at "write" makes that step
// fail. Afterwards the old bytes must still be in place, and the result must carry a non-empty
// error.
TEST(RosterFileWrite, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    TestDirectory dir;
    dir.Write("Fleet.ofr", "old");
    SetAtomicWriteFaultHook([](std::string_view step) { return step != "write"; });
    const WriteResult result = WriteRosterFile(dir.File("Fleet.ofr"), Roster{}, 0);
    // The hook is cleared at once, before the second save below. That save must succeed and
    // replace the old bytes with exactly what FormatRosterFile gives.
    SetAtomicWriteFaultHook({});
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(dir.Read("Fleet.ofr"), "old");

    ASSERT_TRUE(WriteRosterFile(dir.File("Fleet.ofr"), Roster{}, 0).ok);
    EXPECT_EQ(dir.Read("Fleet.ofr"), FormatRosterFile(Roster{}, 0));
}

// The same text is read twice. A stream that errors part way must make the read return false. Read
// whole into the same roster, it must return true and set the limit to 1200.
TEST(RosterFileRead, AReadThatFailsPartWaySaysSo) {
    const std::string text = "List=Halvren Home Fleet\r\nLimit=1200\r\n[Squadron]=Line\r\n";
    FailingStream cut(text, 20);
    Roster roster;
    EXPECT_FALSE(ReadRosterStream(cut, roster, "x.ofr"));
    std::istringstream whole(text);
    EXPECT_TRUE(ReadRosterStream(whole, roster, "x.ofr"));
    EXPECT_EQ(roster.limit, 1200);
}

TEST(RosterFileRead, WhatIsNoReadableFileLeavesTheRosterAlone) {
    TestDirectory dir;
    std::filesystem::create_directory(dir.File("folder.ofr"));
    for (const char* name : {"missing.ofr", "folder.ofr"}) {
        SCOPED_TRACE(name);
        Roster roster;
        roster.list = "kept";
        ReadReport report;
        EXPECT_FALSE(ReadRosterFile(dir.File(name), roster, &report));
        EXPECT_EQ(roster.list, "kept");
        ASSERT_EQ(report.issues.size(), 1u);
        EXPECT_EQ(report.issues[0].line, 0);
    }
}

}  // namespace
