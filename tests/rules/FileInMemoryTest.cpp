/*
 * Checks that definition text held in memory is read exactly like the same bytes read from disk,
 * and that an in-memory edit takes the place of a folder file with exactly its name. The first
 * test walks every known definition file. It parses each one from its folder and again from its
 * text under the same name, then compares the described systems and the reports. The fixture
 * builds a folder of three definitions plus one file of another kind. It then lists the system
 * names LoadPointsSystems returns with and without an edit.
 */
#include "rules/FileInMemory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RulesText.h"
#include "rules/DefinitionFile.h"
#include "support/TestDirectory.h"

namespace {

// Every definition file the tests know: the fixtures, the bundled data and the
// fuzzers' inputs (hostile bytes, long lines, NULs included).
std::vector<std::filesystem::path> DefinitionFiles() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path fuzz = std::filesystem::path(ORVALIS_FIXTURES) / "../../fuzz";
    for (const std::filesystem::path& root :
         {std::filesystem::path(ORVALIS_FIXTURES), std::filesystem::path(ORVALIS_DATA),
          fuzz / "corpus/fuzz_definition_file", fuzz / "regressions/fuzz_definition_file"}) {
        // Missing roots are skipped, so a checkout without the fuzz folders still runs; the size
        // check in the test then guards against finding too few files.
        if (!std::filesystem::exists(root)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            // Under a fuzz root every regular file counts, whatever its name; under the other
            // roots only files whose extension is exactly ".fdf", compared with case.
            const bool corpus = root.string().find("fuzz") != std::string::npos;
            if (entry.is_regular_file() && (corpus || entry.path().extension() == ".fdf")) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

TEST(FileInMemory, ATextReadsAsItsFileRecordsAndReportAlike) {
    const std::vector<std::filesystem::path> files = DefinitionFiles();
    ASSERT_GT(files.size(), 20u) << "the fixtures, data/ and the fuzz corpus";
    for (const std::filesystem::path& path : files) {
        SCOPED_TRACE(path.string());
        // The folder gets a trailing slash and both readers get the same bare name, so the
        // positions in the two reports name the same file and can compare equal.
        const std::string folder = path.parent_path().string() + "/";
        const std::string name = path.filename().string();
        PointsSystems fromFile(1);
        ReadReport fileReport;
        ParseDefinitionFile(fromFile.front(), folder, name, &fileReport);

        const std::string text = ReadWholeFile(path.string());
        PointsSystems fromText(1);
        ReadReport textReport;
        ParseDefinitionText(fromText.front(), text, name, &textReport);

        EXPECT_EQ(DescribeSystems(fromText), DescribeSystems(fromFile));
        EXPECT_EQ(DescribeReport(textReport), DescribeReport(fileReport));
    }
}

// A folder of three systems; the edit is one of them, or a file not saved yet.
class FolderWithEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        // Lines end in CRLF. Delta.fdf carries an unknown key, so loading the folder produces a
        // report. notes.txt has the wrong extension and must never be listed.
        dir.Write("Alpha.fdf", "Name=Alpha\r\n[Fleets]\r\nFleet=A\r\n[EndFleets]\r\n");
        dir.Write("charlie.fdf", "Name=Charlie\r\n[Fleets]\r\nFleet=C\r\n[EndFleets]\r\n");
        dir.Write("Delta.fdf", "Name=Delta\r\nBogus=1\r\n");
        dir.Write("notes.txt", "Name=Not a system\r\n");
    }
    // report may be null; a null edited pointer means the folder is read as it stands on disk.
    std::vector<std::string> Names(const FileInMemory* edited, ReadReport* report = nullptr) {
        std::vector<std::string> names;
        for (const PointsSystem& system : LoadPointsSystems(dir.Path(), report, edited)) {
            names.push_back(system.name.str());
        }
        return names;
    }

    TestDirectory dir;
};

TEST_F(FolderWithEdit, TheEditedTextTakesItsFilesPlaceOrANewFilesPlaceByName) {
    struct Case {
        const char* what;
        FileInMemory edited;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"an edit of a file", {"charlie.fdf", "Name=Changed\n"}, {"Alpha", "Changed", "Delta"}},
        {"a new file between two",
         {"Bravo.fdf", "Name=Bravo\n"},
         {"Alpha", "Bravo", "Charlie", "Delta"}},
        {"a new file after all",
         {"zulu.fdf", "Name=Zulu\n"},
         {"Alpha", "Charlie", "Delta", "Zulu"}},
        // Neither a name nor a fleet: no points system.
        {"a new empty file", {"Echo.fdf", ""}, {"Alpha", "Charlie", "Delta"}},
        {"another kind of file", {"Bravo.fls", "Name=Bravo\n"}, {"Alpha", "Charlie", "Delta"}},
        {"a name equal but for case is another file",
         {"ALPHA.fdf", "Name=Upper\n"},
         {"Upper", "Alpha", "Charlie", "Delta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An edit replaces a file only on an exact name match. A new name is placed among the
        // files in their case-free sorted order, so Bravo lands between Alpha and charlie.
        EXPECT_EQ(Names(&c.edited), c.names);
    }
    // Checked after all the cases: none of the edits reached the folder itself.
    EXPECT_EQ(Names(nullptr), (std::vector<std::string>{"Alpha", "Charlie", "Delta"}));
}

TEST_F(FolderWithEdit, TheSameTextGivesTheFoldersRecordsAndReport) {
    const std::string text = dir.Read("Delta.fdf");
    const FileInMemory edited{"Delta.fdf", text};
    ReadReport fromFiles;
    ReadReport withEdit;
    EXPECT_EQ(DescribeSystems(LoadPointsSystems(dir.Path(), &withEdit, &edited)),
              DescribeSystems(LoadPointsSystems(dir.Path(), &fromFiles)));
    EXPECT_EQ(DescribeReport(withEdit), DescribeReport(fromFiles));
    // Bogus= is on the second line of Delta.fdf, so both reports give position 2.
    EXPECT_EQ(DescribeReport(withEdit), "Delta.fdf:2: unknown key 'Bogus='\n");
}

}  // namespace
