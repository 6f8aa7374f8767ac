#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "rules/FixedText.h"
#include "rules/ReadReport.h"
#include "rules/RecordLink.h"

// "N per P": N for every full P points of a roster's points limit. `per` is 0
// when the list gives no such limit.
struct PerPoints {
    std::int32_t count;
    std::int32_t per;
};

struct FleetListCommander {
    RecordLink<FleetListCommander> link;
    FixedText<32> name;
    FixedText<32> required;
    FixedText<32> leadership;
    std::int32_t reRolls;
    std::int32_t max;
    std::int32_t limitLevel;
    std::int32_t extraCount;
    std::int32_t points;
    PerPoints maxPerPoints;  // "MaxPerPoints="
};

inline constexpr int kMaxExtraEffects = 10;
inline constexpr int kMaxGroupShips = 20;

struct FleetListExtra {
    RecordLink<FleetListExtra> link;
    FixedText<32> name;
    std::int32_t effectCount;
    FixedText<64> effects[kMaxExtraEffects];
    std::int32_t limitLevel;
    std::int32_t points;
};

struct FleetListGroup {
    RecordLink<FleetListGroup> link;
    FixedText<32> name;
    std::int32_t min;
    std::int32_t max;
    FixedText<256> requirements;
    std::int32_t shipCount;
    FixedText<64> ships[kMaxGroupShips];
    // Limits a roster is checked against; 0 or false when the list gives none.
    PerPoints maxPerPoints;  // squadrons, "MaxPerPoints="
    PerPoints minPerPoints;  // squadrons, "MinPerPoints="
    std::int32_t minShips;   // ships in one squadron, "MinShips="
    std::int32_t maxShips;   // "MaxShips="
    bool sameClass;          // "SameClass=Yes": one ship class to a squadron
    bool sameType;           // "SameType=Yes": one ship type to a squadron
};

struct FleetList {
    RecordLink<FleetList> link;
    FixedText<64> name;
    FixedText<64> fleet;
    FleetListCommander* commanders;
    FleetListExtra* extras;
    FleetListGroup* groups;
};

// Every *.fls of the directory (the program directory when none is given), in
// file-name order; a file that cannot be opened stays as an empty record.
FleetList* LoadFleetLists(ReadReport* report = nullptr);
FleetList* LoadFleetLists(const std::string& directory, ReadReport* report = nullptr);

void ReadFleetListFile(FleetList& list, const std::string& fileName, ReadReport* report = nullptr);
void ReadFleetListFile(FleetList& list, const std::string& directory, const std::string& fileName,
                       ReadReport* report);
void ReadFleetListStream(FleetList& list, std::istream& in, const std::string& fileName,
                         ReadReport* report = nullptr);

void FreeFleetLists(FleetList*& lists);
