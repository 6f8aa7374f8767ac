#include "platform/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

std::string UserBaseFolder(const char* variable, std::string_view underHome) {
    const char* xdg = std::getenv(variable);
    // A relative value is invalid and is to be ignored.
    if (xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* entry = getpwuid(getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') {
        return {};
    }
    return std::string(home) + "/" + std::string(underHome);
}

namespace {

// The device of `path`, or of the nearest folder above it that exists.
bool DeviceOf(std::string path, dev_t& device) {
    struct stat info {};
    while (stat(path.c_str(), &info) != 0) {
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || path == "/") {
            return false;
        }
        path.resize(slash == 0 ? 1 : slash);
    }
    device = info.st_dev;
    return true;
}

}  // namespace

bool TrashIsOnDiskOf(const std::string& path) {
    const std::string data = UserBaseFolder("XDG_DATA_HOME", ".local/share");
    struct stat file {};
    dev_t trash = 0;
    return !data.empty() && stat(path.c_str(), &file) == 0 && DeviceOf(data + "/Trash", trash) &&
           trash == file.st_dev;
}
