#pragma once

#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/ProgramDirectory.h"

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

    // Copies the bundled files ending in `endings` (".fdf", ".txt") into
    // the folder and points the settings there, so no benchmark reads or writes
    // the user's. False, with the reason, when there is no folder or no
    // bundled points system to copy (the data target not built yet).
    bool CopyBundled(std::initializer_list<std::string_view> endings, std::string& error) const {
        if (path_.empty()) {
            error = "cannot make a temporary directory";
            return false;
        }
        setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
        const std::string bundled = BundledFolder();
        if (ListFilesWithExtension(bundled, ".fdf").empty()) {
            error = "no bundled points system in " + bundled + ": build the orvalis_data target";
            return false;
        }
        for (const std::string_view ending : endings) {
            for (const std::string& name : ListFilesWithExtension(bundled, ending)) {
                std::filesystem::copy_file(bundled + name, path_ + name);
            }
        }
        return true;
    }

    // The bundled data, built into bin/ beside the benchmark programs' folder.
    static std::string BundledFolder() { return ExecutableDirectory() + "../bin/"; }

  private:
    std::string path_;
};
