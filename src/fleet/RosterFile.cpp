/*
 * Reads and writes roster files, which hold one key and its value per line. RosterReader takes
 * lines from TextLines, skips the tail pieces of over-long lines, and stores each line into the
 * Roster by its key. [Extra]= goes to the last commander read and [Ship]= to the last squadron
 * read, and anything cut, skipped or unknown is noted in the report. FormatRosterFile writes the
 * same keys back in a fixed order, with names cut to their byte limits and quoted, and
 * WriteRosterFile hands those bytes to WriteFileAtomically. ReadRosterStream clears the roster
 * before reading, and HoldsRosterLines reads into a throwaway roster only to learn whether any key
 * that only a roster has appeared.
 */
#include "fleet/RosterFile.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/FileSource.h"
#include "rules/FixedText.h"
#include "rules/TextConventions.h"
#include "rules/TextLines.h"
#include "rules/ValueNotes.h"

namespace {

// Version= is written as "1.0". When read, it is neither stored nor noted as unknown.
constexpr std::string_view kVersionKey = "Version=";
constexpr std::string_view kListKey = "List=";
constexpr std::string_view kSystemKey = "System=";
constexpr std::string_view kLimitKey = "Limit=";
constexpr std::string_view kCommanderKey = "[Commander]=";
constexpr std::string_view kExtraKey = "[Extra]=";
constexpr std::string_view kSquadronKey = "[Squadron]=";
constexpr std::string_view kShipKey = "[Ship]=";
constexpr std::string_view kPointsKey = "[Points]=";

// A whole number of any size the total can reach; nothing when there is none.
std::optional<std::int64_t> ParsePoints(std::string_view text) {
    // Leading spaces and tabs are skipped and one '+' is dropped, because std::from_chars accepts
    // neither. A '-' is left for from_chars, so negative totals parse. Text after the digits is
    // ignored, so " +120x" gives 120. A value too big for 64 bits makes from_chars report an
    // error, and then nothing is returned.
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    std::int64_t points = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), points);
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    return points;
}

// A name's field. Blanks before it are no part of it: a name quoted after them
// is read as quoted, so no name starts with a quote, which the writer could not
// give back.
std::string_view NameField(std::string_view value) {
    FieldCursor fields(value);
    fields.SkipBlanks();
    return fields.Next();
}

