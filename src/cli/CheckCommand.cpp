#include "cli/CheckCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/ShipChoices.h"
#include "app/SystemPrices.h"
#include "cli/CliText.h"
#include "cli/Unresolved.h"
#include "fleetlists/FleetList.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "rules/TextConventions.h"
#include "ship/ShipFile.h"
#include "specials/SpecialsCatalogue.h"

namespace {

enum class FileKind { Definition, FleetList, Specials, Ship, Unknown };

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

FileKind KindOf(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (EndsWithNoCase(name, ".fdf")) {
        return FileKind::Definition;
    }
    if (EndsWithNoCase(name, ".fls")) {
        return FileKind::FleetList;
    }
    if (EndsWithNoCase(name, kShipFileExtension)) {
        return FileKind::Ship;
    }
    if (EqualsNoCase(name, kSpecialsFileName)) {
        return FileKind::Specials;
    }
    return FileKind::Unknown;
}

// The line each ship-file key was last read from (later lines win), so a name
// the rules don't know points at its line.
std::map<std::string, int> ShipKeyLines(const std::string& path) {
    static const char* const fields[] = {"fleet",   "system",  "type",  "speed", "turn",
                                         "shields", "turrets", "armor", "fudge"};
    std::map<std::string, int> lines;
    std::ifstream in(path, std::ios::binary);
    LineReader reader(in, kShipLineCapacity);
    std::string line;
    while (reader.Next(line)) {
        for (const char* field : fields) {
            if (MatchKey(line, ShipFileKey(field))) {
                lines[field] = reader.LineNumber();
            }
        }
    }
    return lines;
}

class Checker {
  public:
    Checker(const AppState& app, std::ostream& err) : app_(app), err_(err) {}

    void Check(const std::string& path, FileKind kind) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            Fail(path);
            return;
        }
        if (kind == FileKind::Ship) {
            CheckShip(path);
            return;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Fail(path);
            return;
        }
        switch (kind) {
            case FileKind::Definition: {
                auto* system = new PointsSystem{};
                ParseDefinitionStream(*system, in, path, &report_);
                FreePointsSystems(system);
                break;
            }
            case FileKind::FleetList: {
                auto* list = new FleetList{};
                ReadFleetListStream(*list, in, path, &report_);
                FreeFleetLists(list);
                break;
            }
            case FileKind::Specials:
                // Into the in-memory catalogue, which the command never saves.
                LoadSpecialsStream(in, path, &report_);
                break;
            default:
                break;
        }
    }

    void Unknown(const std::string& path) {
        err_ << "orvalis-cli: cannot tell what kind of file " << Quoted(path)
             << " is (expected .fdf, .fls, .osf or " << kSpecialsFileName << ")\n";
        failed_ = true;
    }

    const ReadReport& report() const { return report_; }
    bool failed() const { return failed_; }

  private:
    void Fail(const std::string& path) {
        err_ << "orvalis-cli: cannot read " << Quoted(path) << "\n";
        failed_ = true;
    }

    void CheckShip(const std::string& path) {
        ShipClass fresh{};
        ReadReport shipReport;
        SavedPoints saved;
        if (!ReadShipFile(path, fresh, &shipReport, &saved)) {
            Fail(path);
            return;
        }
        report_.issues.insert(report_.issues.end(), shipReport.issues.begin(),
                              shipReport.issues.end());
        const LoadedShip loaded = ResolveLoadedShip(fresh, app_.pointsSystems, app_.activeSystem);
        const bool stale = loaded.priced && IsStalePrice(saved, loaded.design.points);
        if (loaded.unresolved.empty() && !stale) {
            return;
        }
        const std::map<std::string, int> lines = ShipKeyLines(path);
        ReadReport names;
        for (const std::string& field : loaded.unresolved) {
            const auto line = lines.find(field);
            names.Add(path, line != lines.end() ? line->second : 0,
                      UnresolvedMessage(loaded, fresh, field));
        }
        if (stale) {
            names.Add(path, saved.line,
                      "saved at " + PointsText(saved.points) + ", " +
                          std::to_string(loaded.design.points) + " now");
        }
        std::stable_sort(names.issues.begin(), names.issues.end(),
                         [](const ReadIssue& a, const ReadIssue& b) { return a.line < b.line; });
        report_.issues.insert(report_.issues.end(), names.issues.begin(), names.issues.end());
    }

    const AppState& app_;
    std::ostream& err_;
    ReadReport report_;
    bool failed_ = false;
};

// Every data file of the program directory, definition files first.
std::vector<std::pair<std::string, FileKind>> ProgramDirectoryFiles() {
    const std::string directory = GetProgramDirectory();
    std::vector<std::pair<std::string, FileKind>> files;
    for (const std::string& name : ListFilesWithExtension(directory, ".fdf")) {
        files.emplace_back(directory + name, FileKind::Definition);
    }
    for (const std::string& name : ListFilesWithExtension(directory, ".fls")) {
        files.emplace_back(directory + name, FileKind::FleetList);
    }
    std::error_code error;
    if (std::filesystem::exists(directory + kSpecialsFileName, error)) {
        files.emplace_back(directory + kSpecialsFileName, FileKind::Specials);
    }
    for (const std::string& name : ListFilesWithExtension(directory, kShipFileExtension)) {
        files.emplace_back(directory + name, FileKind::Ship);
    }
    return files;
}

}  // namespace

int RunCheck(const AppState& app, const std::vector<std::string>& files, std::ostream& out,
             std::ostream& err) {
    Checker checker(app, err);
    if (files.empty()) {
        for (const auto& [path, kind] : ProgramDirectoryFiles()) {
            checker.Check(path, kind);
        }
    } else {
        for (const std::string& path : files) {
            const FileKind kind = KindOf(path);
            if (kind == FileKind::Unknown) {
                checker.Unknown(path);
            } else {
                checker.Check(path, kind);
            }
        }
    }
    for (const ReadIssue& issue : checker.report().issues) {
        out << ForDisplay(issue.file);
        if (issue.line > 0) {
            out << ':' << issue.line;
        }
        out << ": " << ForDisplay(issue.message) << '\n';
    }
    if (checker.failed()) {
        return kExitError;
    }
    return checker.report().issues.empty() ? kExitOk : kExitFindings;
}
