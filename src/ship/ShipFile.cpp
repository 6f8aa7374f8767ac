/*
 * Writes ship records as keyed text lines and reads them back. FormatShipFile emits the lines in a
 * fixed order, quoting values and cutting text lines to the line capacity. SaveShipFile first
 * checks the class name, since it becomes the file name. ReadShipStream resets the record and the
 * saved points, then lets ShipReader match each line's key and fill the record. ShipReader gathers
 * notes pieces in a bounded buffer that is stored at the end. ReadDesignFile and ReadShipFile wrap
 * the stream with opening and reporting, and the first also classifies a file with no fleet, type
 * or name.
 */
#include "ship/ShipFile.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "platform/FileSource.h"
#include "platform/ProgramDirectory.h"
#include "rules/TextConventions.h"
#include "rules/TextLines.h"
#include "rules/Utf8.h"
#include "specials/SpecialsCatalogue.h"

// Two additions to the plain format, both invisible to a reader that knows only
// the plain format:
// - A value holding a comma or starting with a double quote is written in double
//   quotes, so GetField reads it back whole (see QuoteField).
// - A line break in the notes ends the current "[Notes]=" piece and is written as
//   a line of its own, "[NotesBreak]=". Notes without line breaks are written
//   exactly as before; an older reader skips the marker and still reads the text.

namespace {

constexpr std::string_view kNotesKey = "[Notes]=";
constexpr std::string_view kNotesBreakKey = "[NotesBreak]=";
// Notes are written in pieces of at most 60 bytes, each on its own "[Notes]=" line, and read back
// by joining them.
constexpr std::size_t kNotesPiece = 60;
constexpr char kNotesLineBreak = '\n';

constexpr std::array<const char*, 4> kHullClassNames = {"Defense", "Escort", "Cruiser",
                                                        "Battleship"};
constexpr std::array<const char*, 4> kDeviceNames = {"CON", "PRN", "AUX", "NUL"};

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// CON, NUL.txt, com1, "LPT9 .osf": names some systems open as devices, whatever follows
// the first dot.
bool IsDeviceName(std::string_view name) {
    // Only the part before the first dot counts, and trailing spaces are dropped: "LPT9 .osf"
    // gives "LPT9 ", then "LPT9".
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') {
        stem.remove_suffix(1);
    }
    const std::string upper = AsciiUpper(stem);
    for (const char* device : kDeviceNames) {
        if (upper == device) {
            return true;
        }
    }
    // COM and LPT followed by one digit from 1 to 9; "COM0" and "COM10" do not match.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           upper[3] >= '1' && upper[3] <= '9';
}

// A text line whose value is quoted when it must be, and cut so that the whole
// line fits one read piece: a longer line would come back split, and its tail
// could read as a key of its own.
void AppendTextLine(std::string& out, std::string_view key, std::string_view value) {
    // The 2 leaves room for the CR LF that ends the line.
    const std::size_t room = kShipLineCapacity - key.size() - 2;
    std::string field = QuoteField(value);
    if (field.size() > room) {
        // These are the bytes quoting added; they are taken off the room the value itself may use
        // before it is quoted again.
        const std::size_t quotes = field.size() - value.size();
        value = LimitBytes(value, room - quotes);
        field = QuoteField(value);
    }
    out.append(key).append(field).append("\r\n");
}

void AppendNumberLine(std::string& out, std::string_view key, std::int32_t value) {
    out.append(key).append(std::to_string(value)).append("\r\n");
}

void AppendNotes(std::string& out, std::string_view notes) {
    bool firstLine = true;
    while (true) {
        const std::size_t end = notes.find_first_of("\r\n");
        std::string_view line = notes.substr(0, end);
        // Every line after the first is preceded by a break marker, so an empty notes line still
        // produces its marker.
        if (!firstLine) {
            out.append(kNotesBreakKey).append("\r\n");
        }
        firstLine = false;
        while (!line.empty()) {
            std::size_t length = LimitBytes(line, kNotesPiece).size();
            // When LimitBytes keeps nothing, the piece is cut by bytes instead, so the loop always
            // advances.
            if (length == 0) {
                length = std::min(line.size(), kNotesPiece);
            }
            out.append(kNotesKey).append(line.substr(0, length)).append("\r\n");
            line.remove_prefix(length);
        }
        if (end == std::string_view::npos) {
            return;
        }
        // CR LF is one break; a lone CR too, since a reader would end the value there.
        const std::size_t breakLength = notes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        notes.remove_prefix(end + breakLength);
    }
}

