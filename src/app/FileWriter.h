#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"

// How a document or the library writes a file. The window hands in one that
// also tells the rules watcher, so every file the program writes goes one way;
// alone, a file is written atomically and no one is told.
using FileWriter = std::function<WriteResult(const std::string& path, std::string_view contents)>;

inline WriteResult WriteFileUntold(const std::string& path, std::string_view contents) {
    return WriteFileAtomically(path, contents);
}
