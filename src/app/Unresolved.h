#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ShipChoices.h"

// What the window and orvalis-cli say of a loaded ship whose values the rules
// do not list, and of a price that stands on something other than the design.
// Texts hold the file's bytes as they are.

// The ship file's key for one of LoadedShip::unresolved's field names ("[Speed]=").
std::string ShipFileKey(std::string_view field);

// The value the file gave that field, as text.
std::string ShipFileValue(const ShipClass& fresh, std::string_view field);
bool IsNumberField(std::string_view field);

// Why `field` did not resolve and what the Ships page shows instead.
std::string UnresolvedMessage(const LoadedShip& loaded, const ShipClass& fresh,
                              std::string_view field);

// Why a loaded ship has no points: its fleet is unknown or has no ship types.
std::string UnpricedMessage(const LoadedShip& loaded, const ShipClass& fresh);

// What the price of a priced `loaded` stands on that its rules do not have, and
// what it is priced as instead, one text each: "ship type "Watchrock" is not in
// fleet "Concord Navy"; priced as "Gullwing"", a weapon the fleet lacks, a total
// that overflowed ("... priced as 0"). Empty when the price is the design's own.
std::vector<std::string> StandIns(const LoadedShip& loaded, const ShipClass& fresh);

// The texts of StandIns joined by "; ".
std::string StandInsText(const std::vector<std::string>& standIns);
