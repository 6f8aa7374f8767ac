#pragma once

#include <string>
#include <string_view>
#include <vector>

// `directory` as a program directory is held: ending in '/', "./" when empty.
std::string DirectoryWithSlash(const std::string& directory);

// The running executable's directory, ending in '/'.
std::string ExecutableDirectory();

// Names (not paths) of the regular files in `directory` whose extension equals
// `extension` (".fdf") without regard to case, sorted by name without regard to
// case so the order is the same on every machine. An unreadable directory gives
// none.
std::vector<std::string> ListFilesWithExtension(const std::string& directory,
                                                std::string_view extension);
