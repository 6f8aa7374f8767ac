/*
 * Exercises a registry-style store kept in a text file under the configuration folder.
 * ReadRegistryValue and WriteRegistryValue take a backslash-separated key, a value name and a
 * fixed byte buffer, and SettingsFilePath says where the file lives. The helpers pad a name into a
 * 64-byte Config value and read it back through a buffer prefilled with junk, so every read also
 * checks that a failure zeroes the buffer. The cases cover round trips, case-insensitive names,
 * the exact text of the file, damaged or unreadable files being replaced on the next write, and
 * paths or names that cannot be stored.
 */
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/ScopedEnv.h"
#include "support/TestDirectory.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "Software\\Orvalis";
constexpr const char* kValue = "Config";

using Config = std::array<char, 64>;

// Copies at most 64 bytes of the name and leaves the rest zero. For example, "Ab" gives 'A', 'b'
// and 62 zero bytes, and a longer name is cut at 64.
Config ConfigHolding(std::string_view name) {
    Config config{};
    std::memcpy(config.data(), name.data(), std::min(name.size(), config.size()));
    return config;
}

// Reads "Config" into a buffer that starts out full of junk, so a read that
// forgets to clear it shows.
std::optional<Config> ReadConfig() {
    Config config;
    config.fill('\x5A');
    const bool ok = ReadRegistryValue(kKey, kValue, config.data(), config.size());
    // Ties the result to the buffer contents. A failed read must overwrite all 64 junk bytes with
    // zeros, and a good read must leave a value that is not all zero.
    EXPECT_EQ(ok, config != Config{}) << "a failed read must leave zeros, a good one a value";
    if (!ok) {
        return std::nullopt;
    }
    return config;
}

// Always writes the full padded 64 bytes, so a read can be compared with ConfigHolding of the same
// name.
bool WriteConfig(std::string_view name) {
    const Config config = ConfigHolding(name);
    return WriteRegistryValue(kKey, kValue, config.data(), config.size());
}

void WriteAt(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// Makes the folder first, because the ofstream in WriteAt cannot create folders and would leave no
// file.
void PlaceStore(const std::string& contents) {
    fs::create_directories(fs::path(SettingsFilePath()).parent_path());
    WriteAt(SettingsFilePath(), contents);
}

TEST(SettingsStore, LivesInTheConfigurationFolder) {
    TestDirectory dir;
    // Read after the TestDirectory exists; the store is expected directly under
    // Orvalis/settings.conf inside this folder.
    const std::string xdg = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFilePath(), xdg + "/Orvalis/settings.conf");

    {
        const ScopedEnv home("HOME", "/home/someone");
        // With XDG_CONFIG_HOME unset, the path falls back to HOME/.config.
        const ScopedEnv unset("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(SettingsFilePath(), "/home/someone/.config/Orvalis/settings.conf");
        // A relative XDG_CONFIG_HOME is not to be used.
        const ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(SettingsFilePath(), "/home/someone/.config/Orvalis/settings.conf");
    }
}

TEST(SettingsStore, WhatIsWrittenReadsBackWhole) {
    TestDirectory dir;
    ASSERT_TRUE(WriteConfig("Tidewake Concord"));
    EXPECT_EQ(ReadConfig(), ConfigHolding("Tidewake Concord"));

    // All 64 bytes are kept, bytes after a terminator and high bytes included.
    Config all;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Fills the bytes with 255 down to 192, so each one has its high bit set. The zero at
        // index 3 then shows that the value is not cut like a C string.
        all[i] = static_cast<char>(255 - i);
    }
    all[3] = '\0';
    ASSERT_TRUE(WriteRegistryValue(kKey, kValue, all.data(), all.size()));
    EXPECT_EQ(ReadConfig(), all);

    // Key and value names compare without regard to case, as the registry's do.
    Config other{};
    // A key and value name in a different case must find the same 64 bytes.
    EXPECT_TRUE(ReadRegistryValue("SOFTWARE\\orvalis", "config", other.data(), other.size()));
    EXPECT_EQ(other, all);
}

