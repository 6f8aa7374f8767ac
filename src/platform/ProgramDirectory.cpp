/*
 * Finds the executable's folder through /proc/self/exe and lists the files of a folder by
 * extension, matching and ordering them without regard to case through AsciiCase.
 */
#include "platform/ProgramDirectory.h"

#include <filesystem>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/AsciiCase.h"

namespace {

bool LessNoCase(const std::string& a, const std::string& b) {
    const int order = CompareNoCase(a, b);
    // Names equal but for case still get a fixed order.
    return order != 0 ? order < 0 : a < b;
}

bool EndsWithNoCase(const std::string& name, std::string_view suffix) {
    // Strictly longer than the suffix, so a file named only ".fdf" is not listed.
    return name.size() > suffix.size() &&
           EqualsNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix);
}

}  // namespace

std::string ExecutableDirectory() {
    char buffer[4096];
    // readlink writes no ending zero, so the length it returns bounds the copy; a failure gives
    // "./".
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
    // An empty directory means the current one, and each entry is then looked up by its bare name.
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) {
        return names;
    }
    // "." and ".." drop out at the suffix test.
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!EndsWithNoCase(name, extension)) {
            continue;
        }
        struct stat info {};
        const std::string path =
            directory + (directory.empty() || directory.back() == '/' ? "" : "/") + name;
        // stat follows symbolic links, so a link to a regular file counts, while a link to a
        // folder or a broken link does not.
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            names.push_back(name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), LessNoCase);
    return names;
}