// Reads one ship file's lines into a record, noting what it cut or skipped.
class ShipReader {
  public:
    // Lines are read in pieces of kShipLineCapacity bytes; the message and note mode given are
    // what TextLines uses for a longer line.
    ShipReader(std::istream& in, ShipClass& ship, const std::string& fileName, ReadReport* report,
               SavedPoints* saved, SpecialsCatalogue* specials)
        : lines_(in, fileName, report,
                 {kShipLineCapacity, "read as a line of its own", LongLineNote::UnlessEmpty}),
          ship_(ship),
          saved_(saved),
          specials_(specials) {}

    void Read() {
        while (lines_.Next()) {
            ReadLine(lines_.Line(), lines_.Continuation());
        }
        if (notes_.size() > ship_.notes.capacity) {
            lines_.NoteAt(0, "[Notes]= lines add up to more than " +
                                 std::to_string(ship_.notes.capacity) + " bytes: cut");
        }
        ship_.notes = notes_;
    }

  private:
    void Note(std::string message) { lines_.Note(std::move(message)); }

    template <std::size_t N>
    void SetText(FixedText<N>& field, std::string_view value, std::string_view key) {
        lines_.Store(field, value, key);
    }

    void ReadLine(std::string_view line, bool continuation) {
        // Each line matches at most one key, tried in this order; most keys take only the first
        // field of their value.
        if (auto value = MatchKey(line, "[Fleet]=")) {
            SetText(ship_.fleet, GetField(*value, 0), "[Fleet]=");
        } else if (auto value = MatchKey(line, "[Hull]=")) {
            ReadHullClass(GetField(*value, 0));
        } else if (auto value = MatchKey(line, "System=")) {
            SetText(ship_.system, GetField(*value, 0), "System=");
        } else if (auto value = MatchKey(line, "[Type]=")) {
            SetText(ship_.type, GetField(*value, 0), "[Type]=");
        } else if (auto value = MatchKey(line, "[Name]=")) {
            SetText(ship_.name, GetField(*value, 0), "[Name]=");
        } else if (auto value = MatchKey(line, "[Speed]=")) {
            SetText(ship_.speed, GetField(*value, 0), "[Speed]=");
        } else if (auto value = MatchKey(line, "[Hits]=")) {
            ship_.hits = ParseWholeNumber(GetField(*value, 0));
        } else if (auto value = MatchKey(line, "[Armor]=")) {
            SetText(ship_.armor, GetField(*value, 0), "[Armor]=");
        } else if (auto value = MatchKey(line, "[Turn]=")) {
            SetText(ship_.turn, GetField(*value, 0), "[Turn]=");
        } else if (auto value = MatchKey(line, "[Shields]=")) {
            SetText(ship_.shields, GetField(*value, 0), "[Shields]=");
        } else if (auto value = MatchKey(line, "[Turrets]=")) {
            ship_.turrets = ParseWholeNumber(GetField(*value, 0));
        } else if (auto value = MatchKey(line, "[Weapon]=")) {
            ReadWeapon(*value);
        } else if (auto value = MatchKey(line, "[Special]=")) {
            ReadSpecial(*value);
        } else if (auto value = MatchKey(line, "[Fudge]=")) {
            ship_.fudge = ParseWholeNumber(GetField(*value, 0));
        } else if (auto value = MatchKey(line, kNotesKey)) {
            // Notes take the rest of the line as it stands rather than a field, so commas and
            // quotes stay in the text.
            AppendToNotes(UntilLineEnd(*value));
        } else if (MatchKey(line, kNotesBreakKey)) {
            AppendToNotes(std::string_view(&kNotesLineBreak, 1));
        } else if (auto value = MatchKey(line, "[Points]=")) {
            // The saved total and its line number go only to the caller's SavedPoints; ship.points
            // stays at the 0 left by the reset.
            if (saved_ != nullptr) {
                *saved_ = {true, ParseWholeNumber(GetField(*value, 0)), lines_.LineNumber()};
            }
        } else if (!continuation && !MatchKey(line, "Version=") && !UntilLineEnd(line).empty()) {
            // Continuation pieces, the Version= line and blank lines are passed over without a
            // note.
            Note("unknown key '" + KeyOf(line) + "'");
        }
    }

    void ReadHullClass(const std::string& text) {
        // The position in kHullClassNames is the stored class, from Defense 0 to Battleship 3,
        // matched without case.
        for (std::size_t i = 0; i < kHullClassNames.size(); ++i) {
            if (EqualsNoCase(text, kHullClassNames[i])) {
                ship_.hullClass = static_cast<std::int32_t>(i);
                return;
            }
        }
        // An unknown class leaves hullClass as it was, which is 0 after the reset in
        // ReadShipStream.
        Note("[Hull]= class '" + Printable(text) +
             "' is none of Defense, Escort, Cruiser, "
             "Battleship: ignored");
    }

