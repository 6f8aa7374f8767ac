/*
 * Tests RulesFileDocument, which tracks the bytes last read or written (the version seen) against
 * what is on disk. SetUp writes Concord.fdf and opens it, so every test starts with
 * "Name=Concord\nPoints=55\n" as seen. CheckDisk compares contents rather than time, TakeNotice
 * reports each outside version once, and Save refuses to write over an unseen version unless told
 * to overwrite. Reload adopts the disk version as seen. SplitRulesLines is checked to split lines
 * without losing or adding a byte.
 */
#include "rules/RulesFileDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestDirectory.h"

namespace {

using DiskChange = RulesFileDocument::DiskChange;
using SaveOutcome = RulesFileDocument::SaveOutcome;

// A rules file opened from a test folder, and a writer that records what it wrote.
class RulesFileDocumentTest : public testing::Test {
  protected:
    // The ASSERT ends the test here if Open fails, so no test body runs against an unopened
    // document.
    void SetUp() override {
        dir.Write("Concord.fdf", "Name=Concord\nPoints=55\n");
        ASSERT_TRUE(document.Open(dir.File("Concord.fdf")));
    }

    // Each call logs the path before writing, so `written` counts the writes Save handed to the
    // writer. An empty list proves that a refused save never reached it.
    RulesFileDocument::Writer Recorder() {
        return [this](const std::string& path, std::string_view contents) {
            written.push_back(path);
            return WriteFileAtomically(path, contents);
        };
    }

    // Another program writes the file, keeping its time as it was.
    void WriteOutsideKeepingTime(std::string_view contents) {
        // The old timestamp is put back after writing. Going 55 to 70 also keeps the byte count,
        // so only the contents tell this version apart.
        const std::string path = dir.File("Concord.fdf");
        const auto time = std::filesystem::last_write_time(path);
        dir.Write("Concord.fdf", contents);
        std::filesystem::last_write_time(path, time);
    }

