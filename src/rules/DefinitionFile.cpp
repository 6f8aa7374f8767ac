#include "rules/DefinitionFile.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>

#include "platform/ProgramDirectory.h"
#include "rules/TextConventions.h"

namespace {

// "first", "ninth", "thirty-first": how the report counts lines.
std::string Ordinal(int n) {
    static const char* const units[] = {"",      "first", "second",  "third",  "fourth",
                                        "fifth", "sixth", "seventh", "eighth", "ninth"};
    static const char* const teens[] = {"tenth",      "eleventh",  "twelfth",   "thirteenth",
                                        "fourteenth", "fifteenth", "sixteenth", "seventeenth",
                                        "eighteenth", "nineteenth"};
    static const char* const tens[] = {"",      "",      "twenty",  "thirty", "forty",
                                       "fifty", "sixty", "seventy", "eighty", "ninety"};
    static const char* const tenths[] = {"",          "",         "twentieth", "thirtieth",
                                         "fortieth",  "fiftieth", "sixtieth",  "seventieth",
                                         "eightieth", "ninetieth"};
    if (n >= 1 && n <= 9) {
        return units[n];
    }
    if (n >= 10 && n <= 19) {
        return teens[n - 10];
    }
    if (n >= 20 && n <= 99) {
        return n % 10 == 0 ? tenths[n / 10] : std::string(tens[n / 10]) + "-" + units[n % 10];
    }
    const int lastTwo = n % 100;
    const char* suffix = lastTwo >= 11 && lastTwo <= 13 ? "th"
                         : n % 10 == 1                  ? "st"
                         : n % 10 == 2                  ? "nd"
                         : n % 10 == 3                  ? "rd"
                                                        : "th";
    return std::to_string(n) + suffix;
}

// The longest key a definition file has ("HeavyWeapon=", "SpeedIndex=").
constexpr std::size_t kLongestKey = 12;

// The letters of a key before its '=', each with bit 0x20 set, packed into two
// words: a key ending in '=' has only letters before it, and a letter with that
// bit set is its lower case, so keys that differ only in case pack alike.
struct KeyWords {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    bool operator==(const KeyWords&) const = default;
};

struct KeyBytes {
    unsigned char bytes[16];
};

consteval KeyWords PackKey(std::string_view key) {
    KeyBytes folded{};
    for (std::size_t i = 0; i + 1 < key.size(); ++i) {
        folded.bytes[i] = static_cast<unsigned char>(key[i] | 0x20);
    }
    return std::bit_cast<KeyWords>(folded);
}

// A key ending in '=', with its length and its packed letters, all known when compiling.
struct EqualsKey {
    std::string_view text;
    KeyWords words;

    consteval EqualsKey(const char* key) : text(key), words(PackKey(key)) {
        if (text.size() < 2 || text.size() > kLongestKey || text.back() != '=') {
            throw "a key of 1 to 11 letters and '='";
        }
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            const char c = text[i];
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
                throw "a key of 1 to 11 letters and '='";
            }
        }
    }
};

// A line with its key, up to and including its first '=', found and packed once:
// each line is tried against a dozen keys, and a key can only start a line whose
// key has its length and letters.
class KeyedLine {
  public:
    void Assign(std::string_view line) {
        text_ = line;
        keyLength_ = 0;
        if constexpr (std::endian::native == std::endian::little) {
            if (line.size() >= 8) {
                AssignWords(line);
                return;
            }
        }
        const std::size_t reach = std::min(line.size(), kLongestKey);
        KeyBytes folded{};
        for (std::size_t i = 0; i < reach; ++i) {
            if (line[i] == '=') {
                keyLength_ = i + 1;
                words_ = std::bit_cast<KeyWords>(folded);
                break;
            }
            folded.bytes[i] = static_cast<unsigned char>(line[i] | 0x20);
        }
    }

    std::string_view Text() const { return text_; }
    operator std::string_view() const { return text_; }

    // The rest of the line after `key` when the line starts with it, letter case ignored.
    [[gnu::always_inline]] std::optional<std::string_view> Value(const EqualsKey& key) const {
        if (keyLength_ != key.text.size() || words_ != key.words) {
            return std::nullopt;
        }
        return std::string_view(text_.data() + keyLength_, text_.size() - keyLength_);
    }

