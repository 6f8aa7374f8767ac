/*
 * Checks the fleet list (.fls) reader. Files are lines of Key=value, with [XBegin]…[XEnd] sections
 * for commanders, extras and groups. The reader fills a FleetList and records each problem in a
 * ReadReport, with the file name and the line number. ReadList reads from a string under the name
 * test.fls. The tests cover parsing numbers and limits, the length caps on values and table sizes,
 * unknown or stray lines, and binary junk. NoteFleetListNames checks a list's fleet and ship names
 * against the points systems and adds its notes to a report. LoadFleetLists and ReadFleetListFile
 * read lists from a directory.
 */
#include "fleetlists/FleetList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "support/TestDirectory.h"

namespace {

// One fleet list read from text.
struct ReadList {
    FleetList read;
    ReadReport report;

    explicit ReadList(const std::string& text) {
        std::istringstream in(text);
        // "test.fls" is the file name carried by every issue this reader records.
        ReadFleetListStream(read, in, "test.fls", &report);
    }

    const FleetList& list() const { return read; }
};

// The pointers point into the given vector and hold only while that vector is neither changed nor
// destroyed.
template <class T>
std::vector<const T*> All(const std::vector<T>& records_) {
    std::vector<const T*> records;
    for (const T& record : records_) {
        records.push_back(&record);
    }
    return records;
}

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

TEST(FleetListRead, ReadsEverySectionOfACompleteFile) {
    const ReadList read(ReadWholeFile(FixturePath("fleetlists/complete.fls")));
    const FleetList& list = read.list();

    EXPECT_EQ(list.name.str(), "Halvren Home Guard, second levy");
    EXPECT_EQ(list.fleet.str(), "Halvren Dominion");

    const auto commanders = All(list.commanders);
    ASSERT_EQ(commanders.size(), 1u);
    const FleetListCommander& commander = *commanders[0];
    EXPECT_EQ(commander.name.str(), "Commodore");
    EXPECT_EQ(commander.leadership.str(), "8+");
    EXPECT_EQ(commander.required.str(), "Flagship");
    EXPECT_EQ(commander.reRolls, 1);
    EXPECT_EQ(commander.max, 1);
    EXPECT_EQ(commander.limitLevel, 2);
    EXPECT_EQ(commander.extraCount, 3);
    EXPECT_EQ(commander.points, 50);

    const auto extras = All(list.extras);
    ASSERT_EQ(extras.size(), 1u);
    EXPECT_EQ(extras[0]->name.str(), "Signal Kites");
    ASSERT_EQ(int(extras[0]->effects.size()), 2);
    EXPECT_EQ(extras[0]->effects[0].str(), "One re-roll of a squadron order");
    EXPECT_EQ(extras[0]->effects[1].str(), "Range, not line of sight");
    EXPECT_EQ(extras[0]->limitLevel, 1);
    EXPECT_EQ(extras[0]->points, 15);

    const auto groups = All(list.groups);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->name.str(), "Line Squadron");
    EXPECT_EQ(groups[0]->min, 2);
    EXPECT_EQ(groups[0]->max, 6);
    EXPECT_EQ(groups[0]->requirements.str(), "One Warden per two Lantern Skiffs");
    ASSERT_EQ(int(groups[0]->ships.size()), 2);
    EXPECT_EQ(groups[0]->ships[0].str(), "Warden");
    EXPECT_EQ(groups[0]->ships[1].str(), "Lantern Skiff");

    // A file from before the stated limits states none.
    EXPECT_EQ(commander.maxPerPoints.per, 0);
    EXPECT_EQ(groups[0]->maxPerPoints.per, 0);
    EXPECT_EQ(groups[0]->minPerPoints.per, 0);
    EXPECT_EQ(groups[0]->minShips, 0);
    EXPECT_EQ(groups[0]->maxShips, 0);
    EXPECT_FALSE(groups[0]->sameClass);
    EXPECT_FALSE(groups[0]->sameType);

    EXPECT_TRUE(read.report.issues.empty());
}

