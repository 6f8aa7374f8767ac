#pragma once

#include <istream>
#include <memory>
#include <string>

// Where the file readers get a file's bytes. The program reads the disk; a test
// puts a source in its place whose stream fails part-way, as a disk or a network
// share may, to see each reader refuse what it read.
class FileSource {
  public:
    virtual ~FileSource() = default;
    // A stream over `path` when it is a regular file that opens; else null.
    virtual std::unique_ptr<std::istream> Open(const std::string& path) const = 0;
};

// The disk, the source the program reads; a test's source may read through it.
const FileSource& DiskFiles();

// Opens `path` for reading as bytes through the source in place (the disk
// unless a test replaced it); null when it is no regular file or cannot be
// opened. A directory or a pipe is no file of ours: opening one would fail late
// or block the reader.
std::unique_ptr<std::istream> OpenForReading(const std::string& path);

// Puts `source` in place of the disk while it lives; it must outlive the guard
// and no reading may run on another thread while the guard is made or ends.
class ScopedFileSource {
  public:
    explicit ScopedFileSource(const FileSource& source);
    ~ScopedFileSource();
    ScopedFileSource(const ScopedFileSource&) = delete;
    ScopedFileSource& operator=(const ScopedFileSource&) = delete;

  private:
    const FileSource* previous_;
};
