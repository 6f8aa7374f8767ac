/*
 * Tests WriteFileAtomically. It should create or replace a whole file, keep the mode of a file it
 * replaces and give a new file the umask mode. It should follow symbolic links to their target. On
 * any failure it should return "cannot write <path>: <reason>" and leave the old contents and no
 * temporary file behind. SetAtomicWriteFaultHook installs a callback that is asked before each
 * named step, such as "open", "write" or "rename"; when it returns false, that step fails. The
 * fixture clears the hook in TearDown, so a failed assertion cannot leave it set for later tests.
 * When the tests run as root, WriteAsOrdinaryUser reruns a write as an unprivileged user.
 */
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/SameText.h"
#include "support/TestDirectory.h"

namespace fs = std::filesystem;

namespace {

// Gives the names of the folder's direct entries as a sorted set; the tests use it to show that no
// temporary file is left behind.
std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// What WriteFileAtomically says ("" for success) when an ordinary user writes
// `name` in `folder`. Root writes anywhere, so as root the folder and its files
// are handed to "nobody" and the write runs in a child that became "nobody".
std::string WriteAsOrdinaryUser(const std::string& root, const std::string& folder,
                                const std::string& name, const std::string& contents) {
    // Turns the WriteResult into its error text, or "" on success, so a direct write and a write
    // in a child report alike.
    const auto write = [&] {
        const WriteResult result = WriteFileAtomically(folder + name, contents);
        return result ? std::string() : result.error;
    };
    if (geteuid() != 0) {
        return write();
    }
    // Every entry under root is handed to this id. lchown changes the links themselves, not what
    // they point to.
    constexpr uid_t kNobody = 65534;
    // The top of the tree is opened to others so that the unprivileged child can reach the test
    // folder.
    chmod(root.c_str(), 0755);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        lchown(entry.path().c_str(), kNobody, kNobody);
    }
    // The child sends its result back through this pipe; the parent reads until end of file.
    int channel[2];
    if (pipe(channel) != 0) {
        return "<no pipe>";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string said = "<could not become nobody>";
        // The group is changed before the user, because once uid 0 is given up the process can no
        // longer change its group.
        if (setgid(kNobody) == 0 && setuid(kNobody) == 0) {
            said = write();
        }
        const ssize_t ignored = ::write(channel[1], said.data(), said.size());
        (void)ignored;
        // _exit skips atexit handlers and static destructors, so the forked copy does not run the
        // test framework's shutdown.
        _exit(0);
    }
    // The parent closes its copy of the write end, so that read returns 0 once the child has
    // exited.
    close(channel[1]);
    std::string said;
    char buffer[256];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    // Waits for the child, so no zombie process is left after each call.
    waitpid(child, nullptr, 0);
    return said;
}

// Clears the seam whatever the test does.
class AtomicFileTest : public ::testing::Test {
  protected:
    void TearDown() override { SetAtomicWriteFaultHook({}); }

    TestDirectory dir;
};

// The empty write at the end must still leave a.txt in place, and a.txt must be the folder's only
// entry.
TEST_F(AtomicFileTest, CreatesAndReplacesWholeFiles) {
    const std::string path = dir.File("a.txt");
    ASSERT_TRUE(WriteFileAtomically(path, "first\r\n"));
    EXPECT_SAME_TEXT(dir.Read("a.txt"), "first\r\n");

    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    EXPECT_SAME_TEXT(dir.Read("a.txt"), "second");

    ASSERT_TRUE(WriteFileAtomically(path, ""));
    EXPECT_TRUE(dir.Exists("a.txt"));
    EXPECT_SAME_TEXT(dir.Read("a.txt"), "");
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"a.txt"});
}

