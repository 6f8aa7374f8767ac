#pragma once

#include <ostream>
#include <string>

#include "app/AppState.h"

struct SheetOptions {
    std::string file;
    bool markdown = false;
};

// `orvalis-cli sheet`: the roster's game pack as text for a forum post (the
// roster sheet, then the card of every ship class), or in Markdown. Exit status
// as `fleet` gives it.
int RunSheet(const AppState& app, const SheetOptions& options, std::ostream& out,
             std::ostream& err);
