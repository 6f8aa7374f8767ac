/*
 * Measures how replacing one points definition file with another changes prices. Both files are
 * read into separate AppStates and every chosen ship file is priced under each; when no files are
 * named, every roster in the program folder is also totalled under each. The results become Rows,
 * sorted so that gained, lost or odd prices come first and then by size of change. They are
 * printed as tab-separated text, a Markdown section or JSON, followed by a one-line summary. Read
 * issues from both rules files share one ReadReport and are printed first. The exit status is 2 if
 * a ship file could not be read, 1 if anything changed, and otherwise 0.
 */
#include "cli/ImpactCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/AppState.h"
#include "app/ShipChoices.h"
#include "app/Unresolved.h"
#include "cli/BreakdownText.h"
#include "cli/CliText.h"
#include "fleet/RosterFile.h"
#include "fleet/RosterRules.h"
#include "fleet/RulesImpact.h"
#include "fleet/ShipPrices.h"
#include "fleetlists/FleetList.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionFile.h"
#include "rules/TextConventions.h"
#include "ship/ShipFile.h"

namespace {

// False, with the message on `err`, when the file cannot be read or is no
// definition file at all (neither a name nor a fleet). What the reader found
// goes to `report`.
bool ReadRules(const std::string& path, PointsSystem& system, ReadReport& report,
               std::ostream& err) {
    // Opened in binary so that the definition parser sees the bytes unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "orvalis-cli: cannot read " << Quoted(path) << "\n";
        return false;
    }
    ParseDefinitionStream(system, in, path, &report);
    // The path is kept after parsing; PrintMarkdown later uses it to tell two same-named systems
    // apart.
    system.fileName = path;
    // Issues found while parsing stay in `report` even when the file is then refused.
    if (!IsDefinition(system)) {
        err << "orvalis-cli: " << Quoted(path)
            << " is not a definition file: it has neither Name= nor a fleet\n";
        return false;
    }
    return true;
}

std::vector<std::string> FolderFiles(const std::string& directory, const char* extension) {
    std::vector<std::string> files;
    for (const std::string& name : ListFilesWithExtension(directory, extension)) {
        // No separator is added, so `directory` acts as a prefix; shown() in RunImpact strips
        // exactly that prefix back off.
        files.push_back(directory + name);
    }
    return files;
}

struct Row {
    std::string file;  // as shown
    std::string name;  // the class, or the roster's list
    std::optional<std::int64_t> before;
    std::optional<std::int64_t> after;
    std::string note;
    // A roster total present on one side only also counts as changed.
    ImpactKind kind = ImpactKind::Unchanged;  // a roster's: Unchanged or (any change) Dearer
    bool problemsMoved = false;               // a roster's problems differ

    bool changed() const { return kind != ImpactKind::Unchanged; }
    // Gained or lost prices, and prices on what the rules lack, first; then the
    // size of the change.
    long long size() const {
        const bool plain = kind == ImpactKind::Unchanged || kind == ImpactKind::Dearer ||
                           kind == ImpactKind::Cheaper;
        return before && after && plain ? std::llabs(*after - *before)
                                        : std::numeric_limits<long long>::max();
    }
};

void SortByChange(std::vector<Row>& rows) {
    // The sort is stable, so rows of equal size keep the order their files were read in; the
    // largest comes first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.size() > b.size(); });
}

std::string Figure(const std::optional<std::int64_t>& points) {
    return points ? std::to_string(*points) : std::string("-");
}

std::string Change(const Row& row) {
    if (!row.before || !row.after) {
        return "-";
    }
    const long long change = *row.after - *row.before;
    // Example: 35 to 40 gives "+5", 40 to 35 gives "-5" from to_string, and no change gives "0".
    return std::string(change > 0 ? "+" : "").append(std::to_string(change));
}

nlohmann::json JsonPoints(const std::optional<std::int64_t>& points) {
    return points ? nlohmann::json(*points) : nlohmann::json(nullptr);
}

