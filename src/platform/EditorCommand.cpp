/*
 * Turns the player's editor choice into the words of a command: EditorCommand takes the settings
 * command, else $VISUAL, else $EDITOR, splits it with SplitCommand, then fills the {file} and
 * {line} placeholders or appends the line and file.
 */
#include "platform/EditorCommand.h"

namespace {

void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    // The search resumes past the inserted text, so a replacement that itself holds `what` is not
    // replaced again; because {line} is filled before {file}, a path containing "{line}" stays as
    // it is.
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

std::vector<std::string> SplitCommand(std::string_view command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = '\0';
    for (const char c : command) {
        if (quote != '\0') {
            if (c == quote) {
                quote = '\0';
            } else {
                word += c;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::string> EditorCommand(std::string_view chosen, const char* visual,
                                       const char* editor, const std::string& path, int line) {
    std::string_view command = chosen;
    if (Blank(command)) {
        command = visual != nullptr && !Blank(visual) ? visual : editor != nullptr ? editor : "";
    }
    if (Blank(command)) {
        return {};
    }
    std::vector<std::string> words = SplitCommand(command);
    bool placed = false;
    const std::string lineText = std::to_string(line > 0 ? line : 1);
    for (std::string& word : words) {
        if (word.find("{file}") != std::string::npos || word.find("{line}") != std::string::npos) {
            placed = true;
        }
        ReplaceAll(word, "{line}", lineText);
        ReplaceAll(word, "{file}", path);
    }
    if (!placed) {
        if (line > 0) {
            words.push_back("+" + lineText);
        }
        words.push_back(path);
    }
    return words;
}
