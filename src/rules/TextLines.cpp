#include "rules/TextLines.h"

bool TextLines::Next() {
    while (NextPiece()) {
        if (!rules_.skipComments || !IsCommentLine(line_)) {
            return true;
        }
    }
    return false;
}

bool TextLines::NextPiece() {
    if (!lines_.Next(line_)) {
        return false;
    }
    continuation_ = !previousEnded_;
    previousEnded_ = line_.back() == '\n';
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
        Note("line longer than " + std::to_string(rules_.capacity) + " characters: the rest is " +
             std::string(rules_.longLineRest));
        reportedLong_ = true;
    }
    return true;
}
