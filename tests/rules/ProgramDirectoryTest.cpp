/*
 * Tests the program-directory helpers on Linux. ExecutableDirectory is checked against
 * /proc/self/exe, and DirectoryWithSlash against plain, slashed and empty input.
 * ListFilesWithExtension is checked against a folder of mixed names, a directory and a symlink.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ProgramDirectory.h"
#include "support/TestDirectory.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

TEST(ProgramDirectory, TheExecutablesFolderEndsInASlashAndHoldsThisProgram) {
    const std::string directory = ExecutableDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '/');
    // The test binary must be named test_rules, so the folder plus that name must be the file the
    // kernel reports for this process.
    EXPECT_TRUE(fs::equivalent(directory + "test_rules", fs::read_symlink("/proc/self/exe")));
}

TEST(ProgramDirectory, ADirectoryAlwaysEndsInASlash) {
    EXPECT_EQ(DirectoryWithSlash("/tmp/somewhere"), "/tmp/somewhere/");
    EXPECT_EQ(DirectoryWithSlash("/tmp/else/"), "/tmp/else/");
    EXPECT_EQ(DirectoryWithSlash(""), "./");
}

TEST(ProgramDirectory, ListsRegularFilesByExtensionSortedWithoutCase) {
    TestDirectory folder;
    for (const char* name :
         {"b.fdf", "A.FDF", "c.Fdf", "notes.txt", "x.fdf.bak", "fdf", "Specials.txt"}) {
        folder.Write(name, "Name=x\n");
    }
    fs::create_directory(folder.File("x.fdf"));
    fs::create_symlink(folder.File("b.fdf"), folder.File("link.fdf"));

    // Extensions compare without case, so A.FDF and c.Fdf are listed. x.fdf.bak and the bare fdf
    // do not end in the extension, the directory x.fdf is left out, and the symlink to a file is
    // kept.
    EXPECT_EQ(ListFilesWithExtension(folder.Path(), ".fdf"),
              (Names{"A.FDF", "b.fdf", "c.Fdf", "link.fdf"}));
    EXPECT_EQ(ListFilesWithExtension(folder.Path(), ".FLS"), Names{});
    // Without the trailing slash the same folder is meant.
    const std::string bare = folder.Path().substr(0, folder.Path().size() - 1);
    EXPECT_EQ(ListFilesWithExtension(bare, ".txt"), (Names{"notes.txt", "Specials.txt"}));
    // A missing folder yields an empty list rather than an error.
    EXPECT_EQ(ListFilesWithExtension(folder.File("missing/"), ".fdf"), Names{});
}

}  // namespace
