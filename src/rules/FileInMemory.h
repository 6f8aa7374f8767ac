#pragma once

#include <istream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

// A file of a folder whose text is held in memory: an edit not saved yet. A
// reader given one reads `text` where it would have read the file `name`.
struct FileInMemory {
    std::string name;  // the file's name in the folder ("Concord.fdf")
    std::string_view text;
};

// An input stream over text in memory, so the readers read it through the same
// line reader as a file, byte for byte.
class MemoryStream : public std::istream {
  public:
    explicit MemoryStream(std::string_view text) : std::istream(&buffer_), buffer_(text) {}

  private:
    class Buffer : public std::streambuf {
      public:
        explicit Buffer(std::string_view text) {
            // The stream only reads: the text is never written through it.
            char* begin = const_cast<char*>(text.data());
            setg(begin, begin, begin + text.size());
        }
    };
    Buffer buffer_;
};

// The names a folder listing gave (`names`, in the listing's order), with the
// file in memory among them when its name ends in `extension` and the folder
// has no such file yet (a new file), in its place by name.
std::vector<std::string> WithFileInMemory(std::vector<std::string> names,
                                          const FileInMemory* edited, std::string_view extension);
