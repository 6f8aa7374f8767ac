/*
 * Turns a reader's issues into text for people: it reorders root causes, tells whether any issue
 * is an error, quotes file text as printable UTF-8, and builds the one-line status summary.
 */
#include "rules/ReadReport.h"

#include <algorithm>

#include "rules/TextConventions.h"
#include "rules/Utf8.h"

void ReadReport::CausesFirst(std::size_t first) {
    if (first < issues.size()) {
        // The stable partition keeps each group's order, and issues before `first` (earlier files)
        // stay where they are.
        std::stable_partition(issues.begin() + static_cast<std::ptrdiff_t>(first), issues.end(),
                              [](const ReadIssue& issue) { return issue.cause; });
    }
}

bool ReadReport::HasErrors() const {
    return std::any_of(issues.begin(), issues.end(),
                       [](const ReadIssue& issue) { return issue.severity == Severity::Error; });
}

std::string Printable(std::string_view text, std::size_t limit) {
    text = UntilLineEnd(text);
    std::string out;
    std::size_t i = 0;
    // The limit is checked before each piece, so a multi-byte sequence begun just under it is kept
    // whole.
    while (i < text.size() && out.size() < limit) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8Length(text.substr(i));
        // A length of 0, or a single control byte, shows as one '?' and moves one byte on, so a
        // bad sequence gives a '?' per byte.
        if (length == 0 || (length == 1 && (c < 0x20 || c == 0x7F))) {
            out += '?';
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    // Text past the line end was already cut, so "..." only marks bytes the limit left out.
    if (i < text.size()) {
        out += "...";
    }
    return out;
}

std::string KeyOf(std::string_view line) {
    line = UntilLineEnd(line);
    // "Cost=12" gives "Cost=", and "[Fleet]" gives "[Fleet]"; a line with neither is quoted whole,
    // up to 40 bytes.
    const std::size_t end = line.find_first_of("=]");
    return Printable(end == std::string_view::npos ? line : line.substr(0, end + 1));
}

std::string ReportStatusLine(const ReadReport& report) {
    // Files in the order the report first names them, with their counts.
    std::vector<std::pair<std::string, int>> files;
    for (const ReadIssue& issue : report.issues) {
        const auto known = std::find_if(files.begin(), files.end(),
                                        [&](const auto& file) { return file.first == issue.file; });
        if (known != files.end()) {
            ++known->second;
        } else {
            files.emplace_back(issue.file, 1);
        }
    }
    if (files.empty()) {
        return {};
    }
    std::string line;
    // Four files, for example, give two named and " and 2 more files".
    const std::size_t named = std::min<std::size_t>(files.size(), 2);
    for (std::size_t i = 0; i < named; ++i) {
        const auto& [file, count] = files[i];
        line += (i == 0 ? "" : ", ") + Printable(file, 80) + ": " + std::to_string(count) +
                (count == 1 ? " problem" : " problems");
    }
    if (files.size() > named) {
        const std::size_t more = files.size() - named;
        line += " and " + std::to_string(more) + (more == 1 ? " more file" : " more files");
    }
    return line + " \xE2\x80\x94 Details";  // an em dash
}
