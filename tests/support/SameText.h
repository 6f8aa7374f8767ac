#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// Compares two texts of any length and, when they differ, shows where: the
// lengths, the first differing byte and a little of each side around it, never
// the whole of a long text.
inline testing::AssertionResult SameTextFormat(const char* leftExpression,
                                               const char* rightExpression, std::string_view left,
                                               std::string_view right) {
    if (left == right) {
        return testing::AssertionSuccess();
    }
    const std::size_t shorter = std::min(left.size(), right.size());
    std::size_t at = 0;
    while (at < shorter && left[at] == right[at]) {
        ++at;
    }
    constexpr std::size_t kBefore = 30;
    constexpr std::size_t kAfter = 50;
    const std::size_t from = at > kBefore ? at - kBefore : 0;
    const auto around = [&](std::string_view text) {
        std::string shown =
            testing::PrintToString(std::string(text.substr(from, at - from + kAfter)));
        return (from > 0 ? "..." : "") + shown + (at + kAfter < text.size() ? "..." : "");
    };
    return testing::AssertionFailure()
           << leftExpression << " and " << rightExpression << " differ at byte " << at << " ("
           << left.size() << " and " << right.size() << " bytes)\n  " << leftExpression << ": "
           << around(left) << "\n  " << rightExpression << ": " << around(right);
}

#define EXPECT_SAME_TEXT(left, right) EXPECT_PRED_FORMAT2(SameTextFormat, left, right)
#define ASSERT_SAME_TEXT(left, right) ASSERT_PRED_FORMAT2(SameTextFormat, left, right)
