/*
 * Checks the messages the rules reader writes into a ReadReport by breaking one line of the sound
 * fixture at a time and comparing DescribeReport's text with the exact expected lines. Broken
 * finds the fixture line together with its newline and swaps in the replacement while keeping that
 * newline, so the expected line numbers stay those of sound.fdf unless a replacement adds lines.
 * ExpectReports runs each case under SCOPED_TRACE of its replacement so that a failure names the
 * case. Further tests cover severity, issues marked as cause, whole-file shapes such as lone CRs,
 * UTF-16 and a byte-order mark, folder loading, byte-counted lengths and the status line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesFixture.h"
#include "RulesText.h"
#include "rules/TextLines.h"
#include "support/TestDirectory.h"

namespace {

// The sound fixture reads without a word; each case breaks one of its lines
// the way a rules author does and expects the one report line that says so,
// with what was read instead. Nothing else may be reported: a checker that
// cries wolf is not read.
struct Mistake {
    std::string line;         // a line of sound.fdf, its line end left out
    std::string replacement;  // what the author wrote instead
    // Left empty where a test uses the case only through Broken and checks something else.
    std::string report;       // every report line, "test.fdf:LINE: message\n"
};

// Read afresh on each call, so every case starts from the unbroken text.
std::string SoundRules() {
    return ReadWholeFile(FixturePath("rules/sound.fdf"));
}

std::string Broken(const Mistake& mistake) {
    std::string text = SoundRules();
    // Matching with the newline keeps a key such as Points=100 from matching a longer line that
    // begins with it; only the first match is used.
    const std::size_t at = text.find(mistake.line + "\n");
    EXPECT_NE(at, std::string::npos) << mistake.line;
    // When the line is missing, the EXPECT above fails and the unbroken text is parsed, so the
    // report check fails as well and names the case.
    if (at != std::string::npos) {
        text.replace(at, mistake.line.size(), mistake.replacement);
    }
    return text;
}

void ExpectReports(const std::vector<Mistake>& mistakes) {
    for (const Mistake& mistake : mistakes) {
        SCOPED_TRACE(mistake.replacement);
        // A fresh report for each case, so issues never carry over from one case to the next.
        ReadReport report;
        ParseText(Broken(mistake), &report);
        EXPECT_EQ(DescribeReport(report), mistake.report);
    }
}

TEST(ReportedMistakes, TheSoundFixtureReadsWithoutAWord) {
    ReadReport report;
    // The baseline every other case relies on: because this report is empty, each expected report
    // below holds only what its one broken line causes.
    const OwnedSystems system = ParseText(SoundRules(), &report);
    EXPECT_EQ(DescribeReport(report), "");
    EXPECT_EQ(system->name.view(), "Sound Rules");
}

TEST(ReportedMistakes, NumbersThatAreNotNumbersSayWhatTheyReadAs) {
    // Each message gives the value actually read: 1e2 keeps the 1 before the letter, 112.5 keeps
    // 112, and Hits=4,0,eight,8 gives two lines because the most hits read as 0 then fall below
    // the base of 4.
    const std::vector<Mistake> mistakes = {
        {"Points=100", "Points=fifty-two",
         "test.fdf:19: Points= 'fifty-two' is not a number: read as 0\n"},
        {"Points=100", "Points=1e2",
         "test.fdf:19: Points= '1e2' is not a whole number: read as 1\n"},
        {"Points=100", "Points=112.5",
         "test.fdf:19: Points= '112.5' has decimals: read as 112 (hull points are whole "
         "numbers)\n"},
        {"Points=100", "Points=52,5",
         "test.fdf:19: Points= takes one value: '5' after the comma is ignored (decimals are "
         "written with a dot: 52.5)\n"},
        {"Points=100", "Points=", "test.fdf:19: Points= is empty: read as 0\n"},
        {"SpeedIndex=0", "SpeedIndex=three",
         "test.fdf:21: SpeedIndex= 'three' is not a number: read as 0\n"},
        {"SpeedMod=2", "SpeedMod=4.5",
         "test.fdf:22: SpeedMod= '4.5' has decimals: read as 4 (points per position are whole "
         "numbers)\n"},
        {"Hull=2", "Hull=two",
         "test.fdf:17: Hull= class 'two' is not a number: read as 0 (0 Defense, 1 Escort, 2 "
         "Cruiser, 3 Battleship)\n"},
        {"Hits=4,0,8,5", "Hits=4,0,eight,8",
         "test.fdf:20: Hits= most hits 'eight' is not a number: read as 0\n"
         "test.fdf:20: Hits= most hits 0 are fewer than the base 4: the hits cannot go above "
         "1\n"},
        {"Hits=4,0,8,5", "Hits=4,0,3,5",
         "test.fdf:20: Hits= most hits 3 are fewer than the base 4: the hits cannot go above "
         "3\n"},
        {"Hits=4,0,8,5", "Hits=4,0,8,2.5",
         "test.fdf:20: Hits= points per extra hit '2.5' has decimals: read as 2 (points per hit "
         "are whole numbers)\n"},
        {"Firepower=2,4,6", "Firepower=2,4,1O",
         "test.fdf:33: Firepower= rating '3': '1O' is not a number: read as 0 (points are "
         "written as 12 or 2.5)\n"},
        {"HeavyWeapon=LNC,6,5", "HeavyWeapon=LNC,ten,10",
         "test.fdf:11: HeavyWeapon= firepower 'ten' is not a number: read as 0, so every ship "
         "with a LNC weapon pays 10 more\n"},
        {"HeavyWeapon=LNC,6,5", "HeavyWeapon=LNC,6,10.5",
         "test.fdf:11: HeavyWeapon= points '10.5' has decimals: read as 10 (heavy-weapon points "
         "are whole numbers)\n"},
        {"Armor=Plated,1+2/4/6/8", "Armor=Plated,1+2/3/five/8",
         "test.fdf:10: Armor= cost '1+2/3/five/8': the Cruiser cost 'five' is not a number: "
         "read as 0 (armor costs are per hit+Defense/Escort/Cruiser/Battleship, as 1+2/4/6/8)\n"},
        {"Armor=Plated,1+2/4/6/8", "Armor=Plated,2/4/6/8",
         "test.fdf:10: Armor= cost '2/4/6/8' has no '+': read as 0 (armor costs are per "
         "hit+Defense/Escort/Cruiser/Battleship, as 1+2/4/6/8)\n"},
        {"Turrets=1,4", "Turrets=two,9",
         "test.fdf:8: Turrets= count 'two' is not a number: read as 0\n"},
        {"Shields=1,6.5", "Shields=1,six",
         "test.fdf:6: Shields= cost 'six' is not a number: read as 0 (points are written as 12 "
         "or 2.5)\n"},
    };
    ExpectReports(mistakes);
}

TEST(ReportedMistakes, CostExpressionsNotUnderstoodSayWhatCounts) {
    const std::string range = "Range=30,1,3,N,Y,Y,Y,*0.5+1";
    const std::string rangeHead = "Range=30,1,3,N,Y,Y,Y,";
    // Appended to every cost that is not understood, never to the empty or extra-value messages.
    const std::string hint =
        " (a cost is terms *N for N times the firepower, +N and -N, as *0.5+1)";
    // A cost like *0.5+1 is terms of an operator and a number; '*0.5+' keeps the understood *0.5,
    // a leading term with no operator such as x0.5 or /2 counts nothing, and *0,5 is taken as nine
    // values.
    const std::vector<Mistake> mistakes = {
        {range, rangeHead + "*0.5+",
         "test.fdf:34: Range= cost (the eighth value) '*0.5+' is not understood: '+' has no "
         "number after it; read as *0.5" +
             hint + "\n"},
        {range, rangeHead + "x0.5",
         "test.fdf:34: Range= cost (the eighth value) 'x0.5' is not understood: 'x0.5' before "
         "any operator counts for nothing; read as 0" +
             hint + "\n"},
        {range, rangeHead + "*(0.5+1)",
         "test.fdf:34: Range= cost (the eighth value) '*(0.5+1)' is not understood: '*(0.5' is "
         "not an operator and a number, so it counts 0; read as 0" +
             hint + "\n"},
        {range, rangeHead + "/2",
         "test.fdf:34: Range= cost (the eighth value) '/2' is not understood: '/2' before any "
         "operator counts for nothing; read as 0" +
             hint + "\n"},
        {range, rangeHead + "*half",
         "test.fdf:34: Range= cost (the eighth value) '*half' is not understood: '*half' is not "
         "an operator and a number, so it counts 0; read as 0" +
             hint + "\n"},
        {range, "Range=30,1,3,N,Y,Y,Y",
         "test.fdf:34: Range= cost (the eighth value) is empty: read as 0\n"},
        {range, rangeHead + "*0,5",
         "test.fdf:34: Range= takes 8 values: '5' after them is ignored (decimals are written "
         "with a dot: *0.5)\n"},
        {range, "Range=30,1,3,No,Y,Y,Y,*0.5+1",
         "test.fdf:34: Range= Defense 'No' is not Y or N: read as N\n"},
        {"Arc=Broadside,Left/Right,*0.5", "Arc=Broadside,Left/Right,0.5",
         "test.fdf:37: Arc= cost (the third value) '0.5' is not understood: '0.5' before any "
         "operator counts for nothing; read as 0" +
             hint + "\n"},
    };
    ExpectReports(mistakes);
}

TEST(ReportedMistakes, DuplicatesAndNamesThatLeadNowhere) {
    const std::vector<Mistake> mistakes = {
        {"Shields=1,6.5", "Shields=none,6",
         "test.fdf:6: Shields= 'none' is given twice: the first row is used\n"},
        {"Turrets=1,4", "Turrets=0,4",
         "test.fdf:8: Turrets= 0 is given twice: the first row is used\n"},
        {"Armor=Plated,1+2/4/6/8", "Armor=None,1+2/4/6/8",
         "test.fdf:10: Armor= 'None' is given twice: the first row is used\n"},
        {"Name=Warden", "Name=Warden\nHull=2\nName=warden",
         "test.fdf:20: hull 'warden' is already in this fleet (line 18): the first one is used\n"},
        {"Range=45,1,3,N,N,Y,Y,*1", "Range=30,1,3,N,N,Y,Y,*1",
         "test.fdf:35: Range= '30' for ratings '1' to '3' is given twice (first at line 34): "
         "the first row is used\n"},
        // The hull's Broadside arc then has no weapon arc left to allow.
        {"Arc=Broadside,Left/Right,*0.5", "Arc=Forward,Left/Right,*0.5",
         "test.fdf:37: arc 'Forward' is given twice for this weapon (first at line 36): the "
         "first one is used\n"
         "test.fdf:26: Arc= 'Broadside' is no fire arc of any weapon type of fleet 'Halvren': it "
         "allows nothing\n"},
        {"Ratings=1,2,3", "Ratings=1,2,1",
         "test.fdf:32: rating '1' is given twice: the first one is used\n"},
        {"HeavyWeapon=LNC,6,5", "HeavyWeapon=RGX,6,5",
         "test.fdf:11: HeavyWeapon= 'RGX' is no weapon code of this system: the rule never "
         "applies\n"},
        {"Arc=Broadside", "Arc=Stern",
         "test.fdf:26: Arc= 'Stern' is no fire arc of any weapon type of fleet 'Halvren': it "
         "allows nothing\n"},
        {"Arc=Broadside,Left/Right,*0.5", "Arc=Broadside,Lfet/Rihgt,*0.5",
         "test.fdf:37: Arc= facing 'Lfet/Rihgt': 'Lfet', 'Rihgt' are not Left, Right, Front, "
         "Rear or All Round, so heavy-weapon rules do not count it\n"},
        {"Arc=Broadside,Left/Right,*0.5", "Arc=Broadside,left/Right,*0.5",
         "test.fdf:37: Arc= facing 'left/Right': 'left' is not Left, Right, Front, Rear or All "
         "Round, so heavy-weapon rules do not count it (the words are matched with their case: "
         "Left)\n"},
        {"Firepower=RoundUp", "Firepower=RoundNearst",
         "test.fdf:3: Firepower= 'RoundNearst' is not RoundUp, RoundDown or RoundNearest: read "
         "as no rounding (write None to mean it)\n"},
        {"Points=RoundUp", "Points=Up",
         "test.fdf:4: Points= 'Up' is not RoundUp, RoundDown or RoundNearest: read as "
         "RoundNearest\n"},
        {"Points=100", " Points=100",
         "test.fdf:19: indented Points= is read as a comment (keys start in the first column)\n"},
        {"Name=Sound Rules", "Name=Sound Rules, Second Edition",
         "test.fdf:1: Name= takes one value: ' Second Edition' after the comma is ignored (a "
         "value that holds a comma goes in double quotes)\n"},
    };
    ExpectReports(mistakes);
    // Words a file may use on purpose stay quiet.
    ReadReport report;
    // None is the written way to ask for no rounding, so unlike RoundNearst it adds no report
    // line.
    ParseText(Broken({"Firepower=RoundUp", "Firepower=None", ""}), &report);
    EXPECT_EQ(DescribeReport(report), "");
}

// A missing section marker is the cause of every line after it: it comes first.
TEST(ReportedMistakes, AMissingSectionMarkerIsReportedFirst) {
    ReadReport report;
    const OwnedSystems noEnd = ParseText(Broken({"[EndFleets]", "", ""}), &report);
    ASSERT_FALSE(report.issues.empty());
    EXPECT_EQ(report.issues[0].message,
              "[Fleets] has no [EndFleets]: it runs to the end of the file, so the lines from line "
              "28 on are read as its own (is [EndFleets] missing before line 28?)");
    EXPECT_TRUE(report.issues[0].cause);
    EXPECT_NE(DescribeReport(report).find("test.fdf:31: Name= given again for this hull (first at "
                                          "line 18): 'Warden' is replaced by 'Lance'\n"),
              std::string::npos)
        << DescribeReport(report);

    ReadReport noWeapons;
    const OwnedSystems renamed = ParseText(Broken({"[Weapons]", "", ""}), &noWeapons);
    EXPECT_EQ(renamed->name.view(), "Lance") << "read as before";
    ASSERT_FALSE(noWeapons.issues.empty());
    EXPECT_EQ(
        DescribeReport({{noWeapons.issues[0]}}),
        "test.fdf:29: Weapon= outside [Weapons]: ignored (is [Weapons] missing before it?)\n");
    EXPECT_NE(DescribeReport(noWeapons).find(
                  "test.fdf:31: Name= given again (first at line 1): the system's name 'Sound "
                  "Rules' is replaced by 'Lance' ([Weapons] missing before line 29?)\n"),
              std::string::npos)
        << DescribeReport(noWeapons);
}

// A definition that leads nowhere but changes no price is a warning; whatever
// is read otherwise than written is an error.
TEST(ReportedMistakes, WhatLeadsNowhereIsAWarning) {
    struct Case {
        Mistake mistake;
        Severity severity;
    };
    // Each break must give exactly one issue: the first three are definitions that lead nowhere,
    // the rest change what is read, such as Speed= with extra values or a Range whose ratings run
    // from 3 down to 1.
    const std::vector<Case> cases = {
        {{"Arc=Broadside", "Arc=Stern", ""}, Severity::Warning},
        {{"HeavyWeapon=LNC,6,5", "HeavyWeapon=RGX,6,5", ""}, Severity::Warning},
        {{"Arc=Broadside", "Arc=Forward", ""}, Severity::Warning},
        {{"Points=100", "Points=112.5", ""}, Severity::Error},
        {{"Speed=15", "Speed=15,20,25", ""}, Severity::Error},
        {{"Range=45,1,3,N,N,Y,Y,*1", "Range=45,3,1,N,N,Y,Y,*1", ""}, Severity::Error},
        {{"Name=Lance", "Name=Lance\nFleets=Halvren", ""}, Severity::Error},
        {{"Author=Tests", "Author=\x93Tests\x94", ""}, Severity::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mistake.replacement);
        ReadReport report;
        ParseText(Broken(c.mistake), &report);
        ASSERT_EQ(report.issues.size(), 1u) << DescribeReport(report);
        EXPECT_EQ(report.issues[0].severity, c.severity) << DescribeReport(report);
        // With a single issue, HasErrors is true exactly when that issue is an Error; a warning
        // alone leaves it false.
        EXPECT_EQ(report.HasErrors(), c.severity == Severity::Error);
    }
}

// Shapes of a whole file that join or hide its lines: said once, at the line
// where they start.
TEST(ReportedMistakes, LoneCarriageReturnsAndUtf16AreNamed) {
    const std::string sound = SoundRules();
    std::string joined = sound;
    const std::string block = "Hull=2\nName=Warden\nPoints=100\n";
    // Three fixture lines joined by lone CRs are read as one line at 17, and the report gives the
    // count, 3, and the first line's text.
    joined.replace(joined.find(block), block.size(), "Hull=2\rName=Warden\rPoints=100\n");
    ReadReport report;
    ParseText(joined, &report);
    EXPECT_EQ(DescribeReport(report),
              "test.fdf:17: a CR alone does not end a line in a file whose lines end in LF: 3 "
              "lines from 'Hull=2' on are read as one\n");

    // The FF FE mark, then each fixture byte followed by a zero byte, as little-endian UTF-16
    // writes ASCII characters.
    std::string utf16 = "\xFF\xFE";
    for (const char c : sound) {
        utf16 += c;
        utf16 += '\0';
    }
    ReadReport wide;
    const OwnedSystems read = ParseText(utf16, &wide);
    EXPECT_EQ(DescribeReport(wide), std::string("test.fdf:0: ") + kUtf16Note + "\n");
    // The UTF-16 text reads the same with and without a report.
    EXPECT_EQ(DescribeSystems(read.list), DescribeSystems(ParseText(utf16).list));
}

TEST(ReportedMistakes, ReportingChangesNoPrice) {
    // Every broken file reads the same with and without a report.
    for (const Mistake& mistake : std::vector<Mistake>{
             {"Points=100", "Points=52,5", ""},
             {"Range=30,1,3,N,Y,Y,Y,*0.5+1", "Range=30,1,3,N,Y,Y,Y,*0,5", ""},
             {"[EndFleets]", "", ""},
             {"[Weapons]", "", ""},
             {"Name=Warden", "Name=Warden\nHull=2\nName=Warden", ""},
             {"Hull=2\nName=Warden", "Hull=2\rName=Warden", ""},
             {"Name=Lance", "Name=Lance\nFleets=Halvren", ""},
             {"Range=45,1,3,N,N,Y,Y,*1", "Range=45,3,1,N,N,Y,Y,*1", ""},
         }) {
        SCOPED_TRACE(mistake.replacement);
        const std::string text = Broken(mistake);
        ReadReport report;
        // DescribeSystems covers the whole read result, so a value that differed only when a
        // report is kept would show up here.
        EXPECT_EQ(DescribeSystems(ParseText(text).list),
                  DescribeSystems(ParseText(text, &report).list));
    }
}

// Files from other editors: a byte-order mark, CR-only line ends; and files that
// are no points system at all.
TEST(ReportedMistakes, MendedFileShapes) {
    const std::string sound = SoundRules();
    std::string crOnly = sound;
    for (char& c : crOnly) {
        if (c == '\n') {
            c = '\r';
        }
    }
    const OwnedSystems plain = ParseText(sound);
    // A UTF-8 byte-order mark and CR-only line ends are mended silently and read exactly as the
    // plain file.
    for (const std::string& text : {"\xEF\xBB\xBF" + sound, crOnly}) {
        ReadReport report;
        const OwnedSystems read = ParseText(text, &report);
        EXPECT_EQ(DescribeReport(report), "");
        EXPECT_EQ(DescribeSystems(read.list), DescribeSystems(plain.list));
    }
    // Bytes that only begin like the mark are the line's own.
    ReadReport report;
    ParseText("\xEF\xBBName=X\n", &report);
    EXPECT_EQ(DescribeReport(report), "test.fdf:1: unknown key '??Name='\n");

    // Four files: a is empty, b holds only a comment and Author=, and c and d differ only in the
    // case of their Name=.
    TestDirectory folder;
    folder.Write("a.fdf", "");
    folder.Write("b.fdf", "; nothing but a comment\nAuthor=Someone\n");
    folder.Write("c.fdf", "Name=Real\n");
    folder.Write("d.fdf", "Name=real\n");
    ReadReport loaded;
    OwnedSystems systems(LoadPointsSystems(folder.Path(), &loaded));
    // a and b are dropped for having neither Name= nor a fleet; c and d both load, with c first.
    ASSERT_EQ(systems.list.size(), 2u) << "neither Name= nor a fleet: not offered";
    EXPECT_EQ(systems.list[0].fileName, "c.fdf");
    // Names that differ only in case count as the same: d.fdf is reported at its Name= line, and
    // c.fdf is the one used by name.
    EXPECT_EQ(DescribeReport(loaded),
              "a.fdf:0: not a definition file: it has neither Name= nor a fleet, so it is not "
              "offered as a points system\n"
              "b.fdf:0: not a definition file: it has neither Name= nor a fleet, so it is not "
              "offered as a points system\n"
              "d.fdf:1: Name= 'real' is also the name of c.fdf: c.fdf is the one used by name "
              "(ship files, rosters, the remembered choice), d.fdf only when chosen in the list\n");
}

TEST(ReportedMistakes, LengthsAreCountedInBytes) {
    ReadReport report;
    // 16 letters of two bytes each: 32 bytes for a field of 31.
    std::string name;
    for (int i = 0; i < 16; ++i) {
        name += "\xC3\xA9";
    }
    const OwnedSystems system = ParseText("[Fleets]\nFleet=" + name + "\n[EndFleets]\n", &report);
    // Keeping 31 bytes would end inside the sixteenth letter, so the cut falls back to 30 bytes.
    EXPECT_EQ(system->fleets.front().name.view().size(), 30u) << "never half a letter";
    EXPECT_EQ(DescribeReport(report),
              "test.fdf:2: Fleet= value cut to 30 bytes (32 given, at most 31)\n");
}

}  // namespace

namespace {

TEST(ReportedMistakes, TheStatusLineCountsProblemsByFile) {
    ReadReport report;
    // An empty report gives an empty status line.
    EXPECT_EQ(ReportStatusLine(report), "");
    report.Add("Concord.fdf", 3, "a");
    // A single problem is counted in the singular.
    EXPECT_EQ(ReportStatusLine(report), "Concord.fdf: 1 problem \xE2\x80\x94 Details");
    report.Add("Concord.fdf", 9, "b");
    report.Add("Halvren.fls", 2, "c");
    report.Add("Concord.fdf", 12, "d");
    // Files keep the order in which they first appear, and Concord counts 3 even though Halvren's
    // issue falls between its issues.
    EXPECT_EQ(ReportStatusLine(report),
              "Concord.fdf: 3 problems, Halvren.fls: 1 problem \xE2\x80\x94 Details");
    report.Add("Meridian.fdf", 1, "e");
    report.Add("Specials.txt", 1, "f");
    // Only the first two files are named; the remaining two are summed as 'and 2 more files'.
    EXPECT_EQ(ReportStatusLine(report),
              "Concord.fdf: 3 problems, Halvren.fls: 1 problem and 2 more files \xE2\x80\x94 "
              "Details");
}

}  // namespace
