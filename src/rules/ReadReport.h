#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// An error is something read otherwise than written: a price or a name changes.
// A warning is a definition that leads nowhere but changes no price.
enum class Severity { Error, Warning };

// What a reader skipped or cut, file and line, for people who write the files.
// The window ignores it; `orvalis-cli check` prints it.
struct ReadIssue {
    std::string file;
    int line = 0;  // 0 when the issue concerns the whole file
    std::string message;
    // A root cause (a missing section marker) that later lines follow from:
    // listed before the rest of its file's lines.
    bool cause = false;
    Severity severity = Severity::Error;
};

struct ReadReport {
    std::vector<ReadIssue> issues;

    void Add(const std::string& file, int line, std::string message, bool cause = false) {
        issues.push_back({file, line, std::move(message), cause, Severity::Error});
    }
    void Warn(const std::string& file, int line, std::string message) {
        issues.push_back({file, line, std::move(message), false, Severity::Warning});
    }
    bool HasErrors() const;

    // Moves the root causes among the issues from `first` on before the others,
    // each group keeping its order: a reader calls it when its file is done.
    void CausesFirst(std::size_t first);
};

// The status line for a start or reload whose rules files have report lines:
// "Concord.fdf: 3 problems — Details", with up to two files named and the rest
// counted ("Concord.fdf: 3 problems, Halvren.fls: 1 problem and 2 more files —
// Details"); empty when there is none.
std::string ReportStatusLine(const ReadReport& report);

// Report texts quote hostile files: the text up to its line end, cut to `limit`
// bytes, with control bytes and anything that isn't well-formed UTF-8 shown as
// '?', so whoever shows it (a terminal, a JSON writer) gets valid text.
std::string Printable(std::string_view text, std::size_t limit = 40);

// The key an unrecognised line seems to start with, up to its '=' or ']'.
std::string KeyOf(std::string_view line);
