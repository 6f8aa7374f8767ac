#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// `directory` as a program directory is held: ending in '/', "./" when empty.
std::string DirectoryWithSlash(const std::string& directory);

// `path` opened for reading as bytes when it is a regular file; else a stream
// that is not open. A directory or a pipe is no file of ours: opening one would
// fail late or block the reader.
std::ifstream OpenRegularFile(const std::string& path);

// The running executable's directory, ending in '/'.
std::string ExecutableDirectory();

// Names (not paths) of the regular files in `directory` whose extension equals
// `extension` (".fdf") without regard to case, sorted by name without regard to
// case so the order is the same on every machine. An unreadable directory gives
// none.
std::vector<std::string> ListFilesWithExtension(const std::string& directory,
                                                std::string_view extension);
