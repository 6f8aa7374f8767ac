/*
 * Checks that reading a fleet list from text in memory gives the same list and the same report as
 * reading it from its file, and that a folder load reads an in-memory edit in place of the file of
 * that name. The two Describe overloads flatten every field of a FleetList, and every issue of a
 * ReadReport, into text, so one EXPECT_EQ compares whole readings and prints where they differ.
 * The first test gathers .fls files from the fixtures and data folders and every file of the fuzz
 * folders. The second test builds a folder with TestDirectory and passes a FileInMemory to
 * LoadFleetLists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fleetlists/FleetList.h"
#include "support/TestDirectory.h"

namespace {

// Renders a PerPoints as "count/per"; for example, count 1 and per 500 give "1/500".
std::string PerText(const PerPoints& per) {
    return std::to_string(per.count) + "/" + std::to_string(per.per);
}

// Every field of the list as text, one record a line, so two readings compare whole.
std::string Describe(const FleetList& list) {
    std::string text = "list " + list.name.str() + "|" + list.fleet.str() + "\n";
    for (const FleetListCommander& c : list.commanders) {
        text += "commander " + c.name.str() + "|" + c.required.str() + "|" + c.leadership.str() +
                "|" + std::to_string(c.reRolls) + "|" + std::to_string(c.max) + "|" +
                std::to_string(c.limitLevel) + "|" + std::to_string(c.extraCount) + "|" +
                std::to_string(c.points) + "|" + PerText(c.maxPerPoints) + "\n";
    }
    for (const FleetListExtra& e : list.extras) {
        text += "extra " + e.name.str() + "|" + std::to_string(e.limitLevel) + "|" +
                std::to_string(e.points);
        for (const auto& effect : e.effects) {
            text += "|" + effect.str();
        }
        text += "\n";
    }
    for (const FleetListGroup& g : list.groups) {
        // sameClass and sameType are appended with no '|' between them; the ships follow, one
        // field each.
        text += "group " + g.name.str() + "|" + std::to_string(g.min) + "|" +
                std::to_string(g.max) + "|" + g.requirements.str() + "|" + PerText(g.maxPerPoints) +
                "|" + PerText(g.minPerPoints) + "|" + std::to_string(g.minShips) + "|" +
                std::to_string(g.maxShips) + "|" + std::to_string(g.sameClass) +
                std::to_string(g.sameType);
        for (const auto& ship : g.ships) {
            text += "|" + ship.str();
        }
        text += "\n";
    }
    return text;
}

// Gives one "file:line: message" line per issue, in report order; an empty report gives "".
std::string Describe(const ReadReport& report) {
    std::string text;
    for (const ReadIssue& issue : report.issues) {
        text += issue.file + ":" + std::to_string(issue.line) + ": " + issue.message + "\n";
    }
    return text;
}

TEST(FleetListText, ATextReadsAsItsFileRecordsAndReportAlike) {
    std::vector<std::filesystem::path> files;
    // The fuzz folders are looked for two levels above the fixtures folder; a root that does not
    // exist is skipped below.
    const std::filesystem::path fuzz = std::filesystem::path(ORVALIS_FIXTURES) / "../../fuzz";
    for (const std::filesystem::path& root :
         {std::filesystem::path(ORVALIS_FIXTURES), std::filesystem::path(ORVALIS_DATA),
          fuzz / "corpus/fuzz_fleet_list", fuzz / "regressions/fuzz_fleet_list"}) {
        if (!std::filesystem::exists(root)) {
            continue;
        }
        // Under a root whose path contains "fuzz", every regular file is read whatever its
        // extension; elsewhere only .fls files are read.
        const bool corpus = root.string().find("fuzz") != std::string::npos;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && (corpus || entry.path().extension() == ".fls")) {
                files.push_back(entry.path());
            }
        }
    }
    // Fails when the roots held too few files, so the loop cannot pass by reading almost nothing.
    ASSERT_GT(files.size(), 10u) << "the fixtures, data/ and the fuzz corpus";
    for (const std::filesystem::path& path : files) {
        SCOPED_TRACE(path.string());
        const std::string name = path.filename().string();
        FleetList fromFile;
        ReadReport fileReport;
        // The folder is given with a trailing '/' and the name separately; ReadFleetListText gets
        // the same name, so issues in both reports carry the same file.
        ReadFleetListFile(fromFile, path.parent_path().string() + "/", name, &fileReport);
        const std::string text = ReadWholeFile(path.string());
        FleetList fromText;
        ReadReport textReport;
        ReadFleetListText(fromText, text, name, &textReport);
        EXPECT_EQ(Describe(fromText), Describe(fromFile));
        EXPECT_EQ(Describe(textReport), Describe(fileReport));
    }
}

TEST(FleetListText, AFolderReadsTheEditInPlaceOfItsFile) {
    TestDirectory dir;
    dir.Write("a.fls", "Name=First\r\n");
    dir.Write("c.fls", "Name=Third\r\n");
    const std::string edit = "Name=Edited\r\nOdd=1\r\n";
    // For c.fls the edit replaces the file's contents, giving First, Edited. b.fls is not on disk,
    // so the edit is read as a further file, between a and c, giving First, Edited, Third.
    for (const auto& [file, names] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"c.fls", {"First", "Edited"}}, {"b.fls", {"First", "Edited", "Third"}}}) {
        SCOPED_TRACE(file);
        const FileInMemory edited{file, edit};
        ReadReport report;
        std::vector<std::string> read;
        for (const FleetList& list : LoadFleetLists(dir.Path(), &report, &edited)) {
            read.push_back(list.name.str());
        }
        EXPECT_EQ(read, names);
        // Only the edited text holds Odd, so exactly one issue is expected, under the edited
        // file's name.
        EXPECT_EQ(Describe(report), file + ":2: unknown key 'Odd='\n");
    }
}

}  // namespace
