/*
 * Makes a unique temporary root holding a program/ folder and a config/ folder, and points
 * XDG_CONFIG_HOME at config/ for the test's lifetime. The destructor deletes the whole root and
 * then restores or unsets the variable. File-level helpers resolve and read files relative to the
 * program folder or the fixtures folder.
 */
#include "support/TestDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TestDirectory::TestDirectory() {
    std::string pattern = (fs::temp_directory_path() / "orvalis-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the created path; a constructor
    // cannot report failure, so it aborts.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    root_ = pattern;
    path_ = root_ + "/program/";
    fs::create_directories(path_);
    fs::create_directories(root_ + "/config");
    // Keeps the earlier value so the destructor can restore it, or unset the variable when there
    // was none.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
        hadXdg_ = true;
        oldXdg_ = old;
    }
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
}

TestDirectory::~TestDirectory() {
    std::error_code ignored;
    // Tests may leave read-only folders behind; make them removable.
    for (auto it = fs::recursive_directory_iterator(root_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Adds owner read, write and execute permissions so remove_all can enter and empty every
        // folder; error codes are ignored so one failure doesn't stop the cleanup.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
    if (hadXdg_) {
        setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

void TestDirectory::Write(std::string_view name, std::string_view contents) const {
    std::ofstream out(File(name), std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

std::string TestDirectory::Read(std::string_view name) const {
    return ReadWholeFile(File(name));
}

bool TestDirectory::Exists(std::string_view name) const {
    return fs::exists(File(name));
}

void TestDirectory::CopyFixture(std::string_view fixture, std::string_view name) const {
    const fs::path source = FixturePath(fixture);
    // An empty name keeps the fixture's own file name; an existing file of that name is
    // overwritten.
    const std::string target = name.empty() ? source.filename().string() : std::string(name);
    fs::copy_file(source, File(target), fs::copy_options::overwrite_existing);
}

void TestDirectory::CopyBundledData() const {
    for (const auto& entry : fs::directory_iterator(ORVALIS_DATA)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), File(entry.path().filename().string()),
                          fs::copy_options::overwrite_existing);
        }
    }
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

std::string FixturePath(std::string_view relative) {
    return std::string(ORVALIS_FIXTURES) + "/" + std::string(relative);
}