    // The same for a key without '=' (the section markers), as MatchKey reads it.
    std::optional<std::string_view> Marker(std::string_view marker) const {
        return MatchKey(text_, marker);
    }

  private:
    // The same as the loop in Assign, eight bytes at a time, for a line of at
    // least eight bytes on a little-endian machine: the first word holds bytes
    // 0-7, the second bytes 8-15 with zeros past the line's end.
    void AssignWords(std::string_view line) {
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        constexpr std::uint64_t kHighs = 0x8080808080808080;
        constexpr std::uint64_t kEquals = kOnes * '=';
        constexpr std::uint64_t kCaseBits = kOnes * 0x20;
        const auto load = [&](std::size_t at) {
            std::uint64_t word;
            std::memcpy(&word, line.data() + at, sizeof word);
            return word;
        };
        // The lowest flagged byte is exactly the first '=': a false flag only
        // ever follows a true one.
        const auto equalsAt = [](std::uint64_t word) {
            const std::uint64_t x = word ^ kEquals;
            return (x - kOnes) & ~x & kHighs;
        };
        const auto firstBytes = [](std::size_t count) {
            return count >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
        };
        const std::uint64_t first = load(0);
        const std::uint64_t second = line.size() >= 16 ? load(8)
                                     : line.size() > 8
                                         ? load(line.size() - 8) >> (8 * (16 - line.size()))
                                         : 0;
        std::size_t at;
        if (const std::uint64_t flags = equalsAt(first); flags != 0) {
            at = static_cast<std::size_t>(std::countr_zero(flags)) / 8;
        } else if (const std::uint64_t more = equalsAt(second) & firstBytes(kLongestKey - 8);
                   more != 0) {
            at = 8 + static_cast<std::size_t>(std::countr_zero(more)) / 8;
        } else {
            return;
        }
        keyLength_ = at + 1;
        words_.low = (first | kCaseBits) & firstBytes(at);
        words_.high = at > 8 ? (second | kCaseBits) & firstBytes(at - 8) : 0;
    }

    std::string_view text_;
    std::size_t keyLength_ = 0;
    KeyWords words_;
};

[[gnu::always_inline]] inline std::optional<std::string_view> Key(const KeyedLine& line,
                                                                  const EqualsKey& key) {
    return line.Value(key);
}

// Where the first NUL of the line is, eight bytes at a time: every line is
// searched and hardly any holds one.
std::size_t FindNul(std::string_view line) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    const auto hasNul = [&](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, line.data() + at, sizeof word);
        return ((word - kOnes) & ~word & kHighs) != 0;
    };
    std::size_t i = 0;
    if (line.size() >= 8) {
        for (; i + 8 <= line.size(); i += 8) {
            if (hasNul(i)) {
                break;
            }
        }
        // The last word overlaps the one before: no byte-wise tail.
        if (i + 8 > line.size()) {
            if (!hasNul(line.size() - 8)) {
                return std::string_view::npos;
            }
            i = line.size() - 8;
        }
    }
    for (; i < line.size(); ++i) {
        if (line[i] == '\0') {
            return i;
        }
    }
    return std::string_view::npos;
}

// Counts a line for the report's ordinals; a file of billions of lines cannot
// make it wrap.
int Count(int& counter) {
    if (counter < INT_MAX) {
        ++counter;
    }
    return counter;
}

// Field 0 of a value, without copying it.
std::string_view First(std::string_view value) {
    return FieldCursor(value).Next();
}

// ParseWholeNumber of field 0. A value that starts with a digit or a sign is
// read as it stands: the number ends before the field does, at the comma or
// line end, neither of them a digit.
int NumberOf(std::string_view value) {
    if (!value.empty() &&
        ((value[0] >= '0' && value[0] <= '9') || value[0] == '-' || value[0] == '+')) {
        return ParseWholeNumber(value);
    }
    return ParseWholeNumber(First(value));
}

