/*
 * Returns a user base folder by taking the named variable's absolute value as it stands, else the
 * home folder followed by `underHome`, else empty.
 */
#include "platform/UserFolders.h"

#include <pwd.h>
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
        // With HOME unset or empty, the password entry of the real user id supplies the home
        // folder, if there is one.
        const passwd* entry = getpwuid(getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') {
        return {};
    }
    return std::string(home) + "/" + std::string(underHome);
}
