/*
 * Table-driven check of EditorCommand. The first non-blank of the chosen, visual and editor
 * commands is split into words, and double quotes keep a path with spaces as one word. {line} and
 * {file} are filled in where present; otherwise "+line" and the file are appended, and "+line" is
 * left out when line is 0.
 */
#include "platform/EditorCommand.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorCommand, TheChosenCommandElseVisualElseEditorOpensTheLine) {
    using Words = std::vector<std::string>;
    struct Case {
        const char* chosen;
        const char* visual;
        const char* editor;
        int line;
        Words words;
    };
    const std::string file = "/data/My Rules.fdf";
    // Blank means empty or only spaces, and a null visual or editor counts as blank. When all
    // three are blank, the expected result is no words at all.
    const Case cases[] = {
        {"kate --line {line} {file}", "vim", "nano", 12, {"kate", "--line", "12", file}},
        {"code -g {file}:{line}", nullptr, nullptr, 7, {"code", "-g", file + ":7"}},
        {"\"/opt/My Editor/edit\" -w",
         nullptr,
         nullptr,
         3,
         {"/opt/My Editor/edit", "-w", "+3", file}},
        {"", "gvim -f", "nano", 12, {"gvim", "-f", "+12", file}},
        {"  ", "", "nano", 12, {"nano", "+12", file}},
        {"", nullptr, "emacsclient -n", 0, {"emacsclient", "-n", file}},
        {"", nullptr, nullptr, 12, {}},
        {"", " ", "", 12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(EditorCommand(c.chosen, c.visual, c.editor, file, c.line), c.words);
    }
}

}  // namespace