// "Y" in either case, as EqualsNoCase(field, "Y") tells.
bool IsYes(std::string_view field) {
    return field.size() == 1 && (field[0] | 0x20) == 'y';
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Definition-file lines: comments skipped, long lines in pieces, and the report
// told about the odd ones. What the reader stores never depends on the report.
class DefinitionReader {
  public:
    DefinitionReader(std::istream& in, const std::string& file, ReadReport* report)
        : lines_(in, kDefinitionLineCapacity), file_(file), report_(report) {}

    // The next line that is not a comment; false at the end of the file.
    [[gnu::always_inline]] bool Next() {
        for (;;) {
            if (!lines_.Next(line_)) {
                return false;
            }
            continuation_ = !previousEnded_;
            previousEnded_ = line_.back() == '\n';
            // The line is a C text in the files' own world: a NUL ends it.
            const std::size_t nul = FindNul(line_);
            if (nul != std::string::npos) {
                line_.resize(nul);
                Note("NUL byte: the rest of the line is ignored");
            }
            if (continuation_ && !IsBlank(line_) && !reportedLong_) {
                Note("line longer than " + std::to_string(kDefinitionLineCapacity) +
                     " characters: the rest is read as a line of its own");
                reportedLong_ = true;
            }
            if (!continuation_) {
                reportedLong_ = false;
            }
            if (!IsCommentLine(line_)) {
                keyed_.Assign(line_);
                return true;
            }
        }
    }

    const KeyedLine& Line() const { return keyed_; }
    int LineNumber() const { return lines_.LineNumber(); }

    void Note(std::string message) { NoteAt(LineNumber(), std::move(message)); }
    void NoteAt(int line, std::string message) {
        if (report_ != nullptr) {
            report_->Add(file_, line, std::move(message));
        }
    }
    bool Reporting() const { return report_ != nullptr; }

    // A line no key of the context took; the tail of a long line was reported already.
    void NoteUnknown(const char* section) {
        if (report_ == nullptr || continuation_ || IsBlank(line_)) {
            return;
        }
        std::string message = "unknown key '" + KeyOf(line_) + "'";
        if (section != nullptr) {
            message += std::string(" in ") + section;
        }
        Note(std::move(message));
    }

    // Stores `value`, telling the report when the field cuts it. Values come
    // from lines cut at their first NUL.
    template <std::size_t N>
    void Store(FixedText<N>& target, std::string_view value, std::string_view key) {
        if (FixedText<N>::WouldCut(value)) {
            NoteCut(key, FixedText<N>::CutLength(value, N - 1));
        }
        target.AssignWithoutNul(value);
    }

    [[gnu::noinline]] void NoteCut(std::string_view key, std::size_t kept) {
        Note(std::string(key) + " value cut to " + std::to_string(kept) + " characters");
    }

    // A line beyond a table's capacity.
    void NoteExcess(std::string_view key, int ordinal, int capacity) {
        Note(Ordinal(ordinal) + " " + std::string(key) + " line ignored (at most " +
             std::to_string(capacity) + ")");
    }

  private:
    LineReader lines_;
    const std::string& file_;
    ReadReport* report_;
    std::string line_;
    KeyedLine keyed_;
    bool previousEnded_ = true;
    bool continuation_ = false;
    bool reportedLong_ = false;
};

RoundingMode FirepowerRounding(std::string_view word) {
    if (EqualsNoCase(word, "RoundUp")) {
        return RoundUp;
    }
    if (EqualsNoCase(word, "RoundDown")) {
        return RoundDown;
    }
    return EqualsNoCase(word, "RoundNearest") ? RoundNearest : NoRounding;
}

// The final points are always rounded: any other word rounds to the nearest.
RoundingMode PointsRounding(std::string_view word) {
    if (EqualsNoCase(word, "RoundUp")) {
        return RoundUp;
    }
    return EqualsNoCase(word, "RoundDown") ? RoundDown : RoundNearest;
}

// ---- [Fleets] ----

struct FleetsState {
    FleetRules* fleet = nullptr;
    HullType* hull = nullptr;
    int speedLines = 0;
    int turnLines = 0;
    int hullArcLines = 0;
};

// The arcs of the hull being read, full width: the hull stores as many as it
// got once its lines are over.
struct HullArcs {
    FixedText<64> rows[kMaxHullArcs];
};

void FinishHull(FleetsState& state, HullArcs& arcs) {
    if (state.hull != nullptr) {
        state.hull->arcs.Assign(arcs.rows, state.hull->arcCount);
        state.hull = nullptr;
    }
}

[[gnu::noinline]] void NoteMissing(DefinitionReader& reader, std::string_view key,
                                   const char* before) {
    reader.Note(std::string(key) + " ignored: no " + before + " before it");
}

bool NeedFleet(const FleetsState& state, DefinitionReader& reader, std::string_view key) {
    if (state.fleet == nullptr) {
        NoteMissing(reader, key, "Fleet=");
    }
    return state.fleet != nullptr;
}

bool NeedHull(const FleetsState& state, DefinitionReader& reader, std::string_view key) {
    if (state.hull == nullptr) {
        NoteMissing(reader, key, "Hull=");
    }
    return state.hull != nullptr;
}

// One line of a [Fleets] section; false when it ends the section.
bool ParseFleetsLine(PointsSystem& system, FleetsState& state, HullArcs& arcs,
                     DefinitionReader& reader) {
    const KeyedLine& line = reader.Line();
    std::optional<std::string_view> value;
    // Most frequent first: a line matches one key at most.
    if ((value = Key(line, "Arc="))) {
        if (NeedHull(state, reader, "Arc=")) {
            HullType& hull = *state.hull;
            Count(state.hullArcLines);
            if (hull.arcCount < kMaxHullArcs) {
                reader.Store(arcs.rows[hull.arcCount], First(*value), "Arc=");
                ++hull.arcCount;
            } else {
                reader.NoteExcess("Arc=", state.hullArcLines, kMaxHullArcs);
            }
        }
    } else if ((value = Key(line, "Name="))) {
        if (NeedHull(state, reader, "Name=")) {
            reader.Store(state.hull->name, First(*value), "Name=");
        }
    } else if ((value = Key(line, "Points="))) {
        if (NeedHull(state, reader, "Points=")) {
            state.hull->points = NumberOf(*value);
        }
    } else if ((value = Key(line, "Hits="))) {
        if (NeedHull(state, reader, "Hits=")) {
            FieldCursor fields(*value);
            state.hull->baseHits = ParseWholeNumber(fields.Next());
            fields.Next();  // not used
            state.hull->maxHits = ParseWholeNumber(fields.Next());
            state.hull->pointsPerExtraHit = ParseWholeNumber(fields.Next());
        }
    } else if ((value = Key(line, "SpeedIndex="))) {
        if (NeedHull(state, reader, "SpeedIndex=")) {
            state.hull->speedIndex = NumberOf(*value);
        }
    } else if ((value = Key(line, "SpeedMod="))) {
        if (NeedHull(state, reader, "SpeedMod=")) {
            state.hull->speedMod = NumberOf(*value);
        }
    } else if ((value = Key(line, "TurnIndex="))) {
        if (NeedHull(state, reader, "TurnIndex=")) {
            state.hull->turnIndex = NumberOf(*value);
        }
    } else if ((value = Key(line, "TurnMod="))) {
        if (NeedHull(state, reader, "TurnMod=")) {
            state.hull->turnMod = NumberOf(*value);
        }
    } else if ((value = Key(line, "Hull="))) {
        if (NeedFleet(state, reader, "Hull=")) {
            FinishHull(state, arcs);
            auto* hull = new HullType{};
            AppendRecord(hull, state.fleet->hulls);
            hull->hullClass = NumberOf(*value);
            if (hull->hullClass < Defense || hull->hullClass > Battleship) {
                reader.Note("Hull= class " + std::to_string(hull->hullClass) +
                            " is not 0 Defense, 1 Escort, 2 Cruiser or 3 Battleship");
            }
            state.hull = hull;
            state.hullArcLines = 0;
        }
    } else if ((value = Key(line, "Speed="))) {
        if (NeedFleet(state, reader, "Speed=")) {
            if (Count(state.speedLines) <= kMaxSpeeds) {
                reader.Store(state.fleet->speeds[state.speedLines - 1], First(*value), "Speed=");
            } else {
                reader.NoteExcess("Speed=", state.speedLines, kMaxSpeeds);
            }
        }
    } else if ((value = Key(line, "Turn="))) {
        if (NeedFleet(state, reader, "Turn=")) {
            if (Count(state.turnLines) <= kMaxTurns) {
                reader.Store(state.fleet->turns[state.turnLines - 1], First(*value), "Turn=");
            } else {
                reader.NoteExcess("Turn=", state.turnLines, kMaxTurns);
            }
        }
    } else if ((value = Key(line, "Fleet="))) {
        FinishHull(state, arcs);
        // Fresh pool slots are zero already: no need to clear a kilobyte by hand.
        auto* fleet = new (kZeroedRecord) FleetRules;
        AppendRecord(fleet, system.fleets);
        reader.Store(fleet->name, First(*value), "Fleet=");
        state = FleetsState{fleet};
    } else if (line.Marker("[EndFleets]")) {
        return false;
    } else {
        reader.NoteUnknown("[Fleets]");
    }
    return true;
}

void ParseFleetsSection(PointsSystem& system, DefinitionReader& reader) {
    const int start = reader.LineNumber();
    FleetsState state;
    HullArcs arcs{};
    bool ended = false;
    while (reader.Next()) {
        if (!ParseFleetsLine(system, state, arcs, reader)) {
            ended = true;
            break;
        }
    }
    FinishHull(state, arcs);
    if (!ended) {
        reader.NoteAt(start, "[Fleets] has no [EndFleets]: it runs to the end of the file");
    }
}

// ---- [Weapons] ----

struct WeaponsState {
    std::unique_ptr<WeaponType> pending;
    int weaponLine = 0;  // the Weapon= line of the pending type
    std::string fleetList;
    int fleetsLine = 0;
    bool ratingsGiven = false;
    int rangeLines = 0;
    int arcLines = 0;
};

// The tables of the pending weapon type, full width, reused from one type to the
// next: the type stores as many rows as it got when it is handed out. Rows past
// the pending type's counts are empty, as a fresh type's would be.
struct WeaponRows {
    RatingRow ratings[kMaxRatings];
    RangeRow ranges[kMaxRanges];
    ArcRow arcs[kMaxWeaponArcs];
    int ratingsUsed = 0;  // rows written since the last Clear, each table
    int rangesUsed = 0;
    int arcsUsed = 0;

    void Clear() {
        std::fill_n(ratings, ratingsUsed, RatingRow{});
        std::fill_n(ranges, rangesUsed, RangeRow{});
        std::fill_n(arcs, arcsUsed, ArcRow{});
        ratingsUsed = rangesUsed = arcsUsed = 0;
    }
};

// One short Fleets= line can name a fleet hundreds of times: without a bound a
// small hostile file would fill memory with list entries. No real points system
// comes near it.
constexpr int kMaxWeaponCopies = 10000;

// Lets every fleet the pending list names mount the pending type, which then
// joins the system's weapon types; a type that reaches no fleet is discarded.
// `copiesMade` counts the fleet entries of the whole file.
void HandOut(PointsSystem& system, WeaponsState& state, WeaponRows& rows, int& copiesMade,
             DefinitionReader& reader) {
    if (!state.pending) {
        return;
    }
    const WeaponType& type = *state.pending;
    int copies = 0;
    FieldCursor names(state.fleetList);
    for (;;) {
        const std::string_view name = names.Next();
        if (name.empty()) {
            break;
        }
        FleetRules* fleet = FindFleetRules(&system, name);
        if (fleet == nullptr) {
            reader.NoteAt(state.fleetsLine, "Fleets= names '" + Printable(name) +
                                                "', which is no fleet defined before it");
            continue;
        }
        if (copiesMade >= kMaxWeaponCopies) {
            if (copiesMade == kMaxWeaponCopies) {  // told once; the count stops one past
                reader.NoteAt(state.fleetsLine,
                              "more than " + std::to_string(kMaxWeaponCopies) +
                                  " weapon types handed out to fleets: the rest ignored");
                ++copiesMade;
            }
            continue;
        }
        ++copiesMade;
        AddFleetWeapon(*fleet, type);
        ++copies;
    }
    if (copies == 0) {
        if (copiesMade <= kMaxWeaponCopies) {
            reader.NoteAt(state.weaponLine,
                          "weapon type '" + Printable(type.code.view()) + "' reaches no fleet");
        }
        state.pending.reset();
        return;
    }
    WeaponType& stored = *state.pending;
    stored.ratings.Assign(rows.ratings, stored.ratingCount);
    stored.ranges.Assign(rows.ranges, stored.rangeCount);
    stored.arcs.Assign(rows.arcs, stored.arcCount);
    AppendRecord(state.pending.release(), system.weaponTypes);
}

bool NeedWeapon(const WeaponsState& state, DefinitionReader& reader, std::string_view key) {
    if (!state.pending) {
        NoteMissing(reader, key, "Weapon=");
    }
    return state.pending != nullptr;
}

// A later Ratings= line replaces the earlier one: names from the first row,
// the count to match, rows no longer in use cleared whole.
void ParseRatings(WeaponType& weapon, WeaponsState& state, WeaponRows& rows, std::string_view value,
                  DefinitionReader& reader) {
    if (state.ratingsGiven) {
        reader.Note("second Ratings= line replaces the first");
    }
    state.ratingsGiven = true;
    FieldCursor names(value);
    int count = 0;
    for (; count < kMaxRatings; ++count) {
        const std::string_view name = names.Next();
        if (name.empty()) {
            break;
        }
        reader.Store(rows.ratings[count].name, name, "Ratings=");
    }
    for (int k = count; k < weapon.ratingCount; ++k) {
        rows.ratings[k] = RatingRow{};
    }
    weapon.ratingCount = count;
    rows.ratingsUsed = std::max(rows.ratingsUsed, count);
    if (count == kMaxRatings && reader.Reporting() && !names.Next().empty()) {
        reader.Note("more than " + std::to_string(kMaxRatings) + " ratings: the rest ignored");
    }
}

void ParseFirepower(const WeaponType& weapon, WeaponRows& rows, std::string_view value,
                    DefinitionReader& reader) {
    if (weapon.ratingCount == 0) {
        reader.Note("Firepower= ignored: no ratings before it");
        return;
    }
    FieldCursor values(value);
    int k = 0;
    for (; k < weapon.ratingCount; ++k) {
        const std::string_view firepower = values.Next();
        if (firepower.empty()) {
            break;
        }
        reader.Store(rows.ratings[k].firepower, firepower, "Firepower=");
    }
    // A value beyond the last rating, even after an empty one, is one too many.
    for (++k; k < weapon.ratingCount; ++k) {
        values.Next();
    }
    if (reader.Reporting() && !values.Next().empty()) {
        reader.Note("Firepower= has more values than there are ratings: the rest ignored");
    }
}

void ParseRange(WeaponType& weapon, WeaponsState& state, WeaponRows& rows, std::string_view value,
                DefinitionReader& reader) {
    Count(state.rangeLines);
    if (weapon.rangeCount >= kMaxRanges) {
        reader.NoteExcess("Range=", state.rangeLines, kMaxRanges);
        return;
    }
    RangeRow& row = rows.ranges[weapon.rangeCount++];
    rows.rangesUsed = weapon.rangeCount;
    FieldCursor fields(value);
    reader.Store(row.rangeSpeed, fields.Next(), "Range=");
    reader.Store(row.minRating, fields.Next(), "Range=");
    reader.Store(row.maxRating, fields.Next(), "Range=");
    for (int hullClass = 0; hullClass < kHullClassCount; ++hullClass) {
        row.allowed[hullClass] = IsYes(fields.Next()) ? 1 : 0;
    }
    reader.Store(row.cost, fields.Next(), "Range=");
}

void ParseWeaponArc(WeaponType& weapon, WeaponsState& state, WeaponRows& rows,
                    std::string_view value, DefinitionReader& reader) {
    Count(state.arcLines);
    if (weapon.arcCount >= kMaxWeaponArcs) {
        reader.NoteExcess("Arc=", state.arcLines, kMaxWeaponArcs);
        return;
    }
    ArcRow& row = rows.arcs[weapon.arcCount++];
    rows.arcsUsed = weapon.arcCount;
    FieldCursor fields(value);
    reader.Store(row.name, fields.Next(), "Arc=");
    reader.Store(row.facing, fields.Next(), "Arc=");
    reader.Store(row.cost, fields.Next(), "Arc=");
}

// One line of a [Weapons] section; false when it ends the section.
bool ParseWeaponsLine(PointsSystem& system, WeaponsState& state, WeaponRows& rows, int& copiesMade,
                      DefinitionReader& reader) {
    const KeyedLine& line = reader.Line();
    std::optional<std::string_view> value;
    // Most frequent first: a line matches one key at most.
    if ((value = Key(line, "Arc="))) {
        if (NeedWeapon(state, reader, "Arc=")) {
            ParseWeaponArc(*state.pending, state, rows, *value, reader);
        }
    } else if ((value = Key(line, "Range="))) {
        if (NeedWeapon(state, reader, "Range=")) {
            ParseRange(*state.pending, state, rows, *value, reader);
        }
    } else if ((value = Key(line, "Weapon="))) {
        if (state.pending) {
            HandOut(system, state, rows, copiesMade, reader);
            state.fleetList.clear();
        }
        rows.Clear();
        // A Fleets= line before the section's first Weapon= still serves it.
        std::string fleetList = std::move(state.fleetList);
        const int fleetsLine = state.fleetsLine;
        state = WeaponsState{std::unique_ptr<WeaponType>(new WeaponType{}), reader.LineNumber(),
                             std::move(fleetList), fleetsLine};
        reader.Store(state.pending->code, First(*value), "Weapon=");
    } else if ((value = Key(line, "Fleets="))) {
        state.fleetList = std::string(*value);
        state.fleetsLine = reader.LineNumber();
    } else if ((value = Key(line, "Name="))) {
        if (NeedWeapon(state, reader, "Name=")) {
            reader.Store(state.pending->name, First(*value), "Name=");
        }
    } else if ((value = Key(line, "Ratings="))) {
        if (NeedWeapon(state, reader, "Ratings=")) {
            ParseRatings(*state.pending, state, rows, *value, reader);
        }
    } else if ((value = Key(line, "Firepower="))) {
        if (NeedWeapon(state, reader, "Firepower=")) {
            ParseFirepower(*state.pending, rows, *value, reader);
        }
    } else if (line.Marker("[EndWeapons]")) {
        return false;
    } else {
        reader.NoteUnknown("[Weapons]");
    }
    return true;
}

void ParseWeaponsSection(PointsSystem& system, int& copiesMade, DefinitionReader& reader) {
    const int start = reader.LineNumber();
    WeaponsState state;
    // Zeroed once per thread; each section leaves its rows to the next, which
    // clears those written.
    thread_local WeaponRows rows{};
    rows.Clear();
    bool ended = false;
    while (reader.Next()) {
        if (!ParseWeaponsLine(system, state, rows, copiesMade, reader)) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        reader.NoteAt(start, "[Weapons] has no [EndWeapons]: it runs to the end of the file");
    }
    HandOut(system, state, rows, copiesMade, reader);
}

// ---- outside the sections ----

struct SystemState {
    int shieldLines = 0;
    int turretLines = 0;
    int armorLines = 0;
    int heavyWeaponLines = 0;
    int weaponCopies = 0;
};

void ParseSystemLine(PointsSystem& system, SystemState& state, DefinitionReader& reader) {
    const KeyedLine& line = reader.Line();
    std::optional<std::string_view> value;
    if ((value = Key(line, "Name="))) {
        reader.Store(system.name, First(*value), "Name=");
    } else if ((value = Key(line, "Author="))) {
        reader.Store(system.author, First(*value), "Author=");
    } else if ((value = Key(line, "Shields="))) {
        if (Count(state.shieldLines) <= kMaxShieldRows) {
            ShieldRow& row = system.shields[state.shieldLines - 1];
            FieldCursor fields(*value);
            reader.Store(row.name, fields.Next(), "Shields=");
            reader.Store(row.cost, fields.Next(), "Shields=");
        } else {
            reader.NoteExcess("Shields=", state.shieldLines, kMaxShieldRows);
        }
    } else if ((value = Key(line, "Turrets="))) {
        if (Count(state.turretLines) <= kMaxTurretRows) {
            TurretRow& row = system.turrets[state.turretLines - 1];
            FieldCursor fields(*value);
            reader.Store(row.count, fields.Next(), "Turrets=");
            reader.Store(row.cost, fields.Next(), "Turrets=");
        } else {
            reader.NoteExcess("Turrets=", state.turretLines, kMaxTurretRows);
        }
    } else if ((value = Key(line, "Armor="))) {
        if (Count(state.armorLines) <= kMaxArmorRows) {
            ArmorRow& row = system.armor[state.armorLines - 1];
            FieldCursor fields(*value);
            reader.Store(row.name, fields.Next(), "Armor=");
            reader.Store(row.cost, fields.Next(), "Armor=");
        } else {
            reader.NoteExcess("Armor=", state.armorLines, kMaxArmorRows);
        }
    } else if ((value = Key(line, "Firepower="))) {
        system.firepowerRounding = FirepowerRounding(First(*value));
    } else if ((value = Key(line, "Points="))) {
        system.pointsRounding = PointsRounding(First(*value));
    } else if ((value = Key(line, "HeavyWeapon="))) {
        Count(state.heavyWeaponLines);
        if (system.heavyWeaponCount < kMaxHeavyWeapons) {
            HeavyWeaponRule& rule = system.heavyWeapons[system.heavyWeaponCount++];
            FieldCursor fields(*value);
            reader.Store(rule.weaponCode, fields.Next(), "HeavyWeapon=");
            reader.Store(rule.threshold, fields.Next(), "HeavyWeapon=");
            rule.points = ParseWholeNumber(fields.Next());
        } else {
            reader.NoteExcess("HeavyWeapon=", state.heavyWeaponLines, kMaxHeavyWeapons);
        }
    } else if (line.Marker("[Fleets]")) {
        ParseFleetsSection(system, reader);
    } else if (line.Marker("[Weapons]")) {
        ParseWeaponsSection(system, state.weaponCopies, reader);
    } else {
        reader.NoteUnknown(nullptr);
    }
}

std::string WithSlash(const std::string& directory) {
    if (directory.empty()) {
        return "./";
    }
    return directory.back() == '/' ? directory : directory + '/';
}

}  // namespace

