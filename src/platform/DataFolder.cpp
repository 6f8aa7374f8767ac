#include "platform/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/ProgramDirectory.h"
#include "platform/UserFolders.h"

// The installed share folder as seen from the installed executable's folder;
// the build sets it from the install layout.
#ifndef ORVALIS_BUNDLED_DATA
#define ORVALIS_BUNDLED_DATA "../share/orvalis"
#endif

namespace {

constexpr const char* kDataFolderName = "Orvalis";
constexpr std::size_t kChunkSize = 64 * 1024;

DataFolderFaultHook& FaultHook() {
    static DataFolderFaultHook hook;
    return hook;
}

// 0, or the errno with which the test seam wants this step to fail.
int Injected(std::string_view step, std::string_view name) {
    return FaultHook() ? FaultHook()(step, name) : 0;
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// A folder as a message names it: without the trailing '/'.
std::string Shown(const std::string& folder) {
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

std::string Reason(int error) {
    return std::strerror(error);
}

std::string DataHome() {
    return UserBaseFolder("XDG_DATA_HOME", ".local/share");
}

bool HoldsPointsSystem(const std::string& folder) {
    return !folder.empty() && !ListFilesWithExtension(folder, ".fdf").empty();
}

// Every regular file of `folder` (symbolic links followed), sorted; none when
// it cannot be read.
std::vector<std::string> RegularFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored)) {
            names.push_back(it->path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Creates `folder` and its missing parents with mode 0700, as XDG asks of data
// folders. 0, or the errno of the step that failed.
int MakeFolders(const std::string& folder) {
    std::size_t from = 1;
    while (from < folder.size()) {
        const std::size_t slash = folder.find('/', from);
        const std::string part = folder.substr(0, slash);
        if (const int error = Injected("mkdir", part)) {
            return error;
        }
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return errno;
        }
        if (slash == std::string::npos) {
            break;
        }
        from = slash + 1;
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) {
        return errno;
    }
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

// The mode a plain create would give; mkstemp alone would leave 0600.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int CopyContents(int in, int out, std::string_view name) {
    char buffer[kChunkSize];
    while (true) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            return 0;
        }
        std::size_t done = 0;
        while (done < static_cast<std::size_t>(got)) {
            if (const int error = Injected("write", name)) {
                return error;
            }
            const ssize_t written = write(out, buffer + done, static_cast<std::size_t>(got) - done);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return written < 0 ? errno : ENOSPC;
            }
            done += static_cast<std::size_t>(written);
        }
    }
}

// Gives the finished copy its name only while nothing has that name: a start
// running beside this one may have filled it first.
int Place(const std::string& temporary, const std::string& target, std::string_view name,
          bool& copied) {
    if (const int error = Injected("link", name)) {
        return error;
    }
    if (link(temporary.c_str(), target.c_str()) == 0) {
        copied = true;
        return 0;
    }
    if (errno == EEXIST) {
        return 0;
    }
    // A file system without hard links: rename, once more making sure the name is free.
    struct stat existing {};
    if (lstat(target.c_str(), &existing) == 0) {
        return 0;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        return errno;
    }
    copied = true;
    return 0;
}

// Copies `name` from `from` into `into` unless something of that name is there.
// The copy is written under a temporary name first, so a crash or a full disk
// never leaves half a file that a later start would take for the user's own.
// 0 (copied, or left alone: `copied` says which), or an errno.
int CopyIfAbsent(const std::string& from, const std::string& into, const std::string& name,
                 bool& copied) {
    copied = false;
    const std::string target = into + name;
    struct stat existing {};
    if (lstat(target.c_str(), &existing) == 0) {
        return 0;
    }
    if (errno != ENOENT) {
        return errno;
    }
    if (const int error = Injected("open", name)) {
        return error;
    }
    const int in = open((from + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return errno;
    }
    std::string temporary = into + ".orvalis-fill-XXXXXX";
    const int out = mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        const int error = errno;
        close(in);
        return error;
    }
    int error = CopyContents(in, out, name);
    close(in);
    if (error == 0 && (fchmod(out, NewFileMode()) != 0 || fsync(out) != 0)) {
        error = errno;
    }
    if (close(out) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0) {
        error = Place(temporary, target, name, copied);
    }
    unlink(temporary.c_str());
    return error;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        joined += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ";
        joined += names[i];
    }
    return joined;
}

