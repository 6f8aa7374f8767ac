/*
 * Sends every file read through one atomic pointer that starts at the disk source; each
 * ScopedFileSource swaps its own source in and puts the previous one back, so guards nest when
 * they end in reverse order.
 */
#include "platform/FileSource.h"

#include <atomic>
#include <filesystem>
#include <fstream>

namespace {

class DiskSource : public FileSource {
  public:
    std::unique_ptr<std::istream> Open(const std::string& path) const override {
        std::error_code error;
        // is_regular_file follows symbolic links, and an error while reading the type counts as no
        // file.
        if (!std::filesystem::is_regular_file(path, error)) {
            return nullptr;
        }
        auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
        if (!in->is_open()) {
            return nullptr;
        }
        return in;
    }
};

const DiskSource kDisk{};
// Read from the reading threads of the Rules page while a test may have set it.
std::atomic<const FileSource*> current{&kDisk};

}  // namespace

const FileSource& DiskFiles() {
    return kDisk;
}

std::unique_ptr<std::istream> OpenForReading(const std::string& path) {
    return current.load()->Open(path);
}

ScopedFileSource::ScopedFileSource(const FileSource& source)
    : previous_(current.exchange(&source)) {}

ScopedFileSource::~ScopedFileSource() {
    current.store(previous_);
}
