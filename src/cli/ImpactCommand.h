#pragma once

#include <ostream>
#include <string>
#include <vector>

struct ImpactOptions {
    std::string oldRules;  // a definition file (.fdf)
    std::string newRules;
    bool json = false;
    bool markdown = false;
    bool explain = false;            // the terms that moved beside each changed price
    std::vector<std::string> files;  // empty: the ship files and rosters of the program directory
};

// `orvalis-cli impact`: each ship file priced under two versions of a points
// system, whatever system the file names, for announcing a rules change. First
// what the reader found wrong in OLD and NEW (a broken NEW shows every ship
// cheaper); then "file<TAB>class<TAB>before<TAB>after<TAB>change<TAB>note" a
// line, largest change first, the note saying why a price is '-' (or, with
// explain, which terms moved); without files, every roster of the program
// directory with its total before and after; then a summary line. Or the same
// as one JSON object, or as Markdown tables for a forum post. Without files,
// ship files that name neither system's name are left out. Exit 0 when no
// price changed, 1 when one did, 2 for a file that cannot be read.
int RunImpact(const ImpactOptions& options, const std::string& programDirectory, std::ostream& out,
              std::ostream& err);
