/*
 * Builds the report's notes on definition files: words for unknown, excess and extra-field lines,
 * section keys met outside their section, a section missing its end marker, repeated table rows,
 * names that match nothing in the system, and systems that share a name. The DefinitionReader
 * methods hand a finished message to Note for the current line. The free functions take the reader
 * and use its FileNotes, where earlier notes leave the line of the first stray section key and
 * where the heavy weapons and hull arcs seen are kept. NoteNamesLeadingNowhere compares those
 * against the system's weapon types and fleets as they stand when it is called. Every function
 * here only adds to the report.
 */
#include "rules/DefinitionReader.h"

#include <map>
#include <string>

#include "rules/DefinitionFile.h"
#include "rules/Lookups.h"
#include "rules/TextConventions.h"
#include "rules/ValueNotes.h"

// Words up to 99, digits with a suffix from 100 on: 21 gives "twenty-" plus units[1],
// "twenty-first"; 30 gives tenths[3], "thirtieth"; 0 falls through to "0th".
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
    // The 11 to 13 test comes before the last-digit tests, so 111 gives "111th" and not "111st",
    // while 101 gives "101st".
    const int lastTwo = n % 100;
    const char* suffix = lastTwo >= 11 && lastTwo <= 13 ? "th"
                         : n % 10 == 1                  ? "st"
                         : n % 10 == 2                  ? "nd"
                         : n % 10 == 3                  ? "rd"
                                                        : "th";
    return std::to_string(n) + suffix;
}

void DefinitionReader::NoteExtraFields(std::string_view key, std::string_view value, int taken,
                                       std::string_view hint) {
    // ExtraFieldsNote returns an empty string when there is nothing to say, and then no note is
    // added.
    if (std::string message = ExtraFieldsNote(key, value, taken, hint); !message.empty()) {
        Note(std::move(message));
    }
}

void DefinitionReader::NoteUnknown(const char* section) {
    // A continuation is the tail of a long line whose note was already given, so it and blank
    // lines add nothing.
    if (!lines_.Reporting() || lines_.Continuation() || IsBlankLine(Line())) {
        return;
    }
    std::string message = "unknown key '" + KeyOf(Line()) + "'";
    if (section != nullptr) {
        message += std::string(" in ") + section;
    }
    Note(std::move(message));
}

void DefinitionReader::NoteExcess(std::string_view key, int ordinal, int capacity) {
    Note(Ordinal(ordinal) + " " + std::string(key) + " line ignored (at most " +
         std::to_string(capacity) + ")");
}

std::string NoEndNote(std::string_view section, std::string_view end, int marker) {
    std::string note =
        std::string(section) + " has no " + std::string(end) + ": it runs to the end of the file";
    // A marker of 0 means none was met inside the section, so the note stops at "runs to the end
    // of the file".
    if (marker != 0) {
        note += ", so the lines from line " + std::to_string(marker) +
                " on are read as its own (is " + std::string(end) + " missing before line " +
                std::to_string(marker) + "?)";
    }
    return note;
}

namespace {

// Keys of the sections that mean something only inside them.
constexpr std::string_view kFleetsKeys[] = {
    "Fleet=",      "Hull=",     "Speed=",     "Turn=",   "Hits=",
    "SpeedIndex=", "SpeedMod=", "TurnIndex=", "TurnMod="};
constexpr std::string_view kWeaponsKeys[] = {"Weapon=", "Fleets=", "Ratings=", "Range="};

}  // namespace

std::string StrayWeaponHint(const DefinitionReader& reader) {
    // 0 means NoteOutsideSection has not yet met a [Weapons] key outside its section.
    if (reader.notes.strayWeaponsLine == 0) {
        return {};
    }
    return " ([Weapons] missing before line " + std::to_string(reader.notes.strayWeaponsLine) +
           "?)";
}

