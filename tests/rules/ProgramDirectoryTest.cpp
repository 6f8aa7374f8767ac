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

TEST(ProgramDirectory, IsTheExecutablesFolderUntilReplaced) {
    // A fresh process: other tests in this one have replaced the directory already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string directory = GetProgramDirectory();
            const bool endsInSlash = !directory.empty() && directory.back() == '/';
            const bool holdsThisProgram =
                fs::equivalent(directory + "test_rules", fs::read_symlink("/proc/self/exe"));
            std::exit(endsInSlash && holdsThisProgram ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ProgramDirectory, ReplacementAlwaysEndsInASlash) {
    TestDirectory folder;  // restores nothing of ours; every test sets its own
    SetProgramDirectory("/tmp/somewhere");
    EXPECT_EQ(GetProgramDirectory(), "/tmp/somewhere/");
    SetProgramDirectory("/tmp/else/");
    EXPECT_EQ(GetProgramDirectory(), "/tmp/else/");
    SetProgramDirectory("");
    EXPECT_EQ(GetProgramDirectory(), "./");
}

TEST(ProgramDirectory, ListsRegularFilesByExtensionSortedWithoutCase) {
    TestDirectory folder;
    for (const char* name :
         {"b.fdf", "A.FDF", "c.Fdf", "notes.txt", "x.fdf.bak", "fdf", "Specials.txt"}) {
        folder.Write(name, "Name=x\n");
    }
    fs::create_directory(folder.File("x.fdf"));
    fs::create_symlink(folder.File("b.fdf"), folder.File("link.fdf"));

    EXPECT_EQ(ListFilesWithExtension(folder.Path(), ".fdf"),
              (Names{"A.FDF", "b.fdf", "c.Fdf", "link.fdf"}));
    EXPECT_EQ(ListFilesWithExtension(folder.Path(), ".FLS"), Names{});
    // Without the trailing slash the same folder is meant.
    const std::string bare = folder.Path().substr(0, folder.Path().size() - 1);
    EXPECT_EQ(ListFilesWithExtension(bare, ".txt"), (Names{"notes.txt", "Specials.txt"}));
    EXPECT_EQ(ListFilesWithExtension(folder.File("missing/"), ".fdf"), Names{});
}

}  // namespace
