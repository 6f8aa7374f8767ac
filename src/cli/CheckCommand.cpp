/*
 * Checks data files and gathers into one ReadReport what each reader complained of, plus what only
 * the loaded rules reveal: unknown names and price problems in ship files, broken fleet-list rules
 * and stale totals in rosters, and system names repeated across definition files. RunCheck picks
 * the files, either the ones given or the ones in the program directory, and hands each to a
 * single Checker. The Checker lives for the whole run, so a definition is compared with those
 * checked before it. Ship and roster findings are tied to lines by reading the file a second time
 * with KeyLines, ShipKeyLines or WeaponLines. Issues print in the order they were added, and a
 * file that cannot be read sets a flag that turns the exit into an error.
 */
#include "cli/CheckCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "app/ShipChoices.h"
#include "app/SystemPrices.h"
#include "app/Unresolved.h"
#include "cli/CliText.h"
#include "fleet/RosterFile.h"
#include "fleet/RosterRules.h"
#include "fleetlists/FleetList.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "rules/Lookups.h"
#include "rules/TextConventions.h"
#include "rules/TextLines.h"
#include "ship/ShipFile.h"
#include "specials/SpecialsCatalogue.h"

namespace {

enum class FileKind { Definition, FleetList, Specials, Ship, Roster, Unknown };

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// The kind is decided by the ending of the file name, with case ignored, so "A.FDF" is a
// definition; the specials file is matched only by its full name.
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
    if (EndsWithNoCase(name, kRosterFileExtension)) {
        return FileKind::Roster;
    }
    if (EqualsNoCase(name, kSpecialsFileName)) {
        return FileKind::Specials;
    }
    return FileKind::Unknown;
}

constexpr const char* kEmptyDefinition =
    "empty: no line but blanks and comments, so it is not offered as a points system";
constexpr const char* kEmptyFleetList =
    "empty: no line but blanks and comments, so it holds no fleet list";

// Nothing but blanks and line ends, comments included: a rules file without a
// key, which deserves a plainer word than its reader's.
bool HoldsNothing(const std::string& path) {
    // A file that cannot be opened reads no line, so it counts as holding nothing.
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!IsBlankLine(line) && !IsCommentLine(line)) {
            return false;
        }
    }
    return true;
}

// The line each key was last read from, 0 for a key the file does not have.
std::map<std::string, int> KeyLines(const std::string& path, std::size_t capacity,
                                    std::initializer_list<std::string_view> keys) {
    // Each line is tried against every key, and a key found twice keeps the later line number.
    std::map<std::string, int> lines;
    std::ifstream in(path, std::ios::binary);
    LineReader reader(in, capacity);
    std::string line;
    while (reader.Next(line)) {
        for (const std::string_view key : keys) {
            if (MatchKey(line, key)) {
                lines[std::string(key)] = reader.LineNumber();
            }
        }
    }
    return lines;
}

// The roster file's line a problem is about.
int ProblemLine(const Roster& roster, const RosterPlace& place,
                const std::map<std::string, int>& keyLines) {
    // 0 stands for no line; RunCheck then prints only the file name.
    const auto keyLine = [&](const char* key) {
        const auto found = keyLines.find(key);
        return found != keyLines.end() ? found->second : 0;
    };
    const auto at = [](const auto& entries, int index) {
        return index >= 0 && index < static_cast<int>(entries.size())
                   ? &entries[static_cast<std::size_t>(index)]
                   : nullptr;
    };
    switch (place.kind) {
        case RosterPlace::Kind::Roster:
            return keyLine("List=");
        case RosterPlace::Kind::Limit:
            return keyLine("Limit=");
        case RosterPlace::Kind::Commander:
        case RosterPlace::Kind::Extra:
            // The extra's own line is used only when the place is an Extra and that extra exists;
            // otherwise the commander's line is used.
            if (const RosterCommander* commander = at(roster.commanders, place.commander)) {
                const RosterExtra* extra = at(commander->extras, place.extra);
                return extra != nullptr && place.kind == RosterPlace::Kind::Extra ? extra->line
                                                                                  : commander->line;
            }
            return 0;
        case RosterPlace::Kind::Squadron:
        case RosterPlace::Kind::Ship:
            if (const RosterSquadron* squadron = at(roster.squadrons, place.squadron)) {
                const RosterShip* ship = at(squadron->ships, place.ship);
                return ship != nullptr && place.kind == RosterPlace::Kind::Ship ? ship->line
                                                                                : squadron->line;
            }
            return 0;
        case RosterPlace::Kind::Group:
            return 0;
    }
    return 0;
}