// Blanks around a name are no part of it, as the page never writes them.
std::string_view TrimBlanks(std::string_view text) {
    // Empty or all-blank text gives an empty view. Otherwise the text runs from the first to the
    // last non-blank: "  Ab " has start 2 and last 3, giving "Ab".
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Every line, the last one too, ends in CR LF.
void AppendLine(std::string& out, std::string_view key, std::string_view value) {
    out.append(key).append(value).append("\r\n");
}

// Reads one roster file's lines, noting what it cut or skipped.
class RosterReader {
  public:
    // The roster is filled in place, so it must outlive the reader. The line capacity is the one
    // the writer's longest line needs.
    RosterReader(std::istream& in, Roster& roster, const std::string& fileName, ReadReport* report)
        : lines_(in, fileName, report, {kRosterLineCapacity, "ignored", LongLineNote::UnlessEmpty}),
          roster_(roster) {}

    void Read() {
        while (lines_.Next()) {
            // The tail of a long line is never a key of its own.
            if (!lines_.Continuation()) {
                ReadLine(lines_.Line());
            }
        }
    }

    bool SawRosterKey() const { return sawKey_; }

  private:
    void Note(std::string message) { lines_.Note(std::move(message)); }

    // The note reports the bytes kept (as FixedText<2>::CutLength counts them), the bytes given
    // and the limit. It is made from the trimmed value, so blanks around a name never trigger a
    // cut note by themselves.
    std::string Name(std::string_view value, std::size_t limit, std::string_view key) {
        value = TrimBlanks(value);
        if (value.size() > limit) {
            Note(std::string(key) + " value cut to " +
                 std::to_string(FixedText<2>::CutLength(value, limit)) + " bytes (" +
                 std::to_string(value.size()) + " given, at most " + std::to_string(limit) + ")");
        }
        // Trimmed again: a cut or a line break made a blank may end it now.
        return std::string(TrimBlanks(RosterName(value, limit)));
    }

    void ReadLine(std::string_view line) {
        // sawKey_ stays true once any roster-only key is seen. Blank lines fall through every
        // branch without a note. A non-blank line with no known key is noted once and otherwise
        // ignored.
        sawKey_ = sawKey_ || IsRosterKey(line);
        if (auto value = MatchKey(line, kListKey)) {
            // The whole rest of the line: fleet-list names hold commas.
            roster_.list = Name(UntilLineEnd(*value), kRosterListNameBytes, kListKey);
        } else if (auto value = MatchKey(line, kSystemKey)) {
            // Unlike List=, only the first field after any blanks is taken.
            roster_.system = Name(NameField(*value), kRosterSystemNameBytes, kSystemKey);
        } else if (auto value = MatchKey(line, kLimitKey)) {
            // Only the first field counts; anything after it on the line is dropped without a
            // note.
            ReadLimit(GetField(*value, 0));
        } else if (auto value = MatchKey(line, kCommanderKey)) {
            // A commander starts with no extras and keeps the number of the line it was read from,
            // as do extras, squadrons and ships.
            roster_.commanders.push_back(
                {Name(NameField(*value), kRosterEntryNameBytes, kCommanderKey),
                 {},
                 lines_.LineNumber()});
        } else if (auto value = MatchKey(line, kExtraKey)) {
            ReadExtra(NameField(*value));
        } else if (auto value = MatchKey(line, kSquadronKey)) {
            roster_.squadrons.push_back(
                {Name(NameField(*value), kRosterEntryNameBytes, kSquadronKey),
                 {},
                 lines_.LineNumber()});
        } else if (auto value = MatchKey(line, kShipKey)) {
            ReadShip(*value);
        } else if (auto value = MatchKey(line, kPointsKey)) {
            ReadPoints(GetField(*value, 0));
        } else if (!MatchKey(line, kVersionKey) && !UntilLineEnd(line).empty()) {
            Note("unknown key '" + KeyOf(line) + "'");
        }
    }

    void ReadLimit(std::string_view text) {
        // When reporting, a non-empty WholeNumberNote says the text was not a plain whole number.
        // It is noted once, with ", no limit" added when the value read is 0 or less. The early
        // return keeps the below-0 note from being given too. In every path SetLimit clamps to 0,
        // which means no limit.
        const int limit = ParseWholeNumber(text);
        if (lines_.Reporting()) {
            if (const std::string note = WholeNumberNote(text, "limits"); !note.empty()) {
                Note("Limit= " + note + (limit <= 0 ? ", no limit" : ""));
                return SetLimit(limit);
            }
        }
        if (limit < 0) {
            Note("Limit= " + std::to_string(limit) + " is below 0: read as 0, no limit");
        }
        SetLimit(limit);
    }

    void SetLimit(int limit) { roster_.limit = std::max(limit, 0); }

    void ReadPoints(std::string_view text) {
        // A later [Points]= line replaces an earlier one. Text that does not parse leaves no saved
        // total, and neither does 0.
        roster_.savedPoints = ParsePoints(text);
        if (!roster_.savedPoints) {
            Note("[Points]= '" + Printable(text) + "' is not a whole number: ignored");
        } else if (*roster_.savedPoints == 0) {
            // As in ship files: 0 is no saved price.
            roster_.savedPoints.reset();
        }
    }

    void ReadExtra(std::string_view name) {
        // Ownership follows file order: an extra belongs to the commander read most recently
        // before it.
        if (roster_.commanders.empty()) {
            Note("[Extra]= before any [Commander]=: skipped");
            return;
        }
        roster_.commanders.back().extras.push_back(
            {Name(name, kRosterEntryNameBytes, kExtraKey), lines_.LineNumber()});
    }

    void ReadShip(std::string_view value) {
        if (roster_.squadrons.empty()) {
            Note("[Ship]= before any [Squadron]=: skipped");
            return;
        }
        // Kept as written, a count out of range or a missing class too: the
        // roster's rules say what is wrong with it, wherever it is shown.
        FieldCursor fields(value);
        // The count is parsed with no range check and kept as it is. The class is taken from the
        // next field after blanks and is cut like the other names.
        const int count = ParseWholeNumber(fields.Next());
        fields.SkipBlanks();
        const std::string shipClass = Name(fields.Next(), kRosterClassNameBytes, kShipKey);
        roster_.squadrons.back().ships.push_back({shipClass, count, lines_.LineNumber()});
    }

    // Keys only a roster has: a ship file has Version=, System= and [Points]= too.
    static bool IsRosterKey(std::string_view line) {
        for (std::string_view key :
             {kListKey, kLimitKey, kCommanderKey, kExtraKey, kSquadronKey, kShipKey}) {
            if (MatchKey(line, key)) {
                return true;
            }
        }
        return false;
    }

    TextLines lines_;
    Roster& roster_;
    bool sawKey_ = false;
};

}  // namespace

