#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

namespace {

// Small enough that a full disk shows up part-way through a large file, large
// enough that a ship file goes out in one or two calls.
constexpr std::size_t kChunkSize = 4096;

AtomicWriteFaultHook& FaultHook() {
    static AtomicWriteFaultHook hook;
    return hook;
}

// False when the test seam wants this step to fail; errno is then what the
// system call would have left.
bool StepAllowed(std::string_view step) {
    if (FaultHook() && !FaultHook()(step)) {
        errno = step == "write" ? ENOSPC : EIO;
        return false;
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

WriteResult Failure(const std::string& path, int error) {
    return WriteResult::Failure("cannot write " + path + ": " + std::strerror(error));
}

// The mode a plain create would give: the old file's, else 0666 less the umask.
// mkstemp alone would leave 0600 and hide shared files from other users.
mode_t ModeFor(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        return info.st_mode & 07777;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        if (!StepAllowed("write")) {
            return false;
        }
        const std::size_t chunk = std::min(kChunkSize, contents.size() - done);
        const ssize_t written = write(fd, contents.data() + done, chunk);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool CloseFile(int fd) {
    if (!StepAllowed("close")) {
        close(fd);
        return false;
    }
    // After a failed close(2) the descriptor is gone on Linux, even on EINTR;
    // retrying could close someone else's file.
    return close(fd) == 0;
}

// The rename is durable once the folder itself reaches the disk; a failure here
// changes nothing the caller could act on.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The file a path names once symbolic links are followed, so that saving through
// a link replaces what it points at and the link stays. A dangling link gives
// the path it points to; a loop or an unreadable link gives `path` itself.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
            return path;
        }
        target.resize(static_cast<std::size_t>(length));
        if (target.front() != '/') {
            const std::string folder = FolderOf(current);
            target = folder + (folder.back() == '/' ? "" : "/") + target;
        }
        current = std::move(target);
    }
    return path;
}

bool ReadAll(int fd, std::string& contents) {
    char buffer[kChunkSize];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
}

bool Replace(int fd, std::string_view contents) {
    return lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, contents) &&
           ftruncate(fd, static_cast<off_t>(contents.size())) == 0 && StepAllowed("flush") &&
           fsync(fd) == 0;
}

// Puts the old contents back after a failed overwrite; nothing is left to try
// when this fails too.
void Restore(int fd, std::string_view old) {
    std::size_t done = 0;
    while (done < old.size()) {
        const ssize_t written =
            pwrite(fd, old.data() + done, old.size() - done, static_cast<off_t>(done));
        if (written <= 0 && errno != EINTR) {
            return;
        }
        done += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
    if (ftruncate(fd, static_cast<off_t>(old.size())) == 0) {
        fsync(fd);
    }
}

// For a writable file in a folder that takes no new files: overwrite it where it
// is. Not atomic, so the old contents are kept in memory and put back when a
// step fails part-way. Returns 0 or the error.
int WriteInPlace(const std::string& path, std::string_view contents) {
    if (!StepAllowed("open in place")) {
        return errno;
    }
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    std::string old;
    if (!ReadAll(fd, old)) {
        const int error = errno;
        close(fd);
        return error;
    }
    if (!Replace(fd, contents)) {
        const int error = errno;
        Restore(fd, old);
        close(fd);
        return error;
    }
    return CloseFile(fd) ? 0 : errno;
}

}  // namespace

void SetAtomicWriteFaultHook(AtomicWriteFaultHook hook) {
    FaultHook() = std::move(hook);
}

WriteResult WriteFileAtomically(const std::string& shownPath, std::string_view contents) {
    // Messages name the file as the caller knows it, also when a link led elsewhere.
    const auto fail = [&shownPath](int error) { return Failure(shownPath, error); };
    if (shownPath.empty()) {
        return fail(ENOENT);
    }
    const std::string path = FollowLinks(shownPath);
    struct stat target {};
    const bool exists = stat(path.c_str(), &target) == 0;
    if (exists) {
        if (S_ISDIR(target.st_mode)) {
            return fail(EISDIR);
        }
        // A write-protected file stays protected: the rename alone would not ask.
        if (access(path.c_str(), W_OK) != 0) {
            return fail(errno);
        }
    }
    const std::string folder = FolderOf(path);
    std::string temporary = folder + (folder.back() == '/' ? "" : "/") + ".orvalis-XXXXXX";

    const int fd = StepAllowed("open") ? mkstemp(temporary.data()) : -1;
    if (fd < 0) {
        if (exists && (errno == EACCES || errno == EPERM)) {
            const int error = WriteInPlace(path, contents);
            return error == 0 ? WriteResult{} : fail(error);
        }
        return fail(errno);
    }
    auto abandon = [&](int error) {
        unlink(temporary.c_str());
        return fail(error);
    };

    if (fchmod(fd, ModeFor(path)) != 0 || !WriteAll(fd, contents) || !StepAllowed("flush") ||
        fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        return abandon(error);
    }
    if (!CloseFile(fd)) {
        return abandon(errno);
    }
    if (!StepAllowed("rename") || rename(temporary.c_str(), path.c_str()) != 0) {
        return abandon(errno);
    }
    SyncFolder(folder);
    return {};
}
