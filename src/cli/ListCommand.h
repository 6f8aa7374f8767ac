#pragma once

#include <ostream>
#include <string>

#include "app/AppState.h"

struct ListOptions {
    bool json = false;
    std::string system;  // price every ship under this one; empty: each as opening it does
};

// `orvalis-cli list`: the Library page's rows. Every ship file with its class,
// fleet, type, points and the system that priced them (and the saved points
// where they differ), then every roster with its list, total, limit and problems; or one
// JSON object. Why a ship has no points goes to `err`.
int RunList(const AppState& app, const ListOptions& options, std::ostream& out, std::ostream& err);
