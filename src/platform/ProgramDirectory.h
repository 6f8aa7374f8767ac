#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where the data files live: the running executable's directory, ending in '/'.
// SetProgramDirectory replaces it for the rest of the run (the choice of data
// folder at start-up, the command line's --dir, tests); a directory given
// without a trailing '/' gets one.
std::string GetProgramDirectory();
void SetProgramDirectory(const std::string& directory);
// Whether SetProgramDirectory was called in this run.
bool ProgramDirectoryIsSet();

// The running executable's directory, ending in '/'.
std::string ExecutableDirectory();

// Names (not paths) of the regular files in `directory` whose extension equals
// `extension` (".fdf") without regard to case, sorted by name without regard to
// case so the order is the same on every machine. An unreadable directory gives
// none.
std::vector<std::string> ListFilesWithExtension(const std::string& directory,
                                                std::string_view extension);