TEST(FleetListRead, ReadsTheStatedLimits) {
    // Keys and "per" match without regard to case, spaces around a value are trimmed, and a
    // trailing "points" or anything after a comma is ignored. A count of 0, as in "0 per 500", is
    // accepted.
    const ReadList read(
        "[CommanderBegin]\r\nName=Captain\r\nMaxPerPoints=1 per 500\r\n[CommanderEnd]\r\n"
        "[GroupBegin]\r\nName=Watch\r\nmaxperpoints= 2 PER 750 points \r\n"
        "MinPerPoints=1 per 1000,remark\r\nMinShips=3\r\nMaxShips=6\r\nSameClass=yes\r\n"
        "SameType=No\r\nMax=4\r\n[GroupEnd]\r\n"
        "[GroupBegin]\r\nSameType=YES\r\nMinPerPoints=0 per 500\r\n[GroupEnd]\r\n");
    // GoogleTest evaluates the streamed message only when the expectation fails, so front() is
    // reached only when an issue exists.
    EXPECT_TRUE(read.report.issues.empty()) << read.report.issues.front().message;
    ASSERT_FALSE(read.list().commanders.empty());
    EXPECT_EQ(read.list().commanders.front().maxPerPoints.count, 1);
    EXPECT_EQ(read.list().commanders.front().maxPerPoints.per, 500);
    const auto groups = All(read.list().groups);
    ASSERT_EQ(groups.size(), 2u);
    const FleetListGroup& watch = *groups[0];
    EXPECT_EQ(watch.maxPerPoints.count, 2);
    EXPECT_EQ(watch.maxPerPoints.per, 750);
    EXPECT_EQ(watch.minPerPoints.count, 1);
    EXPECT_EQ(watch.minPerPoints.per, 1000);
    EXPECT_EQ(watch.minShips, 3);
    EXPECT_EQ(watch.maxShips, 6);
    EXPECT_TRUE(watch.sameClass);
    EXPECT_FALSE(watch.sameType);
    EXPECT_EQ(watch.max, 4);
    EXPECT_TRUE(groups[1]->sameType);
    EXPECT_EQ(groups[1]->minPerPoints.count, 0);
    EXPECT_EQ(groups[1]->minPerPoints.per, 500);
}

// Unlike the older keys, a limit that cannot be read is reported and stays
// unset, so a slip of the pen is never read as "none allowed".
TEST(FleetListRead, AMalformedLimitIsReportedAndLeftUnset) {
    // A zero divisor, a word or a negative count, a unit other than "points", and a flag other
    // than yes or no are each rejected.
    const char* const lines[] = {
        "MaxPerPoints=1/500",
        "MaxPerPoints=1 per 0",
        "MaxPerPoints=one per 500",
        "MinPerPoints=1 per",
        "MinPerPoints=-1 per 500",
        "MaxPerPoints=1 per 500 pts",
        "MinShips=three",
        "MaxShips=6 or so",
        "MaxShips=-2",
        "SameClass=sometimes",
        "SameType=",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const ReadList read(std::string("[GroupBegin]\r\nName=Watch\r\n") + line +
                            "\r\nShip=Warden\r\n[GroupEnd]\r\n");
        ASSERT_EQ(read.report.issues.size(), 1u);
        EXPECT_EQ(read.report.issues[0].line, 3);
        EXPECT_NE(read.report.issues[0].message.find("ignored"), std::string::npos)
            << read.report.issues[0].message;
        ASSERT_FALSE(read.list().groups.empty());
        const FleetListGroup& group = read.list().groups.front();
        EXPECT_EQ(group.maxPerPoints.per, 0);
        EXPECT_EQ(group.minPerPoints.per, 0);
        EXPECT_EQ(group.minShips, 0);
        EXPECT_EQ(group.maxShips, 0);
        EXPECT_FALSE(group.sameClass || group.sameType);
        // The rest of the section is read.
        EXPECT_EQ(group.ships.size(), 1u);
    }
}