void Fill(const DataFolderPlaces& places, DataFolderChoice& choice) {
    const std::string& bundled = places.bundledData;
    const std::string& user = places.userDataFolder;
    if (!HoldsPointsSystem(bundled)) {
        choice.problem = "Orvalis found no bundled points systems in " + Shown(bundled) +
                         " to put into its data folder " + Shown(user) + ".";
        return;
    }
    std::vector<std::string> failed;
    int firstError = 0;
    for (const std::string& name : RegularFiles(bundled)) {
        bool copied = false;
        if (const int error = CopyIfAbsent(bundled, user, name, copied)) {
            failed.push_back(name);
            firstError = firstError != 0 ? firstError : error;
        } else if (copied) {
            choice.copied.push_back(name);
        }
    }
    if (!failed.empty()) {
        choice.problem = "Orvalis could not copy " + JoinNames(failed) + " from " + Shown(bundled) +
                         " into its data folder " + Shown(user) + ": " + Reason(firstError) + ".";
    }
}

// Without a usable data folder the bundled files can still be read.
DataFolderChoice ReadBundledInstead(const DataFolderPlaces& places, DataFolderChoice choice) {
    if (HoldsPointsSystem(places.bundledData)) {
        choice.directory = places.bundledData;
        choice.problem += " Until that is fixed, Orvalis reads the bundled files in " +
                          Shown(places.bundledData) + ", where it may not be able to save.";
    } else if (choice.directory.empty()) {
        choice.directory = places.executableDirectory;
    }
    return choice;
}

}  // namespace

DataFolderPlaces CurrentDataFolderPlaces() {
    DataFolderPlaces places;
    places.executableDirectory = ExecutableDirectory();
    const std::string home = DataHome();
    if (!home.empty()) {
        places.userDataFolder = WithSlash(home + "/" + kDataFolderName);
    }
    places.bundledData =
        WithSlash(std::filesystem::path(places.executableDirectory + ORVALIS_BUNDLED_DATA)
                      .lexically_normal()
                      .string());
    return places;
}

DataFolderChoice ChooseProgramDirectory(const DataFolderPlaces& places) {
    DataFolderChoice choice;
    if (HoldsPointsSystem(places.executableDirectory)) {
        choice.directory = places.executableDirectory;
        return choice;
    }
    const std::string& user = places.userDataFolder;
    if (user.empty()) {
        choice.problem =
            "Orvalis cannot tell where your data folder is: neither XDG_DATA_HOME nor HOME is "
            "set.";
        return ReadBundledInstead(places, std::move(choice));
    }
    if (const int error = MakeFolders(user)) {
        choice.problem =
            "Orvalis could not create its data folder " + Shown(user) + ": " + Reason(error) + ".";
        return ReadBundledInstead(places, std::move(choice));
    }
    choice.directory = user;
    if (!HoldsPointsSystem(user)) {
        Fill(places, choice);
        if (!HoldsPointsSystem(user) && !choice.problem.empty()) {
            return ReadBundledInstead(places, std::move(choice));
        }
    }
    return choice;
}

DataFolderChoice PrepareProgramDirectory(const std::string& given) {
    if (!given.empty()) {
        return {DirectoryWithSlash(given), {}, {}};
    }
    return ChooseProgramDirectory(CurrentDataFolderPlaces());
}

void SetDataFolderFaultHook(DataFolderFaultHook hook) {
    FaultHook() = std::move(hook);
}
