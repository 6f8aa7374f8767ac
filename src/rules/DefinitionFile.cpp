/*
 * Reads points system definition files into PointsSystem values, one line at a time. Top-level
 * keys set the name, author, price tables, rounding words and heavy-weapon rules, while [Fleets]
 * and [Weapons] markers pass the same DefinitionReader to section loops that run until their end
 * marker or the end of the file. FleetsState tracks the current fleet and hull, and WeaponsState
 * holds one pending weapon type until the next Weapon= line or the section's end hands it out to
 * the fleets its Fleets= list names. Values are stored whether or not the reader is reporting; the
 * notes only explain them. LoadPointsSystems reads every .fdf file of a folder, takes an edited
 * file's text from memory, and drops texts that define nothing.
 */
#include "rules/DefinitionFile.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/FileSource.h"
#include "platform/ProgramDirectory.h"
#include "rules/DefinitionReader.h"
#include "rules/Lookups.h"
#include "rules/TextConventions.h"
#include "rules/TextLines.h"
#include "rules/ValueNotes.h"

namespace {

// The rest of the line after `key` (which ends in '=') when the line starts with
// it, letter case ignored.
std::optional<std::string_view> Key(std::string_view line, std::string_view key) {
    // MatchKey does the matching; this wrapper only gives the section parsers a short name for it.
    return MatchKey(line, key);
}

// Counts a line for the report's ordinals; a file of billions of lines cannot
// make it wrap.
int Count(int& counter) {
    // The counter stops at INT_MAX because a signed overflow is undefined. The returned value is
    // the counter after the step, so the first line counted gives 1.
    if (counter < INT_MAX) {
        ++counter;
    }
    return counter;
}

// Field 0 of a value, without copying it.
std::string_view First(std::string_view value) {
    // Used by keys that take one value; any further fields are left for NoteExtraFields to report.
    return FieldCursor(value).Next();
}

// ParseWholeNumber of field 0. A value that starts with a digit or a sign is
// read as it stands: the number ends before the field does, at the comma or
// line end, neither of them a digit.
int NumberOf(std::string_view value) {
    // Example: for "12,3" the whole value goes to ParseWholeNumber, which stops before the comma
    // and gives 12, so no field has to be split off first. A value starting with anything else
    // goes through First.
    if (!value.empty() &&
        ((value[0] >= '0' && value[0] <= '9') || value[0] == '-' || value[0] == '+')) {
        return ParseWholeNumber(value);
    }
    return ParseWholeNumber(First(value));
}

// "Y" in either case, as EqualsNoCase(field, "Y") tells.
bool IsYes(std::string_view field) {
    // ORing 0x20 lowers an ASCII capital, so both 'Y' (0x59) and 'y' (0x79) give 'y', and no other
    // byte maps to 0x79.
    return field.size() == 1 && (field[0] | 0x20) == 'y';
}

// An unknown word gives NoRounding, as None and NoRounding do; ReadRoundingWords decides which of
// these words earn a note.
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
    // Set by ReadFleet right after it appends the fleet, so it is the last element of
    // system.fleets. It is null until the section's first Fleet= line.
    FleetRules* fleet = nullptr;
    // The last hull of the current fleet, set by ReadHull. It is null until a Hull= line, and
    // again after a new Fleet= resets the whole state.
    HullType* hull = nullptr;
    // These count the fleet's Speed= and Turn= lines. The n-th line fills slot n-1 of the fixed
    // arrays, and lines past kMaxSpeeds or kMaxTurns are only noted.
    int speedLines = 0;
    int turnLines = 0;
    // Counts the current hull's Arc= lines, stored or not, so the excess note can say how many
    // there were. ReadHull resets it.
    int hullArcLines = 0;
    // For the report only.
    std::map<std::string, int> hullNames;  // the fleet's hulls, folded
    // Each holds the line of the hull's first Name= or Points=, or 0 while none has been seen.
    // NoteRepeat uses 0 to tell a first line from a repeat.
    int hullNameLine = 0;
    int hullPointsLine = 0;
};

// The note reads, for example, "Arc= ignored: no Hull= before it".
void NoteMissing(DefinitionReader& reader, std::string_view key, const char* before) {
    reader.Note(std::string(key) + " ignored: no " + before + " before it");
}

// Returns false after the note, so the caller skips the line instead of writing through a null
// fleet.
bool NeedFleet(const FleetsState& state, DefinitionReader& reader, std::string_view key) {
    if (state.fleet == nullptr) {
        NoteMissing(reader, key, "Fleet=");
    }
    return state.fleet != nullptr;
}

// Hull keys before any Hull= line in the fleet are dropped here, with a note.
bool NeedHull(const FleetsState& state, DefinitionReader& reader, std::string_view key) {
    if (state.hull == nullptr) {
        NoteMissing(reader, key, "Hull=");
    }
    return state.hull != nullptr;
}

// A key given twice for one hull: the later line wins, which a weapon's Name=
// read as a hull's (a missing [EndFleets]) makes silently.
void NoteRepeat(DefinitionReader& reader, int& seenLine, std::string_view key,
                std::string_view before, std::string_view now) {
    // Without reporting, seenLine is left as it was, since only notes read it.
    if (!reader.Reporting()) {
        return;
    }
    if (seenLine != 0) {
        reader.Note(std::string(key) + " given again for this hull (first at line " +
                    std::to_string(seenLine) + "): " + QuotedValue(before) + " is replaced by " +
                    QuotedValue(now));
    }
    // Set after every line, a repeat included, so a third Name= cites the second one's line rather
    // than the first.
    seenLine = reader.LineNumber();
}

