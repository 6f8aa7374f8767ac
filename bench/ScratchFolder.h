#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// A temporary folder for a benchmark's files, removed with everything in it when
// the benchmark ends.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvalis-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern + "/";
        }
    }
    ~ScratchFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, ending in '/'; empty when none could be made.
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};
