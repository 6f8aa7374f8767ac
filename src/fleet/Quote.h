#pragma once

#include <string>
#include <string_view>

#include "rules/PointsSystem.h"

// `text` in double quotes, for a message that names a file, a class or a list
// the player may have typed with blanks in it.
inline std::string Quote(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}

// The system as a message names it: `points system "Tidewake Concord"`, or by
// its file when it has no name (a blank or unfinished file).
inline std::string SystemInWords(const PointsSystem& system) {
    if (!system.name.view().empty() || system.fileName.empty()) {
        return "points system " + Quote(system.name.view());
    }
    return "the points system of " + system.fileName + ", which has no name";
}
