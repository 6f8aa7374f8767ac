/*
 * Feeds the definition reader hostile text and checks that it stores only bounded, terminated
 * values and reports short messages. Junk produces repeatable pseudo-random bytes, and KeyedJunk
 * puts them behind real keys. HostileCases collects the inputs, and ExpectSound walks every table
 * of a parsed system. Further tests pin down NUL handling, how bad bytes appear in messages, and
 * the cap on weapon types handed to fleets. The last test checks that hostile files in a folder
 * leave the bundled systems untouched and in front.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "RulesText.h"
#include "rules/DefinitionFile.h"
#include "support/TestDirectory.h"

using namespace std::string_literals;

namespace {

// Deterministic bytes: the same junk on every run.
class Junk {
  public:
    explicit Junk(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Next() {
        // One linear congruential step, wrapping modulo 2^32 through unsigned arithmetic. Shifting
        // right by 8 drops the low state bits, which repeat with short periods in such a step, and
        // leaves a 24-bit value.
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    std::string Bytes(std::size_t count) {
        std::string bytes;
        for (std::size_t i = 0; i < count; ++i) {
            // Only the low 8 bits of each value are kept, so every byte from 0 to 255 can appear,
            // NUL included.
            bytes += static_cast<char>(Next() & 0xFF);
        }
        return bytes;
    }

  private:
    std::uint32_t state_;
};

// Lines that start with real keys and go on with junk, so the reader gets past
// the key match into every section and table.
std::string KeyedJunk(std::uint32_t seed, int lines) {
    // Section markers are mixed in with the keys, so sections open and close in random order and
    // keys turn up outside the sections they belong to.
    static const char* const keys[] = {
        "Name=",       "Author=",      "Shields=", "Turrets=",   "Armor=",    "Firepower=",
        "Points=",     "HeavyWeapon=", "[Fleets]", "[Weapons]",  "Fleet=",    "Speed=",
        "Turn=",       "Hull=",        "Hits=",    "TurnIndex=", "SpeedMod=", "Arc=",
        "[EndFleets]", "Weapon=",      "Fleets=",  "Ratings=",   "Range=",    "[EndWeapons]"};
    Junk junk(seed);
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += keys[junk.Next() % std::size(keys)];
        // Values are 0 to 79 bytes long. Newlines become commas so the junk stays on its key's
        // line, while CR and NUL bytes are left in.
        std::string value = junk.Bytes(junk.Next() % 80);
        for (char& c : value) {
            if (c == '\n') {
                c = ',';
            }
        }
        // Line ends are CRLF or LF at random, so both endings are exercised within one text.
        text += value + (junk.Next() % 2 ? "\r\n" : "\n");
    }
    return text;
}

template <std::size_t N>
bool Terminated(const FixedText<N>& text) {
    // A value cut down to fit must still leave NUL in the last byte of its N-byte field; a nonzero
    // last byte means text ran to the end of the field unterminated.
    return text.data[N - 1] == '\0';
}

// Counts within their tables, every text ended inside its field.
void ExpectSound(const PointsSystem& system) {
    EXPECT_TRUE(Terminated(system.name) && Terminated(system.author));
    EXPECT_GE(int(system.heavyWeapons.size()), 0);
    EXPECT_LE(int(system.heavyWeapons.size()), kMaxHeavyWeapons);
    for (const ShieldRow& row : system.shields) {
        EXPECT_TRUE(Terminated(row.name) && Terminated(row.cost));
    }
    for (const ArmorRow& row : system.armor) {
        EXPECT_TRUE(Terminated(row.name) && Terminated(row.cost));
    }
    // Every fleet, hull and weapon type is checked, however many records the junk produced.
    for (const FleetRules& fleet : Records(system.fleets)) {
        EXPECT_TRUE(Terminated(fleet.name));
        for (const auto& speed : fleet.speeds) {
            EXPECT_TRUE(Terminated(speed));
        }
        for (const HullType& hull : Records(fleet.hulls)) {
            EXPECT_TRUE(Terminated(hull.name));
            EXPECT_GE(int(hull.arcs.size()), 0);
            EXPECT_LE(int(hull.arcs.size()), kMaxHullArcs);
        }
        for (const WeaponType& weapon : Records(fleet.weaponTypes)) {
            EXPECT_TRUE(Terminated(weapon.code) && Terminated(weapon.name));
            EXPECT_GE(int(weapon.ratings.size()), 0);
            EXPECT_LE(int(weapon.ratings.size()), kMaxRatings);
            EXPECT_GE(int(weapon.ranges.size()), 0);
            EXPECT_LE(int(weapon.ranges.size()), kMaxRanges);
            EXPECT_GE(int(weapon.arcs.size()), 0);
            EXPECT_LE(int(weapon.arcs.size()), kMaxWeaponArcs);
            // Each allowed entry is a per-hull-class switch, so junk must never leave anything but
            // 0 or 1 in it.
            for (int k = 0; k < int(weapon.ranges.size()); ++k) {
                for (int allowed : weapon.ranges[k].allowed) {
                    EXPECT_TRUE(allowed == 0 || allowed == 1);
                }
            }
        }
    }
}

struct HostileCase {
    const char* what;
    std::string text;
};

// Each case aims at one path through the reader: line ends, length, NUL bytes, random bytes,
// section order, quoting, numeric overflow and record counts.
std::vector<HostileCase> HostileCases() {
    // A fixed seed makes the binary junk case identical on every run.
    Junk junk(20261214);
    return {
        {"empty file", ""},
        {"only line ends", "\r\n\n\r\r\n"},
        {"one 100 KB line without a line end", std::string(100000, 'A')},
        {"a 100 KB value",
         "Name=" + std::string(100000, 'n') + "\nAuthor=" + std::string(100000, ',') + "\n"},
        {"NUL bytes", "Name=ab\0cd\r\n\0Author=x\n[Fleets]\0\nFleet=F\0G\n"s},
        {"binary junk", junk.Bytes(64 * 1024)},
        {"keys with junk values", KeyedJunk(7, 3000)},
        {"missing end markers",
         "[Fleets]\nFleet=F\nHull=1\nName=H\n[Weapons]\nWeapon=W\nFleets=F\n"},
        {"stray keys and markers",
         "[EndWeapons]\n[EndFleets]\nWeapon=X\nFleets=Y\nHull=3\nRatings=1\nSpeed=1\n"
         "[Weapons]\nSpeed=1\nHull=2\n[Fleets]\nRatings=1\nWeapon=Z\n"},
        {"unclosed quotes",
         "Name=\"abc\n[Fleets]\nFleet=\"F,G\nHull=\"1\n[Weapons]\n"
         "Fleets=\"F,G\nWeapon=\"W\nRatings=\"1,2\nRange=\"a,b\",\"c\n"},
        {"numbers beyond 32 bits",
         "HeavyWeapon=W,1,99999999999\n[Fleets]\nFleet=F\nHull=-99999999999\n"
         "Hits=99999999999,0,-99999999999,2147483648\nSpeedMod=+99999999999999999999\n"},
        {"many fleets, hulls and weapon types",
         [] {
             // 300 fleets all named F with two hulls each, then 300 weapon types that each name F
             // three times.
             std::string text = "[Fleets]\n";
             for (int k = 0; k < 300; ++k) {
                 text += "Fleet=F\nHull=1\nHull=2\n";
             }
             text += "[EndFleets]\n[Weapons]\n";
             for (int k = 0; k < 300; ++k) {
                 text += "Weapon=W\nFleets=F,F,F\n";
             }
             return text;
         }()},
    };
}

TEST(HostileDefinitionFile, LoadsWithoutHarm) {
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.what);
        ReadReport report;
        const OwnedSystems system = ParseText(c.text, &report);
        ExpectSound(*system);
        for (const ReadIssue& issue : report.issues) {
            EXPECT_FALSE(issue.message.empty());
            // The 200-byte bound holds for the 100 KB line and value cases as well, so an
            // offending value must not be copied whole into a message.
            EXPECT_LT(issue.message.size(), 200u) << issue.message;
        }
        // What the reader stores never depends on whether anyone listens.
        EXPECT_EQ(DescribeSystems(system.list), DescribeSystems(ParseText(c.text).list));
    }
}

TEST(HostileDefinitionFile, ANulByteEndsItsLine) {
    ReadReport report;
    // The first text line keeps "ab". The second has two NULs but yields a single issue. The third
    // starts with a NUL, so Armor= is never seen and the first armor row stays empty.
    const OwnedSystems system =
        ParseText("Name=ab\0cd\r\nAuthor=x\0\0\r\n\0Armor=hidden,1\n"s, &report);
    EXPECT_EQ(system->name.view(), "ab");
    EXPECT_EQ(system->author.view(), "x");
    EXPECT_TRUE(system->armor[0].name.empty());
    EXPECT_EQ(DescribeReport(report),
              "test.fdf:1: NUL byte: the rest of the line is ignored\n"
              "test.fdf:2: NUL byte: the rest of the line is ignored\n"
              "test.fdf:3: NUL byte: the rest of the line is ignored\n");
}

TEST(HostileDefinitionFile, ReportTextsArePrintable) {
    ReadReport report;
    ParseText(
        "\x01\xFF\xC3\xA9t\xE2\x82=1\n[Fleets]\nFleet=F\nHull=1\n[EndFleets]\n[Weapons]\n"
        "Weapon=\x80\x81\nFleets=\xC3\n[EndWeapons]\n",
        &report);
    EXPECT_EQ(DescribeReport(report),
              "test.fdf:1: unknown key '??\xC3\xA9t?\?='\n"
              "test.fdf:8: Fleets= names '?', which is no fleet defined before it\n"
              "test.fdf:7: weapon type '?\?' reaches no fleet\n");
}

TEST(HostileDefinitionFile, ReportTextsCarryOnlyWellFormedUtf8) {
    struct Case {
        std::string key;
        std::string shown;
    };
    const Case cases[] = {
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},          // the euro sign stays
        {"\xF0\x9F\x9A\x80", "\xF0\x9F\x9A\x80"},  // so does a four-byte letter
        {"\xC0\xBB", "??"},                        // overlong ';'
        {"\xE0\x80\xBB", "???"},                   // overlong again
        {"\xED\xA0\x80", "???"},                   // a surrogate
        {"\xF4\x90\x80\x80", "????"},              // past U+10FFFF
        {"\xF5\x80\x80\x80", "????"},
    };
    // A key alone on its line is unknown, so exactly one issue comes back. Its text shows how the
    // key's bytes were cleaned: one '?' per byte of a rejected sequence.
    for (const Case& c : cases) {
        ReadReport report;
        ParseText(c.key + "=1\n", &report);
        ASSERT_EQ(report.issues.size(), 1u);
        EXPECT_EQ(report.issues[0].message, "unknown key '" + c.shown + "='");
    }
}

TEST(HostileDefinitionFile, WeaponTypeCopiesHaveABound) {
    // Each Fleets= line names the one fleet 200 times: 51 lines ask for 10,200 copies.
    std::string names;
    for (int k = 0; k < 200; ++k) {
        names += "A,";
    }
    std::string text = "[Fleets]\nFleet=A\n[EndFleets]\n[Weapons]\n";
    for (int k = 0; k < 51; ++k) {
        text += "Weapon=W" + std::to_string(k) + "\nFleets=" + names + "\n";
    }
    text += "[EndWeapons]\n";
    ReadReport report;
    const OwnedSystems system = ParseText(text, &report);
    int copies = 0;
    for (const WeaponType& weapon : Records(system->fleets.front().weaponTypes)) {
        (void)weapon;
        ++copies;
    }
    // 50 weapons times 200 names gives exactly 10,000 copies for fleet A. All 200 of W50's copies
    // are dropped, and that is reported once.
    EXPECT_EQ(copies, 10000);
    // W0 to W49 fill the 10,000; the Fleets= line of W50 is where the bound bites.
    EXPECT_EQ(DescribeReport(report),
              "test.fdf:106: more than 10000 weapon types handed out to fleets: the rest "
              "ignored\n");
}

// Loads the bundled data alone as a baseline. Then loads it again with every hostile case written
// beside it and a directory named like a definition file.
TEST(HostileDefinitionFile, BadFilesInTheProgramDirectoryLeaveTheGoodOnesAlone) {
    TestDirectory alone;
    alone.CopyBundledData();
    const OwnedSystems expected(LoadPointsSystems(alone.Path()));

    TestDirectory folder;
    folder.CopyBundledData();
    for (const HostileCase& c : HostileCases()) {
        // "~" sorts after the bundled names, so those stay first.
        folder.Write(std::string("~").append(c.what).append(".fdf"), c.text);
    }
    // A directory with the .fdf extension sits among the files; the count check below leaves no
    // room for it to add a system.
    std::filesystem::create_directory(folder.File("Directory.fdf"));
    ReadReport report;
    const OwnedSystems systems(LoadPointsSystems(folder.Path(), &report));

    const std::string bundled = DescribeSystems(expected.list);
    ASSERT_FALSE(bundled.empty());
    // The bundled systems must come first and unchanged, so their description must be a prefix of
    // the whole folder's description.
    EXPECT_EQ(DescribeSystems(systems.list).substr(0, bundled.size()), bundled);
    int count = 0;
    for (const PointsSystem& system : Records(systems.list)) {
        ExpectSound(system);
        ++count;
    }
    int bundledCount = 0;
    for (const PointsSystem& system : Records(expected.list)) {
        (void)system;
        ++bundledCount;
    }
    // A hostile file with neither a name nor a fleet is no points system at all.
    int definitions = 0;
    for (const HostileCase& c : HostileCases()) {
        definitions += IsDefinition(*ParseText(c.text)) ? 1 : 0;
    }
    // At least one case must be no definition; otherwise the count check could not show that such
    // files are dropped.
    EXPECT_LT(definitions, static_cast<int>(HostileCases().size()));
    EXPECT_EQ(count, bundledCount + definitions);
}

}  // namespace
