#include "platform/SettingsStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/AsciiCase.h"

#include "platform/AtomicFile.h"
#include "platform/UserFolders.h"

// The store is a small text file, one section per key path and one line per
// value, the value's bytes in hexadecimal:
//
//   # Orvalis settings
//   [Software\Orvalis]
//   Config=5469646577616B6520436F6E636F7264000000...
//
// A line counts only when it ends in a line feed, so a file cut short loses the
// value it was cut in rather than yielding part of it. Anything that does not
// parse (junk, odd-length or non-hex values, an oversized file) is skipped and
// reads as nothing remembered; the next write rewrites the file from what did
// parse. Key paths and value names compare without regard to case, so a file
// edited by hand in another case still reads.

namespace {

constexpr std::size_t kMaxStoreBytes = 64 * 1024;
constexpr const char* kStoreFolder = "Orvalis";
constexpr const char* kStoreName = "settings.conf";

struct StoredValue {
    std::string key;
    std::string name;
    std::vector<unsigned char> bytes;
};

// Names that could not be written back as one line of the store.
bool UsableName(const char* text, std::string_view forbidden) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || forbidden.find(static_cast<char>(c)) != std::string::npos) {
            return false;
        }
    }
    return true;
}

bool UsableKey(const char* keyPath, const char* valueName) {
    return UsableName(keyPath, "[]") && UsableName(valueName, "=[#;");
}

std::string ConfigHome() {
    return UserBaseFolder("XDG_CONFIG_HOME", ".config");
}

std::string StoreFolder() {
    const std::string home = ConfigHome();
    return home.empty() ? std::string() : home + "/" + kStoreFolder;
}

// Opening a key makes the store's folder when it is missing.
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
            inSection = line.size() >= 2 && line.back() == ']' &&
                        line.find_first_of("[]", 1) == line.size() - 1;
            key = inSection ? std::string(line.substr(1, line.size() - 2)) : std::string();
            continue;
        }
        const std::size_t equals = line.find('=');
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

}  // namespace

std::string SettingsFilePath() {
    const std::string folder = StoreFolder();
    return folder.empty() ? std::string() : folder + "/" + kStoreName;
}

bool ReadRegistryValue(const char* keyPath, const char* valueName, void* buffer, std::size_t size) {
    if (buffer == nullptr) {
        return false;
    }
    std::memset(buffer, 0, size);
    // Opening a key creates it.
    const std::string folder = StoreFolder();
    if (!UsableKey(keyPath, valueName) || folder.empty() || !EnsureFolder(folder)) {
        return false;
    }
    std::string bytes;
    // A value longer than the buffer is not taken: cut, a name would name another.
    if (!ReadSettingsBytes(keyPath, valueName, bytes) || bytes.size() > size) {
        return false;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    return true;
}

bool ReadSettingsBytes(const char* keyPath, const char* valueName, std::string& bytes) {
    bytes.clear();
    const std::string folder = StoreFolder();
    if (!UsableKey(keyPath, valueName) || folder.empty()) {
        return false;
    }
    const std::optional<std::string> text = ReadStoreFile(SettingsFilePath());
    if (!text) {
        return false;
    }
    for (const StoredValue& value : ParseStore(*text)) {
        if (EqualsNoCase(value.key, keyPath) && EqualsNoCase(value.name, valueName)) {
            bytes.assign(value.bytes.begin(), value.bytes.end());
            return true;
        }
    }
    return false;
}

bool WriteRegistryValue(const char* keyPath, const char* valueName, const void* data,
                        std::size_t size) {
    if (data == nullptr && size > 0) {
        return false;
    }
    const std::string folder = StoreFolder();
    if (!UsableKey(keyPath, valueName) || folder.empty() || !EnsureFolder(folder)) {
        return false;
    }
    const std::string path = SettingsFilePath();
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
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::vector<unsigned char> newBytes(bytes, bytes + size);
    bool replaced = false;
    for (StoredValue& value : values) {
        if (EqualsNoCase(value.key, keyPath) && EqualsNoCase(value.name, valueName)) {
            value.bytes = std::move(newBytes);
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        values.push_back({keyPath, valueName, std::move(newBytes)});
    }
    return WriteFileAtomically(path, FormatStore(values)).ok;
}
