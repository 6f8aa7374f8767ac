#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/FileSource.h"
#include "support/FailingStream.h"
#include "support/TestDirectory.h"

// Reads the disk, except that a file whose path ends in `name` fails part-way,
// after half of its bytes, as a disk or a network share may.
class FailPartWay : public FileSource {
  public:
    explicit FailPartWay(std::string name) : name_(std::move(name)) {}

    std::unique_ptr<std::istream> Open(const std::string& path) const override {
        std::unique_ptr<std::istream> disk = DiskFiles().Open(path);
        if (disk == nullptr || !path.ends_with(name_)) {
            return disk;
        }
        const std::string text = ReadWholeFile(path);
        return std::make_unique<FailingStream>(text, text.size() / 2);
    }

  private:
    std::string name_;
};

// A FailPartWay in place for the guard's lifetime.
class FailingFileInPlace {
  public:
    explicit FailingFileInPlace(std::string name) : source_(std::move(name)), guard_(source_) {}

  private:
    FailPartWay source_;
    ScopedFileSource guard_;
};
