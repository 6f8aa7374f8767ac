#pragma once

#include <ostream>
#include <string>

#include "app/AppState.h"

struct CardOptions {
    std::string file;
    bool markdown = false;
};

// `orvalis-cli card`: the ship file's card as "Copy as Text" puts it on the
// clipboard right after Load Ship, or in Markdown. A ship that cannot be priced
// still gets its card, and is named on `err`.
int RunCard(const AppState& app, const CardOptions& options, std::ostream& out, std::ostream& err);
