#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AsciiCase.h"
#include "platform/ProgramDirectory.h"

// Bytes read per line piece, by file kind.
inline constexpr std::size_t kDefinitionLineCapacity = 510;
inline constexpr std::size_t kFleetListLineCapacity = 510;
inline constexpr std::size_t kShipLineCapacity = 255;
inline constexpr std::size_t kSpecialsLineCapacity = 511;

// Reads a stream the way every reader of ours does: a piece ends after a line
// end (LF, CR LF or CR) or when `capacity` bytes were read, and a longer
// physical line comes in several pieces, each a line of its own. The line end
// stays in the piece. A UTF-8 byte-order mark at the start is skipped.
class LineReader {
  public:
    LineReader(std::istream& in, std::size_t capacity) : in_(in), capacity_(capacity) {}

    // False at the end of the stream or on a read error.
    bool Next(std::string& line);

    // The physical line (from 1) the last piece came from.
    int LineNumber() const { return lineNumber_; }

    // Whether a piece ends its line: in LF, CR LF or a CR alone.
    static bool EndsLine(std::string_view piece) {
        return !piece.empty() && (piece.back() == '\n' || piece.back() == '\r');
    }

  private:
    static constexpr int kEnd = std::char_traits<char>::eof();

    static void SkipByteOrderMark(std::streambuf& buffer, std::string& line);
    bool LoneCarriageReturnEndsLines(std::streambuf& buffer);

    // The bytes read ahead to find whether a lone CR ends lines come first.
    int Get(std::streambuf& buffer) {
        if (aheadPos_ < ahead_.size()) {
            return static_cast<unsigned char>(ahead_[aheadPos_++]);
        }
        return buffer.sbumpc();
    }
    int Peek(std::streambuf& buffer) {
        if (aheadPos_ < ahead_.size()) {
            return static_cast<unsigned char>(ahead_[aheadPos_]);
        }
        return buffer.sgetc();
    }

    enum class CrMode { Unknown, EndsLines, Ordinary };

    std::istream& in_;
    std::size_t capacity_;
    int lineNumber_ = 0;
    bool atLineStart_ = true;
    bool started_ = false;
    CrMode crMode_ = CrMode::Unknown;
    std::string ahead_;
    std::size_t aheadPos_ = 0;
};

// Definition files and fleet lists skip lines starting with ';' or a blank.
inline bool IsCommentLine(std::string_view line) {
    return !line.empty() && (line[0] == ';' || line[0] == ' ');
}

// The rest of the line after `key` when the line starts with it, letter case
// (A-Z) ignored; nothing otherwise.
std::optional<std::string_view> MatchKey(std::string_view line, std::string_view key);

// Field `index` (from 0) of a comma-separated value; a field starting with a
// double quote runs to the next double quote. Missing fields are empty.
std::string GetField(std::string_view value, int index);

// The fields of a value one after another, as GetField takes them apart, in one
// pass: readers that want several fields of a line use it. The views point into
// the value; once the value is used up every further field is empty.
class FieldCursor {
  public:
    explicit FieldCursor(std::string_view value) : value_(value) {}

    // Inline for the common field, unquoted and ended by a comma or the value's
    // end: readers take a million of them from a large program directory.
    [[gnu::always_inline]] std::string_view Next() {
        if (done_) {
            return {};
        }
        const char* const data = value_.data();
        const std::size_t size = value_.size();
        const std::size_t start = pos_;
        if (start < size && data[start] == '"') {
            return NextQuoted();
        }
        for (std::size_t end = start; end < size; ++end) {
            const char c = data[end];
            // The comma and the line ends sort below every letter and digit: one
            // test for most bytes.
            if (static_cast<unsigned char>(c) <= ',') {
                if (c == ',') {
                    pos_ = end + 1;
                    return {data + start, end - start};
                }
                if (c == '\r' || c == '\n') {
                    return PastLineEnd(end);
                }
            }
        }
        done_ = true;
        return {data + start, size - start};
    }
    bool Done() const { return done_; }
    // Steps over blanks before the next field, so that a quoted field written
    // after them is read as quoted rather than as text starting with a blank.
    void SkipBlanks() {
        while (pos_ < value_.size() && (value_[pos_] == ' ' || value_[pos_] == '\t')) {
            ++pos_;
        }
    }

  private:
    std::string_view NextQuoted();

    // An unquoted field that meets a line end: a value that starts with one has no
    // more fields; otherwise the field still runs to a later comma, if the line
    // has one, and to the line end if not.
    std::string_view PastLineEnd(std::size_t lineEnd) {
        const char* const data = value_.data();
        const std::size_t size = value_.size();
        const std::size_t start = pos_;
        if (lineEnd == start) {
            done_ = true;
            return {};
        }
        std::size_t end = lineEnd;
        while (end < size && data[end] != ',') {
            ++end;
        }
        if (end == size) {
            done_ = true;
            return {data + start, lineEnd - start};
        }
        pos_ = end + 1;
        return {data + start, end - start};
    }

    std::string_view value_;
    std::size_t pos_ = 0;
    bool done_ = false;
};

// `value` as a comma field that GetField reads back unchanged: in double quotes
// when it holds a comma or starts with a double quote. Two things cannot be
// carried and are replaced: a line end (by a blank) and, inside quotes, a double
// quote (by an apostrophe).
std::string QuoteField(std::string_view value);

// The value up to its line end (CR or LF), without it.
std::string_view UntilLineEnd(std::string_view value);

// ParseWholeNumber, every case.
int ParseWholeNumberInFull(std::string_view text);

// Decimal conversion like atoi: leading white space and a sign, digits up to the
// first other character, 0 when there are none. Saturates instead of overflowing.
inline int ParseWholeNumber(std::string_view text) {
    // Up to nine plain digits, the usual case, inline: no blank, sign or overflow to mind.
    std::size_t i = 0;
    int value = 0;
    while (i < text.size() && i < 9 && static_cast<unsigned char>(text[i] - '0') <= 9) {
        value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (i > 0 && (i == text.size() || static_cast<unsigned char>(text[i] - '0') > 9)) {
        return value;
    }
    return ParseWholeNumberInFull(text);
}
