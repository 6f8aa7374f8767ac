#pragma once

#include <string>
#include <vector>

// What a reader skipped or cut, file and line, for people who write the files.
// The window ignores it; `orvalis-cli check` prints it.
struct ReadIssue {
    std::string file;
    int line = 0;  // 0 when the issue concerns the whole file
    std::string message;
};

struct ReadReport {
    std::vector<ReadIssue> issues;

    void Add(const std::string& file, int line, std::string message) {
        issues.push_back({file, line, std::move(message)});
    }
};