// The line each ship-file key was last read from (later lines win), so a name
// the rules don't know points at its line.
std::map<std::string, int> ShipKeyLines(const std::string& path) {
    // CheckShip looks these up by the fields of `loaded.unresolved` and by "hits", so the bare
    // names must be spelled the same way.
    static const char* const fields[] = {"fleet",   "system",  "type",  "speed", "turn",
                                         "shields", "turrets", "armor", "fudge", "hits"};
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

// The line of each [Weapon]= the reader keeps, in order.
std::vector<int> WeaponLines(const std::string& path) {
    std::vector<int> lines;
    std::ifstream in(path, std::ios::binary);
    LineReader reader(in, kShipLineCapacity);
    std::string line;
    // Reading stops at kMaxWeaponSystems, so entry n is the line of the nth weapon the reader
    // kept, which is what a problem's weapon index counts.
    while (reader.Next(line) && lines.size() < static_cast<std::size_t>(kMaxWeaponSystems)) {
        if (MatchKey(line, "[Weapon]=")) {
            lines.push_back(reader.LineNumber());
        }
    }
    return lines;
}

class Checker {
  public:
    Checker(const AppState& app, std::ostream& err)
        : app_(app), err_(err), prices_(app.programDirectory) {}

    void Check(const std::string& path, FileKind kind) {
        std::error_code error;
        // The error_code form does not throw; a missing path, a folder or a failed query all fail
        // the file.
        if (!std::filesystem::is_regular_file(path, error)) {
            Fail(path);
            return;
        }
        if (app_.pointsSystems.empty() && kind != FileKind::Definition &&
            kind != FileKind::FleetList) {
            return;  // without rules only the rules files can be checked
        }
        if (kind == FileKind::Ship) {
            CheckShip(path);
            return;
        }
        if (kind == FileKind::Roster) {
            CheckRoster(path);
            return;
        }
        // Ship and roster files are opened by their own readers; the other kinds share this
        // stream.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Fail(path);
            return;
        }
        switch (kind) {
            case FileKind::Definition:
                CheckDefinition(path, in);
                break;
            case FileKind::FleetList: {
                FleetList list;
                // Issues before `start` belong to earlier files, so SaidUtf16 looks only at what
                // this file added.
                const std::size_t start = report_.issues.size();
                ReadFleetListStream(list, in, path, &report_);
                // An empty fleet list gets the plain note instead of name checks. Fleet lists also
                // reach this point when no system is loaded, hence the second test.
                if (HoldsNothing(path)) {
                    report_.Add(path, 0, kEmptyFleetList, true);
                } else if (!SaidUtf16(start) && !app_.pointsSystems.empty()) {
                    NoteFleetListNames(list, app_.pointsSystems, report_);
                }
                break;
            }
            case FileKind::Specials: {
                SpecialsCatalogue catalogue;
                LoadSpecialsStream(catalogue, in, path, &report_);
                break;
            }
            default:
                break;
        }
    }

    void Unknown(const std::string& path) {
        // A file of unknown kind counts like an unreadable one, and RunCheck then returns the
        // error exit.
        err_ << "orvalis-cli: cannot tell what kind of file " << Quoted(path)
             << " is (expected .fdf, .fls, .osf, .ofr or " << kSpecialsFileName << ")\n";
        failed_ = true;
    }

    const ReadReport& report() const { return report_; }
    bool failed() const { return failed_; }

  private:
    // A definition file, and whether an earlier one checked has its name.
    void CheckDefinition(const std::string& path, std::istream& in) {
        // Each system is held by a unique_ptr so its address stays fixed as the vector grows,
        // because systemNames_ keeps raw pointers to the first system of each name.
        PointsSystem& system = *definitions_.emplace_back(std::make_unique<PointsSystem>());
        const std::size_t start = report_.issues.size();
        ParseDefinitionStream(system, in, path, &report_);
        // The not-a-definition issue is inserted at `start`, ahead of what the parser said about
        // this file; a UTF-16 file gets only the reader's note.
        if (!IsDefinition(system) && !SaidUtf16(start)) {
            report_.issues.insert(
                report_.issues.begin() + static_cast<std::ptrdiff_t>(start),
                {path, 0, HoldsNothing(path) ? kEmptyDefinition : kNotADefinitionFile, true});
        }
        system.fileName = path;
        if (system.name.empty()) {
            return;
        }
        // Names are compared after ASCII lowercasing, so "Core" and "CORE" collide; the first file
        // keeps the entry and the later one gets the note at its name line.
        std::string folded = system.name.str();
        for (char& c : folded) {
            c = AsciiLower(c);
        }
        const auto [first, added] = systemNames_.emplace(folded, &system);
        if (!added) {
            report_.Add(path, system.nameLine, SameSystemNameNote(*first->second, system));
        }
    }

    // Whether the reader said of the file from `start` on that it is UTF-16.
    bool SaidUtf16(std::size_t start) const {
        return start < report_.issues.size() && report_.issues[start].message == kUtf16Note;
    }

    void Fail(const std::string& path) {
        err_ << "orvalis-cli: cannot read " << Quoted(path) << "\n";
        failed_ = true;
    }

    void CheckShip(const std::string& path) {
        ShipClass fresh{};
        ReadReport shipReport;
        SavedPoints saved;
        // The design and the points saved in the file are read together; `saved` feeds the
        // stale-price check.
        const ShipFileState state = ReadDesignFile(path, fresh, &shipReport, &saved);
        if (state == ShipFileState::NotAShipFile) {
            // Other text read as a design is all unknown keys: what it is says enough.
            report_.Add(path, 0, kNotAShipFile);
            return;
        }
        // Any state other than Read or NotAShipFile is reported as unreadable, with no line.
        if (state != ShipFileState::Read) {
            Fail(path);
            return;
        }
        // The reader's own issues go first and unsorted; the findings below are sorted only among
        // themselves.
        report_.issues.insert(report_.issues.end(), shipReport.issues.begin(),
                              shipReport.issues.end());
        const LoadedShip loaded = ResolveLoadedShip(fresh, app_.pointsSystems, app_.activeSystem);
        // Only a priced ship can be stale, because without a price there is nothing to compare
        // with the saved points.
        const bool stale = loaded.priced && IsStalePrice(saved, loaded.design.points);
        // A clean file costs no second read.
        if (loaded.unresolved.empty() && loaded.problems.empty() && !stale) {
            return;
        }
        const std::map<std::string, int> lines = ShipKeyLines(path);
        ReadReport names;
        for (const std::string& field : loaded.unresolved) {
            const auto line = lines.find(field);
            names.Add(path, line != lines.end() ? line->second : 0,
                      UnresolvedMessage(loaded, fresh, field));
        }
        const std::vector<int> weaponLines = WeaponLines(path);
        for (const ShipProblem& problem : loaded.problems) {
            int line = 0;
            // A problem with a weapon index falls on that weapon's line. Other problems, or an
            // index past the weapons kept, fall on the hits line, or on 0 when the file has no
            // hits key.
            if (problem.weapon >= 0 && problem.weapon < static_cast<int>(weaponLines.size())) {
                line = weaponLines[static_cast<std::size_t>(problem.weapon)];
            } else if (const auto hits = lines.find("hits"); hits != lines.end()) {
                line = hits->second;
            }
            names.Add(path, line, problem.message);
        }
        // The note names both prices, the saved one written through PointsText, at the line the
        // saved points were read from.
        if (stale) {
            names.Add(path, saved.line,
                      "saved at " + PointsText(saved.points) + ", " +
                          std::to_string(loaded.design.points) + " now");
        }
        std::stable_sort(names.issues.begin(), names.issues.end(),
                         [](const ReadIssue& a, const ReadIssue& b) { return a.line < b.line; });
        report_.issues.insert(report_.issues.end(), names.issues.begin(), names.issues.end());
    }

    // Unknown lines and cut values, then every unknown name and broken rule of
    // the fleet list, each at the line it is about.
    void CheckRoster(const std::string& path) {
        Roster roster;
        ReadReport rosterReport;
        // A roster file that cannot be read counts as a failure, not a finding.
        if (!ReadRosterFile(path, roster, &rosterReport)) {
            Fail(path);
            return;
        }
        // `prices_` is a member of the Checker, so one price book serves every roster in the run.
        const RosterCosts costs = PriceRoster(roster, app_, prices_);
        const std::map<std::string, int> keyLines =
            KeyLines(path, kRosterLineCapacity, {"List=", "System=", "Limit=", "[Points]="});
        const auto keyLine = [&](const char* key) {
            const auto found = keyLines.find(key);
            return found != keyLines.end() ? found->second : 0;
        };
        ReadReport findings;
        // This note appears only when the named system is not loaded and PriceRoster still found a
        // system to price with; it names both systems.
        if (!roster.system.empty() &&
            FindPointsSystem(roster.system, app_.pointsSystems) == nullptr &&
            costs.system != nullptr) {
            findings.Add(path, keyLine("System="),
                         "System= " + Quoted(roster.system) + " is not a loaded points system; " +
                             Quoted(costs.system->name.view()) + " prices the roster");
        }
        for (const RosterProblem& problem : costs.problems) {
            // A notice says what was not checked; check reports what breaks.
            if (!problem.notice) {
                findings.Add(path, ProblemLine(roster, problem.place, keyLines), problem.text);
            }
        }
        // An empty note means the saved total needs no remark.
        if (const std::string note = SavedTotalNote(roster, costs.total); !note.empty()) {
            findings.Add(path, keyLine("[Points]="), note);
        }
        std::stable_sort(findings.issues.begin(), findings.issues.end(),
                         [](const ReadIssue& a, const ReadIssue& b) { return a.line < b.line; });
        // Reader issues come before the line-sorted findings, as they do for ships.
        report_.issues.insert(report_.issues.end(), rosterReport.issues.begin(),
                              rosterReport.issues.end());
        report_.issues.insert(report_.issues.end(), findings.issues.begin(), findings.issues.end());
    }

    const AppState& app_;
    std::ostream& err_;
    ShipPriceBook prices_;
    // Owns every definition checked so far and keeps it alive until the Checker ends, because
    // systemNames_ points into these systems.
    std::vector<std::unique_ptr<PointsSystem>> definitions_;
    std::map<std::string, const PointsSystem*> systemNames_;  // folded name, first system
    ReadReport report_;
    // Set by Fail and Unknown; once set, the run ends with the error exit after all issues are
    // printed.
    bool failed_ = false;
};