// Only the first stray key of each kind stores its line and is reported as the cause, with the
// "missing before it?" hint; later ones are plain "ignored" notes.
bool NoteOutsideSection(DefinitionReader& reader) {
    const std::string_view line = reader.Line();
    const auto matches = [&](const auto& keys) {
        for (const std::string_view key : keys) {
            if (MatchKey(line, key)) {
                return true;
            }
        }
        return false;
    };
    const auto note = [&](int& seen, const char* section) {
        const bool first = seen == 0;
        if (first) {
            seen = reader.LineNumber();
        }
        reader.NoteAt(reader.LineNumber(),
                      KeyOf(line) + " outside " + section + ": ignored" +
                          (first ? std::string(" (is ") + section + " missing before it?)" : ""),
                      first);
    };
    if (matches(kFleetsKeys)) {
        note(reader.notes.strayFleetsLine, "[Fleets]");
    } else if (matches(kWeaponsKeys)) {
        note(reader.notes.strayWeaponsLine, "[Weapons]");
    } else if (MatchKey(line, "Arc=")) {
        reader.Note("Arc= outside [Fleets] and [Weapons]: ignored");
    } else if (MatchKey(line, "[EndFleets]") || MatchKey(line, "[EndWeapons]")) {
        reader.Note(KeyOf(line) + " without its section before it: ignored");
    } else {
        return false;
    }
    return true;
}

void NoteSameRow(DefinitionReader& reader, std::string_view key, std::string_view name,
                 int rowsBefore, const std::function<std::string_view(int)>& nameOf,
                 bool matchCase) {
    // Only rows 0 to rowsBefore - 1 are compared, and the loop stops at the first match, so one
    // call adds at most one note.
    for (int k = 0; k < rowsBefore; ++k) {
        const std::string_view earlier = nameOf(k);
        if (matchCase ? earlier == name : EqualsNoCase(earlier, name)) {
            reader.Note(std::string(key) + " " + QuotedValue(name) +
                        " is given twice: the first row is used");
            return;
        }
    }
}

void NoteNamesLeadingNowhere(const PointsSystem& system, DefinitionReader& reader) {
    // A HeavyWeapon= name is compared, case ignored, with the codes of the system's weapon types,
    // not with their names.
    for (const FileNotes::Named& heavy : reader.notes.heavyWeapons) {
        bool found = false;
        for (const WeaponType& type : system.weaponTypes) {
            found |= EqualsNoCase(type.code.view(), heavy.name);
        }
        if (!found) {
            reader.WarnAt(heavy.line, "HeavyWeapon= " + QuotedValue(heavy.name) +
                                          " is no weapon code of this system: the rule never "
                                          "applies");
        }
    }
    for (const FileNotes::Named& arc : reader.notes.hullArcs) {
        // An arc whose fleet position is past the fleets read is skipped rather than indexed.
        if (arc.fleet >= system.fleets.size()) {
            continue;
        }
        const FleetRules& fleet = system.fleets[arc.fleet];
        if (fleet.weaponTypes.empty()) {
            continue;  // every arc would be a line saying the same
        }
        bool found = false;
        for (const WeaponType& type : fleet.weaponTypes) {
            found |= FindArc(type, arc.name) != nullptr;
        }
        if (!found) {
            reader.WarnAt(arc.line, "Arc= " + QuotedValue(arc.name) +
                                        " is no fire arc of any weapon type of fleet " +
                                        QuotedValue(fleet.name.view()) + ": it allows nothing");
        }
    }
}

// The map keeps the first system of each folded name, so "Concord" and "CONCORD" count as one
// name; each later one gets a note at its own Name= line in its own file.
void NoteSameSystemNames(const std::vector<const PointsSystem*>& systems, ReadReport& report) {
    std::map<std::string, const PointsSystem*> firsts;
    for (const PointsSystem* system : systems) {
        // A system without a name is skipped and never counts as the first of any name.
        if (system->name.empty()) {
            continue;
        }
        const auto [first, added] = firsts.emplace(Folded(system->name.view()), system);
        if (!added) {
            report.Add(system->fileName, system->nameLine,
                       SameSystemNameNote(*first->second, *system));
        }
    }
}

std::string SameSystemNameNote(const PointsSystem& first, const PointsSystem& later) {
    // For "Concord" in a.fdf and b.fdf: "Name= 'Concord' is also the name of a.fdf: a.fdf is the
    // one used by name ..., b.fdf only when chosen in the list", assuming QuotedValue puts the
    // name in quotes.
    return "Name= " + QuotedValue(later.name.view()) + " is also the name of " + first.fileName +
           ": " + first.fileName +
           " is the one used by name (ship files, rosters, the remembered choice), " +
           later.fileName + " only when chosen in the list";
}