// A file written for a later reader: keys this one does not know are skipped
// and said, and everything around them is read.
TEST(FleetListRead, UnknownKeysAreSkippedAndTheRestRead) {
    const ReadList read(
        "Name=Later\r\nFleet=Halvren Dominion\r\nEra=Second\r\n"
        "[CommanderBegin]\r\nName=Captain\r\nMaxPerGame=1\r\nPoints=5\r\n[CommanderEnd]\r\n"
        "[GroupBegin]\r\nName=Watch\r\nEscortsPerShip=2\r\nMax=1\r\nShip=Warden\r\n"
        "[GroupEnd]\r\n");
    EXPECT_EQ(read.list().fleet.str(), "Halvren Dominion");
    ASSERT_FALSE(read.list().commanders.empty());
    EXPECT_EQ(read.list().commanders.front().points, 5);
    ASSERT_FALSE(read.list().groups.empty());
    EXPECT_EQ(read.list().groups.front().max, 1);
    EXPECT_EQ(read.list().groups.front().ships.size(), 1u);
    std::vector<int> lines;
    for (const ReadIssue& issue : read.report.issues) {
        lines.push_back(issue.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{3, 6, 11}));
}

TEST(FleetListRead, CommentsAndIndentedKeysChangeNothing) {
    // A line starting with ';', a space or a tab sets nothing.
    const ReadList read(";Name=Commented\r\n Name=Indented\r\n\tFleet=Tabbed\r\n\r\n");
    EXPECT_TRUE(read.list().name.empty());
    EXPECT_TRUE(read.list().fleet.empty());
    EXPECT_TRUE(read.list().commanders.empty());
    EXPECT_TRUE(read.list().extras.empty());
    EXPECT_TRUE(read.list().groups.empty());
}

TEST(FleetListRead, ListNameIsTheWholeLineButSectionNamesStopAtAComma) {
    // The top-level Name= keeps the whole value, quotes and commas included. Fleet= and a
    // commander's Name= stop at the first comma.
    const ReadList read(
        "name=\"Quoted\", with a comma\r\n"
        "FLEET=Sable Compact,ignored\r\n"
        "[CommanderBegin]\r\nName=Captain, acting\r\n[CommanderEnd]\r\n");
    EXPECT_EQ(read.list().name.str(), "\"Quoted\", with a comma");
    EXPECT_EQ(read.list().fleet.str(), "Sable Compact");
    ASSERT_FALSE(read.list().commanders.empty());
    EXPECT_EQ(read.list().commanders.front().name.str(), "Captain");
}

TEST(FleetListRead, NameOnTheLastLineWithoutLineEndIsTakenWhole) {
    const ReadList read("Fleet=Quorin Free Worlds\r\nName=Last line, no end");
    EXPECT_EQ(read.list().name.str(), "Last line, no end");
}

TEST(FleetListRead, LaterKeysReplaceEarlierOnes) {
    // The last Name= and the last Min= win. A repeated key is not reported here.
    const ReadList read(
        "Name=First\r\nName=Second\r\n"
        "[GroupBegin]\r\nMin=1\r\nMin=3\r\n[GroupEnd]\r\n");
    EXPECT_EQ(read.list().name.str(), "Second");
    EXPECT_EQ(read.list().groups.front().min, 3);
}

TEST(FleetListRead, NumbersAreReadLikeAtoiAndTheReportSaysSo) {
    struct Case {
        const char* value;
        std::int32_t expected;
        std::string note;  // what the report says of the line, "" for nothing
    };
    // Leading spaces and surrounding quotes are accepted without a note. Other text after the
    // digits, decimals, an empty value or an out-of-range value each give a note, and values past
    // the int32 range are clamped to its limits.
    const Case cases[] = {
        {"12", 12, ""},
        {"12 points, at most", 12, "'12 points' is not a whole number: read as 12"},
        {"  -3", -3, ""},
        {"+4x", 4, "'+4x' is not a whole number: read as 4"},
        {"eighty", 0, "'eighty' is not a number: read as 0"},
        {"12.5", 12, "'12.5' has decimals: read as 12 (these values are whole numbers)"},
        {"", 0, "is empty: read as 0"},
        {"\"7\"", 7, ""},
        {"99999999999", INT32_MAX, "'99999999999' is too large: read as 2147483647"},
        {"-99999999999", INT32_MIN, "'-99999999999' is too large: read as -2147483648"},
    };
    for (const Case& c : cases) {
        const ReadList read(std::string("[CommanderBegin]\r\nPoints=") + c.value +
                            "\r\n[CommanderEnd]\r\n");
        ASSERT_FALSE(read.list().commanders.empty());
        EXPECT_EQ(read.list().commanders.front().points, c.expected) << "Points=" << c.value;
        if (c.note.empty()) {
            EXPECT_TRUE(read.report.issues.empty()) << "Points=" << c.value;
        } else {
            ASSERT_EQ(read.report.issues.size(), 1u) << "Points=" << c.value;
            EXPECT_EQ(read.report.issues[0].line, 2);
            EXPECT_EQ(read.report.issues[0].message, "Points= " + c.note);
        }
    }
}

