#pragma once

#include <string>
#include <string_view>

#include "app/ShipChoices.h"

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