TEST(SettingsStore, ReplacingAValueKeepsTheOthers) {
    TestDirectory dir;
    const char keep[2] = {'\x01', '\x02'};
    ASSERT_TRUE(WriteRegistryValue("Software\\Orvalis\\Other", "Keep", keep, sizeof keep));
    ASSERT_TRUE(WriteConfig("First"));
    ASSERT_TRUE(WriteConfig("Second"));

    EXPECT_EQ(ReadConfig(), ConfigHolding("Second"));
    char kept[2] = {};
    EXPECT_TRUE(ReadRegistryValue("Software\\Orvalis\\Other", "Keep", kept, sizeof kept));
    EXPECT_EQ(std::memcmp(kept, keep, sizeof keep), 0);
    const std::string text = ReadWholeFile(SettingsFilePath());
    // The first and last "Config=" positions match only when the line occurs once, so the second
    // write replaced the first instead of adding a line.
    EXPECT_EQ(text.find("Config="), text.rfind("Config=")) << text;
}

TEST(SettingsStore, NothingStoredReadsAsZerosAndCreatesTheFolder) {
    TestDirectory dir;
    const fs::path folder = fs::path(SettingsFilePath()).parent_path();
    ASSERT_FALSE(fs::exists(folder));
    // With nothing stored, the read fails with zeros, yet the Orvalis folder is expected to exist
    // afterwards while the file still does not.
    EXPECT_EQ(ReadConfig(), std::nullopt);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(SettingsFilePath()));

    // A value that is not there, in a store that is.
    PlaceStore("[Software\\Orvalis]\nOther=41\n");
    // The file is present but the value is absent, which still counts as a failed read.
    EXPECT_EQ(ReadConfig(), std::nullopt);
}

TEST(SettingsStore, TheWrittenFileIsText) {
    TestDirectory dir;
    ASSERT_TRUE(WriteConfig("Ab"));
    // The file holds a heading, the section line, then two hex digits per byte. "Ab" is 41 62, and
    // its 62 padding zeros become 124 '0' characters.
    EXPECT_EQ(ReadWholeFile(SettingsFilePath()),
              "# Orvalis settings: [key] sections, value=bytes in hexadecimal\n"
              "[Software\\Orvalis]\n"
              "Config=4162" +
                  std::string(124, '0') + "\n");
}

