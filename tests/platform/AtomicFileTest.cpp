#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/TestDirectory.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Clears the seam whatever the test does.
class AtomicFileTest : public ::testing::Test {
  protected:
    void TearDown() override { SetAtomicWriteFaultHook({}); }

    TestDirectory dir;
};

TEST_F(AtomicFileTest, CreatesAndReplacesWholeFiles) {
    const std::string path = dir.File("a.txt");
    ASSERT_TRUE(WriteFileAtomically(path, "first\r\n"));
    EXPECT_EQ(dir.Read("a.txt"), "first\r\n");

    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    EXPECT_EQ(dir.Read("a.txt"), "second");

    ASSERT_TRUE(WriteFileAtomically(path, ""));
    EXPECT_TRUE(dir.Exists("a.txt"));
    EXPECT_EQ(dir.Read("a.txt"), "");
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"a.txt"});
}

TEST_F(AtomicFileTest, KeepsTheModeOfTheFileItReplaces) {
    dir.Write("shared.txt", "old");
    ASSERT_EQ(chmod(dir.File("shared.txt").c_str(), 0644), 0);
    ASSERT_TRUE(WriteFileAtomically(dir.File("shared.txt"), "new"));
    struct stat info {};
    ASSERT_EQ(stat(dir.File("shared.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(AtomicFileTest, NewFilesGetTheUsualModeNotThePrivateTemporaryOne) {
    const mode_t old = umask(022);
    const WriteResult result = WriteFileAtomically(dir.File("new.txt"), "x");
    umask(old);
    ASSERT_TRUE(result);
    struct stat info {};
    ASSERT_EQ(stat(dir.File("new.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(AtomicFileTest, RefusesADirectoryAsTarget) {
    fs::create_directory(dir.File("folder.osf"));
    dir.Write("folder.osf/inside", "keep");
    const WriteResult result = WriteFileAtomically(dir.File("folder.osf"), "data");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "cannot write " + dir.File("folder.osf") + ": Is a directory");
    EXPECT_TRUE(fs::is_directory(dir.File("folder.osf")));
    EXPECT_EQ(dir.Read("folder.osf/inside"), "keep");
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"folder.osf"});
}

TEST_F(AtomicFileTest, ReportsAMissingOrUnusableFolder) {
    const std::string missing = dir.File("no/such/x.osf");
    EXPECT_EQ(WriteFileAtomically(missing, "x").error,
              "cannot write " + missing + ": No such file or directory");

    // A plain file where the folder should be fails for root too.
    dir.Write("plain", "keep");
    const std::string underFile = dir.File("plain/x.osf");
    EXPECT_EQ(WriteFileAtomically(underFile, "x").error,
              "cannot write " + underFile + ": Not a directory");
    EXPECT_EQ(dir.Read("plain"), "keep");
}

TEST_F(AtomicFileTest, ReadOnlyFolderLeavesTheOldFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    dir.Write("a.txt", "old");
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    const WriteResult result = WriteFileAtomically(dir.File("a.txt"), "new");
    chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(result.error, "cannot write " + dir.File("a.txt") + ": Permission denied");
    EXPECT_EQ(dir.Read("a.txt"), "old");
}

TEST_F(AtomicFileTest, AWriteProtectedFileIsNotReplaced) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes write-protected files";
    }
    dir.Write("a.txt", "old");
    ASSERT_EQ(chmod(dir.File("a.txt").c_str(), 0444), 0);
    const WriteResult result = WriteFileAtomically(dir.File("a.txt"), "new");
    EXPECT_EQ(result.error, "cannot write " + dir.File("a.txt") + ": Permission denied");
    EXPECT_EQ(dir.Read("a.txt"), "old");
}

// Every step the seam can fail, in the order a write takes them.
TEST_F(AtomicFileTest, EachFailedStepLeavesTheOldFileAndNoTemporary) {
    const std::string contents(10000, 'n');  // three write chunks
    std::vector<std::string> steps;
    SetAtomicWriteFaultHook([&](std::string_view step) {
        steps.emplace_back(step);
        return true;
    });
    ASSERT_TRUE(WriteFileAtomically(dir.File("probe"), contents));
    EXPECT_EQ(steps, (std::vector<std::string>{"open", "write", "write", "write", "flush", "close",
                                               "rename"}));

    for (std::size_t failing = 0; failing < steps.size(); ++failing) {
        SCOPED_TRACE("failing step " + std::to_string(failing) + " (" + steps[failing] + ")");
        SetAtomicWriteFaultHook({});
        dir.Write("a.txt", "old contents");
        std::size_t step = 0;
        SetAtomicWriteFaultHook([&](std::string_view) { return step++ != failing; });

        const WriteResult result = WriteFileAtomically(dir.File("a.txt"), contents);

        EXPECT_FALSE(result);
        EXPECT_EQ(result.error.rfind("cannot write " + dir.File("a.txt") + ": ", 0), 0u)
            << result.error;
        EXPECT_EQ(dir.Read("a.txt"), "old contents");
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"a.txt", "probe"}));
    }
}

TEST_F(AtomicFileTest, AFullDiskPartWayThroughSaysSo) {
    dir.Write("a.txt", "old");
    int writes = 0;
    SetAtomicWriteFaultHook([&](std::string_view step) { return step != "write" || ++writes < 2; });
    const WriteResult result = WriteFileAtomically(dir.File("a.txt"), std::string(9000, 'x'));
    EXPECT_EQ(result.error, "cannot write " + dir.File("a.txt") + ": No space left on device");
    EXPECT_EQ(dir.Read("a.txt"), "old");
}

}  // namespace
