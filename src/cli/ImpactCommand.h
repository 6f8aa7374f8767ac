#pragma once

#include <ostream>
#include <string>
#include <vector>

struct ImpactOptions {
    std::string oldRules;  // a definition file (.fdf)
    std::string newRules;
    bool json = false;
    std::vector<std::string> files;  // empty: the ship files of the program directory
};

// `orvalis-cli impact`: each ship file priced under two versions of a points
// system, whatever system the file names; "file<TAB>before<TAB>after<TAB>change"
// a line, or a JSON array. Without files, every ship file of the program
// directory that names neither system's name is left out. Exit 0 when no price
// changed, 1 when one did, 2 for a file that cannot be read.
int RunImpact(const ImpactOptions& options, const std::string& programDirectory, std::ostream& out,
              std::ostream& err);