TEST_F(AtomicFileTest, KeepsTheModeOfTheFileItReplaces) {
    dir.Write("shared.txt", "old");
    ASSERT_EQ(chmod(dir.File("shared.txt").c_str(), 0644), 0);
    ASSERT_TRUE(WriteFileAtomically(dir.File("shared.txt"), "new"));
    struct stat info {};
    ASSERT_EQ(stat(dir.File("shared.txt").c_str(), &info), 0);
    // The mask 07777 keeps only the permission bits, leaving out the file-type bits of st_mode.
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(AtomicFileTest, NewFilesGetTheUsualModeNotThePrivateTemporaryOne) {
    // With umask 022 a new file is expected to be 0644, that is 0666 less 022. The umask is
    // restored before any assertion can return early.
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
    // Target must be refused: the directory and its file stay as they were, and no temporary is
    // left beside them.
    const WriteResult result = WriteFileAtomically(dir.File("folder.osf"), "data");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "cannot write " + dir.File("folder.osf") + ": Is a directory");
    EXPECT_TRUE(fs::is_directory(dir.File("folder.osf")));
    EXPECT_SAME_TEXT(dir.Read("folder.osf/inside"), "keep");
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"folder.osf"});
}

TEST_F(AtomicFileTest, ReportsAMissingOrUnusableFolder) {
    const std::string missing = dir.File("no/such/x.osf");
    EXPECT_EQ(WriteFileAtomically(missing, "x").error,
              "cannot write " + missing + ": No such file or directory");

    // A plain file where the folder should be fails for root too.
    dir.Write("plain", "keep");
    // A regular file used as a parent gives ENOTDIR, which permission checks do not bypass.
    const std::string underFile = dir.File("plain/x.osf");
    EXPECT_EQ(WriteFileAtomically(underFile, "x").error,
              "cannot write " + underFile + ": Not a directory");
    EXPECT_SAME_TEXT(dir.Read("plain"), "keep");
}

// A folder that takes no new files: a writable file in it is overwritten in
// place; a new file cannot be made; a write that fails part-way puts the old
// contents back.
TEST_F(AtomicFileTest, ReadOnlyFolderWritesAWritableFileInPlace) {
    // The tree two levels above the test folder is what WriteAsOrdinaryUser hands over when the
    // tests run as root.
    const std::string root = fs::path(dir.Path()).parent_path().parent_path().string();
    dir.Write("a.txt", "old contents");
    ASSERT_EQ(chmod(dir.File("a.txt").c_str(), 0644), 0);
    // With the folder at 0555 no new entry can be made in it, so the writer cannot create a
    // temporary file beside a.txt.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);

    EXPECT_EQ(WriteAsOrdinaryUser(root, dir.Path(), "a.txt", "new"), "");
    EXPECT_SAME_TEXT(dir.Read("a.txt"), "new");

    const std::string longer(9000, 'x');  // three write chunks; the second fails
    int writes = 0;
    // Returns false only on the second "write" step. The failure must be reported as a full disk,
    // and a.txt must read "new" afterwards.
    SetAtomicWriteFaultHook([&](std::string_view step) { return step != "write" || ++writes < 2; });
    EXPECT_EQ(WriteAsOrdinaryUser(root, dir.Path(), "a.txt", longer),
              "cannot write " + dir.File("a.txt") + ": No space left on device");
    SetAtomicWriteFaultHook({});
    EXPECT_SAME_TEXT(dir.Read("a.txt"), "new");

    EXPECT_EQ(WriteAsOrdinaryUser(root, dir.Path(), "b.txt", "new"),
              "cannot write " + dir.File("b.txt") + ": Permission denied");
    // The folder is made writable again so that its entries can be removed after the test.
    chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"a.txt"});
}