const char* KindName(ImpactKind kind) {
    switch (kind) {
        case ImpactKind::Unchanged:
            return "unchanged";
        case ImpactKind::Dearer:
            return "dearer";
        case ImpactKind::Cheaper:
            return "cheaper";
        case ImpactKind::LostPrice:
            return "no longer priced";
        case ImpactKind::GainedPrice:
            return "newly priced";
        case ImpactKind::StandIn:
            return "priced on what its rules lack";
        case ImpactKind::Overflow:
            return "total too large";
    }
    return "";
}

nlohmann::json JsonRows(const std::vector<Row>& rows, const char* nameKey) {
    nlohmann::json json = nlohmann::json::array();
    for (const Row& row : rows) {
        // The change is null unless both figures exist, matching the "-" of the text output.
        json.push_back(
            {{"file", ForDisplay(row.file)},
             {nameKey, ForDisplay(row.name)},
             {"before", JsonPoints(row.before)},
             {"after", JsonPoints(row.after)},
             {"change", row.before && row.after ? nlohmann::json(*row.after - *row.before)
                                                : nlohmann::json(nullptr)},
             {"note", ForDisplay(row.note)}});
    }
    return json;
}

nlohmann::json JsonShipRows(const std::vector<Row>& rows) {
    nlohmann::json json = JsonRows(rows, "class");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Only ship rows carry a kind; roster rows leave it out.
        json[i]["kind"] = KindName(rows[i].kind);
    }
    return json;
}

// "2 of 7 ship files change price (1 dearer, 1 cheaper; largest: Lamplighter +5)".
std::string Summary(const std::vector<Row>& ships, const std::vector<Row>& rosters) {
    // Unchanged rows are skipped; LostPrice and GainedPrice fall to the default and count as
    // other.
    int dearer = 0, cheaper = 0, other = 0, standIn = 0, overflow = 0;
    const Row* largest = nullptr;
    for (const Row& row : ships) {
        switch (row.kind) {
            case ImpactKind::Unchanged:
                continue;
            case ImpactKind::Dearer:
            case ImpactKind::Cheaper:
                (row.kind == ImpactKind::Dearer ? dearer : cheaper) += 1;
                // The largest is sought only among plain dearer or cheaper rows; the strict >
                // keeps the first of equal sizes, which after sorting is the earlier row.
                if (largest == nullptr || row.size() > largest->size()) {
                    largest = &row;
                }
                break;
            case ImpactKind::StandIn:
                ++standIn;
                break;
            case ImpactKind::Overflow:
                ++overflow;
                break;
            default:
                ++other;
        }
    }
    const int changed = dearer + cheaper + other + standIn + overflow;
    // Example: 2 changed out of 7 gives "2 of 7 ship files change price"; 1 of 1 gives "1 of 1
    // ship file changes price".
    std::string text = std::to_string(changed) + " of " + std::to_string(ships.size()) +
                       (ships.size() == 1 ? " ship file" : " ship files") +
                       (changed == 1 ? " changes" : " change") + " price";
    if (changed > 0) {
        std::vector<std::string> parts;
        if (dearer > 0) {
            parts.push_back(std::to_string(dearer) + " dearer");
        }
        if (cheaper > 0) {
            parts.push_back(std::to_string(cheaper) + " cheaper");
        }
        if (other > 0) {
            parts.push_back(std::to_string(other) + " gain or lose a price");
        }
        if (standIn > 0) {
            parts.push_back(std::to_string(standIn) + " priced on what " +
                            (standIn == 1 ? "its rules lack" : "their rules lack"));
        }
        if (overflow > 0) {
            parts.push_back(std::to_string(overflow) + (overflow == 1 ? " total" : " totals") +
                            " too large for a price");
        }
        // The parts are joined with ", " inside the brackets, and the largest change follows after
        // "; ".
        text += " (";
        for (std::size_t i = 0; i < parts.size(); ++i) {
            text += (i == 0 ? "" : ", ") + parts[i];
        }
        if (largest != nullptr) {
            text += "; largest: " + ForDisplay(largest->name) + " " + Change(*largest);
        }
        text += ")";
    }
    if (!rosters.empty()) {
        // Two roster counts are kept: rosters whose totals changed, and separately rosters whose
        // problems moved; the two may overlap.
        const auto moved = std::count_if(rosters.begin(), rosters.end(),
                                         [](const Row& row) { return row.changed(); });
        const auto problems = std::count_if(rosters.begin(), rosters.end(),
                                            [](const Row& row) { return row.problemsMoved; });
        text += "; " + std::to_string(moved) + " of " + std::to_string(rosters.size()) +
                (rosters.size() == 1 ? " roster" : " rosters") +
                (moved == 1 ? " changes" : " change") + " total";
        if (problems > 0) {
            text += ", " + std::to_string(problems) + (problems == 1 ? " changes" : " change") +
                    " problems";
        }
    }
    return text;
}

