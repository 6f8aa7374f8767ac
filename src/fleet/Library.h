#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppState.h"
#include "app/FileWriter.h"
#include "fleet/Roster.h"

// The player's collection: every ship file and roster of one folder, each with
// what a player looks for before opening it. Ships are priced as opening them
// prices them (`orvalis-cli price`), or all under one chosen system; rosters as
// `orvalis-cli fleet` prices them.

struct LibraryShip {
    std::string file;       // the file's name in the folder
    std::string shipClass;  // the class name the file holds
    std::string fleet;      // as the rules spell them once resolved, else as the file does
    std::string type;
    std::optional<std::int32_t> points;  // under `system`
    std::string system;                  // what prices it; empty when no system is loaded
    std::string why;                     // no points: why not, without a full stop
    // Points that stand on what the rules lack (StandIns), one text each.
    std::vector<std::string> standIns;
    // The file's [Points]= where it differs from `points` (never a saved 0).
    std::optional<std::int32_t> savedPoints;
    std::int64_t modified = 0;  // last change, seconds since 1970-01-01 UTC
    // False when the file holds no design to price (`why` says why): it cannot
    // be opened, reading it failed part-way, or it is no ship file.
    bool readable = true;

    friend bool operator==(const LibraryShip&, const LibraryShip&) = default;
};

struct LibraryRoster {
    std::string file;
    std::string name;  // the file's name without ".ofr"
    std::string list;
    std::string system;  // what priced it; empty when no system could
    std::int64_t total = 0;
    int limit = 0;                      // 0: none
    std::vector<std::string> problems;  // what breaks the list's rules
    std::vector<std::string> notices;   // what was not checked, and why; no problem
    bool readable = true;
    std::int64_t modified = 0;

    friend bool operator==(const LibraryRoster&, const LibraryRoster&) = default;
};

struct LibraryRows {
    std::vector<LibraryShip> ships;  // in file-name order
    std::vector<LibraryRoster> rosters;
};

// Every *.osf and *.ofr of `directory`. Ships are priced under `under` when it
// is given, else each as opening its file prices it.
LibraryRows ListLibrary(const std::string& directory, const AppState& app,
                        const PointsSystem* under = nullptr);

// One ship file of the folder as its row.
LibraryShip ReadLibraryShip(const std::string& directory, const std::string& file,
                            const AppState& app, const PointsSystem* under = nullptr);

// "valid", "1 problem", "3 problems".
std::string RosterStateText(const LibraryRoster& roster);
// "1190 / 1200", or "1190" without a limit.
std::string RosterTotalText(const LibraryRoster& roster);

// A time of LibraryShip::modified as "2026-12-14T16:10:12Z", the same everywhere.
std::string UtcTimeText(std::int64_t seconds);

// What Duplicate and Rename did: the new file's name, or why nothing changed.
struct LibraryChange {
    bool ok = false;
    std::string file;
    std::string why;  // a sentence a player can read
};

// Copies a ship file under a new class name: <name>.osf holding that name.
// Refused when the name cannot name a file or a file of that name (in any
// letter case) is there already.
LibraryChange DuplicateShipFile(const std::string& directory, const std::string& file,
                                std::string_view newClass,
                                const FileWriter& write = WriteFileUntold);
// The same, and the old file removed: class name and file renamed together. A
// change of letter case only is allowed.
LibraryChange RenameShipFile(const std::string& directory, const std::string& file,
                             std::string_view newClass, const FileWriter& write = WriteFileUntold);
// Why RenameShipFile would refuse `newClass`; empty when it would not.
std::string ShipRenameProblem(const std::string& directory, const std::string& file,
                              std::string_view newClass);
// Rosters hold no name of their own: their file is copied or renamed.
LibraryChange DuplicateRosterFile(const std::string& directory, const std::string& file,
                                  std::string_view newName,
                                  const FileWriter& write = WriteFileUntold);
LibraryChange RenameRosterFile(const std::string& directory, const std::string& file,
                               std::string_view newName, const FileWriter& write = WriteFileUntold);
// Rosters name their ships by ship file: the file of `shipFiles` (a folder's,
// in file-name order) that `shipClass` finds, as pricing finds it: its own
// name, else the first differing only in letter case. Empty when none.
std::string ShipFileOfClass(const std::vector<std::string>& shipFiles, std::string_view shipClass);
// Whether an entry of `roster` finds `shipFile` among `shipFiles`.
bool RosterFieldsShip(const Roster& roster, const std::vector<std::string>& shipFiles,
                      std::string_view shipFile);
// The roster files of the folder with an entry that finds `shipFile`, in
// file-name order.
std::vector<std::string> RostersFieldingShip(const std::string& directory,
                                             const std::string& shipFile);
// Every entry of `roster` that finds `shipFile` among `shipFiles` names
// `newClass` instead; how many did.
int RenameShipInRoster(Roster& roster, const std::vector<std::string>& shipFiles,
                       std::string_view shipFile, std::string_view newClass);
// The same in a roster file of the folder, written through `write` at the price
// it was saved at: only names change. `shipFiles` is the folder's as it was
// before the design was renamed.
LibraryChange RenameShipInRosterFile(const std::string& directory, const std::string& rosterFile,
                                     const std::vector<std::string>& shipFiles,
                                     std::string_view shipFile, std::string_view newClass,
                                     const FileWriter& write = WriteFileUntold);
// Removes a file of the folder for good (when the desktop has no trash for it).
LibraryChange DeleteLibraryFile(const std::string& directory, const std::string& file);