// A list's names tie it to the rules: its fleet and the ship types of its groups.
TEST(FleetListRead, NamesThatLeadNowhereAndRootCausesAreReported) {
    // One points system with one fleet whose only hull is Gunboat.
    PointsSystems systems(1);
    FleetRules& fleet = systems[0].fleets.emplace_back();
    fleet.name = "Halvren Dominion";
    fleet.hulls.emplace_back().name = "Gunboat";
    // Names are matched without regard to case: "halvren dominion" and "gunboat" pass, while the
    // misspelt "Gunbaot" is reported.
    const ReadList read(
        "Fleet=halvren dominion\r\n"
        "[GroupBegin]\r\n"
        "Ship=gunboat\r\n"
        "Ship=Gunbaot\r\n"
        " Max=2\r\n"
        "[CommanderBegin]\r\n");
    ReadReport report = read.report;
    NoteFleetListNames(read.list(), systems, report);
    std::vector<std::string> lines;
    for (const ReadIssue& issue : report.issues) {
        lines.push_back(std::to_string(issue.line) + ": " + issue.message);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "2: [GroupBegin] has no [GroupEnd]: the section runs to the end of the "
                         "file",
                         "5: indented Max= is read as a comment (keys start in the first column)",
                         "6: '[CommanderBegin]' ignored inside [GroupBegin]: sections do not nest",
                         "4: Ship= 'Gunbaot' is no ship type of fleet 'halvren dominion' in "
                         "any points system",
                     }));

    // A fresh report gets only the name notes, so the missing [GroupEnd] in this text is not
    // counted. With the fleet unknown, its ship is not checked.
    const ReadList elsewhere("Fleet=Sable Compact\r\n[GroupBegin]\r\nShip=Gunboat\r\n");
    ReadReport unknown;
    NoteFleetListNames(elsewhere.list(), systems, unknown);
    ASSERT_EQ(unknown.issues.size(), 1u);
    EXPECT_EQ(unknown.issues[0].line, 1);
    EXPECT_EQ(unknown.issues[0].message,
              "Fleet= 'Sable Compact' is no fleet of any points system: its ship types cannot "
              "be checked");
}

TEST(FleetListRead, MarkersAreCaseBlindPrefixes) {
    // A marker is matched without regard to case at the start of a line, and any text after it is
    // ignored.
    const ReadList read(
        "[commanderbegin] first commander\r\nname=Marshal\r\n[COMMANDEREND] done\r\n"
        "[ExtraBEGIN]\r\n[extraend]\r\n");
    const auto commanders = All(read.list().commanders);
    ASSERT_EQ(commanders.size(), 1u);
    EXPECT_EQ(commanders[0]->name.str(), "Marshal");
    EXPECT_EQ(All(read.list().extras).size(), 1u);
    EXPECT_TRUE(read.report.issues.empty());
}

TEST(FleetListRead, SectionsKeepFileOrder) {
    // Each kind of section keeps its own file order, however the kinds are interleaved.
    const ReadList read(
        "[GroupBegin]\r\nName=G1\r\n[GroupEnd]\r\n"
        "[CommanderBegin]\r\nName=C1\r\n[CommanderEnd]\r\n"
        "[GroupBegin]\r\nName=G2\r\n[GroupEnd]\r\n"
        "[CommanderBegin]\r\nName=C2\r\n[CommanderEnd]\r\n");
    const auto groups = All(read.list().groups);
    const auto commanders = All(read.list().commanders);
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(commanders.size(), 2u);
    EXPECT_EQ(groups[0]->name.str(), "G1");
    EXPECT_EQ(groups[1]->name.str(), "G2");
    EXPECT_EQ(commanders[0]->name.str(), "C1");
    EXPECT_EQ(commanders[1]->name.str(), "C2");
}