PointsSystem* LoadPointsSystems(ReadReport* report) {
    return LoadPointsSystems(GetProgramDirectory(), report);
}

PointsSystem* LoadPointsSystems(const std::string& directory, ReadReport* report) {
    const std::string folder = WithSlash(directory);
    PointsSystem* systems = nullptr;
    for (const std::string& name : ListFilesWithExtension(folder, ".fdf")) {
        auto* system = new (kZeroedRecord) PointsSystem;  // zero already, as for fleets
        AppendRecord(system, systems);
        ParseDefinitionFile(*system, folder, name, report);
    }
    return systems;
}

void ParseDefinitionFile(PointsSystem& system, const std::string& fileName, ReadReport* report) {
    ParseDefinitionFile(system, GetProgramDirectory(), fileName, report);
}

void ParseDefinitionFile(PointsSystem& system, const std::string& directory,
                         const std::string& fileName, ReadReport* report) {
    std::ifstream in(WithSlash(directory) + fileName, std::ios::binary);
    if (!in.is_open()) {
        if (report != nullptr) {
            report->Add(fileName, 0, "cannot be opened: the points system stays empty");
        }
        return;
    }
    ParseDefinitionStream(system, in, fileName, report);
}

void ParseDefinitionStream(PointsSystem& system, std::istream& in, const std::string& fileName,
                           ReadReport* report) {
    DefinitionReader reader(in, fileName, report);
    SystemState state;
    while (reader.Next()) {
        ParseSystemLine(system, state, reader);
    }
}

PointsSystem* FindPointsSystem(std::string_view name, PointsSystem* systems) {
    for (PointsSystem& system : Records(systems)) {
        if (EqualsNoCase(system.name.view(), name)) {
            return &system;
        }
    }
    return nullptr;
}

FleetRules* FindFleetRules(const PointsSystem* system, std::string_view name) {
    if (system == nullptr) {
        return nullptr;
    }
    for (FleetRules& fleet : Records(system->fleets)) {
        if (EqualsNoCase(fleet.name.view(), name)) {
            return &fleet;
        }
    }
    return nullptr;
}

void FreePointsSystems(PointsSystem*& systems) {
    for (PointsSystem& system : Records(systems)) {
        for (FleetRules& fleet : Records(system.fleets)) {
            FreeList(fleet.hulls);
            FreeList(fleet.weaponTypes);
        }
        FreeList(system.fleets);
        FreeList(system.weaponTypes);
    }
    FreeList(systems);
}
