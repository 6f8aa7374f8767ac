// MatchKey and GetField on arbitrary lines, each against a plain restatement of
// its rule; FieldCursor must take a value apart exactly as GetField does, and
// QuoteField must write fields GetField reads back. Input: one byte choosing the
// field index, one choosing the key, then the line.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "rules/TextConventions.h"

namespace {

// Every key our readers look for.
constexpr const char* kKeys[] = {
    "Name=",          "Author=",      "Shields=",    "Turrets=",
    "Armor=",         "Firepower=",   "Points=",     "HeavyWeapon=",
    "[Fleets]",       "[Weapons]",    "Fleet=",      "Speed=",
    "Turn=",          "Hull=",        "Hits=",       "TurnIndex=",
    "TurnMod=",       "SpeedIndex=",  "SpeedMod=",   "Arc=",
    "[EndFleets]",    "Weapon=",      "Fleets=",     "Ratings=",
    "Range=",         "[EndWeapons]", "[Fleet]=",    "[Hull]=",
    "System=",        "[Type]=",      "[Name]=",     "[Speed]=",
    "[Hits]=",        "[Armor]=",     "[Turn]=",     "[Shields]=",
    "[Turrets]=",     "[Weapon]=",    "[Special]=",  "[Fudge]=",
    "[Notes]=",       "Version=",     "[Points]=",   "[CommanderBegin]",
    "[ExtraBegin]",   "[GroupBegin]", "Leadership=", "Required=",
    "Re-Rolls=",      "Max=",         "LimitLevel=", "Extras=",
    "[CommanderEnd]", "Effect=",      "[ExtraEnd]",  "Min=",
    "Requirements=",  "Ship=",        "[GroupEnd]",  "",
};
constexpr std::size_t kKeyCount = std::size(kKeys);

constexpr int kOddIndexes[] = {INT_MIN, -2, INT_MAX, 1000, 255};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
char SwapCase(char c) {
    if (c >= 'A' && c <= 'Z') {
        return static_cast<char>(c + 32);
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 32);
    }
    return c;
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The field rule step by step, as a reader of the files would apply it by hand.
std::string ReferenceField(std::string_view value, int index) {
    if (index < 0) {
        return {};
    }
    std::size_t start = 0;
    for (int field = 0;; ++field) {
        if (start < value.size() && IsLineEnd(value[start])) {
            return {};
        }
        const bool quoted = start < value.size() && value[start] == '"';
        const char delimiter = quoted ? '"' : ',';
        if (quoted) {
            ++start;
        }
        std::size_t stop = start;
        while (stop < value.size() && value[stop] != delimiter) {
            ++stop;
        }
        if (field == index) {
            if (stop == value.size()) {
                stop = start;
                while (stop < value.size() && !IsLineEnd(value[stop])) {
                    ++stop;
                }
            }
            return std::string(value.substr(start, stop - start));
        }
        if (stop == value.size()) {
            return {};
        }
        start = stop + (quoted ? 2 : 1);
        if (start > value.size()) {
            return {};
        }
    }
}

// For a value with neither quotes nor line ends, fields are just the pieces
// between commas.
void CheckAgainstSplit(std::string_view value, int index, const std::string& field) {
    if (value.find_first_of("\"\r\n") != std::string_view::npos) {
        return;
    }
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        pieces.push_back(
            value.substr(start, comma == std::string_view::npos ? value.npos : comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    const bool inRange = index >= 0 && static_cast<std::size_t>(index) < pieces.size();
    FUZZ_CHECK(field == (inRange ? pieces[static_cast<std::size_t>(index)] : std::string_view()));
}

void CheckMatchKey(std::string_view line, std::string_view key) {
    bool matches = line.size() >= key.size();
    for (std::size_t i = 0; matches && i < key.size(); ++i) {
        matches = Lower(line[i]) == Lower(key[i]);
    }
    const std::optional<std::string_view> rest = MatchKey(line, key);
    FUZZ_CHECK(rest.has_value() == matches);
    if (matches) {
        FUZZ_CHECK(rest->data() == line.data() + key.size());
        FUZZ_CHECK(rest->size() == line.size() - key.size());
    }
}

// The readers that take several fields of a line in one pass see what GetField
// would give them field by field.
void CheckCursor(std::string_view value, int index) {
    FieldCursor cursor(value);
    const int last = std::clamp(index, 0, 40);
    for (int k = 0; k <= last; ++k) {
        FUZZ_CHECK(cursor.Next() == GetField(value, k));
    }
}

// What a field written by QuoteField reads back as: a line end cannot be carried
// and becomes a blank, and inside quotes a double quote becomes an apostrophe.
std::string ExpectedReadBack(std::string_view text) {
    std::string expected = SavedForm(text);
    if (expected.find(',') != std::string::npos || expected.starts_with('"')) {
        for (char& c : expected) {
            if (c == '"') {
                c = '\'';
            }
        }
    }
    return expected;
}

// Two texts written as the fields of one line read back as themselves.
void CheckQuoting(std::string_view first, std::string_view second) {
    const std::string line = QuoteField(first) + "," + QuoteField(second) + "\r\n";
    FUZZ_CHECK(GetField(line, 0) == ExpectedReadBack(first));
    FUZZ_CHECK(GetField(line, 1) == ExpectedReadBack(second));
    FUZZ_CHECK(GetField(line, 2).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::uint8_t indexByte = data[0];
    const std::uint8_t keyByte = data[1];
    const std::string line(AsText(data + 2, size - 2));

    const int index = indexByte < 0xF0 ? indexByte % 40 - 1
                                       : kOddIndexes[(indexByte - 0xF0) % std::size(kOddIndexes)];

    std::string key;
    if (keyByte < 0xC0) {
        key = kKeys[keyByte % kKeyCount];
    } else {
        // A key that is the line's own start in the other case: it must match.
        key = line.substr(0, keyByte & 0x1F);
        for (char& c : key) {
            c = SwapCase(c);
        }
    }

    CheckMatchKey(line, key);
    const std::optional<std::string_view> rest = MatchKey(line, key);
    const std::string_view value = rest ? *rest : std::string_view(line);

    const std::string field = GetField(value, index);
    FUZZ_CHECK(field == ReferenceField(value, index));
    CheckAgainstSplit(value, index, field);
    FUZZ_CHECK(field.size() <= value.size());
    FUZZ_CHECK(UntilLineEnd(value).find_first_of("\r\n") == std::string_view::npos);
    CheckCursor(value, index);

    const std::size_t middle = value.size() / 2;
    CheckQuoting(value.substr(0, middle), value.substr(middle));
    return 0;
}