// Saving through a symbolic link (a shared Specials.txt, say) replaces the file
// it leads to, atomically, and leaves the link a link.
TEST_F(AtomicFileTest, ALinkStaysALinkAndItsTargetIsReplaced) {
    fs::create_directory(dir.File("shared"));
    dir.Write("shared/real.txt", "old");
    struct Case {
        const char* what;
        std::string linkTarget;
    };
    // The third case goes through second.txt, which is itself a link to shared/real.txt, made just
    // below.
    const Case cases[] = {
        {"relative link", "shared/real.txt"},
        {"absolute link", dir.File("shared/real.txt")},
        {"link to a link", "second.txt"},
    };
    fs::create_symlink("shared/real.txt", dir.File("second.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The link is remade on each pass, so each case starts from its own link text.
        fs::remove(dir.File("link.txt"));
        fs::create_symlink(c.linkTarget, dir.File("link.txt"));
        const std::string contents = std::string("new through ") + c.what;

        ASSERT_TRUE(WriteFileAtomically(dir.File("link.txt"), contents));

        EXPECT_TRUE(fs::is_symlink(dir.File("link.txt")));
        // Checks that the link's own text is unchanged, not only that a link still exists.
        EXPECT_EQ(fs::read_symlink(dir.File("link.txt")).string(), c.linkTarget);
        EXPECT_SAME_TEXT(dir.Read("shared/real.txt"), contents);
        // No leftover may sit in the target's folder or in the link's folder.
        EXPECT_EQ(NamesIn(dir.File("shared")), std::set<std::string>{"real.txt"});
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"link.txt", "second.txt", "shared"}));
    }

    // A link whose file does not exist yet leads to where the file is made.
    fs::remove(dir.File("link.txt"));
    fs::create_symlink("shared/later.txt", dir.File("link.txt"));
    ASSERT_TRUE(WriteFileAtomically(dir.File("link.txt"), "made"));
    EXPECT_TRUE(fs::is_symlink(dir.File("link.txt")));
    EXPECT_SAME_TEXT(dir.Read("shared/later.txt"), "made");
}

TEST_F(AtomicFileTest, AWriteProtectedFileIsNotReplaced) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes write-protected files";
    }
    dir.Write("a.txt", "old");
    ASSERT_EQ(chmod(dir.File("a.txt").c_str(), 0444), 0);
    const WriteResult result = WriteFileAtomically(dir.File("a.txt"), "new");
    EXPECT_EQ(result.error, "cannot write " + dir.File("a.txt") + ": Permission denied");
    EXPECT_SAME_TEXT(dir.Read("a.txt"), "old");
}

// Every step the seam can fail, in the order a write takes them.
TEST_F(AtomicFileTest, EachFailedStepLeavesTheOldFileAndNoTemporary) {
    const std::string contents(10000, 'n');  // three write chunks
    // This first pass allows every step and records their names; 10000 bytes take three write
    // steps.
    std::vector<std::string> steps;
    SetAtomicWriteFaultHook([&](std::string_view step) {
        steps.emplace_back(step);
        return true;
    });
    ASSERT_TRUE(WriteFileAtomically(dir.File("probe"), contents));
    EXPECT_EQ(steps, (std::vector<std::string>{"open", "write", "write", "write", "flush", "close",
                                               "rename"}));

    // Each pass fails exactly one step by its index, from the open through the rename.
    for (std::size_t failing = 0; failing < steps.size(); ++failing) {
        SCOPED_TRACE("failing step " + std::to_string(failing) + " (" + steps[failing] + ")");
        SetAtomicWriteFaultHook({});
        dir.Write("a.txt", "old contents");
        std::size_t step = 0;
        // Counts every step whatever its name, and returns false only when the count reaches the
        // index being failed.
        SetAtomicWriteFaultHook([&](std::string_view) { return step++ != failing; });

        const WriteResult result = WriteFileAtomically(dir.File("a.txt"), contents);

        EXPECT_FALSE(result);
        // rfind with position 0 checks for the prefix only; the reason after it differs from step
        // to step.
        EXPECT_EQ(result.error.rfind("cannot write " + dir.File("a.txt") + ": ", 0), 0u)
            << result.error;
        EXPECT_SAME_TEXT(dir.Read("a.txt"), "old contents");
        // Only a.txt and the probe file written in the recording pass may remain.
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"a.txt", "probe"}));
    }
}

TEST_F(AtomicFileTest, AFullDiskPartWayThroughSaysSo) {
    dir.Write("a.txt", "old");
    int writes = 0;
    SetAtomicWriteFaultHook([&](std::string_view step) { return step != "write" || ++writes < 2; });
    const WriteResult result = WriteFileAtomically(dir.File("a.txt"), std::string(9000, 'x'));
    EXPECT_EQ(result.error, "cannot write " + dir.File("a.txt") + ": No space left on device");
    EXPECT_SAME_TEXT(dir.Read("a.txt"), "old");
}

}  // namespace