void ReadHullName(FleetsState& state, DefinitionReader& reader, std::string_view value) {
    // The old name is copied before Store overwrites it, so the repeat note can show both names.
    const std::string before = state.hull->name.str();
    reader.Store(state.hull->name, First(value), "Name=");
    if (!reader.Reporting()) {
        return;
    }
    NoteRepeat(reader, state.hullNameLine, "Name=", before, state.hull->name.view());
    reader.NoteExtraFields("Name=", value, 1);
    // emplace keeps an existing entry, so a duplicate note cites the first hull whose name Folded
    // maps to the same key. The map is per fleet, because ReadFleet resets the whole state.
    const auto [seen, added] =
        state.hullNames.emplace(Folded(state.hull->name.view()), reader.LineNumber());
    if (!added) {
        reader.Note("hull " + QuotedValue(state.hull->name.view()) +
                    " is already in this fleet (line " + std::to_string(seen->second) +
                    "): the first one is used");
    }
}

void ReadHullNumber(std::int32_t& field, DefinitionReader& reader, std::string_view value,
                    std::string_view key, std::string_view what) {
    // The number is stored even when it does not read cleanly. WholeNumberNote looks only at field
    // 0, while NumberOf may hand the whole value to ParseWholeNumber.
    field = NumberOf(value);
    if (reader.Reporting()) {
        reader.NoteValue(key, "", WholeNumberNote(First(value), what));
        reader.NoteExtraFields(key, value, 1);
    }
}

void ReadHits(HullType& hull, DefinitionReader& reader, std::string_view value) {
    // Hits= holds base hits, one field that is skipped, most hits and points per extra hit.
    // Example: "4,x,8,25" gives baseHits 4, maxHits 8 and pointsPerExtraHit 25.
    FieldCursor fields(value);
    const std::string_view base = fields.Next();
    fields.Next();  // not used
    const std::string_view most = fields.Next();
    const std::string_view perHit = fields.Next();
    hull.baseHits = ParseWholeNumber(base);
    hull.maxHits = ParseWholeNumber(most);
    hull.pointsPerExtraHit = ParseWholeNumber(perHit);
    if (!reader.Reporting()) {
        return;
    }
    reader.NoteValue("Hits=", "base hits", WholeNumberNote(base, "hits"));
    reader.NoteValue("Hits=", "most hits", WholeNumberNote(most, "hits"));
    reader.NoteValue("Hits=", "points per extra hit", WholeNumberNote(perHit, "points per hit"));
    reader.NoteExtraFields("Hits=", value, 4);
    // This only notes the problem; the stored values stay as they were read.
    if (hull.maxHits < hull.baseHits) {
        reader.Note("Hits= most hits " + std::to_string(hull.maxHits) +
                    " are fewer than the base " + std::to_string(hull.baseHits) +
                    ": the hits cannot go above " + std::to_string(std::max(hull.maxHits, 1)));
    }
}

void ReadHull(FleetsState& state, DefinitionReader& reader, std::string_view value) {
    // The hull is appended before its class is checked, so a class out of range still makes a
    // hull, and the note only explains it.
    HullType* hull = &state.fleet->hulls.emplace_back();
    hull->hullClass = NumberOf(value);
    const std::string note =
        reader.Reporting() ? WholeNumberNote(First(value), "hull classes") : "";
    // A non-empty format note replaces the range check, so one Hull= line gets at most one class
    // note.
    if (!note.empty()) {
        reader.Note("Hull= class " + note + " (0 Defense, 1 Escort, 2 Cruiser, 3 Battleship)");
    } else if (hull->hullClass < Defense || hull->hullClass > Battleship) {
        reader.Note("Hull= class " + std::to_string(hull->hullClass) +
                    " is not 0 Defense, 1 Escort, 2 Cruiser or 3 Battleship");
    }
    if (reader.Reporting()) {
        reader.NoteExtraFields("Hull=", value, 1);
    }
    // Later hull keys go to this hull. The per-hull counters and first-line markers restart so
    // that repeat and excess notes count within it.
    state.hull = hull;
    state.hullArcLines = 0;
    state.hullNameLine = 0;
    state.hullPointsLine = 0;
}

void ReadHullArc(PointsSystem& system, FleetsState& state, DefinitionReader& reader,
                 std::string_view value) {
    HullType& hull = *state.hull;
    // The line is counted before the limit check so the excess note knows how many Arc= lines the
    // hull has.
    Count(state.hullArcLines);
    if (hull.arcs.size() >= kMaxHullArcs) {
        reader.NoteExcess("Arc=", state.hullArcLines, kMaxHullArcs);
        return;
    }
    const std::string_view arc = First(value);
    if (reader.Reporting()) {
        // A repeated arc is warned about but is still stored below.
        for (const FixedText<64>& earlier : hull.arcs) {
            if (EqualsNoCase(earlier.view(), arc)) {
                reader.WarnAt(reader.LineNumber(),
                              "Arc= " + QuotedValue(arc) + " is given twice for this hull");
                break;
            }
        }
        reader.NoteExtraFields("Arc=", value, 1);
        // The fleet's index comes from subtracting pointers, since state.fleet points into
        // system.fleets.
        reader.notes.hullArcs.push_back(
            {std::string(arc), reader.LineNumber(),
             static_cast<std::size_t>(state.fleet - &system.fleets[0])});
    }
    reader.Store(hull.arcs.emplace_back(), arc, "Arc=");
}

void ReadFleet(PointsSystem& system, FleetsState& state, DefinitionReader& reader,
               std::string_view value) {
    // A repeated fleet name still adds a fleet. The file-wide notes.fleets map keeps the line of
    // the first fleet for each folded name, and the note cites that line.
    FleetRules* fleet = &system.fleets.emplace_back();
    reader.Store(fleet->name, First(value), "Fleet=");
    // Clearing the whole state drops the previous fleet's hull, counters and hull-name map, so
    // Speed=, Turn= and hull keys now refer to this fleet.
    state = FleetsState{};
    state.fleet = fleet;
    if (reader.Reporting()) {
        reader.NoteExtraFields("Fleet=", value, 1);
        const auto [seen, added] =
            reader.notes.fleets.emplace(Folded(fleet->name.view()), reader.LineNumber());
        if (!added) {
            reader.Note("fleet " + QuotedValue(fleet->name.view()) + " is already defined (line " +
                        std::to_string(seen->second) + "): the first one is used");
        }
    }
}

