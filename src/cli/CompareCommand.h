#pragma once

#include <ostream>
#include <string>

#include "app/AppState.h"

struct CompareOptions {
    std::string system;  // empty: each file's System= decides
    std::string first;
    std::string second;
};

// `orvalis-cli compare A B`: the two ships' breakdowns side by side, priced as
// `price` prices them, with the difference per term.
int RunCompare(const AppState& app, const CompareOptions& options, std::ostream& out,
               std::ostream& err);