// Every data file of the program directory, definition files first, rosters last.
std::vector<std::pair<std::string, FileKind>> ProgramDirectoryFiles(const std::string& directory) {
    std::vector<std::pair<std::string, FileKind>> files;
    // Definitions are listed first, so a repeated system name is reported on the later file of the
    // pair.
    for (const std::string& name : ListFilesWithExtension(directory, ".fdf")) {
        files.emplace_back(directory + name, FileKind::Definition);
    }
    for (const std::string& name : ListFilesWithExtension(directory, ".fls")) {
        files.emplace_back(directory + name, FileKind::FleetList);
    }
    std::error_code error;
    // Specials.txt is added only when it exists; a failed query counts as absent.
    if (std::filesystem::exists(directory + kSpecialsFileName, error)) {
        files.emplace_back(directory + kSpecialsFileName, FileKind::Specials);
    }
    for (const std::string& name : ListFilesWithExtension(directory, kShipFileExtension)) {
        files.emplace_back(directory + name, FileKind::Ship);
    }
    for (const std::string& name : ListFilesWithExtension(directory, kRosterFileExtension)) {
        files.emplace_back(directory + name, FileKind::Roster);
    }
    return files;
}

}  // namespace

int RunCheck(const AppState& app, const std::vector<std::string>& files, std::ostream& out,
             std::ostream& err, bool strict) {
    Checker checker(app, err);
    // With no files given, the program directory's files are checked in the order
    // ProgramDirectoryFiles lists them, each with its kind already known.
    if (files.empty()) {
        for (const auto& [path, kind] : ProgramDirectoryFiles(app.programDirectory)) {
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
    // All issues print before the exit status is chosen, so a run with a failed file still shows
    // its findings.
    for (const ReadIssue& issue : checker.report().issues) {
        out << ForDisplay(issue.file);
        // A line of 0, whether the issue concerns the whole file or no line was found, prints as
        // "file: message".
        if (issue.line > 0) {
            out << ':' << issue.line;
        }
        out << (issue.severity == Severity::Warning ? ": warning: " : ": ")
            << ForDisplay(issue.message) << '\n';
    }
    if (checker.failed()) {
        return kExitError;
    }
    const ReadReport& report = checker.report();
    // Any error gives the findings exit; warnings do so only with `strict`. For example, two
    // warnings and no error exit ok without strict and with findings under strict.
    return report.HasErrors() || (strict && !report.issues.empty()) ? kExitFindings : kExitOk;
}
