/*
 * Reads and writes the recent ship and roster lists kept in the settings, and edits such lists in
 * memory. Reading drops entries this code would not write: empty, longer than kMaxRecentPathBytes,
 * holding a zero byte, repeated, or past kMaxRecentShips. WithRecentShip and WithoutRecentShip
 * return edited copies, which the caller then writes.
 */
#include "app/RecentShips.h"

#include <algorithm>

#include "platform/Settings.h"

namespace {

bool Rememberable(const std::string& path) {
    // A path holding a zero byte is refused as well as an empty or overlong one.
    return !path.empty() && path.size() <= kMaxRecentPathBytes &&
           path.find('\0') == std::string::npos;
}

// What the settings hold, without the entries this program would not have written.
std::vector<std::string> Cleaned(const std::vector<std::string>& stored) {
    std::vector<std::string> paths;
    for (const std::string& path : stored) {
        // Stored {"a", "", "a", "b"} gives {"a", "b"}: the empty entry is not rememberable and the
        // second "a" is a repeat.
        if (Rememberable(path) && paths.size() < kMaxRecentShips &&
            std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(path);
        }
    }
    return paths;
}

// Keeps order and stops once eight paths are kept; unlike Cleaned, it does not check for repeats.
std::vector<std::string> Kept(const std::vector<std::string>& paths) {
    std::vector<std::string> kept;
    for (const std::string& path : paths) {
        if (kept.size() == kMaxRecentShips) {
            break;
        }
        if (Rememberable(path)) {
            kept.push_back(path);
        }
    }
    return kept;
}

}  // namespace

std::vector<std::string> ReadRecentShips() {
    return Cleaned(Settings().RecentShips());
}

bool WriteRecentShips(const std::vector<std::string>& paths) {
    return Settings().SetRecentShips(Kept(paths));
}

std::vector<std::string> ReadRecentRosters() {
    return Cleaned(Settings().RecentRosters());
}

bool WriteRecentRosters(const std::vector<std::string>& paths) {
    return Settings().SetRecentRosters(Kept(paths));
}

std::vector<std::string> WithRecentShip(std::vector<std::string> paths, const std::string& path) {
    if (!Rememberable(path)) {
        return paths;
    }
    // Removing the earlier copy first moves the path to the front: {"a", "b", "c"} with "b" gives
    // {"b", "a", "c"}.
    paths = WithoutRecentShip(std::move(paths), path);
    paths.insert(paths.begin(), path);
    // A new path on a full list makes nine, so the oldest entry drops.
    if (paths.size() > kMaxRecentShips) {
        paths.resize(kMaxRecentShips);
    }
    return paths;
}

std::vector<std::string> WithoutRecentShip(std::vector<std::string> paths,
                                           const std::string& path) {
    // Erase-remove drops every copy of the path, not only the first.
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    return paths;
}
