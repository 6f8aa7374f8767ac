#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "rules/TextLines.h"

namespace {

struct Read {
    std::vector<std::string> lines;  // as handed on, continuation pieces marked '+'
    std::vector<std::string> notes;  // "line: message"
};

Read ReadAll(const std::string& text, const TextLinesRules& rules) {
    std::istringstream in(text);
    ReadReport report;
    const std::string file = "f";
    TextLines lines(in, file, &report, rules);
    Read read;
    while (lines.Next()) {
        read.lines.push_back((lines.Continuation() ? "+" : "") + lines.Line());
    }
    for (const ReadIssue& issue : report.issues) {
        read.notes.push_back(std::to_string(issue.line) + ": " + issue.message);
    }
    return read;
}

// The readers differ on purpose in which rests of a long line they mention:
// blanks are a comment to a definition file, an empty rest is nothing to a ship
// file, and every piece is a special of its own.
TEST(TextLines, LongLineReportFollowsTheReadersRule) {
    const std::string longNote = "line longer than 4 bytes: the rest is kept";
    struct Case {
        const char* text;
        LongLineNote note;
        std::vector<std::string> notes;
    } cases[] = {
        {"abcdefgh\n", LongLineNote::UnlessBlank, {"1: " + longNote}},
        {"abcd  \n", LongLineNote::UnlessBlank, {}},
        {"abcd  \n", LongLineNote::UnlessEmpty, {"1: " + longNote}},
        {"abcd\r\n", LongLineNote::UnlessEmpty, {}},
        {"abcd\n", LongLineNote::EveryPiece, {"1: " + longNote}},
        // Once per line, or once per piece.
        {"abcdefghijkl\nx\n", LongLineNote::UnlessEmpty, {"1: " + longNote}},
        {"abcdefghijkl\nx\n",
         LongLineNote::EveryPiece,
         {"1: " + longNote, "1: " + longNote, "1: " + longNote}},
        // A second long line is reported again.
        {"abcdefg\nabcdefg\n", LongLineNote::UnlessBlank, {"1: " + longNote, "2: " + longNote}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadAll(c.text, {4, "kept", c.note}).notes, c.notes);
    }
}

TEST(TextLines, NulEndsTheLineAndCommentsAreSkippedWhenAsked) {
    const std::string text("ab\0cd\n;note\n x\nef\n", 18);
    const Read plain = ReadAll(text, {80, "kept"});
    EXPECT_EQ(plain.lines, (std::vector<std::string>{"ab", ";note\n", " x\n", "ef\n"}));
    EXPECT_EQ(plain.notes,
              (std::vector<std::string>{"1: NUL byte: the rest of the line is ignored"}));

    const Read skipping = ReadAll(text, {80, "kept", LongLineNote::UnlessBlank, true});
    EXPECT_EQ(skipping.lines, (std::vector<std::string>{"ab", "ef\n"}));
}

TEST(TextLines, StoreNotesACutAtTheCurrentLine) {
    std::istringstream in("one\ntwo\n");
    ReadReport report;
    const std::string file = "f";
    TextLines lines(in, file, &report, {80, "kept"});
    FixedText<4> field;
    lines.Next();
    lines.Store(field, "abc", "Name=");
    lines.Next();
    lines.Store(field, "abcdef", "Name=");
    EXPECT_EQ(field.view(), "abc");
    ASSERT_EQ(report.issues.size(), 1u);
    EXPECT_EQ(report.issues[0].line, 2);
    EXPECT_EQ(report.issues[0].message, "Name= value cut to 3 bytes (6 given, at most 3)");
}

}  // namespace
