#include "cli/CliText.h"

#include "fleet/RosterFile.h"
#include "rules/Lookups.h"
#include "ship/ShipFile.h"

namespace {

// Length of the valid UTF-8 sequence at `i`, 0 when there is none.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c < 0x80) {
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        low = c == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = c == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

}  // namespace

std::string ForDisplay(std::string_view text) {
    std::string out;
    out.reserve(text.size());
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
        } else if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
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
    return std::to_string(points) + (points == 1 || points == -1 ? " point" : " points");
}

bool FindNamedSystem(const PointsSystems& systems, const std::string& name, std::ostream& err,
                     const PointsSystem*& chosen) {
    chosen = nullptr;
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
    if (!ReadShipFile(file, ship)) {
        err << "orvalis-cli: cannot read " << Quoted(file) << "\n";
        return false;
    }
    return true;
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
