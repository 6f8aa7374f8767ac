#pragma once

#include <istream>
#include <string>
#include <vector>

#include "rules/FileInMemory.h"
#include "rules/PointsSystem.h"
#include "rules/ReadReport.h"

// Every *.fdf in `directory`, one system per file in file-name order; none when
// there is no file. A file that cannot be opened still gives an empty system;
// one that has neither Name= nor a fleet is no definition file and gives none.
// `report`, when given, collects what the reader skipped or cut, and which
// systems share a name.
std::vector<PointsSystem> LoadPointsSystems(const std::string& directory,
                                            ReadReport* report = nullptr);
// The same with `edited` read from its text in place of its file (or among the
// files by name when it is new).
std::vector<PointsSystem> LoadPointsSystems(const std::string& directory, ReadReport* report,
                                            const FileInMemory* edited);

// Whether what was read is a points system at all: it has a name or a fleet.
bool IsDefinition(const PointsSystem& system);
inline constexpr const char* kNotADefinitionFile =
    "not a definition file: it has neither Name= nor a fleet, so it is not offered as a points "
    "system";

// Tells `report` of every system whose name an earlier one of `systems` has:
// the earlier one is the one found by name. Each system's fileName labels it.
void NoteSameSystemNames(const std::vector<const PointsSystem*>& systems, ReadReport& report);
std::string SameSystemNameNote(const PointsSystem& first, const PointsSystem& later);

inline constexpr const char* kDefinitionReadFailed =
    "reading failed part-way: the points system stays empty";

// Reads one definition file (a name in `directory`, or a stream) into a new
// system; false when the file cannot be opened or reading it fails part-way. `fileName` labels the
// report and becomes the system's fileName.
bool ParseDefinitionFile(PointsSystem& system, const std::string& directory,
                         const std::string& fileName, ReadReport* report = nullptr);
void ParseDefinitionStream(PointsSystem& system, std::istream& in, const std::string& fileName,
                           ReadReport* report = nullptr);
// A definition file's text held in memory, read as the file would be.
void ParseDefinitionText(PointsSystem& system, std::string_view text, const std::string& fileName,
                         ReadReport* report = nullptr);
