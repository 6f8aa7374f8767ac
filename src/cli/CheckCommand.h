#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/AppState.h"

// `orvalis-cli check`: what the readers skipped or cut in the given files (or in
// every data file of the program directory), the names each ship file uses
// that its rules don't know, and what breaks each roster's fleet list; one
// "file:line: message" each.
int RunCheck(const AppState& app, const std::vector<std::string>& files, std::ostream& out,
             std::ostream& err);
