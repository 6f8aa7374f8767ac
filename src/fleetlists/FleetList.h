#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "rules/FileInMemory.h"
#include "rules/FixedText.h"
#include "rules/PointsSystem.h"
#include "rules/ReadReport.h"
#include "rules/Records.h"

// "N per P": N for every full P points of a roster's points limit. `per` is 0
// when the list gives no such limit.
struct PerPoints {
    std::int32_t count = 0;
    std::int32_t per = 0;
};

struct FleetListCommander {
    FixedText<32> name;
    FixedText<32> required;
    FixedText<32> leadership;
    std::int32_t reRolls = 0;
    std::int32_t max = 0;
    std::int32_t limitLevel = 0;
    std::int32_t extraCount = 0;
    std::int32_t points = 0;
    PerPoints maxPerPoints;         // "MaxPerPoints="
    std::int32_t requiredLine = 0;  // the Required= line, for reports
};

inline constexpr int kMaxExtraEffects = 10;
inline constexpr int kMaxGroupShips = 20;

struct FleetListExtra {
    FixedText<32> name;
    std::vector<FixedText<64>> effects;  // at most kMaxExtraEffects
    std::int32_t limitLevel = 0;
    std::int32_t points = 0;
};

struct FleetListGroup {
    FixedText<32> name;
    std::int32_t min = 0;
    std::int32_t max = 0;
    FixedText<256> requirements;
    std::vector<FixedText<64>> ships;     // at most kMaxGroupShips
    std::vector<std::int32_t> shipLines;  // the line of each Ship=, for reports
    // Limits a roster is checked against; 0 or false when the list gives none.
    PerPoints maxPerPoints;     // squadrons, "MaxPerPoints="
    PerPoints minPerPoints;     // squadrons, "MinPerPoints="
    std::int32_t minShips = 0;  // ships in one squadron, "MinShips="
    std::int32_t maxShips = 0;  // "MaxShips="
    bool sameClass = false;     // "SameClass=Yes": one ship class to a squadron
    bool sameType = false;      // "SameType=Yes": one ship type to a squadron
};

struct FleetList {
    FixedText<64> name;
    FixedText<64> fleet;
    // Where it was read from, for reports: the file name and the Fleet= line.
    std::string fileName;
    std::int32_t fleetLine = 0;
    std::vector<FleetListCommander> commanders;
    std::vector<FleetListExtra> extras;
    std::vector<FleetListGroup> groups;
};

using FleetLists = std::vector<FleetList>;

// Every *.fls of `directory`, in file-name order; a file that cannot be opened
// stays as an empty record.
std::vector<FleetList> LoadFleetLists(const std::string& directory, ReadReport* report = nullptr);
// The same with `edited` read from its text in place of its file (or among the
// files by name when it is new).
std::vector<FleetList> LoadFleetLists(const std::string& directory, ReadReport* report,
                                      const FileInMemory* edited);

void ReadFleetListFile(FleetList& list, const std::string& directory, const std::string& fileName,
                       ReadReport* report = nullptr);
void ReadFleetListStream(FleetList& list, std::istream& in, const std::string& fileName,
                         ReadReport* report = nullptr);
// A fleet list's text held in memory, read as the file would be.
void ReadFleetListText(FleetList& list, std::string_view text, const std::string& fileName,
                       ReadReport* report = nullptr);

// Tells `report` of the names in `list` that lead nowhere under `systems`: a
// Fleet= that no points system has, a Ship= or Required= that is no ship type
// of that fleet.
void NoteFleetListNames(const FleetList& list, const PointsSystems& systems, ReadReport& report);