// One line of a [Fleets] section; false when it ends the section. `marker`
// takes the line of a section marker met inside, which means [EndFleets] is missing.
bool ParseFleetsLine(PointsSystem& system, FleetsState& state, DefinitionReader& reader,
                     int& marker) {
    const std::string_view line = reader.Line();
    std::optional<std::string_view> value;
    // Most frequent first: a line matches one key at most.
    if ((value = Key(line, "Arc="))) {
        if (NeedHull(state, reader, "Arc=")) {
            ReadHullArc(system, state, reader, *value);
        }
    } else if ((value = Key(line, "Name="))) {
        if (NeedHull(state, reader, "Name=")) {
            ReadHullName(state, reader, *value);
        }
    } else if ((value = Key(line, "Points="))) {
        if (NeedHull(state, reader, "Points=")) {
            const std::int32_t before = state.hull->points;
            ReadHullNumber(state.hull->points, reader, *value, "Points=", "hull points");
            NoteRepeat(reader, state.hullPointsLine, "Points=", std::to_string(before),
                       std::to_string(state.hull->points));
        }
    } else if ((value = Key(line, "Hits="))) {
        if (NeedHull(state, reader, "Hits=")) {
            ReadHits(*state.hull, reader, *value);
        }
    } else if ((value = Key(line, "SpeedIndex="))) {
        if (NeedHull(state, reader, "SpeedIndex=")) {
            ReadHullNumber(state.hull->speedIndex, reader, *value, "SpeedIndex=", "positions");
        }
    } else if ((value = Key(line, "SpeedMod="))) {
        if (NeedHull(state, reader, "SpeedMod=")) {
            ReadHullNumber(state.hull->speedMod, reader, *value,
                           "SpeedMod=", "points per position");
        }
    } else if ((value = Key(line, "TurnIndex="))) {
        if (NeedHull(state, reader, "TurnIndex=")) {
            ReadHullNumber(state.hull->turnIndex, reader, *value, "TurnIndex=", "positions");
        }
    } else if ((value = Key(line, "TurnMod="))) {
        if (NeedHull(state, reader, "TurnMod=")) {
            ReadHullNumber(state.hull->turnMod, reader, *value, "TurnMod=", "points per position");
        }
    } else if ((value = Key(line, "Hull="))) {
        if (NeedFleet(state, reader, "Hull=")) {
            ReadHull(state, reader, *value);
        }
    } else if ((value = Key(line, "Speed="))) {
        if (NeedFleet(state, reader, "Speed=")) {
            // Count returns the line's ordinal, so the third Speed= line fills speeds[2]. A line
            // past kMaxSpeeds only gets the excess note.
            if (Count(state.speedLines) <= kMaxSpeeds) {
                reader.Store(state.fleet->speeds[state.speedLines - 1], First(*value), "Speed=");
                if (reader.Reporting()) {
                    reader.NoteExtraFields("Speed=", *value, 1, "one Speed= line for each speed");
                }
            } else {
                reader.NoteExcess("Speed=", state.speedLines, kMaxSpeeds);
            }
        }
    } else if ((value = Key(line, "Turn="))) {
        if (NeedFleet(state, reader, "Turn=")) {
            if (Count(state.turnLines) <= kMaxTurns) {
                reader.Store(state.fleet->turns[state.turnLines - 1], First(*value), "Turn=");
                if (reader.Reporting()) {
                    reader.NoteExtraFields("Turn=", *value, 1, "one Turn= line for each turn");
                }
            } else {
                reader.NoteExcess("Turn=", state.turnLines, kMaxTurns);
            }
        }
    } else if ((value = Key(line, "Fleet="))) {
        // Fleet= needs nothing before it, so it can start a new fleet anywhere in the section.
        ReadFleet(system, state, reader, *value);
    } else if (MatchKey(line, "[EndFleets]")) {
        return false;
    } else {
        // Only the first stray section marker is kept, for the missing-[EndFleets] note. The line
        // itself is noted as unknown, and reading goes on inside [Fleets], so a weapon's keys that
        // follow are read as hull keys.
        if (marker == 0 && (MatchKey(line, "[Weapons]") || MatchKey(line, "[Fleets]"))) {
            marker = reader.LineNumber();
        }
        reader.NoteUnknown("[Fleets]");
    }
    return true;
}

void ParseFleetsSection(PointsSystem& system, DefinitionReader& reader) {
    // The marker's line, so that a section with no end marker gets its note at its start.
    const int start = reader.LineNumber();
    FleetsState state;
    int marker = 0;
    bool ended = false;
    while (reader.Next()) {
        if (!ParseFleetsLine(system, state, reader, marker)) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        reader.NoteAt(start, NoEndNote("[Fleets]", "[EndFleets]", marker), true);
    }
}

// ---- [Weapons] ----

struct WeaponsState {
    // The weapon type built since the last Weapon= line. It is empty before the first one and
    // after HandOut moves it into the system.
    std::optional<WeaponType> pending;
    int weaponLine = 0;  // the Weapon= line of the pending type
    // The raw text of the latest Fleets= line, split only when the type is handed out.
    std::string fleetList;
    // Compared with weaponLine to tell a second Fleets= below this weapon from one carried over
    // from before the first Weapon=.
    int fleetsLine = 0;
    // Set by the first Ratings= line of a weapon, so a second one is noted.
    bool ratingsGiven = false;
    // These count the weapon's Range= and Arc= lines, including lines beyond the limits, for the
    // excess notes.
    int rangeLines = 0;
    int arcLines = 0;
    // For the report only.
    int nameLine = 0;
    std::map<std::string, int> arcs;    // folded arc name, line
    std::map<std::string, int> ranges;  // folded "band,min,max", line
};