TEST(FleetListRead, KeysOfOtherSectionsAreIgnoredInside) {
    // Min=, Ship= and Fleet= inside an extra are each reported and dropped, so the top-level fleet
    // stays empty. The extra's own Points= is still read.
    const ReadList read(
        "[ExtraBegin]\r\nMin=4\r\nShip=Warden\r\nFleet=Halvren Dominion\r\nPoints=5\r\n"
        "[ExtraEnd]\r\n");
    EXPECT_TRUE(read.list().fleet.empty());
    ASSERT_FALSE(read.list().extras.empty());
    EXPECT_EQ(read.list().extras.front().points, 5);
    EXPECT_EQ(read.list().extras.front().effects.size(), 0u);
    EXPECT_EQ(read.report.issues.size(), 3u);
}

TEST(FleetListRead, BeginMarkerOnTheLastLineGivesAnEmptyCommander) {
    // A begin marker with nothing after it still creates an empty commander, plus a note that the
    // end marker is missing.
    const ReadList read("Name=Short\r\n[CommanderBegin]");
    const auto commanders = All(read.list().commanders);
    ASSERT_EQ(commanders.size(), 1u);
    EXPECT_TRUE(commanders[0]->name.empty());
    EXPECT_EQ(commanders[0]->points, 0);
    ASSERT_EQ(read.report.issues.size(), 1u);
    EXPECT_EQ(read.report.issues[0].line, 2);
    EXPECT_NE(read.report.issues[0].message.find("no [CommanderEnd]"), std::string::npos);
}

TEST(FleetListRead, MissingEndMarkerSwallowsTheLaterSections) {
    const ReadList read(ReadWholeFile(FixturePath("fleetlists/unterminated.fls")));
    const FleetList& list = read.list();
    EXPECT_EQ(list.fleet.str(), "Sable Compact");
    const auto commanders = All(list.commanders);
    ASSERT_EQ(commanders.size(), 1u);
    // The group's keys land in the open commander section.
    EXPECT_EQ(commanders[0]->name.str(), "Raiders");
    EXPECT_EQ(commanders[0]->points, 35);
    EXPECT_TRUE(list.groups.empty());

    // The missing end marker first: the other two follow from it.
    ASSERT_EQ(read.report.issues.size(), 3u);
    EXPECT_EQ(read.report.issues[0].line, 3);
    EXPECT_NE(read.report.issues[0].message.find("no [CommanderEnd]"), std::string::npos);
    EXPECT_EQ(read.report.issues[1].line, 6);
    EXPECT_NE(read.report.issues[1].message.find("[GroupBegin]"), std::string::npos);
    EXPECT_EQ(read.report.issues[2].line, 9);
    EXPECT_NE(read.report.issues[2].message.find("Ship="), std::string::npos);
}

TEST(FleetListRead, EntriesBeyondTheTablesAreDroppedInOrder) {
    std::string text = "[ExtraBegin]\r\n";
    for (int i = 1; i <= 12; ++i) {
        text += "Effect=E" + std::to_string(i) + "\r\n";
    }
    text += "[ExtraEnd]\r\n[GroupBegin]\r\n";
    for (int i = 1; i <= 22; ++i) {
        text += "Ship=S" + std::to_string(i) + "\r\n";
    }
    text += "[GroupEnd]\r\n";
    const ReadList read(text);

    const FleetListExtra& extra = read.list().extras.front();
    ASSERT_EQ(int(extra.effects.size()), kMaxExtraEffects);
    for (int i = 0; i < kMaxExtraEffects; ++i) {
        EXPECT_EQ(extra.effects[i].str(), std::string("E").append(std::to_string(i + 1)));
    }
    const FleetListGroup& group = read.list().groups.front();
    ASSERT_EQ(int(group.ships.size()), kMaxGroupShips);
    for (int i = 0; i < kMaxGroupShips; ++i) {
        EXPECT_EQ(group.ships[i].str(), std::string("S").append(std::to_string(i + 1)));
    }

    std::vector<int> droppedLines;
    for (const ReadIssue& issue : read.report.issues) {
        droppedLines.push_back(issue.line);
    }
    EXPECT_EQ(droppedLines, (std::vector<int>{12, 13, 36, 37}));
}

