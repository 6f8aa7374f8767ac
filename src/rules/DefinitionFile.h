#pragma once

#include <istream>
#include <string>
#include <vector>

#include "rules/FileInMemory.h"
#include "rules/PointsSystem.h"
#include "rules/ReadReport.h"

// Every *.fdf in `directory`, one system per file in file-name order; none when
// there is no file. A file that cannot be opened still gives an empty system.
// `report`, when given, collects what the reader skipped or cut.
std::vector<PointsSystem> LoadPointsSystems(const std::string& directory,
                                            ReadReport* report = nullptr);
// The same with `edited` read from its text in place of its file (or among the
// files by name when it is new).
std::vector<PointsSystem> LoadPointsSystems(const std::string& directory, ReadReport* report,
                                            const FileInMemory* edited);

// Reads one definition file (a name in `directory`, or a stream) into a new
// system. `fileName` only labels the report.
void ParseDefinitionFile(PointsSystem& system, const std::string& directory,
                         const std::string& fileName, ReadReport* report = nullptr);
void ParseDefinitionStream(PointsSystem& system, std::istream& in, const std::string& fileName,
                           ReadReport* report = nullptr);
// A definition file's text held in memory, read as the file would be.
void ParseDefinitionText(PointsSystem& system, std::string_view text, const std::string& fileName,
                         ReadReport* report = nullptr);