// One short Fleets= line can name a fleet hundreds of times: without a bound a
// small hostile file would fill memory with list entries. No real points system
// comes near it.
constexpr int kMaxWeaponCopies = 10000;

// Ships name their weapons by type name: of two types of one name in a fleet,
// the first is the one every ship gets.
void NoteSameName(const WeaponType& type, const std::vector<FleetRules*>& mounting,
                  const WeaponsState& state, DefinitionReader& reader) {
    // weaponNames keeps the first line for each folded name across the whole file, so the line it
    // cites may belong to another weapon section.
    const auto first = reader.notes.weaponNames.find(Folded(type.name.view()));
    for (const FleetRules* fleet : mounting) {
        // One fleet already holding the name is enough: the note is given once and the function
        // returns.
        if (FindWeaponType(*fleet, type.name.view()) != nullptr) {
            // The note goes on the weapon's Name= line, or on its Weapon= line when no Name= was
            // given.
            reader.NoteAt(state.nameLine != 0 ? state.nameLine : state.weaponLine,
                          "weapon type " + QuotedValue(type.name.view()) + " is already in fleet " +
                              QuotedValue(fleet->name.view()) +
                              (first != reader.notes.weaponNames.end()
                                   ? " (line " + std::to_string(first->second) + ")"
                                   : std::string()) +
                              ": the first one is used");
            return;
        }
    }
}

// Lets every fleet the pending list names mount the pending type, which then
// joins the system's weapon types; a type that reaches no fleet is discarded.
// `copiesMade` counts the fleet entries of the whole file.
void HandOut(PointsSystem& system, WeaponsState& state, int& copiesMade, DefinitionReader& reader) {
    // With nothing pending this does nothing, so the section end can call it whether or not a
    // weapon is left.
    if (!state.pending) {
        return;
    }
    const WeaponType& type = *state.pending;
    // The fleets in the order named, a fleet as often as named.
    std::vector<FleetRules*> mounting;
    // Fields are read in order, and the first empty one ends the list.
    FieldCursor names(state.fleetList);
    for (;;) {
        const std::string_view name = names.Next();
        if (name.empty()) {
            break;
        }
        // Only fleets read before this point can be found, so a fleet defined later in the file is
        // noted as unknown here.
        FleetRules* fleet = FindFleetRules(&system, name);
        if (fleet == nullptr) {
            reader.NoteAt(state.fleetsLine, "Fleets= names '" + Printable(name) +
                                                "', which is no fleet defined before it");
            continue;
        }
        // copiesMade is shared by every [Weapons] section of the file through SystemState. At the
        // cap the note is given once, and the count then moves one past the cap so later entries
        // skip both the note and the copy.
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
    // A type with no fleet is dropped. Once the cap note has been given, the count is past the cap
    // and the "reaches no fleet" note is left out.
    if (mounting.empty()) {
        if (copiesMade <= kMaxWeaponCopies) {
            reader.NoteAt(state.weaponLine,
                          "weapon type '" + Printable(type.code.view()) + "' reaches no fleet");
        }
        state.pending.reset();
        return;
    }
    // This is checked before the new type is stored, so FindWeaponType sees only types that were
    // handed out earlier.
    if (reader.Reporting() && !type.name.empty()) {
        NoteSameName(type, mounting, state, reader);
    }
    // The type moves into system.weaponTypes, and each fleet gets the stored element. A fleet
    // named twice in Fleets= is passed twice, because mounting keeps repeats.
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
    // Rows are reused by position, so a later Ratings= renames the rows it keeps and leaves their
    // firepower as it was. Example: "A,B,C" then "X,Y" gives rows X and Y with A's and B's
    // firepower, and C is dropped.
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
        // FindRating returns the first row with the name. Only a row earlier in this line counts,
        // because the row about to be renamed still holds its old name at the same address, not
        // below it.
        if (reader.Reporting() && FindRating(weapon, name) != nullptr &&
            &*FindRating(weapon, name) < &weapon.ratings[static_cast<std::size_t>(count)]) {
            reader.Note("rating " + QuotedValue(name) + " is given twice: the first one is used");
        }
        reader.Store(weapon.ratings[static_cast<std::size_t>(count)].name, name, "Ratings=");
    }
    // Drops any rows left from an earlier, longer Ratings= line.
    weapon.ratings.resize(static_cast<std::size_t>(count));
    // Only a full set of kMaxRatings names can leave more behind; this Next reads the first name
    // left over.
    if (count == kMaxRatings && reader.Reporting() && !names.Next().empty()) {
        reader.Note("more than " + std::to_string(kMaxRatings) + " ratings: the rest ignored");
    }
}

void ParseFirepower(WeaponType& weapon, std::string_view value, DefinitionReader& reader) {
    // Values are matched to ratings by position, so without ratings there is no row to put them
    // in. Example: with ratings A and B, "5" sets A to 5 and leaves B as it was.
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
        if (reader.Reporting()) {
            reader.NoteValue(
                "Firepower=", "rating " + QuotedValue(weapon.ratings[k].name.view()) + ":",
                AmountNote(firepower));
        }
    }
    // A value beyond the last rating, even after an empty one, is one too many.
    for (++k; k < ratings; ++k) {
        values.Next();
    }
    // Example with three ratings: "5,,7" stores 5, stops at the empty value, passes "7" over in
    // the loop above, and finds nothing beyond it; "5,,7,9" finds "9" and is noted.
    if (reader.Reporting() && !values.Next().empty()) {
        reader.Note("Firepower= has more values than there are ratings: the rest ignored");
    }
}