    void ReadWeapon(std::string_view value) {
        // After the reset the count only grows here, so it stays within 0..kMaxWeaponSystems and
        // the next slot is always in range.
        if (ship_.weaponCount >= kMaxWeaponSystems) {
            Note("[Weapon]= line ignored (at most " + std::to_string(kMaxWeaponSystems) + ")");
            return;
        }
        WeaponSystem& weapon = ship_.weapons[ship_.weaponCount];
        // The file's field order is type, strength, range, arc, the same order FormatShipFile
        // writes.
        SetText(weapon.weaponType, GetField(value, 0), "[Weapon]= type");
        SetText(weapon.strength, GetField(value, 1), "[Weapon]= strength");
        SetText(weapon.range, GetField(value, 2), "[Weapon]= range");
        SetText(weapon.fireArc, GetField(value, 3), "[Weapon]= fire arc");
        // alternate has no field in the file, so every read sets it to 0.
        weapon.alternate = 0;
        ++ship_.weaponCount;
    }

    void ReadSpecial(std::string_view value) {
        if (ship_.specialCount >= kMaxSpecials) {
            Note("[Special]= line ignored (at most " + std::to_string(kMaxSpecials) + ")");
            return;
        }
        ShipSpecial& special = ship_.specials[ship_.specialCount];
        SetText(special.name, GetField(value, 0), "[Special]= name");
        SetText(special.effect, GetField(value, 1), "[Special]= effect");
        special.points = ParseWholeNumber(GetField(value, 2));
        // When a catalogue was given, specials read from a file are also stored in it.
        if (specials_ != nullptr) {
            StoreSpecial(*specials_, special.name.c_str(), special.effect.c_str(), special.points);
        }
        ++ship_.specialCount;
    }

    // Keeps one byte beyond the field, so the final cut knows whether it cut and
    // never splits a character; a hostile file cannot make it grow further.
    void AppendToNotes(std::string_view text) {
        // With a capacity of 2049 the buffer stops at 2050 bytes, and any further text is dropped.
        const std::size_t limit = ship_.notes.capacity + 1;
        if (notes_.size() < limit) {
            notes_.append(text.substr(0, limit - notes_.size()));
        }
    }

    TextLines lines_;
    ShipClass& ship_;
    SavedPoints* saved_;
    SpecialsCatalogue* specials_;
    std::string notes_;
};

}  // namespace

std::string ShipNameProblem(std::string_view name) {
    if (name.empty()) {
        return "The class name is empty.";
    }
    using NameText = decltype(ShipClass::name);
    // The name must fit the record's name field as well as pass the file name checks that follow.
    if (NameText::WouldCut(name)) {
        return "The class name is longer than " + std::to_string(NameText::capacity) + " bytes.";
    }
    return ShipFileNameProblem(name);
}

std::string ShipFileNameProblem(std::string_view name) {
    if (name.empty()) {
        return "The class name is empty.";
    }
    if (name.size() > kLongestShipFileName) {
        return "The class name is longer than " + std::to_string(kLongestShipFileName) + " bytes.";
    }
    // Bytes below 0x20 and 0x7F are refused first, then each character of the listed set; the
    // first offender found decides the message.
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return "The class name cannot hold control characters.";
        }
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
            return std::string("The class name cannot hold the character ") + c + ".";
        }
    }
    if (name == "." || name == "..") {
        return "The class name cannot be \".\" or \"..\".";
    }
    if (IsDeviceName(name)) {
        return "The class name \"" + std::string(name) +
               "\" is a device name on some systems and cannot name a file.";
    }
    // An empty string means the name can be used.
    return {};
}

std::string ShipFilePath(const std::string& directory, std::string_view name) {
    // The name is used unchanged; SaveShipFile checks it before calling this.
    return DirectoryWithSlash(directory) + std::string(name) + kShipFileExtension;
}

std::string FormatShipFile(const ShipClass& ship) {
    std::string out;
    // The key order matches the reader's key tests, with the version line first; the reader skips
    // Version= without a note.
    out.append("Version=1.0\r\n");
    AppendTextLine(out, "[Fleet]=", ship.fleet.view());
    AppendTextLine(out, "System=", ship.system.view());
    AppendTextLine(out, "[Type]=", ship.type.view());
    AppendTextLine(out, "[Name]=", ship.name.view());
    AppendTextLine(out, "[Speed]=", ship.speed.view());
    AppendNumberLine(out, "[Hits]=", ship.hits);
    AppendTextLine(out, "[Armor]=", ship.armor.view());
    AppendTextLine(out, "[Turn]=", ship.turn.view());
    AppendTextLine(out, "[Shields]=", ship.shields.view());
    AppendNumberLine(out, "[Turrets]=", ship.turrets);
    const int weapons = InUse(ship.weaponCount, ship.weapons);
    for (int i = 0; i < weapons; ++i) {
        const WeaponSystem& weapon = ship.weapons[i];
        // Weapon and special lines are built here without AppendTextLine, each field quoted on its
        // own.
        out.append("[Weapon]=")
            .append(QuoteField(weapon.weaponType.view()))
            .append(",")
            .append(QuoteField(weapon.strength.view()))
            .append(",")
            .append(QuoteField(weapon.range.view()))
            .append(",")
            .append(QuoteField(weapon.fireArc.view()))
            .append("\r\n");
    }
    const int specials = InUse(ship.specialCount, ship.specials);
    for (int i = 0; i < specials; ++i) {
        const ShipSpecial& special = ship.specials[i];
        out.append("[Special]=")
            .append(QuoteField(special.name.view()))
            .append(",")
            .append(QuoteField(special.effect.view()))
            .append(",")
            .append(std::to_string(special.points))
            .append("\r\n");
    }
    AppendNumberLine(out, "[Fudge]=", ship.fudge);
    // ship.points is written as it stands; the reader returns it through SavedPoints and not into
    // the record.
    AppendNumberLine(out, "[Points]=", ship.points);
    // Empty notes write no line at all, so a file without notes ends with [Points]=.
    if (!ship.notes.empty()) {
        AppendNotes(out, ship.notes.view());
    }
    return out;
}