TEST(FleetListRead, LongValuesAreCutToTheirFieldAndReported) {
    struct Case {
        std::string text;
        std::size_t keptLength;
        std::string (*field)(const FleetList&);
    };
    // Each case gives the value length a field keeps. A cut value is reported with "cut to" and
    // that length.
    const Case cases[] = {
        {"Name=" + Repeat('n', 100), 63, [](const FleetList& l) { return l.name.str(); }},
        {"Fleet=" + Repeat('f', 70), 63, [](const FleetList& l) { return l.fleet.str(); }},
        {"[CommanderBegin]\r\nLeadership=" + Repeat('l', 40), 31,
         [](const FleetList& l) { return l.commanders.front().leadership.str(); }},
        {"[GroupBegin]\r\nRequirements=" + Repeat('r', 300), 255,
         [](const FleetList& l) { return l.groups.front().requirements.str(); }},
        {"[GroupBegin]\r\nShip=" + Repeat('s', 64), 63,
         [](const FleetList& l) { return l.groups.front().ships[0].str(); }},
        {"[ExtraBegin]\r\nEffect=" + Repeat('e', 64), 63,
         [](const FleetList& l) { return l.extras.front().effects[0].str(); }},
    };
    for (const Case& c : cases) {
        const ReadList read(c.text + "\r\n");
        const std::string kept = c.field(read.list());
        EXPECT_EQ(kept.size(), c.keptLength) << c.text.substr(0, 30);
        // The sections have no end marker: that note comes first, the cut one last.
        ASSERT_FALSE(read.report.issues.empty()) << c.text.substr(0, 30);
        EXPECT_NE(read.report.issues.back().message.find("cut to " + std::to_string(c.keptLength)),
                  std::string::npos);
    }
}

TEST(FleetListRead, ValueThatFitsExactlyIsNotReported) {
    // 63 characters, the length Fleet= keeps, are taken whole and give no note.
    const ReadList read("Fleet=" + Repeat('f', 63) + "\r\n");
    EXPECT_EQ(read.list().fleet.str().size(), 63u);
    EXPECT_TRUE(read.report.issues.empty());
}

TEST(FleetListRead, TheRestOfAnOverlongLineIsALineOfItsOwn) {
    // 510 bytes of comment, then what looks like a key: it is read as one.
    const ReadList read(
        std::string(";").append(Repeat('-', 509)).append("Fleet=Hidden\r\nName=After\r\n"));
    EXPECT_EQ(read.list().fleet.str(), "Hidden");
    EXPECT_EQ(read.list().name.str(), "After");
    ASSERT_EQ(read.report.issues.size(), 1u);
    EXPECT_EQ(read.report.issues[0].line, 1);
    EXPECT_NE(read.report.issues[0].message.find("longer than 510"), std::string::npos);
}

TEST(FleetListRead, ReportsUnknownAndStrayLinesWithTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"Name=Ok\r\nLeader=Someone\r\n", 2, "'Leader='"},
        {"[CommanderEnd]\r\n", 1, "outside a section"},
        {"[GroupBegin]\r\nShips=Warden\r\n[GroupEnd]\r\n", 2, "'Ships=' in [GroupBegin]"},
        {"[ExtraBegin]\r\n[CommanderBegin]\r\n[ExtraEnd]\r\n", 2, "do not nest"},
        {"no equals sign here\r\n", 1, "'no equals sign here'"},
        {"Fle\x01\xff"
         "et=x\r\n",
         1, "'Fle??et='"},
    };
    for (const Case& c : cases) {
        const ReadList read(c.text);
        ASSERT_EQ(read.report.issues.size(), 1u) << c.text;
        EXPECT_EQ(read.report.issues[0].file, "test.fls");
        EXPECT_EQ(read.report.issues[0].line, c.line) << c.text;
        EXPECT_NE(read.report.issues[0].message.find(c.says), std::string::npos)
            << read.report.issues[0].message;
    }
}

