/*
 * Text helpers shared by the command-line commands: bytes from files become printable text, point
 * counts are worded, and the system lookup and the ship and roster readers are wrapped so that a
 * failure writes one message to the error stream and returns false.
 */
#include "cli/CliText.h"

#include "fleet/RosterFile.h"
#include "rules/Lookups.h"
#include "rules/Utf8.h"
#include "ship/ShipFile.h"

namespace {

bool IsControl(unsigned char c) {
    // C0 controls, DEL, and the C1 range 0x80 to 0x9F, which Latin-1 would otherwise map to
    // invisible control characters.
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

}  // namespace

std::string ForDisplay(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // In valid UTF-8 every byte at or above 0x80 belongs to a multibyte sequence, so only
    // single-byte controls are replaced; for example "a\tb" becomes "a?b".
    if (IsValidUtf8(text)) {
        for (const char c : text) {
            const unsigned char byte = static_cast<unsigned char>(c);
            out += byte < 0x20 || byte == 0x7F ? '?' : c;
        }
        return out;
    }
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (IsControl(byte)) {
            out += '?';
        } else {
            AppendLatin1(out, byte);
        }
    }
    return out;
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += ForDisplay(text);
    quoted += '"';
    return quoted;
}

std::string PointsText(long long points) {
    // Both 1 and -1 take the singular: -1 gives "-1 point", while 0 gives "0 points".
    return std::to_string(points) + (points == 1 || points == -1 ? " point" : " points");
}

bool FindNamedSystem(const PointsSystems& systems, const std::string& name, std::ostream& err,
                     const PointsSystem*& chosen) {
    chosen = nullptr;
    // An empty name means no override: the result is true and `chosen` stays null.
    if (name.empty()) {
        return true;
    }
    chosen = FindPointsSystem(name, systems);
    if (chosen == nullptr) {
        err << "orvalis-cli: no points system named " << Quoted(name) << " is loaded\n";
        return false;
    }
    return true;
}

bool ReadShipFileOrSay(const std::string& file, ShipClass& ship, std::ostream& err) {
    // A file that holds no design is read: the command says what it is not.
    switch (ReadDesignFile(file, ship)) {
        case ShipFileState::CannotOpen:
            err << "orvalis-cli: cannot read " << Quoted(file) << "\n";
            return false;
        case ShipFileState::FailedPartWay:
            err << "orvalis-cli: cannot read " << Quoted(file) << ": " << kShipReadFailed << "\n";
            return false;
        default:
            return true;
    }
}

bool ReadRosterFileOrSay(const std::string& file, Roster& roster, std::ostream& err) {
    if (!ReadRosterFile(file, roster)) {
        err << "orvalis-cli: cannot read " << Quoted(file) << "\n";
        return false;
    }
    if (!HoldsRosterLines(file)) {
        err << "orvalis-cli: " << Quoted(file) << " is not a roster: it holds no roster lines\n";
        return false;
    }
    return true;
}