// Rating bounds that no rating can lie between: the strongest written first.
void NoteSwappedBounds(const RangeRow& row, DefinitionReader& reader) {
    // The row is noted only when both bounds are given and StrengthWithin places neither of them
    // within the row.
    const std::string_view min = row.minRating.view();
    const std::string_view max = row.maxRating.view();
    if (min.empty() || max.empty() || StrengthWithin(row, min) || StrengthWithin(row, max)) {
        return;
    }
    reader.Note("Range= " + QuotedValue(row.rangeSpeed.view()) + " runs from rating " +
                QuotedValue(min) + " to " + QuotedValue(max) +
                ": the weakest goes first, so no rating falls within the row and it never "
                "applies");
}

void ParseRange(WeaponType& weapon, WeaponsState& state, std::string_view value,
                DefinitionReader& reader) {
    // The line is counted before the limit check, so the excess note gives the true number of
    // Range= lines.
    Count(state.rangeLines);
    if (weapon.ranges.size() >= kMaxRanges) {
        reader.NoteExcess("Range=", state.rangeLines, kMaxRanges);
        return;
    }
    // The fields are range speed, minimum rating, maximum rating, four flags for Defense, Escort,
    // Cruiser and Battleship, then the cost: eight in all, as NoteExtraFields checks.
    RangeRow& row = weapon.ranges.emplace_back();
    FieldCursor fields(value);
    reader.Store(row.rangeSpeed, fields.Next(), "Range=");
    reader.Store(row.minRating, fields.Next(), "Range=");
    reader.Store(row.maxRating, fields.Next(), "Range=");
    static const char* const classes[] = {"Defense", "Escort", "Cruiser", "Battleship"};
    for (int hullClass = 0; hullClass < kHullClassCount; ++hullClass) {
        const std::string_view flag = fields.Next();
        // Any value but Y or y, an empty one included, disallows the class. Only a non-empty value
        // that is not N either gets a note.
        row.allowed[hullClass] = IsYes(flag) ? 1 : 0;
        if (reader.Reporting() && !flag.empty() && !IsYes(flag) &&
            !(flag.size() == 1 && (flag[0] | 0x20) == 'n')) {
            reader.Note("Range= " + std::string(classes[hullClass]) + " " + QuotedValue(flag) +
                        " is not Y or N: read as N");
        }
    }
    const std::string_view cost = fields.Next();
    reader.Store(row.cost, cost, "Range=");
    if (reader.Reporting()) {
        reader.NoteValue("Range=", "cost (the eighth value)", CostExpressionNote(cost));
        reader.NoteExtraFields("Range=", value, 8);
        NoteSwappedBounds(row, reader);
        // Rows whose three folded fields match give one key, and the later row is noted. Both rows
        // stay stored.
        const std::string band = Folded(row.rangeSpeed.view()) + "," +
                                 Folded(row.minRating.view()) + "," + Folded(row.maxRating.view());
        // state.ranges belongs to the current weapon, because each Weapon= line resets the state.
        const auto [seen, added] = state.ranges.emplace(band, reader.LineNumber());
        if (!added) {
            reader.Note("Range= " + QuotedValue(row.rangeSpeed.view()) + " for ratings " +
                        QuotedValue(row.minRating.view()) + " to " +
                        QuotedValue(row.maxRating.view()) + " is given twice (first at line " +
                        std::to_string(seen->second) + "): the first row is used");
        }
    }
}

void ParseWeaponArc(WeaponType& weapon, WeaponsState& state, std::string_view value,
                    DefinitionReader& reader) {
    // A weapon's Arc= is a three-field row of name, facing and cost, unlike a hull's single-name
    // Arc= in [Fleets].
    Count(state.arcLines);
    if (weapon.arcs.size() >= kMaxWeaponArcs) {
        reader.NoteExcess("Arc=", state.arcLines, kMaxWeaponArcs);
        return;
    }
    ArcRow& row = weapon.arcs.emplace_back();
    FieldCursor fields(value);
    reader.Store(row.name, fields.Next(), "Arc=");
    const std::string_view facing = fields.Next();
    reader.Store(row.facing, facing, "Arc=");
    const std::string_view cost = fields.Next();
    reader.Store(row.cost, cost, "Arc=");
    if (reader.Reporting()) {
        reader.NoteValue("Arc=", "", FacingNote(facing));
        reader.NoteValue("Arc=", "cost (the third value)", CostExpressionNote(cost));
        reader.NoteExtraFields("Arc=", value, 3);
        const auto [seen, added] = state.arcs.emplace(Folded(row.name.view()), reader.LineNumber());
        if (!added) {
            reader.Note("arc " + QuotedValue(row.name.view()) +
                        " is given twice for this weapon (first at line " +
                        std::to_string(seen->second) + "): the first one is used");
        }
    }
}

