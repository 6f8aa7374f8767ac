#include "rules/RulesFileDocument.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "rules/FileInMemory.h"
#include "rules/TextConventions.h"

namespace {

namespace fs = std::filesystem;

// FNV-1a: enough to tell two versions of a small text file apart.
std::uint64_t HashOf(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Size and time alone: what tells cheaply that a file did not move.
DiskStamp StatOf(const std::string& path) {
    DiskStamp stamp;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return stamp;
    }
    stamp.exists = true;
    stamp.size = fs::file_size(path, error);
    stamp.modified = fs::last_write_time(path, error);
    return stamp;
}

bool ReadBytes(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

const std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The file's bytes and their stamp; false, with `why`, when it cannot be read.
// The time is taken before the bytes, so a change in between shows next time.
bool ReadVersion(const std::string& path, std::string& bytes, DiskStamp& stamp, std::string* why) {
    stamp = StatOf(path);
    if (!stamp.exists || !ReadBytes(path, bytes)) {
        if (why != nullptr) {
            *why = stamp.exists ? "it cannot be read" : "there is no such file";
        }
        return false;
    }
    stamp.size = bytes.size();
    stamp.hash = HashOf(bytes);
    return true;
}

}  // namespace

DiskStamp StampOfFile(const std::string& path, std::string* contents) {
    std::string bytes;
    DiskStamp stamp;
    ReadVersion(path, bytes, stamp, nullptr);
    if (contents != nullptr) {
        *contents = std::move(bytes);
    }
    return stamp;
}

std::vector<RulesLine> SplitRulesLines(std::string_view bytes) {
    std::vector<RulesLine> lines;
    MemoryStream in(bytes);
    LineReader reader(in, std::numeric_limits<std::size_t>::max());
    std::string piece;
    bool first = true;
    while (reader.Next(piece)) {
        // The reader skips a byte-order mark; a file that is no UTF-8 keeps
        // those bytes as text of its own.
        if (first && bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
            piece.insert(0, kByteOrderMark);
        }
        first = false;
        RulesLine line;
        if (piece.ends_with("\r\n")) {
            line.end = "\r\n";
        } else if (LineReader::EndsLine(piece)) {
            line.end = piece.substr(piece.size() - 1);
        }
        piece.resize(piece.size() - line.end.size());
        line.text = std::move(piece);
        lines.push_back(std::move(line));
    }
    return lines;
}

bool RulesFileDocument::Open(const std::string& path, std::string* why) {
    std::string bytes;
    DiskStamp stamp;
    if (!ReadVersion(path, bytes, stamp, why)) {
        return false;
    }
    path_ = path;
    isNew_ = false;
    See(std::move(bytes), stamp);
    return true;
}

void RulesFileDocument::OpenNew(std::string path) {
    path_ = std::move(path);
    isNew_ = true;
    See({}, DiskStamp{});
}

void RulesFileDocument::Close() {
    *this = RulesFileDocument();
}

void RulesFileDocument::See(std::string bytes, const DiskStamp& stamp) {
    seen_ = std::move(bytes);
    seenStamp_ = stamp;
    noticed_ = stamp;
}

RulesFileDocument::DiskChange RulesFileDocument::CheckDisk() const {
    if (!IsOpen()) {
        return DiskChange::None;
    }
    // Always by the bytes: a save within the clock's resolution (sed -i on a
    // coarse file system) keeps size and time alike.
    const DiskStamp now = StampOfFile(path_);
    if (!now.exists) {
        return seenStamp_.exists ? DiskChange::Gone : DiskChange::None;
    }
    return now.SameVersion(seenStamp_) ? DiskChange::None : DiskChange::Changed;
}

bool RulesFileDocument::TakeNotice() {
    if (CheckDisk() == DiskChange::None) {
        return false;
    }
    const DiskStamp now = StampOfFile(path_);
    if (now.SameVersion(noticed_)) {
        return false;
    }
    noticed_ = now;
    return true;
}

bool RulesFileDocument::Reload(std::string& bytes, std::string* why) {
    std::string read;
    DiskStamp stamp;
    if (!ReadVersion(path_, read, stamp, why)) {
        return false;
    }
    isNew_ = false;
    See(read, stamp);
    bytes = std::move(read);
    return true;
}

RulesFileDocument::SaveResult RulesFileDocument::Save(std::string_view bytes, const Writer& write,
                                                      bool overwriteUnseen) {
    if (!overwriteUnseen && CheckDisk() != DiskChange::None) {
        return {SaveOutcome::DiskChanged, {}};
    }
    const WriteResult written = write(path_, bytes);
    if (!written) {
        return {SaveOutcome::Failed, written.error};
    }
    isNew_ = false;
    See(std::string(bytes), StampOfFile(path_));
    return {};
}
