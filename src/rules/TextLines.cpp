#include "rules/TextLines.h"

bool TextLines::Next() {
    while (NextPiece()) {
        if (!rules_.skipComments || !IsCommentLine(line_)) {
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
