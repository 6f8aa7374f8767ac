#include "rules/TextLines.h"

#include "rules/Utf8.h"

namespace {

// The start of a line, quoted for a message.
std::string QuotedKeyLine(std::string_view line) {
    std::string quoted = "'";
    quoted += Printable(line);
    quoted += '\'';
    return quoted;
}

}  // namespace

bool TextLines::Next() {
    while (NextPiece()) {
        if (!rules_.skipComments || !IsCommentLine(line_)) {
            if (report_ != nullptr && rules_.skipComments) {
                NoteWindowsQuotes();
            }
            return true;
        }
        if (report_ != nullptr && line_[0] == ' ' && !continuation_) {
            NoteIndentedKey();
        }
    }
    return false;
}

// A comment that is a key of the file's after its blanks was most likely meant
// as that key.
void TextLines::NoteIndentedKey() const {
    const std::size_t start = line_.find_first_not_of(' ');
    if (start == std::string::npos) {
        return;
    }
    const std::string_view rest = std::string_view(line_).substr(start);
    for (const std::string_view key : rules_.keys) {
        if (MatchKey(rest, key)) {
            Note("indented " + KeyOf(rest) +
                 " is read as a comment (keys start in the first column)");
            return;
        }
    }
}

bool TextLines::NextPiece() {
    if (!lines_.Next(line_)) {
        return false;
    }
    continuation_ = !previousEnded_;
    previousEnded_ = LineReader::EndsLine(line_);
    if (firstPiece_) {
        firstPiece_ = false;
        NoteUtf16();
    }
    // Rules files only: a roster or ship file may hold a CR inside a quoted field.
    if (report_ != nullptr && rules_.skipComments) {
        NoteLoneCarriageReturns();
    }
    if (const std::size_t nul = line_.find('\0'); nul != std::string::npos) {
        line_.resize(nul);
        Note("NUL byte: the rest of the line is ignored");
    }
    if (!continuation_) {
        reportedLong_ = false;
        return true;
    }
    bool worthNoting = true;
    switch (rules_.longLineNote) {
        case LongLineNote::UnlessBlank:
            worthNoting = !reportedLong_ && !IsBlankLine(line_);
            break;
        case LongLineNote::UnlessEmpty:
            worthNoting = !reportedLong_ && !UntilLineEnd(line_).empty();
            break;
        case LongLineNote::EveryPiece:
            break;
    }
    if (worthNoting) {
        Note("line longer than " + std::to_string(rules_.capacity) + " bytes: the rest is " +
             std::string(rules_.longLineRest));
        reportedLong_ = true;
    }
    return true;
}

// UTF-16 starts with its byte-order mark, or has a NUL beside each letter of
// its first key. Nothing else the file says is worth a line: the report hears
// no more of it, and what is read stays the same.
void TextLines::NoteUtf16() {
    const std::string_view text = line_;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const bool mark = text.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) ||
                                           (byte(0) == 0xFE && byte(1) == 0xFF));
    const bool little =
        text.size() >= 4 && byte(0) != 0 && byte(1) == 0 && byte(2) != 0 && byte(3) == 0;
    const bool big =
        text.size() >= 4 && byte(0) == 0 && byte(1) != 0 && byte(2) == 0 && byte(3) != 0;
    if (mark || little || big) {
        NoteAt(0, kUtf16Note, true);
        report_ = nullptr;
    }
}

// A file whose lines end in LF takes a CR alone as an ordinary byte: the lines
// it was meant to end are read as one.
void TextLines::NoteLoneCarriageReturns() const {
    int joined = 0;
    for (std::size_t i = 0; i + 1 < line_.size(); ++i) {
        joined += line_[i] == '\r' && line_[i + 1] != '\n' ? 1 : 0;
    }
    if (joined > 0) {
        Note("a CR alone does not end a line in a file whose lines end in LF: " +
             std::to_string(joined + 1) + " lines from " + QuotedKeyLine(line_) +
             " on are read as one");
    }
}

// Windows-1252 writes curly quotes as single bytes 0x91 to 0x94, no UTF-8
// letter: they are read as bytes of the value, never as quotes.
void TextLines::NoteWindowsQuotes() const {
    const std::string_view text = line_;
    std::string bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = Utf8Length(text.substr(i));
        const auto c = static_cast<unsigned char>(text[i]);
        if (length == 0 && c >= 0x91 && c <= 0x94) {
            static const char* const names[] = {"0x91", "0x92", "0x93", "0x94"};
            if (bytes.find(names[c - 0x91]) == std::string::npos) {
                bytes += (bytes.empty() ? "" : ", ") + std::string(names[c - 0x91]);
            }
        }
        i += length == 0 ? 1 : length;
    }
    if (!bytes.empty()) {
        Note(KeyOf(text) + " holds Windows-1252 curly quotes (bytes " + bytes +
             "): read as part of the value, not as quotes");
    }
}
