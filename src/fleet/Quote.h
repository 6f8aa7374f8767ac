#pragma once

#include <string>
#include <string_view>

// `text` in double quotes, for a message that names a file, a class or a list
// the player may have typed with blanks in it.
inline std::string Quote(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}
