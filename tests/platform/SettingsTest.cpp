/*
 * Tests Settings, which keeps a points-system name, recent ship and roster path lists, a window
 * geometry and an editor command as hex values under the Software\Orvalis section of the settings
 * file. Getters are expected to read the file on each call, so a second Settings object, or a file
 * placed by the test, is seen at once. Setters return false and leave the file text untouched when
 * a value cannot be stored or the file cannot be written. CreateFolder makes only the folder, and
 * reads create nothing.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ScopedEnv.h"
#include "support/SettingsFile.h"
#include "support/TestDirectory.h"

namespace fs = std::filesystem;

namespace {

using Paths = std::vector<std::string>;
using namespace std::string_literals;

constexpr const char* kHeading = "# Orvalis settings: [key] sections, value=bytes in hexadecimal\n";

// The 64 bytes the remembered name takes in the file.
std::string StoredName(std::string_view name) {
    std::string bytes(name);
    bytes.resize(64, '\0');
    return bytes;
}

TEST(Settings, LiveInTheConfigurationFolder) {
    TestDirectory dir;
    const std::string xdg = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Settings().FilePath(), xdg + "/Orvalis/settings.conf");

    {
        const ScopedEnv home("HOME", "/home/someone");
        const ScopedEnv unset("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(Settings().FilePath(), "/home/someone/.config/Orvalis/settings.conf");
        // A relative XDG_CONFIG_HOME is not to be used.
        const ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(Settings().FilePath(), "/home/someone/.config/Orvalis/settings.conf");
    }
}

// Every value comes back as it was written, beside the others; bytes that look
// like the file's own syntax, line breaks, zero and high bytes included.
TEST(Settings, EachValueReadsBackAsWrittenBesideTheOthers) {
    TestDirectory dir;
    const Paths ships = {"/home/player/My Ships/Vigil.osf", "/tmp/odd\nname=[x].osf",
                         "/tmp/Fl\xE8"
                         "che.osf"};
    const Paths rosters = {"/rosters/Home #1.ofr"};
    // The s suffix keeps the embedded zero bytes, which would otherwise end a plain literal
    // string.
    const std::string geometry = "\x01\xD9\xD0\xCB\0\0\x03\xFF]\n="s;
    const std::string editor = "kate --line {line} {file} # [Software\\Orvalis]\n";
    const std::string name = "Tidewake Concord=[1]";

    Settings settings;
    ASSERT_TRUE(settings.SetPointsSystemName(name));
    ASSERT_TRUE(settings.SetRecentShips(ships));
    ASSERT_TRUE(settings.SetRecentRosters(rosters));
    ASSERT_TRUE(settings.SetWindowGeometry(geometry));
    ASSERT_TRUE(settings.SetEditorCommand(editor));

    // A second object reading the same file must see every value, so nothing may be held only in
    // memory.
    const Settings later;
    EXPECT_EQ(later.PointsSystemName(), name);
    EXPECT_EQ(later.RecentShips(), ships);
    EXPECT_EQ(later.RecentRosters(), rosters);
    EXPECT_EQ(later.WindowGeometry(), geometry);
    EXPECT_EQ(later.EditorCommand(), editor);

    // Emptied, a list is empty, not one empty path.
    ASSERT_TRUE(settings.SetRecentShips({}));
    // later was made before this write and still sees the empty list, which shows that getters
    // read the file afresh each time.
    EXPECT_EQ(later.RecentShips(), Paths{});
    EXPECT_EQ(later.RecentRosters(), rosters);
}

TEST(Settings, TheWrittenFileIsTextUnderItsOneSection) {
    TestDirectory dir;
    Settings settings;
    ASSERT_TRUE(settings.SetPointsSystemName("Ab"));
    // The name is stored in the same 64-byte Config form as in the store tests.
    EXPECT_EQ(SettingsText(),
              kHeading + "[Software\\Orvalis]\nConfig=4162"s + std::string(124, '0') + "\n");

    ASSERT_TRUE(settings.SetRecentShips({"/a", "/b"}));
    ASSERT_TRUE(settings.SetRecentRosters({}));
    ASSERT_TRUE(settings.SetWindowGeometry("\x01\xFF"));
    ASSERT_TRUE(settings.SetEditorCommand("vi"));
    // A path list is each path followed by a zero byte, so "/a" is 2F 61 00. An empty list is an
    // empty value, and the lines appear in the order the values were first set.
    EXPECT_EQ(SettingsText(), kHeading + "[Software\\Orvalis]\nConfig=4162"s +
                                  std::string(124, '0') +
                                  "\n"
                                  "RecentShips=2F61002F6200\n"
                                  "RecentRosters=\n"
                                  "WindowGeometry=01FF\n"
                                  "EditorCommand=7669\n");
}

// The name fills a 64-byte value: 63 bytes of name and a zero at least.
TEST(Settings, ANameThatDoesNotFitIsRefusedAndTheStoredOneKept) {
    TestDirectory dir;
    Settings settings;
    // 63 bytes is the longest name accepted, which leaves room for the zero.
    const std::string longest(63, 'L');
    ASSERT_TRUE(settings.SetPointsSystemName(longest));
    EXPECT_EQ(settings.PointsSystemName(), longest);
    const std::string before = SettingsText();

    // A 64-byte name and a name with an inner zero are both refused. The stored name and the file
    // text stay as they were.
    for (const std::string& refused : {std::string(64, 'L'), "Mi\0nt"s}) {
        EXPECT_FALSE(settings.SetPointsSystemName(refused));
        EXPECT_EQ(settings.PointsSystemName(), longest);
        EXPECT_EQ(SettingsText(), before);
    }
    // A path holding a zero byte cannot sit in the zero-separated list, so the whole list is
    // refused.
    EXPECT_FALSE(settings.SetRecentShips({"/a.osf", "/b\0.osf"s}));
    EXPECT_EQ(SettingsText(), before);
}

// What another session stored is read up to its zero byte, and a write of
// another value keeps it to the byte.
TEST(Settings, AStoredNameIsReadToItsZeroAndKeptWhole) {
    TestDirectory dir;
    std::string all(64, '\0');
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<char>(255 - i);
    }
    all[3] = '\0';
    const std::string line = SettingsLine("Config", all);
    PlaceSettings(kHeading + "[Software\\Orvalis]\n"s + line);
    Settings settings;
    // Bytes 255, 254 and 253 come before the zero at index 3, so the name read is just those three
    // bytes.
    EXPECT_EQ(settings.PointsSystemName(), all.substr(0, 3));

    ASSERT_TRUE(settings.SetEditorCommand("vi"));
    // Writing another value must keep the stored Config line byte for byte, rather than rewriting
    // it from the three-byte name.
    EXPECT_NE(SettingsText().find(line), std::string::npos) << SettingsText();

    // 64 bytes without a zero: the whole value, for the caller to cut.
    PlaceSettingsValue("Config", std::string(64, 'B'));
    // With no zero in 64 bytes, all 64 come back, which is longer than any name the setter
    // accepts.
    EXPECT_EQ(settings.PointsSystemName(), std::string(64, 'B'));
}

TEST(Settings, NamesCompareWithoutRegardToCase) {
    TestDirectory dir;
    PlaceSettings("[SOFTWARE\\orvalis]\nconfig=4D696E74\neditorCOMMAND=7669\n");
    Settings settings;
    EXPECT_EQ(settings.PointsSystemName(), "Mint");
    EXPECT_EQ(settings.EditorCommand(), "vi");
    ASSERT_TRUE(settings.SetPointsSystemName("Sage"));
    EXPECT_EQ(settings.PointsSystemName(), "Sage");
    // The setter replaced the lowercase config line where it stood, instead of adding a Config
    // line.
    EXPECT_EQ(SettingsText().find("Config="), std::string::npos) << "replaced where it was";
}

TEST(Settings, ReplacingAValueKeepsTheOthers) {
    TestDirectory dir;
    PlaceSettings("[Software\\Orvalis\\Other]\nKeep=0102\n");
    Settings settings;
    ASSERT_TRUE(settings.SetPointsSystemName("First"));
    ASSERT_TRUE(settings.SetPointsSystemName("Second"));

    EXPECT_EQ(settings.PointsSystemName(), "Second");
    const std::string text = SettingsText();
    EXPECT_NE(text.find("[Software\\Orvalis\\Other]\nKeep=0102\n"), std::string::npos) << text;
    // Matching first and last positions mean only one Config line exists.
    EXPECT_EQ(text.find("Config="), text.rfind("Config=")) << text;
}

TEST(Settings, NothingStoredReadsAsNothingAndReadsCreateNothing) {
    TestDirectory dir;
    Settings settings;
    const fs::path folder = fs::path(settings.FilePath()).parent_path();
    ASSERT_FALSE(fs::exists(folder));
    EXPECT_EQ(settings.PointsSystemName(), "");
    EXPECT_EQ(settings.RecentShips(), Paths{});
    EXPECT_EQ(settings.RecentRosters(), Paths{});
    EXPECT_EQ(settings.WindowGeometry(), "");
    EXPECT_EQ(settings.EditorCommand(), "");
    // Getters with no file return empty values and create neither the file nor the folder.
    EXPECT_FALSE(fs::exists(folder));

    // The window makes the folder, and only the folder.
    EXPECT_TRUE(settings.CreateFolder());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(settings.FilePath()));

    // A value that is not there, in a store that is.
    PlaceSettings("[Software\\Orvalis]\nOther=41\n");
    // An existing store without a Config value still reads as an empty name.
    EXPECT_EQ(settings.PointsSystemName(), "");
}

// A damaged store reads as nothing remembered; the next write repairs it.
TEST(Settings, DamagedStoresReadAsNothingAndTheNextWriteRepairs) {
    struct Case {
        const char* fixture;  // under tests/fixtures/settings, or generated when null
        std::string generated;
        const char* what;
    };
    // These are the same damaged inputs as the store-level tests. Here the repair must also write
    // the Config line in its full 64-byte form.
    const Case cases[] = {
        {"truncated.conf", {}, "cut off inside the value"},
        {"odd-hex.conf", {}, "an odd number of hex digits"},
        {"not-hex.conf", {}, "letters that are not hex digits"},
        {"no-section.conf", {}, "a value outside any section"},
        {"broken-section.conf", {}, "a section line without its bracket"},
        {"junk.conf", {}, "binary junk"},
        {"nul-bytes.conf", {}, "a NUL byte inside the value"},
        {"too-long.conf", {}, "a value longer than the 64 bytes a name takes"},
        {nullptr, "[Software\\Orvalis]\nConfig=41\n" + std::string(70000, '#') + "\n",
         "a store larger than any we write"},
        {nullptr, std::string(), "an empty file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDirectory dir;
        PlaceSettings(c.fixture != nullptr
                          ? ReadWholeFile(FixturePath(std::string("settings/") + c.fixture))
                          : c.generated);
        Settings settings;
        EXPECT_EQ(settings.PointsSystemName(), "");
        ASSERT_TRUE(settings.SetPointsSystemName("Repaired"));
        EXPECT_EQ(settings.PointsSystemName(), "Repaired");
        EXPECT_NE(SettingsText().find(SettingsLine("Config", StoredName("Repaired"))),
                  std::string::npos);
    }
}

TEST(Settings, ARepairKeepsTheValuesThatStillParse) {
    TestDirectory dir;
    PlaceSettings(
        "[Software\\Orvalis\\Other]\nKeep=0102\n[Software\\Orvalis]\nConfig=XYZ\n\x01\x02\n");
    Settings settings;
    EXPECT_EQ(settings.PointsSystemName(), "");
    ASSERT_TRUE(settings.SetPointsSystemName("Repaired"));
    // The repaired file keeps the Other section that parsed and drops the bad Config line and the
    // control bytes. It gets a fresh heading and section, so the whole text is predictable.
    EXPECT_EQ(SettingsText(), kHeading + "[Software\\Orvalis\\Other]\nKeep=0102\n"s +
                                  "[Software\\Orvalis]\n" +
                                  SettingsLine("Config", StoredName("Repaired")));
}

TEST(Settings, AGoodFixtureReadsItsValue) {
    TestDirectory dir;
    PlaceSettings(ReadWholeFile(FixturePath("settings/good.conf")));
    EXPECT_EQ(Settings().PointsSystemName(), "Mint");
}

TEST(Settings, AnUnreadableStoreReadsAsNothingAndIsReplaced) {
    // chmod 0 does not stop root from reading, so the test would prove nothing when run as root.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    TestDirectory dir;
    PlaceSettings(ReadWholeFile(FixturePath("settings/good.conf")));
    Settings settings;
    // With permissions removed, the getter sees no name, yet the setter must still replace the
    // file so the new name reads back.
    ASSERT_EQ(chmod(settings.FilePath().c_str(), 0), 0);
    EXPECT_EQ(settings.PointsSystemName(), "");
    ASSERT_TRUE(settings.SetPointsSystemName("Repaired"));
    EXPECT_EQ(settings.PointsSystemName(), "Repaired");
}

TEST(Settings, AFolderInPlaceOfTheStoreFailsCleanly) {
    TestDirectory dir;
    Settings settings;
    // A directory at the file's path makes every setter fail, and the directory is left in place.
    fs::create_directories(settings.FilePath());
    EXPECT_EQ(settings.PointsSystemName(), "");
    EXPECT_FALSE(settings.SetPointsSystemName("Anything"));
    EXPECT_FALSE(settings.SetRecentShips({"/a.osf"}));
    EXPECT_TRUE(fs::is_directory(settings.FilePath()));
}

TEST(Settings, AFileInPlaceOfTheConfigurationFolderFailsCleanly) {
    TestDirectory dir;
    const std::string xdg = std::getenv("XDG_CONFIG_HOME");
    fs::remove_all(xdg);
    // A plain file at XDG_CONFIG_HOME blocks the Orvalis folder. CreateFolder and the setter both
    // fail, and the file is not touched.
    std::ofstream(xdg, std::ios::binary) << "not a folder";
    Settings settings;
    EXPECT_EQ(settings.PointsSystemName(), "");
    EXPECT_FALSE(settings.CreateFolder());
    EXPECT_FALSE(settings.SetPointsSystemName("Anything"));
    EXPECT_EQ(ReadWholeFile(xdg), "not a folder");
}

}  // namespace