// One line of a [Weapons] section; false when it ends the section.
bool ParseWeaponsLine(PointsSystem& system, WeaponsState& state, int& copiesMade,
                      DefinitionReader& reader, int& marker) {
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
        // The previous type is handed out with the list it collected before the state is reset.
        // The list is then cleared, so each later weapon needs its own Fleets= line.
        if (state.pending) {
            HandOut(system, state, copiesMade, reader);
            state.fleetList.clear();
        }
        // A Fleets= line before the section's first Weapon= still serves it.
        std::string fleetList = std::move(state.fleetList);
        const int fleetsLine = state.fleetsLine;
        // The reset clears the per-weapon counters, the ratings flag and the duplicate maps; only
        // the carried list and its line are put back.
        state = WeaponsState{};
        state.pending.emplace();
        state.weaponLine = reader.LineNumber();
        state.fleetList = std::move(fleetList);
        state.fleetsLine = fleetsLine;
        reader.Store(state.pending->code, First(*value), "Weapon=");
        if (reader.Reporting()) {
            reader.NoteExtraFields("Weapon=", *value, 1);
            // weaponCodes is file-wide, so a code repeated in another [Weapons] section is noted
            // too.
            const auto [seen, added] = reader.notes.weaponCodes.emplace(
                Folded(state.pending->code.view()), reader.LineNumber());
            if (!added) {
                reader.Note("weapon code " + QuotedValue(state.pending->code.view()) +
                            " is already used (line " + std::to_string(seen->second) +
                            "): heavy-weapon rules count both types as one");
            }
        }
    } else if ((value = Key(line, "Fleets="))) {
        // Only a Fleets= line below this weapon's Weapon= line counts as a repeat. The note shows
        // both lists unless they compare equal up to their line ends.
        if (reader.Reporting() && state.pending && state.fleetsLine > state.weaponLine) {
            const bool same = UntilLineEnd(state.fleetList) == UntilLineEnd(*value);
            reader.Note("Fleets= given again for weapon " +
                        QuotedValue(state.pending->code.view()) + " (first at line " +
                        std::to_string(state.fleetsLine) + ")" +
                        (same ? std::string()
                              : ": " + QuotedValue(state.fleetList) + " is replaced by " +
                                    QuotedValue(*value)) +
                        " (a weapon's Fleets= goes below its Weapon= line)");
        }
        // The latest Fleets= wins, because only the list held at hand-out time is used.
        state.fleetList = std::string(*value);
        state.fleetsLine = reader.LineNumber();
    } else if ((value = Key(line, "Name="))) {
        if (NeedWeapon(state, reader, "Name=")) {
            const std::string before = state.pending->name.str();
            reader.Store(state.pending->name, First(*value), "Name=");
            if (reader.Reporting()) {
                reader.NoteExtraFields("Name=", *value, 1);
                if (state.nameLine != 0) {
                    reader.Note("Name= given again for this weapon (first at line " +
                                std::to_string(state.nameLine) + "): " + QuotedValue(before) +
                                " is replaced by " + QuotedValue(state.pending->name.view()));
                }
                state.nameLine = reader.LineNumber();
                // Used later by NoteSameName; emplace keeps the first line for each name across
                // the whole file.
                reader.notes.weaponNames.emplace(Folded(state.pending->name.view()),
                                                 state.nameLine);
            }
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
        // The pending weapon is not handed out here; ParseWeaponsSection does that after the loop.
        return false;
    } else {
        if (marker == 0 && (MatchKey(line, "[Weapons]") || MatchKey(line, "[Fleets]"))) {
            marker = reader.LineNumber();
        }
        reader.NoteUnknown("[Weapons]");
    }
    return true;
}

void ParseWeaponsSection(PointsSystem& system, int& copiesMade, DefinitionReader& reader) {
    const int start = reader.LineNumber();
    WeaponsState state;
    int marker = 0;
    bool ended = false;
    while (reader.Next()) {
        if (!ParseWeaponsLine(system, state, copiesMade, reader, marker)) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        reader.NoteAt(start, NoEndNote("[Weapons]", "[EndWeapons]", marker), true);
    }
    // The last weapon has no Weapon= line after it, so it is handed out here, also when the
    // section was never closed.
    HandOut(system, state, copiesMade, reader);
}

// ---- outside the sections ----

struct SystemState {
    // The counts live for the whole file, so Shields= lines in two places of it fill one table.
    int shieldLines = 0;
    int turretLines = 0;
    int armorLines = 0;
    int heavyWeaponLines = 0;
    // The fleet entries handed out by all [Weapons] sections together, checked against
    // kMaxWeaponCopies.
    int weaponCopies = 0;
};

void ReadSystemName(PointsSystem& system, DefinitionReader& reader, std::string_view value) {
    const std::string before = system.name.str();
    reader.Store(system.name, First(value), "Name=");
    // system.nameLine is set with or without reporting; notes.nameLine is set only when reporting,
    // to tell a repeat.
    system.nameLine = reader.LineNumber();
    if (!reader.Reporting()) {
        return;
    }
    reader.NoteExtraFields("Name=", value, 1);
    FileNotes& notes = reader.notes;
    if (notes.nameLine != 0) {
        reader.Note("Name= given again (first at line " + std::to_string(notes.nameLine) +
                    "): the system's name " + QuotedValue(before) + " is replaced by " +
                    QuotedValue(system.name.view()) + StrayWeaponHint(reader));
    }
    notes.nameLine = reader.LineNumber();
}

void ReadRoundingWords(PointsSystem& system, DefinitionReader& reader, std::string_view key,
                       std::string_view value) {
    const std::string_view word = First(value);
    // key is the literal passed by ParseSystemLine, so the letter case in the file does not affect
    // this comparison.
    const bool firepower = key == "Firepower=";
    if (firepower) {
        system.firepowerRounding = FirepowerRounding(word);
    } else {
        system.pointsRounding = PointsRounding(word);
    }
    if (!reader.Reporting()) {
        return;
    }
    reader.NoteExtraFields(key, value, 1);
    // Firepower= also takes None and NoRounding without a note; both reach NoRounding through
    // FirepowerRounding's fallback.
    const bool known =
        EqualsNoCase(word, "RoundUp") || EqualsNoCase(word, "RoundDown") ||
        EqualsNoCase(word, "RoundNearest") ||
        (firepower && (EqualsNoCase(word, "None") || EqualsNoCase(word, "NoRounding")));
    if (!known) {
        reader.Note(std::string(key) + " " + QuotedValue(word) +
                    " is not RoundUp, RoundDown or RoundNearest: read as " +
                    (firepower ? "no rounding (write None to mean it)" : "RoundNearest") +
                    StrayWeaponHint(reader));
    }
}

