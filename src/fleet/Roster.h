#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One fleet for a game: what a player fields from one fleet list, priced under
// one points system. Entries name the list's records and the ship files; the
// points are always worked out anew (PriceRoster), never stored here.

// The longest names the records they refer to can hold; longer ones are cut.
inline constexpr std::size_t kRosterListNameBytes = 63;    // FleetList::name
inline constexpr std::size_t kRosterSystemNameBytes = 63;  // PointsSystem::name
inline constexpr std::size_t kRosterEntryNameBytes = 31;   // rank, extra, group
// A ship class names a file, not a record: as long as a ship file's name can be.
inline constexpr std::size_t kRosterClassNameBytes = 251;
inline constexpr int kMaxRosterShipCount = 999;

struct RosterShip {
    std::string shipClass;  // the ship file's name without ".osf"
    int count = 1;          // as the file gave it; the page keeps 1 .. kMaxRosterShipCount
    int line = 0;           // where the roster file gave it; 0 when made here

    friend bool operator==(const RosterShip&, const RosterShip&) = default;
};

struct RosterSquadron {
    std::string group;  // FleetListGroup::name
    std::vector<RosterShip> ships;
    int line = 0;

    friend bool operator==(const RosterSquadron&, const RosterSquadron&) = default;
};

struct RosterExtra {
    std::string name;  // FleetListExtra::name
    int line = 0;

    friend bool operator==(const RosterExtra&, const RosterExtra&) = default;
};

struct RosterCommander {
    std::string rank;  // FleetListCommander::name
    std::vector<RosterExtra> extras;
    int line = 0;

    friend bool operator==(const RosterCommander&, const RosterCommander&) = default;
};

struct Roster {
    std::string list;    // FleetList::name, commas and all
    std::string system;  // empty or unknown: the active system prices it
    int limit = 0;       // 0: none
    std::vector<RosterCommander> commanders;
    std::vector<RosterSquadron> squadrons;
    std::optional<std::int64_t> savedPoints;  // the file's [Points]=, when read from one

    friend bool operator==(const Roster&, const Roster&) = default;
};

// `text` cut to `limit` bytes, never inside a UTF-8 sequence, with line breaks
// as blanks: what a one-line field of the roster file can carry.
std::string RosterName(std::string_view text, std::size_t limit);

// A count as the page keeps it: 1 .. kMaxRosterShipCount.
int RosterCount(int count);

// How many ships a count stands for in the total: none below 1, else the count.
int CountedShips(int count);
