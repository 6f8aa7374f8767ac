#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/AppState.h"

// `orvalis-cli check`: what the readers skipped or cut in the given files (or in
// every data file of the program directory), the names each ship file uses
// that its rules don't know, and what breaks each roster's fleet list; one
// "file:line: message" each, "file:line: warning: message" for a definition
// that leads nowhere but changes no price. Exit 1 for an error, or for a
// warning when `strict`. With no points system loaded, only the rules files
// are checked, so the one that failed to load is named.
int RunCheck(const AppState& app, const std::vector<std::string>& files, std::ostream& out,
             std::ostream& err, bool strict = false);