    TestDirectory dir;
    RulesFileDocument document;
    std::vector<std::string> written;
};

TEST_F(RulesFileDocumentTest, TellsAnOutsideVersionFromTheOneSeen) {
    EXPECT_EQ(document.SeenBytes(), "Name=Concord\nPoints=55\n");
    EXPECT_EQ(document.CheckDisk(), DiskChange::None);

    // Other bytes of the same size at the same time: a change all the same.
    WriteOutsideKeepingTime("Name=Concord\nPoints=70\n");
    // Changed despite equal size and time shows that CheckDisk looks at the bytes.
    EXPECT_EQ(document.CheckDisk(), DiskChange::Changed);

    // The version seen again, with a new time: no change.
    dir.Write("Concord.fdf", "Name=Concord\nPoints=55\n");
    // The seen bytes, stamped an hour ahead: a new time alone is not reported as a change.
    std::filesystem::last_write_time(
        dir.File("Concord.fdf"),
        std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    EXPECT_EQ(document.CheckDisk(), DiskChange::None);

    std::filesystem::remove(dir.File("Concord.fdf"));
    // A missing file is its own state, not Changed.
    EXPECT_EQ(document.CheckDisk(), DiskChange::Gone);
}

TEST_F(RulesFileDocumentTest, EachOutsideVersionIsToldOnce) {
    EXPECT_FALSE(document.TakeNotice()) << "nothing changed";
    dir.Write("Concord.fdf", "Name=Concord\nPoints=70\n");
    // The first call after an outside write reports it and the second does not. CheckDisk still
    // says Changed, because noticing a version does not make it the one seen.
    EXPECT_TRUE(document.TakeNotice());
    EXPECT_FALSE(document.TakeNotice()) << "told already";
    EXPECT_EQ(document.CheckDisk(), DiskChange::Changed) << "told is not seen";
    dir.Write("Concord.fdf", "Name=Concord\nPoints=80\n");
    EXPECT_TRUE(document.TakeNotice()) << "another version";
    std::filesystem::remove(dir.File("Concord.fdf"));
    // Removing the file is a new state, so it is reported once more.
    EXPECT_TRUE(document.TakeNotice()) << "gone";
}

TEST_F(RulesFileDocumentTest, ASaveOverAVersionNotSeenWaitsToBeAsked) {
    dir.Write("Concord.fdf", "Name=Concord\nPoints=70\n");
    // Without the overwrite flag the save over the unseen 70 version is refused: outcome
    // DiskChanged, no write and the disk unchanged.
    const auto refused = document.Save("Name=Concord\nPoints=60\n", Recorder());
    EXPECT_EQ(refused.outcome, SaveOutcome::DiskChanged);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(dir.Read("Concord.fdf"), "Name=Concord\nPoints=70\n");

    // Asked, and the player said overwrite.
    EXPECT_EQ(document.Save("Name=Concord\nPoints=60\n", Recorder(), true).outcome,
              SaveOutcome::Saved);
    EXPECT_EQ(dir.Read("Concord.fdf"), "Name=Concord\nPoints=60\n");
    // After the forced save, the bytes written become the version seen, so the next plain Save
    // goes through.
    EXPECT_EQ(document.SeenBytes(), "Name=Concord\nPoints=60\n");
    EXPECT_EQ(document.CheckDisk(), DiskChange::None);
    // The version it wrote is seen: the next save asks nothing.
    EXPECT_EQ(document.Save("Name=Concord\nPoints=65\n", Recorder()).outcome, SaveOutcome::Saved);
    // Two writes: the forced save and the one after it. The refused save added none.
    EXPECT_EQ(written.size(), 2U);
}

TEST_F(RulesFileDocumentTest, ReloadTakesTheDiskVersionAsSeen) {
    dir.Write("Concord.fdf", "Name=Concord\nPoints=70\n");
    std::string bytes;
    // Reload returns the disk bytes and adopts them as seen. That is why CheckDisk says None,
    // TakeNotice reports nothing and a plain Save succeeds below.
    ASSERT_TRUE(document.Reload(bytes));
    EXPECT_EQ(bytes, "Name=Concord\nPoints=70\n");
    EXPECT_EQ(document.CheckDisk(), DiskChange::None);
    EXPECT_FALSE(document.TakeNotice());
    EXPECT_EQ(document.Save("Name=Concord\nPoints=75\n", Recorder()).outcome, SaveOutcome::Saved);

    std::filesystem::remove(dir.File("Concord.fdf"));
    std::string why;
    // With the file gone, Reload fails and gives its reason through the optional pointer. The seen
    // version stays the 75 bytes of the last save.
    EXPECT_FALSE(document.Reload(bytes, &why));
    EXPECT_EQ(why, "there is no such file");
    EXPECT_EQ(document.SeenBytes(), "Name=Concord\nPoints=75\n") << "kept";
}

TEST_F(RulesFileDocumentTest, ANewFileAsksWhenAFileOfItsNameAppeared) {
    // A new document's path has no file yet, and that counts as no change. A file appearing under
    // that name is Changed, and Save refuses to replace it.
    document.OpenNew(dir.File("New Points System.fdf"));
    EXPECT_TRUE(document.IsNew());
    EXPECT_EQ(document.CheckDisk(), DiskChange::None);
    dir.Write("New Points System.fdf", "Name=Someone Else's\n");
    EXPECT_EQ(document.CheckDisk(), DiskChange::Changed);
    EXPECT_EQ(document.Save("Name=Mine\n", Recorder()).outcome, SaveOutcome::DiskChanged);
    EXPECT_EQ(dir.Read("New Points System.fdf"), "Name=Someone Else's\n");
}

TEST_F(RulesFileDocumentTest, AFailedWriteSaysWhyAndKeepsTheVersionSeen) {
    // The writer's failure text comes back in result.error. The seen version stays at what Open
    // read, since nothing was written.
    const auto failing = [](const std::string&, std::string_view) {
        return WriteResult::Failure("the disk is full");
    };
    const auto result = document.Save("Name=Concord\nPoints=60\n", failing);
    EXPECT_EQ(result.outcome, SaveOutcome::Failed);
    EXPECT_EQ(result.error, "the disk is full");
    EXPECT_EQ(document.SeenBytes(), "Name=Concord\nPoints=55\n");
}

// The lines as the readers number them, each with its own end.
TEST(SplitRulesLines, SplitsAsTheReadersDo) {
    struct Case {
        std::string_view bytes;
        std::vector<std::pair<std::string, std::string>> lines;
    };
    // The cases show when CR alone ends a line. It does so in a CR-only file; in a file with LFs a
    // lone CR stays part of its line. A leading BOM stays in the first line's text, and empty
    // input gives no lines.
    const Case cases[] = {
        {"A=1\r\nB=2\nC=3", {{"A=1", "\r\n"}, {"B=2", "\n"}, {"C=3", ""}}},
        {"A=1\rB=2\r", {{"A=1", "\r"}, {"B=2", "\r"}}},
        // A file with LFs: a lone CR is a byte of its line.
        {"A=1\rB=2\nC=3\n", {{"A=1\rB=2", "\n"}, {"C=3", "\n"}}},
        {"A=1\r\nB=2\rC\r\n", {{"A=1", "\r\n"}, {"B=2\rC", "\r\n"}}},
        {"\xEF\xBB\xBF"
         "A=1\n",
         {{"\xEF\xBB\xBF"
           "A=1",
           "\n"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        std::vector<std::pair<std::string, std::string>> lines;
        std::string joined;
        for (const RulesLine& line : SplitRulesLines(c.bytes)) {
            lines.emplace_back(line.text, line.end);
            joined += line.text + line.end;
        }
        EXPECT_EQ(lines, c.lines);
        // Joining every text with its end must rebuild the input exactly, so no byte is dropped or
        // added between lines.
        EXPECT_EQ(joined, c.bytes);
    }
}

}  // namespace