// The next two-field row of a price table (shields, turrets, armor) while the
// table has room: its position, with `first` and `cost` its fields; -1 for a
// line beyond the table.
template <class Row, std::size_t N, class First>
int ReadTableRow(Row (&rows)[N], First Row::*firstField, int& lines, DefinitionReader& reader,
                 std::string_view value, std::string_view key, std::string_view& first,
                 std::string_view& cost) {
    // Example with N of 3: the fourth line raises lines to 4, which is above 3, so it is noted and
    // -1 is returned. Otherwise row = lines - 1 picks the slot.
    if (Count(lines) > static_cast<int>(N)) {
        reader.NoteExcess(key, lines, static_cast<int>(N));
        return -1;
    }
    const int row = lines - 1;
    FieldCursor fields(value);
    first = fields.Next();
    cost = fields.Next();
    // firePointer names the table's first column: name for shields and armor, count for turrets.
    reader.Store(rows[row].*firstField, first, key);
    reader.Store(rows[row].cost, cost, key);
    return row;
}

void ReadShields(PointsSystem& system, SystemState& state, DefinitionReader& reader,
                 std::string_view value) {
    std::string_view name, cost;
    const int row = ReadTableRow(system.shields, &ShieldRow::name, state.shieldLines, reader, value,
                                 "Shields=", name, cost);
    if (row < 0 || !reader.Reporting()) {
        return;
    }
    // The false makes shield names compare without regard to case, unlike the true passed for
    // armor.
    NoteSameRow(
        reader, "Shields=", system.shields[row].name.view(), row,
        [&](int k) { return system.shields[k].name.view(); }, false);
    reader.NoteValue("Shields=", "cost", AmountNote(cost));
    reader.NoteExtraFields("Shields=", value, 2);
}

void ReadTurrets(PointsSystem& system, SystemState& state, DefinitionReader& reader,
                 std::string_view value) {
    std::string_view count, cost;
    const int row = ReadTableRow(system.turrets, &TurretRow::count, state.turretLines, reader,
                                 value, "Turrets=", count, cost);
    if (row < 0 || !reader.Reporting()) {
        return;
    }
    const std::string note = WholeNumberNote(count, "turret counts");
    reader.NoteValue("Turrets=", "count", note);
    // Counts are compared as parsed numbers, and only when this count reads cleanly. The first
    // matching earlier row ends the search.
    if (note.empty()) {
        const int number = ParseWholeNumber(count);
        for (int k = 0; k < row; ++k) {
            if (ParseWholeNumber(system.turrets[k].count.view()) == number) {
                reader.Note("Turrets= " + std::to_string(number) +
                            " is given twice: the first row is used");
                break;
            }
        }
    }
    reader.NoteValue("Turrets=", "cost", AmountNote(cost));
    reader.NoteExtraFields("Turrets=", value, 2);
}

void ReadArmor(PointsSystem& system, SystemState& state, DefinitionReader& reader,
               std::string_view value) {
    std::string_view name, cost;
    const int row = ReadTableRow(system.armor, &ArmorRow::name, state.armorLines, reader, value,
                                 "Armor=", name, cost);
    if (row < 0 || !reader.Reporting()) {
        return;
    }
    // Armor names are matched with their case.
    NoteSameRow(
        reader, "Armor=", system.armor[row].name.view(), row,
        [&](int k) { return system.armor[k].name.view(); }, true);
    reader.NoteValue("Armor=", "cost", ArmorCostNote(cost));
    reader.NoteExtraFields("Armor=", value, 2);
}

void ReadHeavyWeapon(PointsSystem& system, SystemState& state, DefinitionReader& reader,
                     std::string_view value) {
    // The line is counted before the limit check, so the excess note gives the true number of
    // lines.
    Count(state.heavyWeaponLines);
    if (system.heavyWeapons.size() >= kMaxHeavyWeapons) {
        reader.NoteExcess("HeavyWeapon=", state.heavyWeaponLines, kMaxHeavyWeapons);
        return;
    }
    HeavyWeaponRule& rule = system.heavyWeapons.emplace_back();
    FieldCursor fields(value);
    const std::string_view code = fields.Next();
    const std::string_view threshold = fields.Next();
    const std::string_view points = fields.Next();
    reader.Store(rule.weaponCode, code, "HeavyWeapon=");
    reader.Store(rule.threshold, threshold, "HeavyWeapon=");
    // The points are kept as a number, while the code and threshold are stored as text.
    rule.points = ParseWholeNumber(points);
    if (reader.Reporting()) {
        const std::string note = WholeNumberNote(threshold, "firepower thresholds");
        // The effect of a threshold at or below zero is given only as part of a format note on
        // that threshold.
        if (!note.empty()) {
            reader.Note("HeavyWeapon= firepower " + note +
                        (ParseWholeNumber(threshold) <= 0
                             ? ", so every ship with a " + Printable(code) + " weapon pays " +
                                   std::to_string(rule.points) + " more"
                             : ""));
        }
        reader.NoteValue("HeavyWeapon=", "points", WholeNumberNote(points, "heavy-weapon points"));
        reader.NoteExtraFields("HeavyWeapon=", value, 3);
        // The code is kept in the file notes together with the line it came from.
        reader.notes.heavyWeapons.push_back({std::string(code), reader.LineNumber(), 0});
    }
}

