#include "app/RecentShips.h"

#include <algorithm>

#include "app/AppState.h"
#include "platform/SettingsStore.h"

namespace {

// Paths are kept one after another, each ended by a zero byte: the one byte no
// path can hold.
std::vector<std::string> Split(const std::string& bytes) {
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        paths.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

bool Rememberable(const std::string& path) {
    return !path.empty() && path.size() <= kMaxRecentPathBytes &&
           path.find('\0') == std::string::npos;
}

std::vector<std::string> ReadRecentFiles(const char* value) {
    std::string bytes;
    ReadSettingsBytes(kSettingsKey, value, bytes);
    std::vector<std::string> paths;
    for (const std::string& path : Split(bytes)) {
        if (Rememberable(path) && paths.size() < kMaxRecentShips &&
            std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(path);
        }
    }
    return paths;
}

bool WriteRecentFiles(const char* value, const std::vector<std::string>& paths) {
    std::string bytes;
    std::size_t kept = 0;
    for (const std::string& path : paths) {
        if (kept == kMaxRecentShips) {
            break;
        }
        if (Rememberable(path)) {
            bytes += path;
            bytes += '\0';
            ++kept;
        }
    }
    return WriteRegistryValue(kSettingsKey, value, bytes.data(), bytes.size());
}

}  // namespace

std::vector<std::string> ReadRecentShips() {
    return ReadRecentFiles(kRecentShipsValue);
}

bool WriteRecentShips(const std::vector<std::string>& paths) {
    return WriteRecentFiles(kRecentShipsValue, paths);
}

std::vector<std::string> ReadRecentRosters() {
    return ReadRecentFiles(kRecentRostersValue);
}

bool WriteRecentRosters(const std::vector<std::string>& paths) {
    return WriteRecentFiles(kRecentRostersValue, paths);
}

std::vector<std::string> WithRecentShip(std::vector<std::string> paths, const std::string& path) {
    if (!Rememberable(path)) {
        return paths;
    }
    paths = WithoutRecentShip(std::move(paths), path);
    paths.insert(paths.begin(), path);
    if (paths.size() > kMaxRecentShips) {
        paths.resize(kMaxRecentShips);
    }
    return paths;
}

std::vector<std::string> WithoutRecentShip(std::vector<std::string> paths,
                                           const std::string& path) {
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    return paths;
}
