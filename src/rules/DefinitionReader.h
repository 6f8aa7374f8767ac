#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AsciiCase.h"
#include "rules/PointsSystem.h"
#include "rules/ReadReport.h"
#include "rules/TextLines.h"

// What the definition-file reader (DefinitionFile.cpp) and the checks only the
// report makes (DefinitionNotes.cpp) share; nothing outside rules includes it.

// Names as the lookups compare them, for the maps that find duplicates.
inline std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        c = AsciiLower(c);
    }
    return folded;
}

// Every key of a definition file, for the indented-key note.
inline constexpr std::string_view kDefinitionKeys[] = {
    "Name=",     "Author=",      "Shields=",    "Turrets=",   "Armor=",   "Firepower=",
    "Points=",   "HeavyWeapon=", "[Fleets]",    "[Weapons]",  "Fleet=",   "Speed=",
    "Turn=",     "Hull=",        "Hits=",       "TurnIndex=", "TurnMod=", "SpeedIndex=",
    "SpeedMod=", "Arc=",         "[EndFleets]", "Weapon=",    "Fleets=",  "Ratings=",
    "Range=",    "[EndWeapons]"};

// What the reader saw across the file, for the notes that need more than one
// line: duplicates and names that lead nowhere. Filled only when reporting.
struct FileNotes {
    std::map<std::string, int> fleets;       // folded name, line
    std::map<std::string, int> weaponCodes;  // folded code, line
    std::map<std::string, int> weaponNames;  // folded name, line of its first Name=
    struct Named {
        std::string name;
        int line;
        std::size_t fleet;  // hull arcs: the fleet's position
    };
    std::vector<Named> heavyWeapons;
    std::vector<Named> hullArcs;
    int nameLine = 0;
    int strayFleetsLine = 0;   // a [Fleets] key outside the section
    int strayWeaponsLine = 0;  // a [Weapons] key outside the section
};

// Definition-file lines: comments skipped, long lines in pieces, and the report
// told about the odd ones. What the reader stores never depends on the report.
class DefinitionReader {
  public:
    DefinitionReader(std::istream& in, const std::string& file, ReadReport* report)
        : lines_(in, file, report,
                 {kDefinitionLineCapacity, "read as a line of its own", LongLineNote::UnlessBlank,
                  true, kDefinitionKeys}) {}

    FileNotes notes;

    // The next line that is not a comment; false at the end of the file.
    bool Next() { return lines_.Next(); }

    std::string_view Line() const { return lines_.Line(); }
    int LineNumber() const { return lines_.LineNumber(); }

    void Note(std::string message) { lines_.Note(std::move(message)); }
    void NoteAt(int line, std::string message, bool cause = false) {
        lines_.NoteAt(line, std::move(message), cause);
    }
    void WarnAt(int line, std::string message) { lines_.WarnAt(line, std::move(message)); }
    bool Reporting() const { return lines_.Reporting(); }
    std::size_t ReportStart() const { return lines_.ReportStart(); }
    void CausesFirst(std::size_t start) const { lines_.CausesFirst(start); }

    // "Points= 'fifty-two' is not a number: read as 0", when there is a note.
    void NoteValue(std::string_view key, std::string_view what, const std::string& note) {
        if (note.empty()) {
            return;
        }
        std::string message(key);
        if (!what.empty()) {
            message.append(" ").append(what);
        }
        Note(message.append(" ").append(note));
    }

    // Fields past the `taken` ones a key reads: a decimal comma, a text that
    // wanted quotes, a cost split in two.
    void NoteExtraFields(std::string_view key, std::string_view value, int taken,
                         std::string_view hint = {});

    // A line no key of the context took; the tail of a long line was reported already.
    void NoteUnknown(const char* section);

    template <std::size_t N>
    void Store(FixedText<N>& target, std::string_view value, std::string_view key) {
        lines_.Store(target, value, key);
    }

    // A line beyond a table's capacity.
    void NoteExcess(std::string_view key, int ordinal, int capacity);

  private:
    TextLines lines_;
};

// The checks below only ever add to the report; what is read never depends on them.

// "first", "ninth", "thirty-first": how the report counts lines.
std::string Ordinal(int n);

// The note on a section without its end marker: a marker met inside it tells
// where the trouble starts, and the lines from there on follow from it.
std::string NoEndNote(std::string_view section, std::string_view end, int marker);

// A hint for a system key that a weapon's line would also match.
std::string StrayWeaponHint(const DefinitionReader& reader);

// A line of a section's key outside it: ignored, and most likely the sign of
// a missing section marker, which the first such line reports as the cause.
// False when the line is no section's key.
bool NoteOutsideSection(DefinitionReader& reader);

// Rows of a table keyed by name: the first row of a name is the one priced.
void NoteSameRow(DefinitionReader& reader, std::string_view key, std::string_view name,
                 int rowsBefore, const std::function<std::string_view(int)>& nameOf,
                 bool matchCase);

// What needs the whole file: names that lead nowhere.
void NoteNamesLeadingNowhere(const PointsSystem& system, DefinitionReader& reader);
