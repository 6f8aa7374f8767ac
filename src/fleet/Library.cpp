/*
 * Reads one folder's ship files and roster files into rows for the library listing, and carries
 * out duplicate, rename and delete on those files. ListLibrary first reads and prices every ship
 * file through ReadLibraryShip, then builds one ShipPriceBook over the folder and passes it to
 * ReadLibraryRoster for every roster. Ship copies and renames go through WriteShipCopy and roster
 * copies and renames through CopyRoster. Both check the new name with NewNameProblem before
 * touching any file, and both answer with a LibraryChange whose ok stays false and whose why is
 * set on any refusal. ShipFileOfClass resolves a roster entry's class to a file the way pricing
 * does, and the roster helpers use it to find and rewrite the entries that named a renamed design.
 */
#include "fleet/Library.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/SystemPrices.h"
#include "fleet/Quote.h"
#include "fleet/RosterFile.h"
#include "fleet/RosterRules.h"
#include "fleet/ShipPrices.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramDirectory.h"
#include "rules/TextConventions.h"
#include "ship/ShipFile.h"

namespace {

// Assumes `file` ends with `extension` and only cuts that many bytes off the end, e.g. "Raven.osf"
// with ".osf" gives "Raven".
std::string_view Stem(std::string_view file, std::string_view extension) {
    return file.substr(0, file.size() - extension.size());
}

// The write time is moved from the file clock to the system clock and counted in whole seconds;
// any failure, such as a file removed since it was listed, gives 0 instead of an error.
std::int64_t ModifiedSeconds(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) {
        return 0;
    }
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

// The file of the folder that `name` would take, in any letter case, other than
// `except`; empty when there is none.
std::string FileTaking(const std::string& folder, std::string_view name, std::string_view extension,
                       std::string_view except) {
    // Letter case is ignored, so a new name is refused even when it differs from an existing file
    // only in case: "raven" is taken by "Raven.osf". `except` keeps a renamed file out of its own
    // check, so renaming "Raven.osf" to "RAVEN" is not refused by itself.
    for (const std::string& file : ListFilesWithExtension(folder, extension)) {
        if (file != except && EqualsNoCase(Stem(file, extension), name)) {
            return file;
        }
    }
    return {};
}

// Why `name` cannot be the new name of `file`; empty when it can.
std::string NewNameProblem(const std::string& folder, const std::string& file,
                           std::string_view name, std::string_view extension, bool renaming,
                           std::string_view what) {
    // ShipNameProblem's messages begin "The class name"; for other kinds that opening is
    // rewritten, so `what` "roster" gives "The roster name ...".
    std::string problem = ShipNameProblem(name);
    if (!problem.empty()) {
        // The same rules hold for a roster's file name.
        if (constexpr std::string_view classWords = "The class name";
            what != "class" && problem.starts_with(classWords)) {
            problem.replace(0, classWords.size(), "The " + std::string(what) + " name");
        }
        return problem;
    }
    // Only a rename passes its own file as the exception; a duplicate passes an empty name, so
    // every existing file counts.
    const std::string taken = FileTaking(folder, name, extension, renaming ? file : "");
    if (!taken.empty()) {
        return Quote(taken) + " is there already; choose another name.";
    }
    return {};
}

LibraryChange Refused(std::string why) {
    LibraryChange change;
    change.why = std::move(why);
    return change;
}

// Serves both duplicate and rename. The design is read and rewritten with FormatShipFile rather
// than copied byte for byte, because the class name inside the file must change as well. The order
// is: check the name, read, rename on a case-only change, write, and then remove the old file on a
// rename.
LibraryChange WriteShipCopy(const std::string& directory, const std::string& file,
                            std::string_view newClass, bool renaming, const FileWriter& write) {
    const std::string folder = DirectoryWithSlash(directory);
    if (std::string problem =
            NewNameProblem(folder, file, newClass, kShipFileExtension, renaming, "class");
        !problem.empty()) {
        return Refused(std::move(problem));
    }
    ShipClass ship{};
    SavedPoints saved;
    if (!ReadShipFile(folder + file, ship, nullptr, &saved)) {
        return Refused(Quote(file) + " could not be read.");
    }
    ship.name = newClass;
    // The file keeps the price it was saved at; only the name changes.
    ship.points = saved.present ? saved.points : 0;
    LibraryChange change;
    change.file = std::string(newClass) + kShipFileExtension;
    const std::string from = folder + file;
    const std::string to = folder + change.file;
    std::error_code error;
    // A change of letter case only: where names ignore case, writing first
    // would write over the file that is then removed.
    const bool caseOnly = renaming && from != to && EqualsNoCase(from, to);
    if (caseOnly) {
        std::filesystem::rename(from, to, error);
        if (error) {
            return Refused(Quote(file) + " could not be renamed: " + error.message() + ".");
        }
    }
    if (const WriteResult written = write(to, FormatShipFile(ship)); !written) {
        return Refused(Quote(change.file) + " could not be written: " + written.error);
    }
    // The old file is removed only after the new one is written, so a failed write leaves the old
    // file untouched. A failed removal leaves both files and is reported as a refusal even though
    // the copy exists.
    if (renaming && !caseOnly && from != to && !std::filesystem::remove(from, error)) {
        return Refused(Quote(change.file) + " was written, but " + Quote(file) +
                       " could not be removed: " + error.message() + ".");
    }
    change.ok = true;
    return change;
}

// Roster files carry no name inside them, so a rename is a plain filesystem rename (case-only
// changes included) and a duplicate copies the bytes unchanged through `write`.
LibraryChange CopyRoster(const std::string& directory, const std::string& file,
                         std::string_view newName, bool renaming, const FileWriter& write) {
    const std::string folder = DirectoryWithSlash(directory);
    if (std::string problem =
            NewNameProblem(folder, file, newName, kRosterFileExtension, renaming, "roster");
        !problem.empty()) {
        return Refused(std::move(problem));
    }
    LibraryChange change;
    change.file = std::string(newName) + kRosterFileExtension;
    const std::string from = folder + file;
    const std::string to = folder + change.file;
    std::error_code error;
    if (renaming) {
        std::filesystem::rename(from, to, error);
        if (error) {
            return Refused(Quote(file) + " could not be renamed: " + error.message() + ".");
        }
    } else {
        std::ifstream in(from, std::ios::binary);
        // The regular-file test refuses a folder or other entry that has the roster's name, which
        // the stream check alone would not catch.
        if (!std::filesystem::is_regular_file(from, error) || !in) {
            return Refused(Quote(file) + " could not be read.");
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // Reading to the end sets eof and fail, which is normal here; only bad() marks a read
        // error.
        if (in.bad()) {
            return Refused(Quote(file) + " could not be read.");
        }
        if (const WriteResult written = write(to, bytes); !written) {
            return Refused(Quote(change.file) + " could not be written: " + written.error);
        }
    }
    change.ok = true;
    return change;
}

// Name and modification time are filled in even for an unreadable file, which returns early with
// readable false. Every roster is priced with the one book that ListLibrary passes in.
LibraryRoster ReadLibraryRoster(const std::string& folder, const std::string& file,
                                const AppState& app, ShipPriceBook& prices) {
    LibraryRoster row;
    row.file = file;
    row.name = Stem(file, kRosterFileExtension);
    row.modified = ModifiedSeconds(folder + file);
    Roster roster;
    if (!ReadRosterFile(folder + file, roster)) {
        row.readable = false;
        row.problems.push_back(Quote(file) + " cannot be read");
        return row;
    }
    const RosterCosts costs = PriceRoster(roster, app, prices);
    row.list = roster.list;
    row.system = costs.system != nullptr ? costs.system->name.str() : std::string();
    row.total = costs.total;
    row.limit = roster.limit;
    // Notices go to their own list; only problems count in RosterStateText.
    for (const RosterProblem& problem : costs.problems) {
        (problem.notice ? row.notices : row.problems).push_back(problem.text);
    }
    return row;
}

}  // namespace

// With `under`, the design is priced under that one system. Without it, PriceShipAsOpened chooses
// the system as opening the file would, starting from app.activeSystem, and returns it. `system`
// stays empty when no system results. An unreadable design returns early with readable false and
// ShipFileProblem's text, and no class or points.
LibraryShip ReadLibraryShip(const std::string& directory, const std::string& file,
                            const AppState& app, const PointsSystem* under) {
    const std::string folder = DirectoryWithSlash(directory);
    LibraryShip row;
    row.file = file;
    row.modified = ModifiedSeconds(folder + file);
    ShipClass fresh{};
    SavedPoints saved;
    if (const ShipFileState state = ReadDesignFile(folder + file, fresh, nullptr, &saved);
        state != ShipFileState::Read) {
        row.readable = false;
        row.why = ShipFileProblem(state);
        return row;
    }
    row.shipClass = fresh.name.str();
    ClassPrice price;
    const PointsSystem* system = nullptr;
    if (under != nullptr) {
        PriceShipUnder(fresh, app.pointsSystems, under, price);
        system = under;
    } else {
        system = PriceShipAsOpened(fresh, app.pointsSystems, app.activeSystem, price);
    }
    if (system != nullptr) {
        row.system = system->name.str();
    }
    row.fleet = std::move(price.fleet);
    row.type = std::move(price.type);
    if (price.priced()) {
        row.points = price.points;
        row.standIns = std::move(price.standIns);
        // When priced, the saved value is shown only when IsStalePrice calls it stale against the
        // new price.
        if (IsStalePrice(saved, price.points)) {
            row.savedPoints = saved.points;
        }
    } else {
        row.why = std::move(price.why);
        // Unpriced, there is nothing to compare with, so any saved value other than 0 is shown.
        if (saved.present && saved.points != 0) {
            row.savedPoints = saved.points;
        }
    }
    return row;
}

// Ships come first and rosters second, each in the order ListFilesWithExtension gives. The price
// book is made only after the ship pass and is shared by every roster.
LibraryRows ListLibrary(const std::string& directory, const AppState& app,
                        const PointsSystem* under) {
    const std::string folder = DirectoryWithSlash(directory);
    LibraryRows rows;
    for (const std::string& file : ListFilesWithExtension(folder, kShipFileExtension)) {
        rows.ships.push_back(ReadLibraryShip(folder, file, app, under));
    }
    ShipPriceBook prices(folder);
    for (const std::string& file : ListFilesWithExtension(folder, kRosterFileExtension)) {
        rows.rosters.push_back(ReadLibraryRoster(folder, file, app, prices));
    }
    return rows;
}

std::string RosterStateText(const LibraryRoster& roster) {
    const std::size_t count = roster.problems.size();
    // Notices never count: a roster with 0 problems and 2 notices is "valid".
    if (count == 0) {
        return "valid";
    }
    return std::to_string(count) + (count == 1 ? " problem" : " problems");
}

std::string RosterTotalText(const LibraryRoster& roster) {
    // A limit of 0 or less means none: total 1190 with limit 0 gives "1190", and with limit 1200
    // gives "1190 / 1200".
    if (roster.limit <= 0) {
        return std::to_string(roster.total);
    }
    return std::to_string(roster.total) + " / " + std::to_string(roster.limit);
}

// The seconds are floored to a day and the rest becomes the time of day, so times before 1970
// still land on the right date: 0 gives "1970-01-01T00:00:00Z", and -1 gives
// "1969-12-31T23:59:59Z".
std::string UtcTimeText(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds time{duration<std::int64_t>(seconds)};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

LibraryChange DuplicateShipFile(const std::string& directory, const std::string& file,
                                std::string_view newClass, const FileWriter& write) {
    return WriteShipCopy(directory, file, newClass, false, write);
}

LibraryChange RenameShipFile(const std::string& directory, const std::string& file,
                             std::string_view newClass, const FileWriter& write) {
    return WriteShipCopy(directory, file, newClass, true, write);
}

// Runs the same name check as RenameShipFile without reading or writing any file.
std::string ShipRenameProblem(const std::string& directory, const std::string& file,
                              std::string_view newClass) {
    return NewNameProblem(DirectoryWithSlash(directory), file, newClass, kShipFileExtension, true,
                          "class");
}

LibraryChange DuplicateRosterFile(const std::string& directory, const std::string& file,
                                  std::string_view newName, const FileWriter& write) {
    return CopyRoster(directory, file, newName, false, write);
}

LibraryChange RenameRosterFile(const std::string& directory, const std::string& file,
                               std::string_view newName, const FileWriter& write) {
    return CopyRoster(directory, file, newName, true, write);
}

LibraryChange DeleteLibraryFile(const std::string& directory, const std::string& file) {
    std::error_code error;
    // remove reports false with no error when nothing was there, and that case gets "it is not
    // there".
    if (!std::filesystem::remove(DirectoryWithSlash(directory) + file, error)) {
        return Refused(file + " could not be deleted: " +
                       (error ? error.message() : std::string("it is not there")) + ".");
    }
    LibraryChange change;
    change.ok = true;
    change.file = file;
    return change;
}

// An exact "<class><extension>" file wins over any case-insensitive match; otherwise the first
// case-insensitive match in `shipFiles` order is taken. With files {"RAVEN.osf", "Raven.osf"},
// "Raven" finds "Raven.osf" and "raven" finds "RAVEN.osf". An empty class finds no file.
std::string ShipFileOfClass(const std::vector<std::string>& shipFiles, std::string_view shipClass) {
    if (shipClass.empty()) {
        return {};
    }
    const std::string exact = std::string(shipClass) + kShipFileExtension;
    if (std::find(shipFiles.begin(), shipFiles.end(), exact) != shipFiles.end()) {
        return exact;
    }
    for (const std::string& file : shipFiles) {
        if (EqualsNoCase(Stem(file, kShipFileExtension), shipClass)) {
            return file;
        }
    }
    return {};
}

// Entries are resolved through ShipFileOfClass, so an entry spelled in another letter case still
// counts when it resolves to `shipFile`.
bool RosterFieldsShip(const Roster& roster, const std::vector<std::string>& shipFiles,
                      std::string_view shipFile) {
    for (const RosterSquadron& squadron : roster.squadrons) {
        for (const RosterShip& ship : squadron.ships) {
            if (ShipFileOfClass(shipFiles, ship.shipClass) == shipFile) {
                return true;
            }
        }
    }
    return false;
}

// Matching uses the same resolution as RosterFieldsShip, so the entries renamed are exactly those
// it reports.
int RenameShipInRoster(Roster& roster, const std::vector<std::string>& shipFiles,
                       std::string_view shipFile, std::string_view newClass) {
    int renamed = 0;
    for (RosterSquadron& squadron : roster.squadrons) {
        for (RosterShip& ship : squadron.ships) {
            if (ShipFileOfClass(shipFiles, ship.shipClass) == shipFile) {
                ship.shipClass = newClass;
                ++renamed;
            }
        }
    }
    return renamed;
}

// The ship files are listed once for all rosters; a roster that cannot be read is left out without
// a message.
std::vector<std::string> RostersFieldingShip(const std::string& directory,
                                             const std::string& shipFile) {
    const std::string folder = DirectoryWithSlash(directory);
    const std::vector<std::string> shipFiles = ListFilesWithExtension(folder, kShipFileExtension);
    std::vector<std::string> fielding;
    for (const std::string& file : ListFilesWithExtension(folder, kRosterFileExtension)) {
        Roster roster;
        if (ReadRosterFile(folder + file, roster) &&
            RosterFieldsShip(roster, shipFiles, shipFile)) {
            fielding.push_back(file);
        }
    }
    return fielding;
}

// `shipFiles` must still list the old file, or no entry would resolve to it. The file is written
// only when at least one entry changed; otherwise the result is ok with nothing written. A roster
// read without a saved total is written with 0.
LibraryChange RenameShipInRosterFile(const std::string& directory, const std::string& rosterFile,
                                     const std::vector<std::string>& shipFiles,
                                     std::string_view shipFile, std::string_view newClass,
                                     const FileWriter& write) {
    const std::string path = DirectoryWithSlash(directory) + rosterFile;
    Roster roster;
    if (!ReadRosterFile(path, roster)) {
        return Refused(Quote(rosterFile) + " could not be read.");
    }
    LibraryChange change;
    change.file = rosterFile;
    if (RenameShipInRoster(roster, shipFiles, shipFile, newClass) > 0) {
        if (const WriteResult written =
                write(path, FormatRosterFile(roster, roster.savedPoints.value_or(0)));
            !written) {
            return Refused(Quote(rosterFile) + " could not be written: " + written.error);
        }
    }
    change.ok = true;
    return change;
}
