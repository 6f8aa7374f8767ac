/*
 * Tests the recent-ships list in two layers. WithRecentShip and WithoutRecentShip are pure
 * functions over a vector of paths. WriteRecentShips and ReadRecentShips store that list in the
 * settings file, here checked against byte-exact paths, the remembered points system and a value
 * built by hand. The settings tests create a TestDirectory before any settings access.
 */
#include "app/RecentShips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Settings.h"
#include "support/SettingsFile.h"
#include "support/TestDirectory.h"

namespace {

using Paths = std::vector<std::string>;

Paths Numbered(int from, int to) {
    Paths paths;
    for (int i = from; i <= to; ++i) {
        paths.push_back("/ships/" + std::to_string(i) + ".osf");
    }
    return paths;
}

TEST(RecentShips, TheLatestComesFirstOnceAndEightAreKept) {
    // One byte over kMaxRecentPathBytes, counting the leading slash, so the limit itself is hit.
    const std::string tooLong = "/" + std::string(kMaxRecentPathBytes, 'a');
    struct Case {
        const char* what;
        Paths before;
        std::string added;
        Paths after;
    } cases[] = {
        {"into an empty list", {}, "/a.osf", {"/a.osf"}},
        {"before the others", {"/a.osf", "/b.osf"}, "/c.osf", {"/c.osf", "/a.osf", "/b.osf"}},
        {"moved up, not repeated",
         {"/a.osf", "/b.osf", "/c.osf"},
         "/c.osf",
         {"/c.osf", "/a.osf", "/b.osf"}},
        {"the ninth pushes out the oldest", Numbered(1, 8), "/ships/9.osf",
         [] {
             // Adding 9 to a full list of 1 to 8: 9 goes first, then 1 to 7, and 8, the oldest,
             // drops off the end.
             Paths paths = Numbered(1, 7);
             paths.insert(paths.begin(), "/ships/9.osf");
             return paths;
         }()},
        {"an empty path is not remembered", {"/a.osf"}, "", {"/a.osf"}},
        {"nor one too long", {"/a.osf"}, tooLong, {"/a.osf"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithRecentShip(c.before, c.added), c.after) << c.what;
    }
    EXPECT_EQ(WithoutRecentShip({"/a.osf", "/b.osf"}, "/a.osf"), Paths{"/b.osf"});
    EXPECT_EQ(WithoutRecentShip({"/a.osf"}, "/x.osf"), Paths{"/a.osf"});
}

TEST(RecentShips, SurviveInTheSettingsFileBesideTheRememberedSystem) {
    TestDirectory dir;
    EXPECT_EQ(ReadRecentShips(), Paths{});
    // A system name is stored first, so the test can check that writing the list leaves it in
    // place.
    ASSERT_TRUE(Settings().SetPointsSystemName("Tidewake Concord"));

    // Paths are bytes: blanks, line breaks and non-UTF-8 all come back as they were.
    const Paths paths = {"/home/player/My Ships/Vigil.osf", "/tmp/odd\nname.osf",
                         "/tmp/Fl\xE8"
                         "che.osf"};
    ASSERT_TRUE(WriteRecentShips(paths));
    EXPECT_EQ(ReadRecentShips(), paths);

    EXPECT_EQ(Settings().PointsSystemName(), "Tidewake Concord");

    // An empty list must also round-trip as empty.
    ASSERT_TRUE(WriteRecentShips({}));
    EXPECT_EQ(ReadRecentShips(), Paths{});
}

// A store edited by hand, or by another program, is read sensibly.
TEST(RecentShips, ASettingsValueNotOfOurMakingIsCleanedUp) {
    TestDirectory dir;
    std::string bytes;
    // The raw value is NUL-separated: 3, then 1 to 10, then 1 again, an empty entry and a
    // 2000-byte path with no trailing NUL.
    for (const std::string& path : Numbered(1, 10)) {
        bytes += path + '\0';
    }
    bytes += std::string("/ships/1.osf") + '\0' + '\0' + std::string(2000, 'x');
    bytes.insert(0, std::string("/ships/3.osf") + '\0');
    PlaceSettingsValue("RecentShips", bytes);
    // Duplicates are dropped and the first order kept, cut at kMaxRecentShips: with eight kept,
    // that is 3, 1, 2, 4, 5, 6, 7, 8. The limit fills before the empty and long entries are
    // reached.
    Paths expected = {"/ships/3.osf"};
    for (const std::string& path : Numbered(1, 10)) {
        if (path != "/ships/3.osf" && expected.size() < kMaxRecentShips) {
            expected.push_back(path);
        }
    }
    EXPECT_EQ(ReadRecentShips(), expected);
}

}  // namespace
