#include "rules/DefinitionFile.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "platform/ProgramDirectory.h"
#include "rules/Lookups.h"
#include "rules/TextConventions.h"
#include "rules/TextLines.h"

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

// The rest of the line after `key` (which ends in '=') when the line starts with
// it, letter case ignored.
std::optional<std::string_view> Key(std::string_view line, std::string_view key) {
    return MatchKey(line, key);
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

// Definition-file lines: comments skipped, long lines in pieces, and the report
// told about the odd ones. What the reader stores never depends on the report.
class DefinitionReader {
  public:
    DefinitionReader(std::istream& in, const std::string& file, ReadReport* report)
        : lines_(in, file, report,
                 {kDefinitionLineCapacity, "read as a line of its own", LongLineNote::UnlessBlank,
                  true}) {}

    // The next line that is not a comment; false at the end of the file.
    bool Next() { return lines_.Next(); }

    std::string_view Line() const { return lines_.Line(); }
    int LineNumber() const { return lines_.LineNumber(); }

    void Note(std::string message) { lines_.Note(std::move(message)); }
    void NoteAt(int line, std::string message) { lines_.NoteAt(line, std::move(message)); }
    bool Reporting() const { return lines_.Reporting(); }

    // A line no key of the context took; the tail of a long line was reported already.
    void NoteUnknown(const char* section) {
        if (!lines_.Reporting() || lines_.Continuation() || IsBlankLine(Line())) {
            return;
        }
        std::string message = "unknown key '" + KeyOf(Line()) + "'";
        if (section != nullptr) {
            message += std::string(" in ") + section;
        }
        Note(std::move(message));
    }

    template <std::size_t N>
    void Store(FixedText<N>& target, std::string_view value, std::string_view key) {
        lines_.Store(target, value, key);
    }

    // A line beyond a table's capacity.
    void NoteExcess(std::string_view key, int ordinal, int capacity) {
        Note(Ordinal(ordinal) + " " + std::string(key) + " line ignored (at most " +
             std::to_string(capacity) + ")");
    }

  private:
    TextLines lines_;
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

// The fleet and hull being read are the last of their lists.
struct FleetsState {
    FleetRules* fleet = nullptr;
    HullType* hull = nullptr;
    int speedLines = 0;
    int turnLines = 0;
    int hullArcLines = 0;
};

void NoteMissing(DefinitionReader& reader, std::string_view key, const char* before) {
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
bool ParseFleetsLine(PointsSystem& system, FleetsState& state, DefinitionReader& reader) {
    const std::string_view line = reader.Line();
    std::optional<std::string_view> value;
    // Most frequent first: a line matches one key at most.
    if ((value = Key(line, "Arc="))) {
        if (NeedHull(state, reader, "Arc=")) {
            HullType& hull = *state.hull;
            Count(state.hullArcLines);
            if (hull.arcs.size() < kMaxHullArcs) {
                reader.Store(hull.arcs.emplace_back(), First(*value), "Arc=");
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
            HullType* hull = &state.fleet->hulls.emplace_back();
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
        FleetRules* fleet = &system.fleets.emplace_back();
        reader.Store(fleet->name, First(*value), "Fleet=");
        state = FleetsState{fleet};
    } else if (MatchKey(line, "[EndFleets]")) {
        return false;
    } else {
        reader.NoteUnknown("[Fleets]");
    }
    return true;
}

void ParseFleetsSection(PointsSystem& system, DefinitionReader& reader) {
    const int start = reader.LineNumber();
    FleetsState state;
    bool ended = false;
    while (reader.Next()) {
        if (!ParseFleetsLine(system, state, reader)) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        reader.NoteAt(start, "[Fleets] has no [EndFleets]: it runs to the end of the file");
    }
}

// ---- [Weapons] ----

struct WeaponsState {
    std::optional<WeaponType> pending;
    int weaponLine = 0;  // the Weapon= line of the pending type
    std::string fleetList;
    int fleetsLine = 0;
    bool ratingsGiven = false;
    int rangeLines = 0;
    int arcLines = 0;
};

// One short Fleets= line can name a fleet hundreds of times: without a bound a
// small hostile file would fill memory with list entries. No real points system
// comes near it.
constexpr int kMaxWeaponCopies = 10000;

// Lets every fleet the pending list names mount the pending type, which then
// joins the system's weapon types; a type that reaches no fleet is discarded.
// `copiesMade` counts the fleet entries of the whole file.
void HandOut(PointsSystem& system, WeaponsState& state, int& copiesMade, DefinitionReader& reader) {
    if (!state.pending) {
        return;
    }
    const WeaponType& type = *state.pending;
    // The fleets in the order named, a fleet as often as named.
    std::vector<FleetRules*> mounting;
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
        mounting.push_back(fleet);
    }
    if (mounting.empty()) {
        if (copiesMade <= kMaxWeaponCopies) {
            reader.NoteAt(state.weaponLine,
                          "weapon type '" + Printable(type.code.view()) + "' reaches no fleet");
        }
        state.pending.reset();
        return;
    }
    const WeaponType& stored = system.weaponTypes.emplace_back(std::move(*state.pending));
    state.pending.reset();
    for (FleetRules* fleet : mounting) {
        AddFleetWeapon(*fleet, stored);
    }
}

bool NeedWeapon(const WeaponsState& state, DefinitionReader& reader, std::string_view key) {
    if (!state.pending) {
        NoteMissing(reader, key, "Weapon=");
    }
    return state.pending.has_value();
}

// A later Ratings= line replaces the earlier one: names from the first row,
// the count to match, rows no longer in use dropped whole.
void ParseRatings(WeaponType& weapon, WeaponsState& state, std::string_view value,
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
        if (static_cast<std::size_t>(count) == weapon.ratings.size()) {
            weapon.ratings.emplace_back();
        }
        reader.Store(weapon.ratings[static_cast<std::size_t>(count)].name, name, "Ratings=");
    }
    weapon.ratings.resize(static_cast<std::size_t>(count));
    if (count == kMaxRatings && reader.Reporting() && !names.Next().empty()) {
        reader.Note("more than " + std::to_string(kMaxRatings) + " ratings: the rest ignored");
    }
}

void ParseFirepower(WeaponType& weapon, std::string_view value, DefinitionReader& reader) {
    if (weapon.ratings.empty()) {
        reader.Note("Firepower= ignored: no ratings before it");
        return;
    }
    FieldCursor values(value);
    const std::size_t ratings = weapon.ratings.size();
    std::size_t k = 0;
    for (; k < ratings; ++k) {
        const std::string_view firepower = values.Next();
        if (firepower.empty()) {
            break;
        }
        reader.Store(weapon.ratings[k].firepower, firepower, "Firepower=");
    }
    // A value beyond the last rating, even after an empty one, is one too many.
    for (++k; k < ratings; ++k) {
        values.Next();
    }
    if (reader.Reporting() && !values.Next().empty()) {
        reader.Note("Firepower= has more values than there are ratings: the rest ignored");
    }
}

void ParseRange(WeaponType& weapon, WeaponsState& state, std::string_view value,
                DefinitionReader& reader) {
    Count(state.rangeLines);
    if (weapon.ranges.size() >= kMaxRanges) {
        reader.NoteExcess("Range=", state.rangeLines, kMaxRanges);
        return;
    }
    RangeRow& row = weapon.ranges.emplace_back();
    FieldCursor fields(value);
    reader.Store(row.rangeSpeed, fields.Next(), "Range=");
    reader.Store(row.minRating, fields.Next(), "Range=");
    reader.Store(row.maxRating, fields.Next(), "Range=");
    for (int hullClass = 0; hullClass < kHullClassCount; ++hullClass) {
        row.allowed[hullClass] = IsYes(fields.Next()) ? 1 : 0;
    }
    reader.Store(row.cost, fields.Next(), "Range=");
}

void ParseWeaponArc(WeaponType& weapon, WeaponsState& state, std::string_view value,
                    DefinitionReader& reader) {
    Count(state.arcLines);
    if (weapon.arcs.size() >= kMaxWeaponArcs) {
        reader.NoteExcess("Arc=", state.arcLines, kMaxWeaponArcs);
        return;
    }
    ArcRow& row = weapon.arcs.emplace_back();
    FieldCursor fields(value);
    reader.Store(row.name, fields.Next(), "Arc=");
    reader.Store(row.facing, fields.Next(), "Arc=");
    reader.Store(row.cost, fields.Next(), "Arc=");
}

// One line of a [Weapons] section; false when it ends the section.
bool ParseWeaponsLine(PointsSystem& system, WeaponsState& state, int& copiesMade,
                      DefinitionReader& reader) {
    const std::string_view line = reader.Line();
    std::optional<std::string_view> value;
    // Most frequent first: a line matches one key at most.
    if ((value = Key(line, "Arc="))) {
        if (NeedWeapon(state, reader, "Arc=")) {
            ParseWeaponArc(*state.pending, state, *value, reader);
        }
    } else if ((value = Key(line, "Range="))) {
        if (NeedWeapon(state, reader, "Range=")) {
            ParseRange(*state.pending, state, *value, reader);
        }
    } else if ((value = Key(line, "Weapon="))) {
        if (state.pending) {
            HandOut(system, state, copiesMade, reader);
            state.fleetList.clear();
        }
        // A Fleets= line before the section's first Weapon= still serves it.
        std::string fleetList = std::move(state.fleetList);
        const int fleetsLine = state.fleetsLine;
        state = WeaponsState{WeaponType{}, reader.LineNumber(), std::move(fleetList), fleetsLine};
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
            ParseRatings(*state.pending, state, *value, reader);
        }
    } else if ((value = Key(line, "Firepower="))) {
        if (NeedWeapon(state, reader, "Firepower=")) {
            ParseFirepower(*state.pending, *value, reader);
        }
    } else if (MatchKey(line, "[EndWeapons]")) {
        return false;
    } else {
        reader.NoteUnknown("[Weapons]");
    }
    return true;
}

void ParseWeaponsSection(PointsSystem& system, int& copiesMade, DefinitionReader& reader) {
    const int start = reader.LineNumber();
    WeaponsState state;
    bool ended = false;
    while (reader.Next()) {
        if (!ParseWeaponsLine(system, state, copiesMade, reader)) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        reader.NoteAt(start, "[Weapons] has no [EndWeapons]: it runs to the end of the file");
    }
    HandOut(system, state, copiesMade, reader);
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
    const std::string_view line = reader.Line();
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
        if (system.heavyWeapons.size() < kMaxHeavyWeapons) {
            HeavyWeaponRule& rule = system.heavyWeapons.emplace_back();
            FieldCursor fields(*value);
            reader.Store(rule.weaponCode, fields.Next(), "HeavyWeapon=");
            reader.Store(rule.threshold, fields.Next(), "HeavyWeapon=");
            rule.points = ParseWholeNumber(fields.Next());
        } else {
            reader.NoteExcess("HeavyWeapon=", state.heavyWeaponLines, kMaxHeavyWeapons);
        }
    } else if (MatchKey(line, "[Fleets]")) {
        ParseFleetsSection(system, reader);
    } else if (MatchKey(line, "[Weapons]")) {
        ParseWeaponsSection(system, state.weaponCopies, reader);
    } else {
        reader.NoteUnknown(nullptr);
    }
}

}  // namespace

std::vector<PointsSystem> LoadPointsSystems(const std::string& directory, ReadReport* report) {
    const std::string folder = DirectoryWithSlash(directory);
    std::vector<PointsSystem> systems;
    for (const std::string& name : ListFilesWithExtension(folder, ".fdf")) {
        ParseDefinitionFile(systems.emplace_back(), folder, name, report);
    }
    return systems;
}

void ParseDefinitionFile(PointsSystem& system, const std::string& directory,
                         const std::string& fileName, ReadReport* report) {
    const std::string path = DirectoryWithSlash(directory) + fileName;
    // A directory or a pipe is no definition file: opening one would fail late or block.
    std::error_code error;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, error)) {
        in.open(path, std::ios::binary);
    }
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
