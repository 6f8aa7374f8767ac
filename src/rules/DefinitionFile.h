#pragma once

#include <istream>
#include <string>

#include "rules/PointsSystem.h"
#include "rules/ReadReport.h"

// Every *.fdf in `directory` (the program directory when none is given), one
// system per file in file-name order; null when there is none. A file that cannot
// be opened still gives an empty system. `report`, when given, collects what the
// reader skipped or cut.
PointsSystem* LoadPointsSystems(ReadReport* report = nullptr);
PointsSystem* LoadPointsSystems(const std::string& directory, ReadReport* report = nullptr);

// Reads one definition file (a name in the program directory, or a stream) into
// a zero-filled system. `fileName` only labels the report.
void ParseDefinitionFile(PointsSystem& system, const std::string& fileName,
                         ReadReport* report = nullptr);
void ParseDefinitionFile(PointsSystem& system, const std::string& directory,
                         const std::string& fileName, ReadReport* report);
void ParseDefinitionStream(PointsSystem& system, std::istream& in, const std::string& fileName,
                           ReadReport* report = nullptr);

// First system (from the head) whose name equals `name`, case ignored.
PointsSystem* FindPointsSystem(std::string_view name, PointsSystem* systems);
// First fleet of the system whose name equals `name`, case ignored.
FleetRules* FindFleetRules(const PointsSystem* system, std::string_view name);

void FreePointsSystems(PointsSystem*& systems);
