#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/AppState.h"

struct FleetOptions {
    std::string system;  // empty: each roster's System= decides
    bool json = false;
    std::vector<std::string> files;
};

// `orvalis-cli fleet`: each roster priced and checked against its fleet list.
// Per roster one "points<TAB>entry" line per entry, "total<TAB>N",
// "limit<TAB>N", then one line per problem; or a JSON array.
int RunFleet(const AppState& app, const FleetOptions& options, std::ostream& out,
             std::ostream& err);
