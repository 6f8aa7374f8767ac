#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The three folders that decide a run's program directory, each ending in '/'.
struct DataFolderPlaces {
    std::string executableDirectory;  // the running program's own folder
    std::string userDataFolder;       // $XDG_DATA_HOME/Orvalis/; empty when there is no home
    std::string bundledData;          // <prefix>/share/orvalis/ of an installed program
};

struct DataFolderChoice {
    std::string directory;            // the program directory, ending in '/'
    std::vector<std::string> copied;  // bundled files put into the user's data folder now
    std::string problem;              // empty, or why the data folder could not be made or filled
};

// The places of this run: the executable's folder, the user's data folder
// from the environment, and the bundled data relative to the executable.
DataFolderPlaces CurrentDataFolderPlaces();

// The executable's folder when it holds a *.fdf (a portable copy, the build);
// else the user's data folder, created when missing and, while it holds no
// *.fdf, filled with every bundled file it lacks. Never replaces a file that is
// there. When the data folder cannot be made or filled, `problem` says why and
// the bundled folder is read instead where it holds a *.fdf.
DataFolderChoice ChooseProgramDirectory(const DataFolderPlaces& places);

// The run's program directory: `given` (--dir, tests) when there is one, made
// to end in '/', and nothing is created; else the choice from
// CurrentDataFolderPlaces.
DataFolderChoice PrepareProgramDirectory(const std::string& given = {});

// Test seam: called before each step of making and filling the data folder
// ("mkdir", "open", "write", "link") with the folder or file name; a non-zero
// errno makes that step fail as the system call would. Reset with an empty
// function.
using DataFolderFaultHook = std::function<int(std::string_view step, std::string_view name)>;
void SetDataFolderFaultHook(DataFolderFaultHook hook);
