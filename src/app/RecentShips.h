#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The "Recent Ships" list: the ship files last loaded or saved, most recent
// first, kept in the settings file beside the remembered system.
inline constexpr std::size_t kMaxRecentShips = 8;
// A longer path is not remembered: eight of them must keep the settings file small.
inline constexpr std::size_t kMaxRecentPathBytes = 1024;

// What the settings file holds; entries that could not have been written (empty,
// too long, repeated, past the eighth) are dropped.
std::vector<std::string> ReadRecentShips();
bool WriteRecentShips(const std::vector<std::string>& paths);

// The "Recent Rosters" list of the Fleets page, kept the same way beside it.
std::vector<std::string> ReadRecentRosters();
bool WriteRecentRosters(const std::vector<std::string>& paths);

// `path` first, an earlier copy of it removed, at most eight kept. A path that
// cannot be remembered (empty, too long) leaves the list as it is.
std::vector<std::string> WithRecentShip(std::vector<std::string> paths, const std::string& path);
std::vector<std::string> WithoutRecentShip(std::vector<std::string> paths, const std::string& path);
