/*
 * Reads fleet-list files into FleetList records and checks the names they use against the loaded
 * points systems. Each file goes through TextLines line by line. Top-level Fleet= and Name= fill
 * the list, and a begin marker hands the reader to a section function that adds one commander,
 * extra or group and fills it until the matching end marker. Text keys keep their first comma
 * field, older number keys go through NumberField, and the group limit keys are read strictly.
 * Line numbers kept on the records let NoteFleetListNames, run after loading, point back at the
 * Fleet=, Required= and Ship= lines.
 */
#include "fleetlists/FleetList.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/FileSource.h"
#include "platform/ProgramDirectory.h"
#include "rules/Lookups.h"
#include "rules/TextConventions.h"
#include "rules/TextLines.h"
#include "rules/ValueNotes.h"

namespace {

// Every top-level key and section marker the readers below know, handed to TextLines along with
// the line options in OpenList.
constexpr std::string_view kFleetListKeys[] = {
    "Name=",         "Fleet=",     "[CommanderBegin]", "[CommanderEnd]",
    "[ExtraBegin]",  "[ExtraEnd]", "[GroupBegin]",     "[GroupEnd]",
    "Leadership=",   "Required=",  "Re-Rolls=",        "Max=",
    "LimitLevel=",   "Extras=",    "Points=",          "MaxPerPoints=",
    "Effect=",       "Min=",       "Requirements=",    "Ship=",
    "MinPerPoints=", "MinShips=",  "MaxShips=",        "SameClass=",
    "SameType="};

// Fleet-list lines: comments skipped, the rest of a long line read as a line of its own.
TextLines OpenList(std::istream& in, const std::string& fileName, ReadReport* report) {
    // Pieces of an overlong line come back as continuation lines; the readers below skip them
    // through Continuation() rather than reporting them again as unknown keys.
    return TextLines(in, fileName, report,
                     {kFleetListLineCapacity, "read as a line of its own",
                      LongLineNote::UnlessBlank, true, kFleetListKeys});
}

// The key of an unrecognised line, quoted for a message.
std::string QuotedKeyOf(std::string_view line) {
    // Appended rather than "'" + key: g++ 12 at -O2 warns of an overlap in the
    // inlined insert at the front that cannot happen.
    std::string quoted = "'";
    quoted += KeyOf(line);
    quoted += '\'';
    return quoted;
}

// A text key takes its value's first field alone. (The number keys have long
// taken a remark after the comma: they stay quiet about it.)
void NoteExtraFields(std::string_view value, std::string_view key, const TextLines& reader) {
    // The note is only built while the reader is reporting; an empty note means there is nothing
    // to tell.
    if (reader.Reporting()) {
        if (std::string note = ExtraFieldsNote(key, value, 1); !note.empty()) {
            reader.Note(std::move(note));
        }
    }
}

template <std::size_t N>
void StoreField(FixedText<N>& field, std::string_view value, std::string_view key,
                const TextLines& reader) {
    // Only the first comma field is stored; the key names the line in any note Store adds, and
    // NoteExtraFields then tells of the fields left out.
    reader.Store(field, GetField(value, 0), key);
    NoteExtraFields(value, key, reader);
}

// A whole number as the older keys read it, told when it was not plainly one.
std::int32_t NumberField(std::string_view value, std::string_view key, const TextLines& reader) {
    const std::string first = GetField(value, 0);
    // The value is parsed whether or not a note is made, so a value that is not plainly a whole
    // number still yields ParseWholeNumber's reading of it.
    if (reader.Reporting()) {
        if (const std::string note = WholeNumberNote(first, "these values"); !note.empty()) {
            reader.Note(std::string(key) + " " + note);
        }
    }
    return ParseWholeNumber(first);
}

// The limit keys are stricter than the older ones: a value they cannot read is
// reported and leaves the limit unset, rather than reading as 0.

std::string_view TrimBlanks(std::string_view text) {
    // Example: '  12 \t' gives '12'; a value of blanks only gives an empty view, in which
    // TakeCount then finds no digits.
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Leading digits as a number no larger than int32; nothing when there are none.
std::optional<std::int32_t> TakeCount(std::string_view& text) {
    std::size_t digits = 0;
    std::int64_t value = 0;
    // Clamped at every digit, so value stays at most INT32_MAX and value * 10 + 9 always fits in
    // 64 bits: '99999999999' reads as 2147483647 rather than overflowing. A sign is no digit, so
    // '-3' yields nothing.
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = std::min<std::int64_t>(value * 10 + (text[digits] - '0'), INT32_MAX);
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    // The caller's view moves past the digits, leaving the rest for it to check: '12abc' returns
    // 12 and leaves 'abc'.
    text.remove_prefix(digits);
    return static_cast<std::int32_t>(value);
}

std::string Quoted(std::string_view text) {
    // Built up in steps: "'" + text + "'" trips a false -Wrestrict in GCC 12 at -O3.
    std::string quoted = "'";
    quoted += Printable(text);
    quoted += '\'';
    return quoted;
}

void StoreCount(std::int32_t& field, std::string_view value, std::string_view key,
                const TextLines& reader) {
    const std::string first = GetField(value, 0);
    const std::string_view whole = TrimBlanks(first);
    std::string_view text = whole;
    const std::optional<std::int32_t> count = TakeCount(text);
    // Anything after the digits, or no digits at all, rejects the whole value: '3x' and '' are
    // noted and the field keeps what it held, 0 unless an earlier line of the same key set it.
    if (!count || !text.empty()) {
        reader.Note(std::string(key) + " " + Quoted(whole) + " is not a whole number: ignored");
        return;
    }
    field = *count;
}

// "1 per 500", "1 per 500 points": N for every full P points, P above 0.
void StorePerPoints(PerPoints& field, std::string_view value, std::string_view key,
                    const TextLines& reader) {
    const std::string first = GetField(value, 0);
    const std::string_view whole = TrimBlanks(first);
    std::string_view text = whole;
    const std::optional<std::int32_t> count = TakeCount(text);
    text = TrimBlanks(text);
    std::optional<std::int32_t> per;
    // Traced for '1 per 500 points': count 1 leaves 'per 500 points', 'per ' comes off to give
    // '500 points', per becomes 500, and the 'points' that remains is then taken away, leaving
    // nothing.
    if (count && MatchKey(text, "per ")) {
        text = TrimBlanks(text.substr(4));
        per = TakeCount(text);
        text = TrimBlanks(text);
        // The size check accepts 'points' only as the whole remainder, so 'pointsy' stays in text
        // and the value is rejected.
        if (MatchKey(text, "points") && text.size() == 6) {
            text = {};
        }
    }
    // '1 per 0' is refused along with anything left over, so a stored limit always has per above
    // 0, and per 0 keeps meaning that no limit was given.
    if (!count || !per || *per == 0 || !text.empty()) {
        reader.Note(std::string(key) + " " + Quoted(whole) +
                    " is not a number per a number of points, as in '1 per 500': ignored");
        return;
    }
    field = {*count, *per};
}

void StoreYesNo(bool& field, std::string_view value, std::string_view key,
                const TextLines& reader) {
    const std::string first = GetField(value, 0);
    const std::string_view text = TrimBlanks(first);
    // Case is ignored, so 'yes' and 'NO' are read; anything else, a blank value included, leaves
    // the field as it was.
    if (EqualsNoCase(text, "Yes")) {
        field = true;
    } else if (EqualsNoCase(text, "No")) {
        field = false;
    } else {
        reader.Note(std::string(key) + " " + Quoted(text) + " is neither Yes nor No: ignored");
    }
}

// The same strings as in kFleetListKeys, used both to enter sections and to spot markers where
// they do not belong.
constexpr std::string_view kCommanderBegin = "[CommanderBegin]";
constexpr std::string_view kCommanderEnd = "[CommanderEnd]";
constexpr std::string_view kExtraBegin = "[ExtraBegin]";
constexpr std::string_view kExtraEnd = "[ExtraEnd]";
constexpr std::string_view kGroupBegin = "[GroupBegin]";
constexpr std::string_view kGroupEnd = "[GroupEnd]";

bool IsSectionMarker(std::string_view line) {
    for (const std::string_view marker :
         {kCommanderBegin, kCommanderEnd, kExtraBegin, kExtraEnd, kGroupBegin, kGroupEnd}) {
        if (MatchKey(line, marker)) {
            return true;
        }
    }
    return false;
}

// A line inside a section that its table doesn't know.
void NoteIgnoredInSection(std::string_view line, std::string_view section,
                          const TextLines& reader) {
    if (reader.Continuation() || IsBlankLine(line)) {
        return;
    }
    // A marker inside another section is only noted: no new section starts, and the lines after it
    // are read as the current section's.
    if (IsSectionMarker(line)) {
        reader.Note(QuotedKeyOf(line) + " ignored inside " + std::string(section) +
                    ": sections do not nest");
    } else {
        reader.Note("unknown key " + QuotedKeyOf(line) + " in " + std::string(section));
    }
}

// Reads lines up to `endMarker`, handing every other non-comment line to
// `handle`, which says whether it knew the line.
template <class Handler>
void ReadSection(TextLines& reader, std::string_view beginMarker, std::string_view endMarker,
                 Handler handle) {
    // Taken before the loop, while the reader still stands on the begin marker, so a missing end
    // marker is reported at the line that opened the section.
    const int beginLine = reader.LineNumber();
    while (reader.Next()) {
        const std::string_view line = reader.Line();
        // Only this section's own end marker closes it; any other marker goes to the handler,
        // which does not know it.
        if (MatchKey(line, endMarker)) {
            return;
        }
        if (!handle(line)) {
            NoteIgnoredInSection(line, beginMarker, reader);
        }
    }
    // Reached only when the file ends first; every line after the begin marker, top-level Fleet=
    // and Name= included, has then been read as part of this section.
    reader.NoteAt(beginLine,
                  std::string(beginMarker) + " has no " + std::string(endMarker) +
                      ": the section runs to the end of the file",
                  true);
}

void ReadCommanderSection(TextLines& reader, FleetList& list) {
    // The commander is added before its lines are read, so an empty section still counts as one.
    // The pointer stays valid because nothing else adds to list.commanders while the section is
    // read.
    FleetListCommander* commander = &list.commanders.emplace_back();
    ReadSection(reader, kCommanderBegin, kCommanderEnd, [&](std::string_view line) {
        if (auto value = MatchKey(line, "Name=")) {
            StoreField(commander->name, *value, "Name=", reader);
        } else if ((value = MatchKey(line, "Leadership="))) {
            StoreField(commander->leadership, *value, "Leadership=", reader);
        } else if ((value = MatchKey(line, "Required="))) {
            StoreField(commander->required, *value, "Required=", reader);
            // Kept for NoteFleetListNames, which points at this line when the type is unknown; a
            // later Required= in the section replaces both the value and the line.
            commander->requiredLine = reader.LineNumber();
        } else if ((value = MatchKey(line, "Re-Rolls="))) {
            commander->reRolls = NumberField(*value, "Re-Rolls=", reader);
        } else if ((value = MatchKey(line, "Max="))) {
            commander->max = NumberField(*value, "Max=", reader);
        } else if ((value = MatchKey(line, "LimitLevel="))) {
            commander->limitLevel = NumberField(*value, "LimitLevel=", reader);
        } else if ((value = MatchKey(line, "Extras="))) {
            commander->extraCount = NumberField(*value, "Extras=", reader);
        } else if ((value = MatchKey(line, "Points="))) {
            commander->points = NumberField(*value, "Points=", reader);
        } else if ((value = MatchKey(line, "MaxPerPoints="))) {
            StorePerPoints(commander->maxPerPoints, *value, "MaxPerPoints=", reader);
        } else {
            return false;
        }
        return true;
    });
}

void ReadExtraSection(TextLines& reader, FleetList& list) {
    FleetListExtra* extra = &list.extras.emplace_back();
    ReadSection(reader, kExtraBegin, kExtraEnd, [&](std::string_view line) {
        if (auto value = MatchKey(line, "Name=")) {
            StoreField(extra->name, *value, "Name=", reader);
        } else if ((value = MatchKey(line, "Effect="))) {
            // The eleventh Effect= and any after it are noted and dropped, so the vector holds at
            // most kMaxExtraEffects entries.
            if (extra->effects.size() < kMaxExtraEffects) {
                StoreField(extra->effects.emplace_back(), *value, "Effect=", reader);
            } else {
                reader.Note("Effect= line ignored: an extra holds at most " +
                            std::to_string(kMaxExtraEffects) + " effects");
            }
        } else if ((value = MatchKey(line, "LimitLevel="))) {
            extra->limitLevel = NumberField(*value, "LimitLevel=", reader);
        } else if ((value = MatchKey(line, "Points="))) {
            extra->points = NumberField(*value, "Points=", reader);
        } else {
            return false;
        }
        return true;
    });
}

// A lower limit above its upper one: no roster can keep both. Told at the
// later of the two lines, once the section is read.
struct LimitPair {
    const char* minKey;
    const char* maxKey;
    // minLine and maxLine stay 0 until their key is seen, and Note takes a 0 line as that limit
    // not being given.
    int minLine = 0;
    int maxLine = 0;

    void Note(std::int32_t min, std::int32_t max, const std::string& group,
              const TextLines& reader) const {
        if (minLine == 0 || maxLine == 0 || min <= 0 || max <= 0 || min <= max) {
            return;
        }
        reader.NoteAt(std::max(minLine, maxLine), std::string(minKey) + std::to_string(min) +
                                                      " is above " + maxKey + std::to_string(max) +
                                                      " in group " + Quoted(group) +
                                                      ": no roster can keep both");
    }
};

void ReadGroupSection(TextLines& reader, FleetList& list) {
    FleetListGroup* group = &list.groups.emplace_back();
    // Min=/Max= limit the group's squadrons, MinShips=/MaxShips= the ships in one squadron; each
    // pair is checked on its own.
    LimitPair squadrons{"Min=", "Max="};
    LimitPair ships{"MinShips=", "MaxShips="};
    ReadSection(reader, kGroupBegin, kGroupEnd, [&](std::string_view line) {
        if (auto value = MatchKey(line, "Name=")) {
            StoreField(group->name, *value, "Name=", reader);
        } else if ((value = MatchKey(line, "Min="))) {
            group->min = NumberField(*value, "Min=", reader);
            squadrons.minLine = reader.LineNumber();
        } else if ((value = MatchKey(line, "Max="))) {
            group->max = NumberField(*value, "Max=", reader);
            squadrons.maxLine = reader.LineNumber();
        } else if ((value = MatchKey(line, "Requirements="))) {
            StoreField(group->requirements, *value, "Requirements=", reader);
        } else if ((value = MatchKey(line, "Ship="))) {
            if (group->ships.size() < kMaxGroupShips) {
                StoreField(group->ships.emplace_back(), *value, "Ship=", reader);
                // Pushed only alongside a stored ship, so shipLines[k] stays the line of ships[k].
                group->shipLines.push_back(reader.LineNumber());
            } else {
                reader.Note("Ship= line ignored: a group holds at most " +
                            std::to_string(kMaxGroupShips) + " ships");
            }
        } else if ((value = MatchKey(line, "MaxPerPoints="))) {
            StorePerPoints(group->maxPerPoints, *value, "MaxPerPoints=", reader);
        } else if ((value = MatchKey(line, "MinPerPoints="))) {
            StorePerPoints(group->minPerPoints, *value, "MinPerPoints=", reader);
        } else if ((value = MatchKey(line, "MinShips="))) {
            StoreCount(group->minShips, *value, "MinShips=", reader);
            // The line is recorded even when StoreCount refused the value; the field then stays 0
            // unless set before, and Note skips a 0.
            ships.minLine = reader.LineNumber();
        } else if ((value = MatchKey(line, "MaxShips="))) {
            StoreCount(group->maxShips, *value, "MaxShips=", reader);
            ships.maxLine = reader.LineNumber();
        } else if ((value = MatchKey(line, "SameClass="))) {
            StoreYesNo(group->sameClass, *value, "SameClass=", reader);
        } else if ((value = MatchKey(line, "SameType="))) {
            StoreYesNo(group->sameType, *value, "SameType=", reader);
        } else {
            return false;
        }
        return true;
    });
    // Checked after the whole section, so the limits can come in any order and the last value of
    // each key is the one compared.
    if (reader.Reporting()) {
        squadrons.Note(group->min, group->max, group->name.str(), reader);
        ships.Note(group->minShips, group->maxShips, group->name.str(), reader);
    }
}

}  // namespace

std::vector<FleetList> LoadFleetLists(const std::string& directory, ReadReport* report) {
    return LoadFleetLists(directory, report, nullptr);
}

std::vector<FleetList> LoadFleetLists(const std::string& directory, ReadReport* report,
                                      const FileInMemory* edited) {
    std::vector<FleetList> lists;
    // Files come in the order WithFileInMemory gives, with an edited file taking the place of its
    // namesake or joining the list when it is new.
    for (const std::string& fileName :
         WithFileInMemory(ListFilesWithExtension(directory, ".fls"), edited, ".fls")) {
        // Added before reading, so an unreadable file keeps its place.
        if (edited != nullptr && fileName == edited->name) {
            ReadFleetListText(lists.emplace_back(), edited->text, fileName, report);
        } else {
            ReadFleetListFile(lists.emplace_back(), directory, fileName, report);
        }
    }
    return lists;
}

void ReadFleetListFile(FleetList& list, const std::string& directory, const std::string& fileName,
                       ReadReport* report) {
    // Set first so that a file that cannot be opened still yields a record that names it.
    list.fileName = fileName;
    const std::unique_ptr<std::istream> in =
        OpenForReading(DirectoryWithSlash(directory) + fileName);
    if (in == nullptr) {
        if (report != nullptr) {
            report->Add(fileName, 0, "cannot be opened");
        }
        return;
    }
    ReadFleetListStream(list, *in, fileName, report);
    // bad() catches a read error, not the ordinary end of file that stops the reader.
    if (in->bad()) {
        // Half a list would check rosters against rules it does not hold.
        list = FleetList{};
        // Set again because the reset above cleared it.
        list.fileName = fileName;
        if (report != nullptr) {
            report->Add(fileName, 0, "reading failed part-way: the fleet list stays empty");
        }
    }
}

void ReadFleetListStream(FleetList& list, std::istream& in, const std::string& fileName,
                         ReadReport* report) {
    list.fileName = fileName;
    TextLines reader = OpenList(in, fileName, report);
    // start marks where this file's notes begin in the report; it is handed back to CausesFirst
    // once the whole file has been read.
    const std::size_t start = reader.ReportStart();
    while (reader.Next()) {
        const std::string_view line = reader.Line();
        if (auto value = MatchKey(line, "Fleet=")) {
            StoreField(list.fleet, *value, "Fleet=", reader);
            // Kept so NoteFleetListNames can report an unknown fleet at its line; a second Fleet=
            // replaces both the value and the line.
            list.fleetLine = reader.LineNumber();
        } else if ((value = MatchKey(line, "Name="))) {
            // The list's own name is the whole rest of the line, commas and all.
            reader.Store(list.name, UntilLineEnd(*value), "Name=");
        } else if (MatchKey(line, kCommanderBegin)) {
            // Each section reader takes over the same reader and returns once it has read the end
            // marker, so this loop goes on from the line after it.
            ReadCommanderSection(reader, list);
        } else if (MatchKey(line, kExtraBegin)) {
            ReadExtraSection(reader, list);
        } else if (MatchKey(line, kGroupBegin)) {
            ReadGroupSection(reader, list);
        } else if (reader.Continuation() || IsBlankLine(line)) {
            // Reported as a long line already, or nothing at all.
        } else if (IsSectionMarker(line)) {
            // A stray end marker, or a begin marker that matched no branch above, lands here
            // rather than among the unknown keys.
            reader.Note(QuotedKeyOf(line) + " ignored outside a section");
        } else {
            reader.Note("unknown key " + QuotedKeyOf(line));
        }
    }
    reader.CausesFirst(start);
}

void NoteFleetListNames(const FleetList& list, const PointsSystems& systems, ReadReport& report) {
    // Without a Fleet= there is nothing to check against, so no notes are made.
    if (list.fleet.empty()) {
        return;
    }
    std::vector<const FleetRules*> fleets;
    // Every loaded system is searched, so a type counts as known when any system's fleet of that
    // name has it.
    for (const PointsSystem& system : systems) {
        if (const FleetRules* fleet = FindFleetRules(&system, list.fleet.view())) {
            fleets.push_back(fleet);
        }
    }
    if (fleets.empty()) {
        // Without a fleet the types cannot be judged, so this one note stands for the whole list.
        report.Add(list.fileName, list.fleetLine,
                   "Fleet= " + Quoted(list.fleet.view()) +
                       " is no fleet of any points system: its ship types cannot be checked");
        return;
    }
    const auto isShipType = [&](std::string_view type) {
        for (const FleetRules* fleet : fleets) {
            for (const HullType& hull : fleet->hulls) {
                // Case is ignored for A-Z only, so 'frigate' matches 'Frigate'.
                if (EqualsNoCase(hull.name.view(), type)) {
                    return true;
                }
            }
        }
        return false;
    };
    for (const FleetListCommander& commander : list.commanders) {
        const std::string_view type = commander.required.view();
        // An empty Required= asks nothing of a roster and is not checked.
        if (!type.empty() && !isShipType(type)) {
            report.Add(list.fileName, commander.requiredLine,
                       "Required= " + Quoted(type) + " is no ship type of fleet " +
                           Quoted(list.fleet.view()) + " in any points system: no roster can " +
                           "field it");
        }
    }
    for (const FleetListGroup& group : list.groups) {
        for (std::size_t k = 0; k < group.ships.size(); ++k) {
            const std::string_view ship = group.ships[k].view();
            bool known = false;
            for (const FleetRules* fleet : fleets) {
                for (const HullType& hull : fleet->hulls) {
                    known |= EqualsNoCase(hull.name.view(), ship);
                }
            }
            if (!known) {
                report.Add(list.fileName, k < group.shipLines.size() ? group.shipLines[k] : 0,
                           "Ship= " + Quoted(ship) + " is no ship type of fleet " +
                               Quoted(list.fleet.view()) + " in any points system");
            }
        }
    }
}

void ReadFleetListText(FleetList& list, std::string_view text, const std::string& fileName,
                       ReadReport* report) {
    // The in-memory text goes through the same parser, so an edited list is read just as its file
    // would be.
    MemoryStream in(text);
    ReadFleetListStream(list, in, fileName, report);
}
