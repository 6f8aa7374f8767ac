#pragma once

#include <istream>
#include <span>
#include <string>
#include <string_view>

#include "rules/FixedText.h"
#include "rules/ReadReport.h"
#include "rules/TextConventions.h"

// Nothing but blanks and the line end.
inline bool IsBlankLine(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Which pieces of an over-long line are worth a report line.
enum class LongLineNote {
    // The first piece past the capacity that holds more than blanks.
    UnlessBlank,
    // The first piece past the capacity with anything before its line end.
    UnlessEmpty,
    // Every piece past the capacity: each becomes a record of its own.
    EveryPiece,
};

struct TextLinesRules {
    std::size_t capacity;
    // What becomes of the rest of a long line: "read as a line of its own".
    std::string_view longLineRest;
    LongLineNote longLineNote = LongLineNote::UnlessBlank;
    // Definition files and fleet lists skip lines starting with ';' or a blank;
    // their report also names lone CRs and Windows-1252 quotes.
    bool skipComments = false;
    // The keys of the file kind: a comment that starts with blanks and then one
    // of them is reported.
    std::span<const std::string_view> keys = {};
};

// The note on a file saved as UTF-16, said once for the whole file instead of
// a NUL byte on every line.
inline constexpr const char* kUtf16Note =
    "saved as UTF-16: every other byte is NUL, so nothing in it is read (save it as UTF-8 or "
    "ANSI)";

// The lines of one text file as every reader takes them: pieces of at most the
// capacity (a longer line comes in pieces, and files that rely on that read the
// same), cut at a NUL as a C text is, with the report told of both. Each
// reader keeps its own grammar and words; this holds what they share.
class TextLines {
  public:
    TextLines(std::istream& in, const std::string& fileName, ReadReport* report,
              const TextLinesRules& rules)
        : lines_(in, rules.capacity), fileName_(fileName), report_(report), rules_(rules) {}

    // The next line (piece); false at the end of the file.
    bool Next();

    // The current piece, its line end included when it has one.
    const std::string& Line() const { return line_; }
    std::string& Line() { return line_; }
    // The physical line (from 1) the piece came from.
    int LineNumber() const { return lines_.LineNumber(); }
    // Whether the piece is the rest of a line longer than the capacity.
    bool Continuation() const { return continuation_; }

    bool Reporting() const { return report_ != nullptr; }
    void Note(std::string message) const { NoteAt(LineNumber(), std::move(message)); }
    // Line 0: the note concerns the whole file.
    void NoteAt(int line, std::string message, bool cause = false) const {
        if (report_ != nullptr) {
            report_->Add(fileName_, line, std::move(message), cause);
        }
    }
    // A definition that leads nowhere but changes no price.
    void WarnAt(int line, std::string message) const {
        if (report_ != nullptr) {
            report_->Warn(fileName_, line, std::move(message));
        }
    }
    // What the report held before this file, for ReadReport::CausesFirst.
    std::size_t ReportStart() const { return report_ != nullptr ? report_->issues.size() : 0; }
    void CausesFirst(std::size_t start) const {
        if (report_ != nullptr) {
            report_->CausesFirst(start);
        }
    }

    // Stores `value` in a record's field, telling the report when the field cuts it.
    template <std::size_t N>
    void Store(FixedText<N>& field, std::string_view value, std::string_view key) const {
        if (report_ != nullptr && FixedText<N>::WouldCut(value)) {
            Note(std::string(key) + " value cut to " +
                 std::to_string(FixedText<N>::CutLength(value, N - 1)) + " bytes (" +
                 std::to_string(UntilLineEnd(value).size()) + " given, at most " +
                 std::to_string(N - 1) + ")");
        }
        field = value;
    }

  private:
    bool NextPiece();
    void NoteIndentedKey() const;
    void NoteUtf16();
    void NoteLoneCarriageReturns() const;
    void NoteWindowsQuotes() const;

    LineReader lines_;
    const std::string& fileName_;
    ReadReport* report_;
    TextLinesRules rules_;
    std::string line_;
    bool previousEnded_ = true;
    bool continuation_ = false;
    bool reportedLong_ = false;
    bool firstPiece_ = true;
};
