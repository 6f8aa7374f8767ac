#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program and arguments that open `path` at `line` in the player's editor:
// the command the player chose in the settings, where "{file}" and "{line}"
// stand for the file and the line ("kate --line {line} {file}"); a command
// without them gets "+LINE FILE" appended, as most editors take it. Without a
// chosen command, $VISUAL, else $EDITOR, with "+LINE FILE". Empty when there is
// none: the desktop's handler for the file type opens it then. Line 0 (the
// whole file) gives no line argument.
std::vector<std::string> EditorCommand(std::string_view chosen, const char* visual,
                                       const char* editor, const std::string& path, int line);

// The words of a command line: split at blanks, a double- or single-quoted
// part kept whole (quotes removed).
std::vector<std::string> SplitCommand(std::string_view command);
