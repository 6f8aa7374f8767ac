#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/AppState.h"

struct PriceOptions {
    std::string system;  // empty: each file's System= decides
    bool json = false;
    bool explain = false;      // each price term by term
    bool everySystem = false;  // one column per loaded system
    std::vector<std::string> files;
};

// `orvalis-cli price`: each ship file priced exactly as the Ships page shows it
// right after Load Ship. One "points<TAB>file" line per priced file, or a JSON
// array; a ship that cannot be priced is named on `err`. With everySystem, a
// table of each file's price under every loaded system ("-" where none). With
// explain, each price term by term (in JSON, a "breakdown" array per file).
int RunPrice(const AppState& app, const PriceOptions& options, std::ostream& out,
             std::ostream& err);