TEST(FleetListRead, NulByteEndsTheLine) {
    // The explicit length of 35 keeps the embedded NUL bytes in the string. Both values stop at
    // their NUL, including the Name= that is otherwise taken whole.
    const ReadList read(std::string("Fleet=Hal\0vren\r\nName=Whole\0, rest\r\n", 35));
    EXPECT_EQ(read.list().fleet.str(), "Hal");
    EXPECT_EQ(read.list().name.str(), "Whole");
    ASSERT_EQ(read.report.issues.size(), 2u);
    EXPECT_NE(read.report.issues[1].message.find("NUL byte"), std::string::npos);
}

TEST(FleetListRead, SurvivesBinaryJunk) {
    // A fixed seed makes every run use the same 200 inputs of 1 to 3000 random bytes.
    std::mt19937 random(20261214);
    for (int round = 0; round < 200; ++round) {
        std::string junk(1 + random() % 3000, '\0');
        for (char& c : junk) {
            c = static_cast<char>(random() % 256);
        }
        // Salt the junk with markers and keys so the section readers run too.
        const char* salts[] = {"\n[GroupBegin]", "\nShip=", "\n[ExtraBegin]",    "\nEffect=",
                               "\nName=",        "\n\"",    "\n[CommanderBegin]"};
        for (const char* salt : salts) {
            // Each salt goes in at a random position, so section and key readers run on mangled
            // input. The checks confirm that the caps on name length and table sizes still hold.
            junk.insert(random() % junk.size(), salt);
        }
        const ReadList read(junk);
        EXPECT_LE(read.list().name.str().size(), 63u);
        for (const FleetListGroup& group : Records(read.list().groups)) {
            EXPECT_LE(int(group.ships.size()), kMaxGroupShips);
        }
        for (const FleetListExtra& extra : Records(read.list().extras)) {
            EXPECT_LE(int(extra.effects.size()), kMaxExtraEffects);
        }
    }
}

TEST(FleetListLoad, ReadsEveryFleetListInNameOrder) {
    TestDirectory dir;
    // Only files ending in .fls in any letter case are read, in file-name order. Lists with the
    // same name are all kept.
    dir.Write("b.fls", "Name=Second\r\n");
    dir.Write("A.fls", "Name=First\r\n");
    dir.Write("c.FLS", "Name=Third\r\n");
    dir.Write("d.fls", "Name=Second\r\n");
    dir.Write("notes.txt", "Name=Not a fleet list\r\n");
    dir.Write("e.fls.bak", "Name=Not a fleet list either\r\n");

    const FleetLists lists = LoadFleetLists(dir.Path());
    std::vector<std::string> names;
    for (const FleetList& list : lists) {
        names.push_back(list.name.str());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second", "Third", "Second"}));
}

TEST(FleetListLoad, NoFleetListGivesAnEmptyList) {
    TestDirectory dir;
    EXPECT_TRUE(LoadFleetLists(dir.Path()).empty());
}

// A folder or a pipe is no fleet list either: a pipe would block the reader.
TEST(FleetListLoad, FileThatCannotBeOpenedLeavesAnEmptyRecordAndSaysSo) {
    TestDirectory dir;
    // A folder and a named pipe sit under .fls names. The pipe would block a reader that opened
    // it.
    std::filesystem::create_directory(dir.File("folder.fls"));
    ASSERT_EQ(mkfifo(dir.File("pipe.fls").c_str(), 0600), 0);
    for (const char* name : {"missing.fls", "folder.fls", "pipe.fls"}) {
        SCOPED_TRACE(name);
        auto list = std::make_unique<FleetList>();
        ReadReport report;
        ReadFleetListFile(*list, dir.Path(), name, &report);
        EXPECT_TRUE(list->name.empty());
        EXPECT_TRUE(list->commanders.empty());
        ASSERT_EQ(report.issues.size(), 1u);
        EXPECT_EQ(report.issues[0].file, name);
        EXPECT_EQ(report.issues[0].line, 0);
    }
}

}  // namespace