WriteResult WriteShipFile(const std::string& path, const ShipClass& ship) {
    return WriteFileAtomically(path, FormatShipFile(ship));
}

WriteResult SaveShipFile(const std::string& directory, const ShipClass& ship) {
    // The name becomes the file name, so a bad name fails before any path is built or file
    // written.
    const std::string problem = ShipNameProblem(ship.name.view());
    if (!problem.empty()) {
        return WriteResult::Failure(problem);
    }
    return WriteShipFile(ShipFilePath(directory, ship.name.view()), ship);
}

namespace {

void Tell(ReadReport* report, const std::string& path, const char* problem) {
    if (report != nullptr) {
        report->Add(path, 0, problem);
    }
}

}  // namespace

ShipFileState ReadDesignFile(const std::string& path, ShipClass& ship, ReadReport* report,
                             SavedPoints* saved) {
    const std::unique_ptr<std::istream> in = OpenForReading(path);
    if (in == nullptr) {
        Tell(report, path, kCannotOpenShipFile);
        return ShipFileState::CannotOpen;
    }
    // No catalogue is passed here, so reading a design this way never touches the specials
    // catalogue.
    if (!ReadShipStream(*in, ship, path, report, saved)) {
        Tell(report, path, kShipReadFailed);
        return ShipFileState::FailedPartWay;
    }
    // A readable file with no fleet, type or name is taken as some other kind of file.
    return HoldsDesign(ship) ? ShipFileState::Read : ShipFileState::NotAShipFile;
}

const char* ShipFileProblem(ShipFileState state) {
    switch (state) {
        case ShipFileState::CannotOpen:
            return kCannotOpenShipFile;
        case ShipFileState::FailedPartWay:
            return kShipReadFailed;
        case ShipFileState::NotAShipFile:
            return kNotAShipFile;
        case ShipFileState::Read:
            break;
    }
    return "";
}

void StoreShipSpecials(SpecialsCatalogue& catalogue, const ShipClass& ship) {
    const int count = InUse(ship.specialCount, ship.specials);
    for (int i = 0; i < count; ++i) {
        const ShipSpecial& special = ship.specials[i];
        // Stores each special in use, bounded by InUse even when the count is out of range.
        StoreSpecial(catalogue, special.name.c_str(), special.effect.c_str(), special.points);
    }
}

bool ReadShipFile(const std::string& path, ShipClass& ship, ReadReport* report, SavedPoints* saved,
                  SpecialsCatalogue* specials) {
    const std::unique_ptr<std::istream> in = OpenForReading(path);
    if (in == nullptr) {
        Tell(report, path, kCannotOpenShipFile);
        return false;
    }
    // Unlike ReadDesignFile, this does not check HoldsDesign, so any readable file returns true.
    if (!ReadShipStream(*in, ship, path, report, saved, specials)) {
        Tell(report, path, kShipReadFailed);
        return false;
    }
    return true;
}

bool ReadShipStream(std::istream& in, ShipClass& ship, const std::string& fileName,
                    ReadReport* report, SavedPoints* saved, SpecialsCatalogue* specials) {
    // Clearing first means keys missing from the file read as empty text and 0, and nothing from
    // an earlier record survives.
    ResetShipClass(ship);
    if (saved != nullptr) {
        *saved = {};
    }
    ShipReader(in, ship, fileName, report, saved, specials).Read();
    // Only a bad stream counts as failure; reaching the end of input, which stops reading, does
    // not.
    return !in.bad();
}

bool HoldsDesign(const ShipClass& ship) {
    // Any one of the three identity texts is enough to count as a design.
    return !ship.fleet.empty() || !ship.type.empty() || !ship.name.empty();
}
