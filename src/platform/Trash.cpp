#include "platform/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/UserFolders.h"

namespace {

// Folders of the trash are the user's alone.
constexpr mode_t kTrashMode = 0700;

std::string Parent(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Whether `folder` is a folder, or the nearest one above it that exists is a
// folder we may make it in.
bool CanBeFolder(std::string folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    while (errno == ENOENT && folder != "/") {
        folder = Parent(folder);
        if (stat(folder.c_str(), &info) == 0) {
            return S_ISDIR(info.st_mode) && access(folder.c_str(), W_OK | X_OK) == 0;
        }
    }
    return false;
}

bool MakeFolder(const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    if (errno != ENOENT || folder == "/" || !MakeFolder(Parent(folder))) {
        return false;
    }
    return mkdir(folder.c_str(), kTrashMode) == 0 || errno == EEXIST;
}

// The device of `path`, or of the nearest folder above it that exists.
bool DeviceOf(std::string path, dev_t& device) {
    struct stat info {};
    while (stat(path.c_str(), &info) != 0) {
        if (path == "/") {
            return false;
        }
        path = Parent(path);
    }
    device = info.st_dev;
    return true;
}

// `path` as a trash information file gives it: every byte but the plain ones
// and '/' percent-encoded.
std::string EncodedPath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
            c == '~') {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(hex[byte >> 4]);
            encoded.push_back(hex[byte & 0xF]);
        }
    }
    return encoded;
}

std::string LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

std::string AbsolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) {
        return path;
    }
    std::string absolute = std::string(cwd) + "/" + path;
    std::free(cwd);
    return absolute;
}

// The name the file takes in the trash: its own, else with a number before
// its extension, so nothing trashed before is written over.
std::string TrashName(const std::string& name, int number) {
    if (number == 0) {
        return name;
    }
    const std::size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = stem.size() == name.size() ? std::string() : name.substr(dot);
    return stem + " " + std::to_string(number + 1) + extension;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

std::string UserTrashFolder() {
    const std::string data = UserBaseFolder("XDG_DATA_HOME", ".local/share");
    return data.empty() ? std::string() : data + "/Trash";
}

bool TrashCanTake(const std::string& path) {
    const std::string trash = UserTrashFolder();
    struct stat file {};
    dev_t device = 0;
    return !trash.empty() && stat(path.c_str(), &file) == 0 && CanBeFolder(trash + "/files") &&
           CanBeFolder(trash + "/info") && DeviceOf(trash, device) && device == file.st_dev;
}

bool MoveToTrash(const std::string& path) {
    if (!TrashCanTake(path)) {
        return false;
    }
    const std::string trash = UserTrashFolder();
    if (!MakeFolder(trash + "/files") || !MakeFolder(trash + "/info")) {
        return false;
    }
    const std::string absolute = AbsolutePath(path);
    const std::string name = absolute.substr(absolute.find_last_of('/') + 1);
    const std::string information =
        "[Trash Info]\nPath=" + EncodedPath(absolute) + "\nDeletionDate=" + LocalTimeNow() + "\n";
    for (int number = 0; number < 10000; ++number) {
        const std::string trashed = TrashName(name, number);
        const std::string info = trash + "/info/" + trashed + ".trashinfo";
        // The information file first, made only when new: two programs
        // trashing a file of one name take two names.
        const int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        const bool written = WriteAll(fd, information);
        const bool closed = close(fd) == 0;
        const std::string target = trash + "/files/" + trashed;
        struct stat taken {};
        const bool nameFree = lstat(target.c_str(), &taken) != 0 && errno == ENOENT;
        if (written && closed && nameFree && std::rename(absolute.c_str(), target.c_str()) == 0) {
            return true;
        }
        unlink(info.c_str());
        // A file of that name in the trash without its information: the next name.
        if (written && closed && !nameFree && lstat(target.c_str(), &taken) == 0) {
            continue;
        }
        return false;
    }
    return false;
}
