#pragma once

#include <string>
#include <string_view>

// A fresh temporary folder for one test: Path() is the program directory to hand
// to an AppState or a loader, and a sibling folder is made $XDG_CONFIG_HOME.
// Removed, and the environment restored, at the end.
class TestDirectory {
  public:
    TestDirectory();
    ~TestDirectory();
    TestDirectory(const TestDirectory&) = delete;
    TestDirectory& operator=(const TestDirectory&) = delete;

    // The program directory, ending in '/'.
    const std::string& Path() const { return path_; }
    std::string File(std::string_view name) const { return path_ + std::string(name); }

    void Write(std::string_view name, std::string_view contents) const;
    std::string Read(std::string_view name) const;
    bool Exists(std::string_view name) const;
    // Copies a file of tests/fixtures (a path relative to it) into the folder.
    void CopyFixture(std::string_view fixture, std::string_view name = {}) const;
    // Copies every file of data/ into the folder.
    void CopyBundledData() const;

  private:
    std::string root_;
    std::string path_;
    std::string oldXdg_;
    bool hadXdg_ = false;
};

// The contents of a file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);
std::string FixturePath(std::string_view relative);
