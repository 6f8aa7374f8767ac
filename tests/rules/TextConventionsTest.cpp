/*
 * Tests the low-level text rules shared by the readers. LineReader splits input into pieces no
 * longer than a capacity and numbers them by physical line. IsCommentLine and MatchKey classify
 * lines, and GetField splits comma-separated values with quotes. ParseWholeNumber reads integers
 * atoi-style but clamps instead of overflowing, and EqualsNoCase folds only ASCII letters.
 * FixedText and LimitBytes cut text to a byte limit at a UTF-8 boundary.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "rules/FixedText.h"
#include "rules/TextConventions.h"
#include "rules/Utf8.h"

namespace {

// Reads all of `text` through a LineReader of the given capacity and collects each piece. When
// lineNumbers is given, it also records the physical line number the reader reports after each
// piece.
std::vector<std::string> Pieces(const std::string& text, std::size_t capacity,
                                std::vector<int>* lineNumbers = nullptr) {
    std::istringstream in(text);
    LineReader reader(in, capacity);
    std::vector<std::string> pieces;
    std::string line;
    while (reader.Next(line)) {
        pieces.push_back(line);
        if (lineNumbers != nullptr) {
            lineNumbers->push_back(reader.LineNumber());
        }
    }
    return pieces;
}

TEST(LineReader, LongLineComesInPiecesOfTheCapacity) {
    struct Case {
        std::size_t capacity;
        std::size_t length;
        std::vector<std::size_t> pieceLengths;  // line end not counted
    };
    // The cases show the cut. At kDefinitionLineCapacity a 600-byte line comes as 510 then 90, and
    // at kShipLineCapacity as 255, 255, 90. A line exactly as long as the piece size (510 at
    // kFleetListLineCapacity) leaves its line end as an empty piece of its own.
    const Case cases[] = {
        {kDefinitionLineCapacity, 600, {510, 90}}, {kShipLineCapacity, 600, {255, 255, 90}},
        {kSpecialsLineCapacity, 600, {511, 89}},   {kFleetListLineCapacity, 510, {510, 0}},
        {kDefinitionLineCapacity, 509, {509}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity) + ", length " +
                     std::to_string(c.length));
        std::vector<int> numbers;
        const auto pieces = Pieces(std::string(c.length, 'x') + "\nnext\n", c.capacity, &numbers);
        ASSERT_EQ(pieces.size(), c.pieceLengths.size() + 1);
        for (std::size_t k = 0; k < c.pieceLengths.size(); ++k) {
            const bool last = k + 1 == c.pieceLengths.size();
            // Only the last piece of a physical line carries the "\n".
            EXPECT_EQ(pieces[k], std::string(c.pieceLengths[k], 'x') + (last ? "\n" : ""));
            EXPECT_EQ(numbers[k], 1) << "every piece comes from physical line 1";
        }
        EXPECT_EQ(pieces.back(), "next\n");
        EXPECT_EQ(numbers.back(), 2);
    }
}

TEST(LineReader, KeepsLineEndsAndDeliversAnUnendedLastLine) {
    // CRLF ends are kept with their line, an empty line comes as its end alone, and a last line
    // with no end is still delivered.
    EXPECT_EQ(Pieces("a\r\n\r\nb", 510), (std::vector<std::string>{"a\r\n", "\r\n", "b"}));
    EXPECT_TRUE(Pieces("", 510).empty());
    // NUL is an ordinary byte to the reader.
    EXPECT_EQ(Pieces(std::string("a\0b\n", 4), 510),
              std::vector<std::string>{std::string("a\0b\n", 4)});
}

TEST(TextConventions, CommentRuleLooksAtTheFirstCharacterOnly) {
    // Only the first character counts. ';' and a space mark a comment, a tab does not, and a ';'
    // later in the line does nothing.
    EXPECT_TRUE(IsCommentLine("; note"));
    EXPECT_TRUE(IsCommentLine(" Name=x"));
    EXPECT_FALSE(IsCommentLine("\tName=x"));
    EXPECT_FALSE(IsCommentLine(""));
    EXPECT_FALSE(IsCommentLine("Name=x ;"));
}

TEST(TextConventions, MatchKey) {
    struct Case {
        const char* line;
        const char* key;
        const char* rest;  // null: no match
    };
    // A match needs the whole key as a prefix with A-Z folded, '=' included. That is why
    // "TurnIndex=3" fails against "Turn=". The rest keeps everything after the key, line end
    // included.
    const Case cases[] = {
        {"Name=Foo\r\n", "Name=", "Foo\r\n"},
        {"nAmE=Foo", "Name=", "Foo"},
        {" Name=Foo", "Name=", nullptr},
        {"Nam", "Name=", nullptr},
        {"TurnIndex=3", "Turn=", nullptr},
        {"[fleets] anything", "[Fleets]", " anything"},
        {"Name=", "Name=", ""},
        // Only A-Z fold: '[' and '{' are not the same letter in two cases.
        {"{Fleets]", "[Fleets]", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / " + c.key);
        const auto rest = MatchKey(c.line, c.key);
        if (c.rest == nullptr) {
            EXPECT_FALSE(rest.has_value());
        } else {
            ASSERT_TRUE(rest.has_value());
            EXPECT_EQ(*rest, c.rest);
        }
    }
}

TEST(TextConventions, GetFieldFollowsTheExampleTable) {
    struct Case {
        std::string value;
        std::vector<std::string> fields;  // fields 0..3; "" is an empty result
    };
    // The value is cut into comma fields, and CR or LF ends it. Missing fields are empty. For
    // "\"x\"y,z", field 0 is x, the 'y' after the closing quote is skipped as if it were the
    // comma, field 1 runs to the real comma and is empty, and field 2 is z.
    const Case cases[] = {
        {"a,b,c\r\n", {"a", "b", "c", ""}},
        {"a,,c", {"a", "", "c", ""}},
        {",x\r\n", {"", "x", "", ""}},
        {"\r\n", {"", "", "", ""}},
        {" a , b \r\n", {" a ", " b ", "", ""}},
        {"\"x,y\",z\r\n", {"x,y", "z", "", ""}},
        // after a quoted last field every further field is empty
        {"\"x\"\r\n", {"x", "", "", ""}},
        {"\"x\"", {"x", "", "", ""}},
        // a quoted field without its closing quote runs to the line end
        {"\"x,y\r\n", {"x,y", "", "", ""}},
        // the character after a closing quote is skipped as the comma, whatever it is
        {"\"x\"y,z", {"x", "", "z", ""}},
        {"\ra,b", {"", "", "", ""}},
        {"a", {"a", "", "", ""}},
        {"", {"", "", "", ""}},
        {"a,b,", {"a", "b", "", ""}},
    };
    for (const Case& c : cases) {
        for (int index = 0; index < 4; ++index) {
            EXPECT_EQ(GetField(c.value, index), c.fields[index])
                << "value '" << c.value << "' field " << index;
        }
    }
    // Negative and huge indexes give an empty field rather than reading past the value.
    EXPECT_EQ(GetField("a,b", -1), "");
    EXPECT_EQ(GetField("a,b", INT_MAX), "");
}

TEST(TextConventions, ParseWholeNumberReadsLikeAtoiWithoutOverflow) {
    struct Case {
        const char* text;
        int value;
    };
    // Leading whitespace is skipped and one sign is read; digits are taken up to the first
    // non-digit. A sign not directly followed by a digit gives 0, and out-of-range values clamp to
    // INT_MIN or INT_MAX.
    const Case cases[] = {
        {"42", 42},
        {"  -7x", -7},
        {"+3", 3},
        {"\t12\r\n", 12},
        {"1.5", 1},
        {"", 0},
        {"abc", 0},
        {"- 5", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"-2147483648", INT_MIN},
        {"2147483647", INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseWholeNumber(c.text), c.value) << "'" << c.text << "'";
    }
}

TEST(TextConventions, EqualsNoCaseFoldsOnlyAsciiLetters) {
    EXPECT_TRUE(EqualsNoCase("RoundUp", "rOUNDuP"));
    EXPECT_FALSE(EqualsNoCase("RoundUp", "RoundUp "));
    EXPECT_FALSE(EqualsNoCase("\xC3\x89", "\xC3\xA9"));  // É and é
    // '@' and '`' differ only in the ASCII case bit but are not letters, so they do not match.
    EXPECT_FALSE(EqualsNoCase("@", "`"));
}

TEST(FixedText, NeverSpillsIntoTheNextField) {
    // Guard bytes placed right after the text catch any write past its 8 bytes. The cases show at
    // most 7 bytes of text, with data[7] left as NUL.
    struct Guarded {
        FixedText<8> text;
        char guard[8];
    } record{};
    std::memset(record.guard, 'G', sizeof record.guard);

    record.text = std::string(1000, 'x');
    EXPECT_EQ(record.text.view(), "xxxxxxx");
    EXPECT_EQ(record.text.data[7], '\0');
    EXPECT_EQ(std::string(record.guard, 8), "GGGGGGGG");

    record.text = std::string_view{};
    EXPECT_TRUE(record.text.empty());

    record.text = "ab";
    EXPECT_EQ(record.text.view(), "ab");
    // A shorter assignment zero-fills the rest of the buffer, so nothing of the earlier 1000-byte
    // value remains.
    EXPECT_EQ(std::string(record.text.data, 8), std::string("ab\0\0\0\0\0\0", 8));
}

TEST(FixedText, CutsWholeUtf8SequencesAndStopsAtNul) {
    struct Case {
        std::string text;
        std::string kept;  // in a FixedText<6>: 5 bytes at most
    };
    // FixedText<6> keeps at most 5 bytes. "abcd" plus the two bytes of é is 6, and cutting at 5
    // would split é, so only "abcd" stays. A NUL ends the text early.
    const Case cases[] = {
        {"abcde", "abcde"},
        {"abcdef", "abcde"},
        {"abcd\xC3\xA9", "abcd"},               // é would be split
        {"abc\xC3\xA9z", "abc\xC3\xA9"},        // é fits
        {"ab\xE2\x82\xAC!", "ab\xE2\x82\xAC"},  // € fits
        {"abc\xE2\x82\xAC", "abc"},             // € would be split
        {std::string("ab\0cd", 5), "ab"},
        {"abcd\x80\x80", "abcd\x80"},  // stray continuation bytes are no sequence
    };
    for (const Case& c : cases) {
        FixedText<6> text{};
        text = c.text;
        EXPECT_EQ(text.str(), c.kept);
    }
}

TEST(LimitBytes, CutsAtACharacterBoundary) {
    const struct {
        std::string_view text;
        std::size_t limit;
        std::string_view kept;
    } rows[] = {
        {"Warden", 31, "Warden"},
        {"Warden", 3, "War"},
        {"\xc3\xa9t\xc3\xa9", 1, ""},                  // é is two bytes
        {"a\xc3\xa9", 2, "a"},                         // not half of it
        {"a\xe2\x82\xac", 3, "a"},                     // € is three
        {"a\xe2\x82\xac", 4, "a\xe2\x82\xac"},         // exactly full
        {"\xf0\x9f\x9a\x80!", 4, "\xf0\x9f\x9a\x80"},  // four, then the limit
        {"abcd\x80\x80", 5, "abcd\x80"},               // stray continuation bytes are no character
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LimitBytes(row.text, row.limit), row.kept) << row.text << " / " << row.limit;
    }
}

}  // namespace
