#include "rules/TextConventions.h"

#include <algorithm>
#include <climits>
#include <exception>

bool LineReader::Next(std::string& line) {
    line.clear();
    std::streambuf* buffer = in_.rdbuf();
    if (buffer == nullptr) {
        return false;
    }
    try {
        if (!started_) {
            started_ = true;
            SkipByteOrderMark(*buffer, line);
        }
        while (line.size() < capacity_) {
            const int c = Get(*buffer);
            if (c == kEnd) {
                break;
            }
            line.push_back(static_cast<char>(c));
            if (c == '\n') {
                break;
            }
            if (c == '\r') {
                if (Peek(*buffer) == '\n') {
                    // The LF of a CR LF joins it, even one byte past the capacity, so
                    // that a line's end is never a piece of its own.
                    line.push_back(static_cast<char>(Get(*buffer)));
                    break;
                }
                if (LoneCarriageReturnEndsLines(*buffer)) {
                    break;
                }
            }
        }
    } catch (const std::exception&) {
        // The device failed (a file buffer throws on a read error): the stream
        // says so, and the reader ends here rather than take a cut-short piece.
        in_.setstate(std::ios_base::badbit);
        line.clear();
        return false;
    }
    if (line.empty()) {
        return false;
    }
    if (atLineStart_ && lineNumber_ < INT_MAX) {
        ++lineNumber_;
    }
    atLineStart_ = EndsLine(line);
    return true;
}

// Files from editors that end lines with a CR alone have no LF at all; in a
// file that has LFs a lone CR is a byte of its line, so a field holding one
// reads back whole. The first lone CR decides, by what follows it.
bool LineReader::LoneCarriageReturnEndsLines(std::streambuf& buffer) {
    if (crMode_ == CrMode::Unknown) {
        constexpr std::size_t kLookAhead = 1 << 16;
        crMode_ = CrMode::EndsLines;
        while (ahead_.size() - aheadPos_ < kLookAhead) {
            const int c = buffer.sbumpc();
            if (c == kEnd) {
                break;
            }
            ahead_.push_back(static_cast<char>(c));
            if (c == '\n') {
                crMode_ = CrMode::Ordinary;
                break;
            }
        }
    }
    return crMode_ == CrMode::EndsLines;
}

// Editors on some systems start a UTF-8 file with the byte-order mark EF BB BF:
// it is no part of the first line. Bytes that only begin like it are kept.
void LineReader::SkipByteOrderMark(std::streambuf& buffer, std::string& line) {
    static constexpr unsigned char mark[] = {0xEF, 0xBB, 0xBF};
    for (const unsigned char byte : mark) {
        const int c = buffer.sgetc();
        if (c == kEnd || static_cast<unsigned char>(c) != byte) {
            return;
        }
        line.push_back(static_cast<char>(buffer.sbumpc()));
    }
    line.clear();
}

std::optional<std::string_view> MatchKey(std::string_view line, std::string_view key) {
    if (line.size() < key.size() || !EqualsNoCase(line.substr(0, key.size()), key)) {
        return std::nullopt;
    }
    return line.substr(key.size());
}

// A field starting with a double quote runs to the next one, or to the line end
// when none follows; one more character after the closing quote is taken on
// trust as the comma.
std::string_view FieldCursor::NextQuoted() {
    const char* const data = value_.data();
    const std::size_t size = value_.size();
    const std::size_t start = pos_ + 1;
    std::size_t end = start;
    for (; end < size; ++end) {
        const char c = data[end];
        if (c == '"' || c == '\r' || c == '\n') {
            break;
        }
    }
    if (end < size && data[end] != '"') {
        const std::size_t lineEnd = end;
        while (end < size && data[end] != '"') {
            ++end;
        }
        if (end == size) {
            done_ = true;
            return {data + start, lineEnd - start};
        }
    } else if (end == size) {
        done_ = true;
        return {data + start, size - start};
    }
    pos_ = end + 2;
    done_ = pos_ > size;
    return {data + start, end - start};
}

std::string GetField(std::string_view value, int index) {
    if (index < 0) {
        return {};
    }
    FieldCursor fields(value);
    for (int k = 0; k < index && !fields.Done(); ++k) {
        fields.Next();
    }
    return std::string(fields.Next());
}

std::string QuoteField(std::string_view value) {
    std::string text(value);
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    if (text.find(',') == std::string::npos && (text.empty() || text[0] != '"')) {
        return text;
    }
    for (char& c : text) {
        if (c == '"') {
            c = '\'';
        }
    }
    return '"' + text + '"';
}

std::string_view UntilLineEnd(std::string_view value) {
    // A plain loop: find_first_of searches the set once per character.
    std::size_t end = 0;
    while (end < value.size() && value[end] != '\r' && value[end] != '\n') {
        ++end;
    }
    return value.substr(0, end);
}

int ParseWholeNumberInFull(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value <= INT_MAX) {
            value = value * 10 + (text[i] - '0');
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
