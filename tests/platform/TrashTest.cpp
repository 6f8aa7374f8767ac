#include "platform/Trash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/ScopedEnv.h"
#include "support/TestDirectory.h"

namespace fs = std::filesystem;

namespace {

// A file of the program directory trashed with the user's data folder in each
// state it is found in; the working folder is an empty one of the test's, which
// must stay empty whatever happens.
class TrashTest : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir.File("work"));
        fs::create_directories(dir.File("home"));
        oldWork = fs::current_path();
        fs::current_path(dir.File("work"));
        dir.Write("Night Watch.osf", "[Name]=Night Watch\r\n");
    }
    void TearDown() override { fs::current_path(oldWork); }

    bool WorkIsEmpty() const { return fs::is_empty(dir.File("work")); }

    TestDirectory dir;
    fs::path oldWork;
};

TEST_F(TrashTest, AFileGoesToTheUsersTrashWhereOneIsOrCanBeMade) {
    struct Case {
        const char* what;
        const char* data;  // $XDG_DATA_HOME under the test folder
        std::function<void(const TestDirectory&)> arrange;
        bool taken;
        const char* trashedAs;  // the name in the trash
    };
    const Case cases[] = {
        {"a trash there", "home/share",
         [](const TestDirectory& d) {
             fs::create_directories(d.File("home/share/Trash/files"));
             fs::create_directories(d.File("home/share/Trash/info"));
         },
         true, "Night Watch.osf"},
        // A fresh account: neither the data folder nor its trash yet.
        {"no data folder", "home/.local/share", [](const TestDirectory&) {}, true,
         "Night Watch.osf"},
        {"a file of that name trashed before", "home/share",
         [](const TestDirectory& d) {
             fs::create_directories(d.File("home/share/Trash/info"));
             fs::create_directories(d.File("home/share/Trash/files"));
             d.Write("home/share/Trash/files/Night Watch.osf", "older");
             d.Write("home/share/Trash/info/Night Watch.osf.trashinfo", "older");
         },
         true, "Night Watch 2.osf"},
        // No folder can be made where a file stands.
        {"a file where the data folder goes", "home/share",
         [](const TestDirectory& d) { d.Write("home/share", "not a folder"); }, false, nullptr},
        {"a file where the trash goes", "home/share",
         [](const TestDirectory& d) {
             fs::create_directories(d.File("home/share"));
             d.Write("home/share/Trash", "not a folder");
         },
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.File("home"));
        fs::create_directories(dir.File("home"));
        dir.Write("Night Watch.osf", "[Name]=Night Watch\r\n");
        c.arrange(dir);
        const std::string data = dir.File(c.data);
        ScopedEnv dataEnv("XDG_DATA_HOME", data.c_str());
        EXPECT_EQ(UserTrashFolder(), data + "/Trash");

        EXPECT_EQ(TrashCanTake(dir.File("Night Watch.osf")), c.taken);
        EXPECT_EQ(MoveToTrash(dir.File("Night Watch.osf")), c.taken);
        EXPECT_EQ(dir.Exists("Night Watch.osf"), !c.taken);
        EXPECT_TRUE(WorkIsEmpty());
        EXPECT_FALSE(dir.Exists("files"));
        EXPECT_FALSE(dir.Exists("info"));
        if (!c.taken) {
            continue;
        }
        const std::string trash = data + "/Trash/";
        EXPECT_EQ(ReadWholeFile(trash + "files/" + c.trashedAs), "[Name]=Night Watch\r\n");
        // Where it came from, so the desktop can put it back.
        const std::string info = ReadWholeFile(trash + "info/" + c.trashedAs + ".trashinfo");
        EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
        const std::string encoded = "Path=" + dir.Path() + "Night%20Watch.osf\n";
        EXPECT_NE(info.find(encoded), std::string::npos) << info;
        EXPECT_NE(info.find("\nDeletionDate="), std::string::npos) << info;
        // Made here, the trash and the data folder are the user's alone.
        struct stat made {};
        for (const std::string& folder : {data, trash + "files", trash + "info"}) {
            ASSERT_EQ(stat(folder.c_str(), &made), 0);
            if (std::string(c.data) == "home/.local/share") {
                EXPECT_EQ(made.st_mode & 0777, 0700u) << folder;
            }
        }
    }
}

// A file that is not there goes nowhere, and makes no trash.
TEST_F(TrashTest, AFileThatIsNotThereIsNotTaken) {
    const std::string data = dir.File("home/share");
    ScopedEnv dataEnv("XDG_DATA_HOME", data.c_str());
    EXPECT_FALSE(TrashCanTake(dir.File("Nowhere.osf")));
    EXPECT_FALSE(MoveToTrash(dir.File("Nowhere.osf")));
    EXPECT_FALSE(fs::exists(data));
    EXPECT_TRUE(WorkIsEmpty());
}

}  // namespace
