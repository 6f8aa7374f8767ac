#include "platform/ProgramDirectory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool LessNoCase(const std::string& a, const std::string& b) {
    const bool less =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
        });
    if (less) {
        return true;
    }
    const bool greater =
        std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
            return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
        });
    // Names equal but for case still get a fixed order.
    return !greater && a < b;
}

bool EndsWithNoCase(const std::string& name, std::string_view suffix) {
    if (name.size() <= suffix.size()) {
        return false;
    }
    const std::string_view tail(name.data() + name.size() - suffix.size(), suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (Lower(tail[i]) != Lower(suffix[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string ExecutableDirectory() {
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return "./";
    }
    std::string path(buffer, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

std::string DirectoryWithSlash(const std::string& directory) {
    if (directory.empty()) {
        return "./";
    }
    return directory.back() == '/' ? directory : directory + '/';
}

std::vector<std::string> ListFilesWithExtension(const std::string& directory,
                                                std::string_view extension) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!EndsWithNoCase(name, extension)) {
            continue;
        }
        struct stat info {};
        const std::string path =
            directory + (directory.empty() || directory.back() == '/' ? "" : "/") + name;
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            names.push_back(name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), LessNoCase);
    return names;
}
