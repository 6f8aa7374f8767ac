#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"

// Which version of a file is on disk: its size, modification time and a hash
// of its bytes. The bytes decide: a file touched is the same version, and one
// rewritten within the clock's resolution is another.
struct DiskStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};
    std::uint64_t hash = 0;

    // The same bytes (or both missing), whatever the clock says.
    bool SameVersion(const DiskStamp& other) const {
        return exists == other.exists && (!exists || (size == other.size && hash == other.hash));
    }
    bool operator==(const DiskStamp&) const = default;
};

// The stamp of the file at `path` as it is now. `contents`, when given, takes
// its bytes (empty when it is missing or cannot be read).
DiskStamp StampOfFile(const std::string& path, std::string* contents = nullptr);

// One physical line of a rules file and the end it has there ("\r\n", "\n",
// "\r", or "" for a last line without one).
struct RulesLine {
    std::string text;
    std::string end;
};

// The lines of `bytes` as every reader splits them (so the Rules page numbers
// them as `check` does): LF, CR LF, or a CR alone where the file ends its
// lines that way; in a file with LFs a lone CR is a byte of its line. Every
// byte is kept: the lines and their ends joined give `bytes` back (a
// byte-order mark stays at the start of the first line).
std::vector<RulesLine> SplitRulesLines(std::string_view bytes);

// A rules file (definition file or fleet list) open for editing: the file it
// is, whether it is new, and the version of it on disk that the editor has
// seen, so a change made by another program is noticed and a save never
// overwrites a version nobody has seen without asking.
class RulesFileDocument {
  public:
    using Writer = std::function<WriteResult(const std::string& path, std::string_view contents)>;

    // What the disk holds against the version seen.
    enum class DiskChange {
        None,     // the version seen, or a new file with no file of its name yet
        Changed,  // other bytes (or a file now where a new one is to go)
        Gone,     // the file seen is missing
    };

    // Opens the file at `path`: its bytes are the version seen. False, with
    // the document unchanged, when it cannot be read; `why` says why.
    bool Open(const std::string& path, std::string* why = nullptr);
    // A file not on disk yet, to be saved as `path`.
    void OpenNew(std::string path);
    void Close();

    bool IsOpen() const { return !path_.empty(); }
    bool IsNew() const { return isNew_; }
    const std::string& Path() const { return path_; }
    // The bytes of the version seen (empty for a new file).
    const std::string& SeenBytes() const { return seen_; }

    // Reads the disk's stamp: whether its version is another than the one seen.
    DiskChange CheckDisk() const;
    // Whether the disk holds a version the player has not been told of yet;
    // telling them is recorded, so each outside version is told once.
    bool TakeNotice();
    // The disk's version becomes the one seen: its bytes, in `bytes`. False
    // when it cannot be read (the document stays as it was), `why` says why.
    bool Reload(std::string& bytes, std::string* why = nullptr);

    enum class SaveOutcome { Saved, DiskChanged, Failed };
    struct SaveResult {
        SaveOutcome outcome = SaveOutcome::Saved;
        std::string error;  // why it failed
    };
    // Writes `bytes` through `write`, then they are the version seen. Unless
    // `overwriteUnseen`, nothing is written while the disk holds a version
    // other than the one seen: the outcome is DiskChanged, for the caller to
    // ask.
    SaveResult Save(std::string_view bytes, const Writer& write, bool overwriteUnseen = false);

  private:
    void See(std::string bytes, const DiskStamp& stamp);

    std::string path_;
    bool isNew_ = false;
    std::string seen_;
    DiskStamp seenStamp_;
    DiskStamp noticed_;  // the outside version last told of
};