// A cell of a Markdown table: what could end the cell or start markup is escaped.
std::string Cell(const std::string& text) {
    std::string out;
    // Text passes through ForDisplay first, so control bytes are already '?' before escaping; for
    // example "a|b" becomes "a\|b".
    for (const char c : ForDisplay(text)) {
        if (c == '|' || c == '\\' || c == '*' || c == '_' || c == '`' || c == '[' || c == ']' ||
            c == '<') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

void PrintText(std::ostream& out, const std::vector<Row>& ships, const std::vector<Row>& rosters) {
    out << "file\tclass\tbefore\tafter\tchange\tnote\n";
    for (const Row& row : ships) {
        out << ForDisplay(row.file) << '\t' << ForDisplay(row.name) << '\t' << Figure(row.before)
            << '\t' << Figure(row.after) << '\t' << Change(row) << '\t' << ForDisplay(row.note)
            << '\n';
    }
    // The roster table gets its own header after a blank line and is printed only when rosters
    // were read.
    if (!rosters.empty()) {
        out << "\nroster\tlist\tbefore\tafter\tchange\tnote\n";
        for (const Row& row : rosters) {
            out << ForDisplay(row.file) << '\t' << ForDisplay(row.name) << '\t'
                << Figure(row.before) << '\t' << Figure(row.after) << '\t' << Change(row) << '\t'
                << ForDisplay(row.note) << '\n';
        }
    }
}

// The shortest ends of two paths, whole components, that tell them apart
// ("Concord.fdf" and "Concord-2.fdf"; "old/Concord.fdf" and "new/Concord.fdf").
std::pair<std::string, std::string> DistinctTails(const std::string& a, const std::string& b) {
    const std::filesystem::path first = std::filesystem::path(a).lexically_normal();
    const std::filesystem::path second = std::filesystem::path(b).lexically_normal();
    // When the normalised paths are the same, only the filenames are shown.
    if (first == second) {
        return {first.filename().string(), second.filename().string()};
    }
    std::vector<std::filesystem::path> partsA(first.begin(), first.end());
    std::vector<std::filesystem::path> partsB(second.begin(), second.end());
    // Tries ever longer tails, from the last component up, and stops at the first length where
    // they differ or where the shorter path is used whole. Example: "old/Concord.fdf" and
    // "new/Concord.fdf" match at one component and differ at two, giving both full paths.
    for (std::size_t n = 1; n <= std::max(partsA.size(), partsB.size()); ++n) {
        const auto tail = [n](const std::vector<std::filesystem::path>& parts) {
            std::filesystem::path joined;
            // A tail longer than the path takes the whole path.
            for (std::size_t k = parts.size() > n ? parts.size() - n : 0; k < parts.size(); ++k) {
                joined /= parts[k];
            }
            return joined.string();
        };
        if (tail(partsA) != tail(partsB) || n >= std::min(partsA.size(), partsB.size())) {
            return {tail(partsA), tail(partsB)};
        }
    }
    return {a, b};
}

void PrintMarkdown(std::ostream& out, const PointsSystem& oldSystem, const PointsSystem& newSystem,
                   const std::vector<Row>& ships, const std::vector<Row>& rosters) {
    // A new version often keeps its name: the files tell the two apart then, by
    // as much of their paths as differs, never the folders of the poster's disk.
    const std::pair<std::string, std::string> files =
        DistinctTails(oldSystem.fileName, newSystem.fileName);
    // With equal names the heading shows each side's distinguishing path tail; with different
    // names the names alone suffice.
    const auto title = [&](const PointsSystem& system) {
        return oldSystem.name.view() == newSystem.name.view()
                   ? Cell(system.name.str()) + " (" +
                         Cell(&system == &oldSystem ? files.first : files.second) + ")"
                   : Cell(system.name.str());
    };
    out << "### " << title(oldSystem) << " to " << title(newSystem) << "\n\n";
    // The separator row right-aligns the three number columns.
    const auto table = [&](const char* first, const char* second, const std::vector<Row>& rows) {
        out << "| " << first << " | " << second << " | Before | After | Change | Note |\n"
            << "|---|---|--:|--:|--:|---|\n";
        for (const Row& row : rows) {
            out << "| " << Cell(row.file) << " | " << Cell(row.name) << " | " << Figure(row.before)
                << " | " << Figure(row.after) << " | " << Change(row) << " | " << Cell(row.note)
                << " |\n";
        }
        out << "\n";
    };
    table("Ship file", "Class", ships);
    if (!rosters.empty()) {
        table("Roster", "Fleet list", rosters);
    }
}

// A roster priced under one system alone, with the folder's fleet lists and
// ships; no total when its list or system is not there.
std::optional<std::int64_t> RosterTotal(const Roster& roster, AppState& state, RosterCosts& costs) {
    ShipPriceBook prices(state.programDirectory);
    costs = PriceRoster(roster, state, prices);
    // `costs` is filled even when no total is returned, so the caller can still compare problems.
    if (costs.system == nullptr || costs.list == nullptr) {
        return std::nullopt;
    }
    return costs.total;
}

// What a roster's line says of the problems the new rules bring and end.
std::string ProblemsNote(const RosterImpact& moved) {
    std::string note;
    for (const std::string& problem : moved.newProblems) {
        // Example: one new and one gone problem give "new problem: A; problem gone: B"; new
        // problems always come first.
        note.append(note.empty() ? "" : "; ").append("new problem: ").append(problem);
    }
    for (const std::string& problem : moved.goneProblems) {
        note.append(note.empty() ? "" : "; ").append("problem gone: ").append(problem);
    }
    return note;
}

}  // namespace

int RunImpact(const ImpactOptions& options, const std::string& programDirectory, std::ostream& out,
              std::ostream& err) {
    AppState before;
    AppState after;
    ReadReport problems;
    // Each rules file gets its own AppState, with a single system built in place. The || stops at
    // the first failure, so a bad old file means the new one is never read.
    if (!ReadRules(options.oldRules, before.pointsSystems.emplace_back(), problems, err) ||
        !ReadRules(options.newRules, after.pointsSystems.emplace_back(), problems, err)) {
        return kExitError;
    }
    PointsSystem& oldSystem = before.pointsSystems.front();
    PointsSystem& newSystem = after.pointsSystems.front();
    // Naming no files means the whole program folder: every ship file, plus the rosters further
    // down.
    const bool wholeFolder = options.files.empty();
    const std::vector<std::string> files =
        wholeFolder ? FolderFiles(programDirectory, kShipFileExtension) : options.files;
    const auto shown = [&](const std::string& file) {
        // Folder paths are shown relative to the program directory; named files are shown as
        // given.
        return wholeFolder ? file.substr(programDirectory.size()) : file;
    };

    bool unreadable = false;
    std::vector<Row> ships;
    for (const std::string& file : files) {
        ShipClass fresh{};
        // An unreadable ship is reported and skipped, but it sets the error exit status.
        if (!ReadShipFile(file, fresh)) {
            err << "orvalis-cli: cannot read " << Quoted(file) << "\n";
            unreadable = true;
            continue;
        }
        // In folder mode only ships that AboutEither accepts for either system are listed; named
        // files are always listed.
        if (wholeFolder && !AboutEither(fresh, &oldSystem, &newSystem)) {
            continue;
        }
        const ShipImpact impact = ImpactOnShip(fresh, &oldSystem, &newSystem);
        // The braces follow Row's field order, so the note must come before the kind.
        Row row{shown(file),  fresh.name.str(),   impact.before,
                impact.after, ImpactNote(impact), KindOf(impact)};
        // The term-level explanation is added only when both prices exist and differ, and it goes
        // after any note the impact itself produced.
        if (options.explain && impact.before && impact.after && impact.changed()) {
            const std::string moved = MovedTerms(fresh, &oldSystem, &newSystem);
            row.note = row.note.empty() ? moved : row.note + "; " + moved;
        }
        ships.push_back(std::move(row));
    }
    SortByChange(ships);

    std::vector<Row> rosters;
    if (wholeFolder) {
        for (AppState* state : {&before, &after}) {
            // Both states get the same folder and fleet lists, and each prices with the one system
            // it loaded, so only the rules differ between before and after.
            state->programDirectory = programDirectory;
            state->activeSystem = &state->pointsSystems.front();
            state->fleetLists = LoadFleetLists(programDirectory);
        }
        for (const std::string& file : FolderFiles(programDirectory, kRosterFileExtension)) {
            Roster roster;
            // Unlike ships, unreadable rosters are skipped silently and do not change the exit
            // status.
            if (!ReadRosterFile(file, roster)) {
                continue;
            }
            RosterCosts old;
            RosterCosts now;
            Row row{shown(file),
                    roster.list,
                    RosterTotal(roster, before, old),
                    RosterTotal(roster, after, now),
                    {}};
            RosterImpact moved;
            // Problems are compared even when a total is missing, since RosterTotal fills the
            // costs regardless.
            MoveProblems(old.problems, now.problems, moved);
            if (!row.before || !row.after) {
                row.note = "its fleet list or its fleet is not there";
            }
            if (const std::string problems = ProblemsNote(moved); !problems.empty()) {
                row.note = row.note.empty() ? problems : row.note + "; " + problems;
            }
            // This uses std::optional equality: two missing totals count as unchanged, while one
            // missing total counts as a change.
            row.kind = row.before == row.after ? ImpactKind::Unchanged : ImpactKind::Dearer;
            row.problemsMoved = moved.problemsChanged();
            rosters.push_back(std::move(row));
        }
        SortByChange(rosters);
    }

    // Findings (exit 1) cover any ship price change and any roster whose total or problems moved.
    const bool changed =
        std::any_of(ships.begin(), ships.end(), [](const Row& row) { return row.changed(); }) ||
        std::any_of(rosters.begin(), rosters.end(),
                    [](const Row& row) { return row.changed() || row.problemsMoved; });
    const std::string summary = Summary(ships, rosters);
    if (options.json) {
        nlohmann::json problemsJson = nlohmann::json::array();
        for (const ReadIssue& issue : problems.issues) {
            problemsJson.push_back({{"file", ForDisplay(issue.file)},
                                    {"line", issue.line},
                                    {"message", ForDisplay(issue.message)}});
        }
        nlohmann::json result = {
            {"problems", problemsJson}, {"ships", JsonShipRows(ships)}, {"summary", summary}};
        // The rosters key appears in JSON only in folder mode, and it appears there even when
        // empty.
        if (wholeFolder) {
            result["rosters"] = JsonRows(rosters, "list");
        }
        out << result.dump(2) << '\n';
    } else {
        for (const ReadIssue& issue : problems.issues) {
            // A line of 0 means the issue has no line, so the ":N" part is left out.
            out << ForDisplay(issue.file)
                << (issue.line > 0 ? ":" + std::to_string(issue.line) : "") << ": "
                << ForDisplay(issue.message) << '\n';
        }
        if (!problems.issues.empty()) {
            out << "(read problems in the rules above: prices below may show them)\n\n";
        }
        if (options.markdown) {
            PrintMarkdown(out, oldSystem, newSystem, ships, rosters);
        } else {
            PrintText(out, ships, rosters);
            out << '\n';
        }
        out << ForDisplay(summary) << '\n';
    }
    // An unreadable ship file outranks any change in the exit status.
    return unreadable ? kExitError : changed ? kExitFindings : kExitOk;
}