void ParseSystemLine(PointsSystem& system, SystemState& state, DefinitionReader& reader) {
    const std::string_view line = reader.Line();
    std::optional<std::string_view> value;
    if ((value = Key(line, "Name="))) {
        ReadSystemName(system, reader, *value);
    } else if ((value = Key(line, "Author="))) {
        reader.Store(system.author, First(*value), "Author=");
        if (reader.Reporting()) {
            reader.NoteExtraFields("Author=", *value, 1);
        }
    } else if ((value = Key(line, "Shields="))) {
        ReadShields(system, state, reader, *value);
    } else if ((value = Key(line, "Turrets="))) {
        ReadTurrets(system, state, reader, *value);
    } else if ((value = Key(line, "Armor="))) {
        ReadArmor(system, state, reader, *value);
    } else if ((value = Key(line, "Firepower="))) {
        ReadRoundingWords(system, reader, "Firepower=", *value);
    } else if ((value = Key(line, "Points="))) {
        ReadRoundingWords(system, reader, "Points=", *value);
    } else if ((value = Key(line, "HeavyWeapon="))) {
        ReadHeavyWeapon(system, state, reader, *value);
    } else if (MatchKey(line, "[Fleets]")) {
        // A marker hands the reader to the section loop, which returns after its end marker or at
        // the end of the file; this loop then continues from there.
        ParseFleetsSection(system, reader);
    } else if (MatchKey(line, "[Weapons]")) {
        ParseWeaponsSection(system, state.weaponCopies, reader);
    } else if (!reader.Reporting() || !NoteOutsideSection(reader)) {
        reader.NoteUnknown(nullptr);
    }
}

}  // namespace

// Equivalent to the three-argument form with no edited file.
std::vector<PointsSystem> LoadPointsSystems(const std::string& directory, ReadReport* report) {
    return LoadPointsSystems(directory, report, nullptr);
}

std::vector<PointsSystem> LoadPointsSystems(const std::string& directory, ReadReport* report,
                                            const FileInMemory* edited) {
    const std::string folder = DirectoryWithSlash(directory);
    std::vector<PointsSystem> systems;
    for (const std::string& name :
         WithFileInMemory(ListFilesWithExtension(folder, ".fdf"), edited, ".fdf")) {
        // A slot is added and parsed in place, and a text that defines nothing is popped off. A
        // file that cannot be opened or read keeps its empty slot, because ParseDefinitionFile
        // then returns false and the pop is skipped.
        PointsSystem& system = systems.emplace_back();
        // The edited file's name takes its text from memory instead of from disk.
        if (edited != nullptr && name == edited->name) {
            ParseDefinitionText(system, edited->text, name, report);
            if (!IsDefinition(system)) {
                systems.pop_back();
            }
        } else if (ParseDefinitionFile(system, folder, name, report) && !IsDefinition(system)) {
            systems.pop_back();
        }
    }
    // Duplicate system names are checked across the kept systems only.
    if (report != nullptr) {
        std::vector<const PointsSystem*> all;
        for (const PointsSystem& system : systems) {
            all.push_back(&system);
        }
        NoteSameSystemNames(all, *report);
    }
    return systems;
}

// A text counts as a system when it sets a name or defines at least one fleet; weapons or price
// tables alone do not.
bool IsDefinition(const PointsSystem& system) {
    return !system.name.empty() || !system.fleets.empty();
}

namespace {

// A file's whole text: what a system it is, or that it is none, said first.
void ParseWholeDefinition(PointsSystem& system, std::istream& in, const std::string& fileName,
                          ReadReport* report) {
    // Remembers where this file's issues begin, so the not-a-definition note can go first among
    // them.
    const std::size_t start = report != nullptr ? report->issues.size() : 0;
    ParseDefinitionStream(system, in, fileName, report);
    // A UTF-16 file has been named as such: that says why it is no system.
    const bool utf16 = report != nullptr && start < report->issues.size() &&
                       report->issues[start].message == kUtf16Note;
    if (report != nullptr && !IsDefinition(system) && !utf16) {
        report->issues.insert(report->issues.begin() + static_cast<std::ptrdiff_t>(start),
                              {fileName, 0, kNotADefinitionFile, true});
    }
}

}  // namespace

bool ParseDefinitionFile(PointsSystem& system, const std::string& directory,
                         const std::string& fileName, ReadReport* report) {
    // The name is set before anything can fail, so even an empty system tells which file it came
    // from.
    system.fileName = fileName;
    const std::unique_ptr<std::istream> in =
        OpenForReading(DirectoryWithSlash(directory) + fileName);
    if (in == nullptr) {
        if (report != nullptr) {
            report->Add(fileName, 0, "cannot be opened: the points system stays empty");
        }
        return false;
    }
    ParseWholeDefinition(system, *in, fileName, report);
    // bad() after parsing means a read error rather than the end of the file.
    if (in->bad()) {
        // Half a system would price ships wrongly: it stays empty, as one that
        // cannot be opened does.
        system = PointsSystem{};
        // The reset also cleared the file name, so it is set again.
        system.fileName = fileName;
        if (report != nullptr) {
            report->Add(fileName, 0, kDefinitionReadFailed);
        }
        return false;
    }
    return true;
}

void ParseDefinitionStream(PointsSystem& system, std::istream& in, const std::string& fileName,
                           ReadReport* report) {
    DefinitionReader reader(in, fileName, report);
    const std::size_t start = reader.ReportStart();
    SystemState state;
    // ParseSystemLine runs the section loops on this same reader, so this one loop covers the
    // whole file.
    while (reader.Next()) {
        ParseSystemLine(system, state, reader);
    }
    // The cross-checks after the file run only when reporting; CausesFirst is given the position
    // where this file's notes begin.
    if (!reader.Reporting()) {
        return;
    }
    NoteNamesLeadingNowhere(system, reader);
    reader.CausesFirst(start);
}

void ParseDefinitionText(PointsSystem& system, std::string_view text, const std::string& fileName,
                         ReadReport* report) {
    // In-memory text goes through a stream too, so edited and on-disk files share
    // ParseWholeDefinition.
    MemoryStream in(text);
    ParseWholeDefinition(system, in, fileName, report);
}
