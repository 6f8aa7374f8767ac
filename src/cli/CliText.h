#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "rules/PointsSystem.h"

struct ShipClass;
struct Roster;

// Exit statuses of orvalis-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFindings = 1;  // a ship could not be priced, or check found something
inline constexpr int kExitError = 2;     // bad usage, a file that cannot be read, no rules

// A text from a file as a terminal or a JSON reader can take it: valid UTF-8
// stays, anything else is read as Latin-1 (as the window shows it); control
// characters become '?'.
std::string ForDisplay(std::string_view text);

// ForDisplay in double quotes, for messages.
std::string Quoted(std::string_view text);

// The loaded system that --system names in `chosen`, null when `name` is empty.
// False, with the message on `err`, when no loaded system has that name.
bool FindNamedSystem(const PointsSystems& systems, const std::string& name, std::ostream& err,
                     const PointsSystem*& chosen);

// Reads a ship file given on the command line; false, with the message on
// `err`, when it cannot be read.
bool ReadShipFileOrSay(const std::string& file, ShipClass& ship, std::ostream& err);

// The same for a roster given on the command line; a file that holds no line
// of a roster (a ship file, say) is no roster and is refused too.
bool ReadRosterFileOrSay(const std::string& file, Roster& roster, std::ostream& err);

// "1 point", "120 points".
std::string PointsText(long long points);
