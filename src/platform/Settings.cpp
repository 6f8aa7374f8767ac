/*
 * Keeps the program's settings as named byte values in one store file under the user's config
 * folder. Each getter rereads and parses the whole file through ReadValue, so nothing is cached
 * between calls. Each setter goes through WriteValue, which keeps every value that parsed,
 * replaces or appends the one value, and writes the whole store anew through WriteFileAtomically.
 * When no config home is known, filePath stays empty, so getters read nothing and setters fail.
 */
#include "platform/Settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/AtomicFile.h"
#include "platform/UserFolders.h"

// The store is a small text file of [sections], one line per value, the value's
// bytes in hexadecimal:
//
//   # Orvalis settings
//   [Software\Orvalis]
//   Config=5469646577616B6520436F6E636F7264000000...
//
// A line counts only when it ends in a line feed, so a file cut short loses the
// value it was cut in rather than yielding part of it. Anything that does not
// parse (junk, odd-length or non-hex values, an oversized file) is skipped and
// reads as nothing remembered; the next write rewrites the file from what did
// parse, keeping values of other sections. Section and value names compare
// without regard to case, so a file edited by hand in another case still reads.

namespace {

// ReadStoreFile asks for one byte past this cap, so a file of exactly 64 KiB is taken and a file
// one byte larger is refused.
constexpr std::size_t kMaxStoreBytes = 64 * 1024;
constexpr const char* kStoreFolder = "Orvalis";
constexpr const char* kStoreName = "settings.conf";

// Existing settings files hold every value under this section and these names.
constexpr const char* kSection = "Software\\Orvalis";
constexpr const char* kPointsSystemValue = "Config";
// A stored name is padded with zero bytes to this width, one more than the longest name allowed,
// so every stored name ends in at least one zero.
constexpr std::size_t kPointsSystemValueBytes = Settings::kMaxPointsSystemNameBytes + 1;
constexpr const char* kRecentShipsValue = "RecentShips";
constexpr const char* kRecentRostersValue = "RecentRosters";
constexpr const char* kWindowGeometryValue = "WindowGeometry";
constexpr const char* kEditorCommandValue = "EditorCommand";

struct StoredValue {
    std::string key;
    std::string name;
    std::vector<unsigned char> bytes;
};

std::string ConfigHome() {
    return UserBaseFolder("XDG_CONFIG_HOME", ".config");
}

std::string StoreFolder() {
    const std::string home = ConfigHome();
    return home.empty() ? std::string() : home + "/" + kStoreFolder;
}

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

// Makes each prefix in turn, starting the search at 1 so a leading '/' gives no empty part:
// "/h/a/Orvalis" tries "/h", then "/h/a", then the whole path. EEXIST is passed over because the
// final stat decides, and a file of that name fails it.
bool EnsureFolder(const std::string& folder) {
    std::size_t from = 1;
    while (true) {
        const std::size_t slash = folder.find('/', from);
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
        from = slash + 1;
    }
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Two digits make each byte, in either case: "4a" gives 4 * 16 + 10 = 74. An odd length or any
// non-hex digit refuses the whole value, and an empty string gives an empty value.
std::optional<std::vector<unsigned char>> DecodeHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

// The whole store, or nothing when it is missing, unreadable or too large to be ours.
std::optional<std::string> ReadStoreFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // A file larger than the cap shows as a gcount above kMaxStoreBytes. A short read sets eof and
    // fail, which are expected here; only bad means the read broke.
    std::string contents(kMaxStoreBytes + 1, '\0');
    in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (in.bad()) {
        return std::nullopt;
    }
    contents.resize(static_cast<std::size_t>(in.gcount()));
    if (contents.size() > kMaxStoreBytes) {
        return std::nullopt;
    }
    return contents;
}

// After a header that fails the check, inSection is false, so the values below it are dropped
// rather than filed under the section before. A repeated section and name, compared without case,
// keeps the first one's place and spelling and takes the last one's bytes.
std::vector<StoredValue> ParseStore(std::string_view text) {
    std::vector<StoredValue> values;
    std::string key;
    bool inSection = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            break;  // the last line was cut off
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            continue;
        }
        if (line.front() == '[') {
            // A header is valid only when the one bracket after the opening one is the last
            // character: "[a]" passes, while "[a]b]" fails because ']' is found first at 2, not at
            // 4; "[]" passes with an empty name.
            inSection = line.size() >= 2 && line.back() == ']' &&
                        line.find_first_of("[]", 1) == line.size() - 1;
            key = inSection ? std::string(line.substr(1, line.size() - 2)) : std::string();
            continue;
        }
        const std::size_t equals = line.find('=');
        // A line with no '=', or with nothing before it, names no value.
        if (!inSection || equals == std::string_view::npos || equals == 0) {
            continue;
        }
        std::optional<std::vector<unsigned char>> bytes = DecodeHex(line.substr(equals + 1));
        if (!bytes) {
            continue;
        }
        const std::string name(line.substr(0, equals));
        bool replaced = false;
        for (StoredValue& value : values) {
            if (EqualsNoCase(value.key, key) && EqualsNoCase(value.name, name)) {
                value.bytes = std::move(*bytes);
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            values.push_back({key, name, std::move(*bytes)});
        }
    }
    return values;
}

