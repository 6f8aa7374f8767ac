/*
 * Gives GoogleTest a readable form for each value type the tests compare. The helpers in the
 * printers namespace do the shared work: quoting text, writing an optional or "none", and writing
 * a vector in brackets. Each PrintTo overload writes one type's fields, mostly in braces.
 * ShipDesign, RosterSquadron, RosterCommander, Roster and LibraryRoster hand their vectors to
 * printers::List with a lambda that calls the element's own PrintTo or Quoted, so nested values
 * look the same as top-level ones.
 */
#pragma once

// How a failure message shows the values tests compare: readable fields rather
// than GoogleTest's byte dumps. Every test program includes this first (see
// tests/CMakeLists.txt), so a type prints alike in every failure.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ShipDocument.h"
#include "fleet/Library.h"
#include "fleet/Roster.h"
#include "fleet/RosterRules.h"
#include "ship/Currency.h"

namespace printers {

// Writes text in double quotes and escapes only the quote, the backslash, \n, \r and \t, so a
// value with line breaks stays on one line; every other byte, UTF-8 included, passes through
// unchanged. For example, a"b followed by a newline prints as "a\"b\n".
inline void Quoted(std::ostream* os, const std::string& text) {
    *os << '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                *os << "\\\"";
                break;
            case '\\':
                *os << "\\\\";
                break;
            case '\n':
                *os << "\\n";
                break;
            case '\r':
                *os << "\\r";
                break;
            case '\t':
                *os << "\\t";
                break;
            default:
                *os << c;
        }
    }
    *os << '"';
}

// Uses operator<< on the held value, not PrintTo, so T needs a stream operator; an empty optional
// prints the word none.
template <typename T>
void Optional(std::ostream* os, const std::optional<T>& value) {
    if (value) {
        *os << *value;
    } else {
        *os << "none";
    }
}

// Calls print once per item, in order, putting ", " before every item but the first; an empty
// vector prints [].
template <typename T, typename Print>
void List(std::ostream* os, const std::vector<T>& items, Print print) {
    *os << '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        *os << (i ? ", " : "");
        print(items[i]);
    }
    *os << ']';
}

}  // namespace printers

inline void PrintTo(const Currency& amount, std::ostream* os) {
    *os << amount.ToString();
}

inline void PrintTo(const DesignWeapon& w, std::ostream* os) {
    *os << "{" << w.type << " / " << w.arc << " / " << w.strength << " / " << w.range;
    // The alternate is shown only when it converts to true, so an unset one adds nothing.
    if (w.alternate) {
        *os << " alt " << w.alternate;
    }
    *os << "}";
}

inline void PrintTo(const DesignSpecial& s, std::ostream* os) {
    *os << "{" << s.name << ": " << s.effect << ", " << s.points << "}";
}

inline void PrintTo(const ShipDesign& d, std::ostream* os) {
    using printers::Quoted;
    *os << "{class ";
    Quoted(os, d.className);
    *os << ", system ";
    Quoted(os, d.system);
    *os << ", " << d.fleet << " / " << d.type << ", hits " << d.hits << ", speed " << d.speed
        << ", turn " << d.turn << ", shields " << d.shields << ", armor " << d.armor << ", turrets "
        << d.turrets << ", fudge " << d.fudge << ", weapons ";
    // Each lambda captures the stream pointer by value and calls the element type's overload, so
    // weapons and specials print as their own PrintTo writes them.
    printers::List(os, d.weapons, [os](const DesignWeapon& w) { PrintTo(w, os); });
    *os << ", specials ";
    printers::List(os, d.specials, [os](const DesignSpecial& s) { PrintTo(s, os); });
    *os << ", notes ";
    Quoted(os, d.notes);
    *os << "}";
}

inline void PrintTo(const RosterShip& s, std::ostream* os) {
    *os << s.count << "x " << s.shipClass << " @" << s.line;
}

inline void PrintTo(const RosterSquadron& s, std::ostream* os) {
    *os << "{" << s.group << " @" << s.line << ": ";
    printers::List(os, s.ships, [os](const RosterShip& ship) { PrintTo(ship, os); });
    *os << "}";
}

inline void PrintTo(const RosterExtra& e, std::ostream* os) {
    *os << e.name << " @" << e.line;
}

inline void PrintTo(const RosterCommander& c, std::ostream* os) {
    *os << "{" << c.rank << " @" << c.line << ": ";
    printers::List(os, c.extras, [os](const RosterExtra& e) { PrintTo(e, os); });
    *os << "}";
}

inline void PrintTo(const Roster& r, std::ostream* os) {
    *os << "{list ";
    printers::Quoted(os, r.list);
    *os << ", system ";
    printers::Quoted(os, r.system);
    *os << ", limit " << r.limit << ", commanders ";
    printers::List(os, r.commanders, [os](const RosterCommander& c) { PrintTo(c, os); });
    *os << ", squadrons ";
    printers::List(os, r.squadrons, [os](const RosterSquadron& s) { PrintTo(s, os); });
    *os << ", saved points ";
    printers::Optional(os, r.savedPoints);
    *os << "}";
}

inline void PrintTo(const RosterPlace& p, std::ostream* os) {
    // Indexed by the kind's numeric value, so the enum must run from 0 to 6 in exactly this order;
    // a new kind needs a name added here in its place.
    static const char* const kinds[] = {"roster", "limit",    "commander", "extra",
                                        "group",  "squadron", "ship"};
    *os << "{" << kinds[static_cast<int>(p.kind)] << " commander " << p.commander << " extra "
        << p.extra << " group " << p.group << " squadron " << p.squadron << " ship " << p.ship
        << "}";
}

inline void PrintTo(const LibraryShip& s, std::ostream* os) {
    *os << "{" << s.file << ": ";
    printers::Quoted(os, s.shipClass);
    *os << ", " << s.fleet << " / " << s.type << ", points ";
    printers::Optional(os, s.points);
    *os << " under ";
    printers::Quoted(os, s.system);
    *os << ", why ";
    printers::Quoted(os, s.why);
    *os << ", saved ";
    printers::Optional(os, s.savedPoints);
    *os << ", modified " << s.modified << "}";
}

// Prints the total against the limit, and adds "unreadable" only when readable is false; every
// problem and notice is quoted.
inline void PrintTo(const LibraryRoster& r, std::ostream* os) {
    *os << "{" << r.file << ": " << r.list << " under ";
    printers::Quoted(os, r.system);
    *os << ", " << r.total << " / " << r.limit << (r.readable ? "" : ", unreadable")
        << ", problems ";
    printers::List(os, r.problems, [os](const std::string& p) { printers::Quoted(os, p); });
    *os << ", notices ";
    printers::List(os, r.notices, [os](const std::string& n) { printers::Quoted(os, n); });
    *os << ", modified " << r.modified << "}";
}
