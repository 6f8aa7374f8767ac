#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

}  // namespace

void SetAtomicWriteFaultHook(AtomicWriteFaultHook hook) {
    FaultHook() = std::move(hook);
}

WriteResult WriteFileAtomically(const std::string& path, std::string_view contents) {
    if (path.empty()) {
        return Failure(path, ENOENT);
    }
    struct stat target {};
    if (stat(path.c_str(), &target) == 0) {
        if (S_ISDIR(target.st_mode)) {
            return Failure(path, EISDIR);
        }
        // A write-protected file stays protected: the rename alone would not ask.
        if (access(path.c_str(), W_OK) != 0) {
            return Failure(path, errno);
        }
    }
    const std::string folder = FolderOf(path);
    std::string temporary = folder + (folder.back() == '/' ? "" : "/") + ".orvalis-XXXXXX";

    if (!StepAllowed("open")) {
        return Failure(path, errno);
    }
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return Failure(path, errno);
    }
    auto abandon = [&](int error) {
        unlink(temporary.c_str());
        return Failure(path, error);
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