// Sections come out in the order of their first value, under that value's spelling, with every
// value whose section matches in any case gathered under it; `written` stops the inner pass from
// writing a value twice.
std::string FormatStore(const std::vector<StoredValue>& values) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "# Orvalis settings: [key] sections, value=bytes in hexadecimal\n";
    std::vector<bool> written(values.size(), false);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (written[i]) {
            continue;
        }
        text += "[" + values[i].key + "]\n";
        for (std::size_t j = i; j < values.size(); ++j) {
            if (written[j] || !EqualsNoCase(values[j].key, values[i].key)) {
                continue;
            }
            written[j] = true;
            text += values[j].name + "=";
            for (const unsigned char byte : values[j].bytes) {
                text += kHex[byte >> 4];
                text += kHex[byte & 0x0F];
            }
            text += "\n";
        }
    }
    return text;
}

// Looks only in kSection, so values of other sections go back to the file unchanged but are never
// read here.
StoredValue* Find(std::vector<StoredValue>& values, std::string_view name) {
    for (StoredValue& value : values) {
        if (EqualsNoCase(value.key, kSection) && EqualsNoCase(value.name, name)) {
            return &value;
        }
    }
    return nullptr;
}

std::optional<std::string> ReadValue(const std::string& path, std::string_view name) {
    if (path.empty()) {
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadStoreFile(path);
    if (!text) {
        return std::nullopt;
    }
    std::vector<StoredValue> values = ParseStore(*text);
    if (const StoredValue* value = Find(values, name)) {
        return std::string(value->bytes.begin(), value->bytes.end());
    }
    return std::nullopt;
}

// Values under other names and sections survive because the whole parsed store is written back.
// The result is false when there is no path, the folder cannot be made, or the atomic write fails.
bool WriteValue(const std::string& path, std::string_view name, std::string_view bytes) {
    if (path.empty() || !EnsureFolder(FolderOf(path))) {
        return false;
    }
    std::vector<StoredValue> values;
    if (const std::optional<std::string> text = ReadStoreFile(path)) {
        values = ParseStore(*text);
    } else {
        // An unreadable store holds nothing we can keep, and the writer would carry
        // its mode (and its unreadability) over to the new file.
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            unlink(path.c_str());
        }
    }
    std::vector<unsigned char> newBytes(bytes.begin(), bytes.end());
    if (StoredValue* value = Find(values, name)) {
        value->bytes = std::move(newBytes);
    } else {
        values.push_back({kSection, std::string(name), std::move(newBytes)});
    }
    return WriteFileAtomically(path, FormatStore(values)).ok;
}

// Paths are kept one after another, each ended by a zero byte: the one byte no
// path can hold.
std::vector<std::string> SplitPaths(std::string_view bytes) {
    // The search is capped at the end, so a last path with no zero after it is still taken; "a"
    // followed by two zero bytes gives "a" and an empty path.
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        paths.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

// A path holding a zero byte would read back as two paths, so the whole list is refused and the
// store is left untouched. An empty list is stored as no bytes, which reads back as no paths.
std::optional<std::string> JoinPaths(const std::vector<std::string>& paths) {
    std::string bytes;
    for (const std::string& path : paths) {
        if (path.find('\0') != std::string::npos) {
            return std::nullopt;
        }
        bytes += path;
        bytes += '\0';
    }
    return bytes;
}

}  // namespace

Settings::Settings() {
    const std::string folder = StoreFolder();
    if (!folder.empty()) {
        filePath = folder + "/" + kStoreName;
    }
}

// Returns false when no config home is known; otherwise it returns whether the store's folder
// exists or could be made with mode 0700.
bool Settings::CreateFolder() const {
    return !filePath.empty() && EnsureFolder(FolderOf(filePath));
}

std::string Settings::PointsSystemName() const {
    const std::string bytes = ReadValue(filePath, kPointsSystemValue).value_or(std::string());
    // A longer value is not taken: cut, a name would name another system.
    if (bytes.size() > kPointsSystemValueBytes) {
        return {};
    }
    // The stored value is padded with zero bytes, so the name ends at the first zero; a missing
    // value reads as an empty name.
    return bytes.substr(0, bytes.find('\0'));
}

bool Settings::SetPointsSystemName(std::string_view name) {
    // An over-long name is refused, not cut, since it would leave no room for the ending zero; a
    // zero inside the name would end it early on reading.
    if (name.size() > kMaxPointsSystemNameBytes || name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::string bytes(name);
    // "Foo" becomes F, o, o and then zero bytes up to kPointsSystemValueBytes, and it reads back
    // as "Foo".
    bytes.resize(kPointsSystemValueBytes, '\0');
    return WriteValue(filePath, kPointsSystemValue, bytes);
}

std::vector<std::string> Settings::RecentShips() const {
    return SplitPaths(ReadValue(filePath, kRecentShipsValue).value_or(std::string()));
}

std::vector<std::string> Settings::RecentRosters() const {
    return SplitPaths(ReadValue(filePath, kRecentRostersValue).value_or(std::string()));
}

bool Settings::SetRecentShips(const std::vector<std::string>& paths) {
    const std::optional<std::string> bytes = JoinPaths(paths);
    return bytes && WriteValue(filePath, kRecentShipsValue, *bytes);
}

bool Settings::SetRecentRosters(const std::vector<std::string>& paths) {
    const std::optional<std::string> bytes = JoinPaths(paths);
    return bytes && WriteValue(filePath, kRecentRostersValue, *bytes);
}

// The bytes come back exactly as they were stored; a missing value gives an empty string.
std::string Settings::WindowGeometry() const {
    return ReadValue(filePath, kWindowGeometryValue).value_or(std::string());
}

bool Settings::SetWindowGeometry(std::string_view bytes) {
    return WriteValue(filePath, kWindowGeometryValue, bytes);
}

std::string Settings::EditorCommand() const {
    return ReadValue(filePath, kEditorCommandValue).value_or(std::string());
}

bool Settings::SetEditorCommand(std::string_view command) {
    return WriteValue(filePath, kEditorCommandValue, command);
}
