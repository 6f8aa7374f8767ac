#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTest>
#include <string>

// Waits that fail. QTest's QTRY_* macros return silently on a time-out inside a
// GoogleTest test, so a test that waits with them passes when nothing happens.
// These keep the event loop running until the condition holds, and on a
// time-out fail with what was awaited and what was seen last.

inline constexpr int kDefaultWaitMs = 5000;

template <typename Condition>
testing::AssertionResult WaitUntil(const char* what, Condition condition,
                                   int timeoutMs = kDefaultWaitMs) {
    if (QTest::qWaitFor(condition, timeoutMs)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "timed out after " << timeoutMs << " ms waiting for " << what;
}

template <typename Read, typename Wanted>
testing::AssertionResult WaitUntilEqual(const char* what, Read read, const Wanted& wanted,
                                        int timeoutMs = kDefaultWaitMs) {
    if (QTest::qWaitFor([&] { return read() == wanted; }, timeoutMs)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "timed out after " << timeoutMs << " ms waiting for " << what << " to be "
           << testing::PrintToString(wanted) << "; last saw " << testing::PrintToString(read());
}

// EXPECT_EVENTUALLY(condition[, ms]) and EXPECT_EVENTUALLY_EQ(value, wanted[, ms]); the
// ASSERT_ forms end the test on a time-out. More text can be streamed after them.
#define EXPECT_EVENTUALLY(condition, ...) \
    EXPECT_TRUE(WaitUntil(                \
        #condition, [&] { return static_cast<bool>(condition); }, ##__VA_ARGS__))
#define ASSERT_EVENTUALLY(condition, ...) \
    ASSERT_TRUE(WaitUntil(                \
        #condition, [&] { return static_cast<bool>(condition); }, ##__VA_ARGS__))
#define EXPECT_EVENTUALLY_EQ(value, wanted, ...) \
    EXPECT_TRUE(WaitUntilEqual(                  \
        #value, [&] { return (value); }, (wanted), ##__VA_ARGS__))
#define ASSERT_EVENTUALLY_EQ(value, wanted, ...) \
    ASSERT_TRUE(WaitUntilEqual(                  \
        #value, [&] { return (value); }, (wanted), ##__VA_ARGS__))
