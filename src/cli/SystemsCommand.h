#pragma once

#include <ostream>

#include "app/AppState.h"

// `orvalis-cli systems`: every loaded points system in order, the active one
// marked, with its author, fleets and ship types.
int RunSystems(const AppState& app, std::ostream& out);

// "Defense" .. "Battleship", or "class N" for a number the rules don't name.
std::string HullClassName(int hullClass);