// Keys come out in the order the reader needs to rebuild ownership: Version, List, System and
// Limit, then each commander followed by its extras, then each squadron followed by its ships,
// then [Points]=. List= is written unquoted because the reader takes the whole rest of its line. A
// negative limit is written as 0. Ship counts are written as stored, even when out of range.
std::string FormatRosterFile(const Roster& roster, std::int64_t points) {
    std::string out;
    AppendLine(out, kVersionKey, "1.0");
    AppendLine(out, kListKey, RosterName(roster.list, kRosterListNameBytes));
    AppendLine(out, kSystemKey, QuoteField(RosterName(roster.system, kRosterSystemNameBytes)));
    AppendLine(out, kLimitKey, std::to_string(std::max(roster.limit, 0)));
    for (const RosterCommander& commander : roster.commanders) {
        AppendLine(out, kCommanderKey,
                   QuoteField(RosterName(commander.rank, kRosterEntryNameBytes)));
        for (const RosterExtra& extra : commander.extras) {
            AppendLine(out, kExtraKey, QuoteField(RosterName(extra.name, kRosterEntryNameBytes)));
        }
    }
    for (const RosterSquadron& squadron : roster.squadrons) {
        AppendLine(out, kSquadronKey,
                   QuoteField(RosterName(squadron.group, kRosterEntryNameBytes)));
        for (const RosterShip& ship : squadron.ships) {
            AppendLine(out, kShipKey,
                       std::to_string(ship.count) + "," +
                           QuoteField(RosterName(ship.shipClass, kRosterClassNameBytes)));
        }
    }
    AppendLine(out, kPointsKey, std::to_string(points));
    return out;
}

WriteResult WriteRosterFile(const std::string& path, const Roster& roster, std::int64_t points) {
    return WriteFileAtomically(path, FormatRosterFile(roster, points));
}

bool ReadRosterFile(const std::string& path, Roster& roster, ReadReport* report) {
    const std::unique_ptr<std::istream> in = OpenForReading(path);
    if (in == nullptr) {
        if (report != nullptr) {
            report->Add(path, 0, "cannot open: not a readable file");
        }
        return false;
    }
    if (!ReadRosterStream(*in, roster, path, report)) {
        if (report != nullptr) {
            report->Add(path, 0, "reading failed part-way: the file was not loaded");
        }
        return false;
    }
    return true;
}

bool ReadRosterStream(std::istream& in, Roster& roster, const std::string& fileName,
                      ReadReport* report) {
    // Clearing first keeps nothing from a previous roster. Only badbit counts as failure: reaching
    // the end of the stream, which sets eof and fail, is a full read.
    roster = Roster{};
    RosterReader(in, roster, fileName, report).Read();
    return !in.bad();
}

bool HoldsRosterLines(const std::string& path) {
    const std::unique_ptr<std::istream> in = OpenForReading(path);
    if (in == nullptr) {
        return false;
    }
    Roster ignored;
    // No report is kept, because notes are not wanted for this question. The whole file is read
    // even after the first roster key.
    RosterReader reader(*in, ignored, path, nullptr);
    reader.Read();
    return reader.SawRosterKey();
}