// A damaged store reads as nothing remembered; the next write repairs it and
// keeps what could still be read.
TEST(SettingsStore, DamagedStoresReadAsNothingAndTheNextWriteRepairs) {
    // Fixture cases are loaded from files. The two generated cases are a 70000-character junk line
    // after a valid Config line, and an empty file.
    struct Case {
        const char* fixture;  // under tests/fixtures/settings, or generated when null
        std::string generated;
        const char* what;
    };
    const Case cases[] = {
        {"truncated.conf", {}, "cut off inside the value"},
        {"odd-hex.conf", {}, "an odd number of hex digits"},
        {"not-hex.conf", {}, "letters that are not hex digits"},
        {"no-section.conf", {}, "a value outside any section"},
        {"broken-section.conf", {}, "a section line without its bracket"},
        {"junk.conf", {}, "binary junk"},
        {"nul-bytes.conf", {}, "a NUL byte inside the value"},
        {"too-long.conf", {}, "a value longer than the 64-byte buffer"},
        {nullptr, "[Software\\Orvalis]\nConfig=41\n" + std::string(70000, '#') + "\n",
         "a store larger than any we write"},
        {nullptr, std::string(), "an empty file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDirectory dir;
        PlaceStore(c.fixture != nullptr
                       ? ReadWholeFile(FixturePath(std::string("settings/") + c.fixture))
                       : c.generated);
        // Each damaged store must read as missing. A write must then succeed and replace the file,
        // so the new value reads back.
        EXPECT_EQ(ReadConfig(), std::nullopt);
        ASSERT_TRUE(WriteConfig("Repaired"));
        EXPECT_EQ(ReadConfig(), ConfigHolding("Repaired"));
    }
}

TEST(SettingsStore, ARepairKeepsTheValuesThatStillParse) {
    TestDirectory dir;
    PlaceStore(
        "[Software\\Orvalis\\Other]\nKeep=0102\n[Software\\Orvalis]\nConfig=XYZ\n\x01\x02\n");
    EXPECT_EQ(ReadConfig(), std::nullopt);
    ASSERT_TRUE(WriteConfig("Repaired"));
    char kept[2] = {};
    EXPECT_TRUE(ReadRegistryValue("Software\\Orvalis\\Other", "Keep", kept, sizeof kept));
    EXPECT_EQ(kept[0], 1);
    EXPECT_EQ(kept[1], 2);
}

TEST(SettingsStore, AGoodFixtureReadsItsValue) {
    TestDirectory dir;
    PlaceStore(ReadWholeFile(FixturePath("settings/good.conf")));
    EXPECT_EQ(ReadConfig(), ConfigHolding("Mint"));
}

TEST(SettingsStore, AnUnreadableStoreReadsAsNothingAndIsReplaced) {
    // chmod 0 does not stop root from reading, so the test would prove nothing when run as root.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    TestDirectory dir;
    PlaceStore(ReadWholeFile(FixturePath("settings/good.conf")));
    // With the file unreadable, the read fails, but the write must still replace the file.
    ASSERT_EQ(chmod(SettingsFilePath().c_str(), 0), 0);
    EXPECT_EQ(ReadConfig(), std::nullopt);
    ASSERT_TRUE(WriteConfig("Repaired"));
    EXPECT_EQ(ReadConfig(), ConfigHolding("Repaired"));
}

TEST(SettingsStore, AFolderInPlaceOfTheStoreFailsCleanly) {
    TestDirectory dir;
    // A directory sits at the file's path. Reads and writes both fail, and the directory is left
    // as it was.
    fs::create_directories(SettingsFilePath());
    EXPECT_EQ(ReadConfig(), std::nullopt);
    EXPECT_FALSE(WriteConfig("Anything"));
    EXPECT_TRUE(fs::is_directory(SettingsFilePath()));
}

TEST(SettingsStore, AFileInPlaceOfTheConfigurationFolderFailsCleanly) {
    TestDirectory dir;
    const std::string xdg = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME becomes a plain file, so no Orvalis folder can be made under it. The write
    // fails and the file's contents stay unchanged.
    fs::remove_all(xdg);
    WriteAt(xdg, "not a folder");
    EXPECT_EQ(ReadConfig(), std::nullopt);
    EXPECT_FALSE(WriteConfig("Anything"));
    EXPECT_EQ(ReadWholeFile(xdg), "not a folder");
}

TEST(SettingsStore, NamesThatCannotBeStoredAreRefused) {
    TestDirectory dir;
    char buffer[4] = {'a', 'b', 'c', 'd'};
    // An '=', a newline or a ']' in a name, or an empty key or value name, cannot be written in
    // the section and value=hex format. Each must fail on both write and read, and the failed read
    // must still zero the buffer.
    for (const auto& [key, value] :
         {std::pair{"Software\\Orvalis", "Con=fig"}, std::pair{"Software\\Orvalis", "Con\nfig"},
          std::pair{"Soft]ware", "Config"}, std::pair{"", "Config"},
          std::pair{"Software\\Orvalis", ""}}) {
        EXPECT_FALSE(WriteRegistryValue(key, value, buffer, sizeof buffer)) << key << " " << value;
        EXPECT_FALSE(ReadRegistryValue(key, value, buffer, sizeof buffer));
        EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
        // Refills the buffer, so the next pair's read must zero it again.
        std::memcpy(buffer, "abcd", 4);
    }
    // No refused write may create the store file.
    EXPECT_FALSE(fs::exists(SettingsFilePath()));
}

}  // namespace
